#include "ui/notify/Bildirim.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#ifdef PELKORAN_HAVE_MULTIMEDIA
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#endif

namespace {

// Lets paints and timers run for `ms` milliseconds; user input stays queued until afterwards,
// as it would while the program is busy, so a second click cannot start the action again.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Qt 6.4 picks GStreamer first, whose player crashes when GStreamer's base plugins are
// missing, and aborts the program when no backend loads at all. The FFmpeg backend needs
// nothing beyond its libraries: use it, and stay silent without it. A backend the user names
// in QT_MEDIA_BACKEND is taken as it is.
bool chooseSoundBackend()
{
#ifdef PELKORAN_HAVE_MULTIMEDIA
    if (qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        return true;
    for (const QString &path : QCoreApplication::libraryPaths()) {
        const QDir plugins(path + QStringLiteral("/multimedia"));
        if (!plugins.entryList({QStringLiteral("*ffmpegmediaplugin*")}, QDir::Files).isEmpty()) {
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
            return true;
        }
    }
#endif
    return false;
}

bool soundBackendReady()
{
    static const bool ready = chooseSoundBackend();
    return ready;
}

// Plays the file once. The player belongs to the application, not to the pop-up, so closing
// the pop-up does not cut the sound short; it frees itself when done or failed.
bool playOnce(const QString &file)
{
#ifdef PELKORAN_HAVE_MULTIMEDIA
    if (!soundBackendReady())
        return false;
    auto *player = new QMediaPlayer(QCoreApplication::instance());
    player->setAudioOutput(new QAudioOutput(player));
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, player,
                     [player](QMediaPlayer::PlaybackState state) {
                         if (state == QMediaPlayer::StoppedState)
                             player->deleteLater();
                     });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, &QObject::deleteLater);
    // A backend that never reports back must not keep it forever.
    QTimer::singleShot(60000, player, &QObject::deleteLater);
    player->setSource(QUrl::fromLocalFile(file));
    player->play();
    return true;
#else
    Q_UNUSED(file);
    return false;
#endif
}

QPixmap bellPicture(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(0x2b, 0x6c, 0xb0));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal cx = width / 2.0;
    const qreal top = height / 2.0 - 26;
    QPainterPath bell;
    bell.moveTo(cx - 22, top + 40);
    bell.cubicTo(cx - 22, top + 14, cx - 18, top + 4, cx, top + 4);
    bell.cubicTo(cx + 18, top + 4, cx + 22, top + 14, cx + 22, top + 40);
    bell.lineTo(cx + 29, top + 47);
    bell.lineTo(cx - 29, top + 47);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawEllipse(QPointF(cx, top + 2), 4, 4);
    p.drawEllipse(QPointF(cx, top + 53), 6, 6);
    return pixmap;
}

QLabel *centredLabel(QWidget *parent, const QString &name, int pixelSize, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setGeometry(geometry);
    return label;
}

} // namespace

TFrmBildirim::TFrmBildirim(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_soundFile(defaultSoundFile())
{
    setObjectName(QStringLiteral("FrmBildirim"));
    setWindowTitle(QStringLiteral("Bildirim"));
    // The pop-up confirms; it must not take the keyboard from the screen that called it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(0x1a, 0x20, 0x2c));
    setPalette(pal);

    // Fixed places rather than a layout: while the window grows its contents must not reflow.
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(0, 0, ImageWidth, ClientHeight);
    image->setPixmap(bellPicture(ImageWidth, ClientHeight));

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelSag"));
    const int panelWidth = ClientWidth - ImageWidth;
    panel->setGeometry(ImageWidth, 0, panelWidth, ClientHeight);

    m_title = centredLabel(panel, QStringLiteral("PanelBaslik"), TitlePixelSize, QRect(0, 0, panelWidth, TitleHeight));
    m_title->setAutoFillBackground(true);
    QPalette titlePal = m_title->palette();
    titlePal.setColor(QPalette::Window, QColor(0xdb, 0xe8, 0xf6));
    m_title->setPalette(titlePal);
    for (int i = 0; i < 4; ++i)
        m_lines[i] = centredLabel(panel, QStringLiteral("L%1").arg(i + 1), LinePixelSize,
                                  QRect(0, TitleHeight + i * LineHeight, panelWidth, LineHeight));

    resize(ClientWidth, ClientHeight);
}

void TFrmBildirim::setTexts(const QString &title, const QStringList &lines)
{
    m_title->setText(title);
    for (int i = 0; i < 4; ++i)
        m_lines[i]->setText(lines.value(i));
}

QString TFrmBildirim::title() const
{
    return m_title->text();
}

QStringList TFrmBildirim::lines() const
{
    QStringList result;
    for (const QLabel *line : m_lines)
        result << line->text();
    return result;
}

QString TFrmBildirim::defaultSoundFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Data/bildirim2.mp3");
}

void TFrmBildirim::setSoundFile(const QString &path)
{
    m_soundFile = path;
}

bool TFrmBildirim::soundSupported()
{
    return soundBackendReady();
}

void TFrmBildirim::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_soundTried)
        return;
    m_soundTried = true;
    if (!m_soundFile.isEmpty() && QFileInfo(m_soundFile).isFile())
        m_soundStarted = playOnce(m_soundFile);
}

void TFrmBildirim::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Borderless on a white desktop the pop-up needs an edge of its own.
    QPainter p(this);
    p.setPen(QColor(0x8a, 0x99, 0xad));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

QRect popupGeometry(const QRect &workArea, int width, int height)
{
    const int right = workArea.x() + workArea.width() - TFrmBildirim::RightGap;
    const int bottom = workArea.y() + workArea.height() - TFrmBildirim::BottomGap;
    return QRect(right - width, bottom - height, width, height);
}

void bildirim(QWidget *form, bool goster)
{
    if (!form)
        return;
    QPointer<QWidget> alive(form);
    QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int width = form->width();
    const int from = goster ? 0 : form->height();
    const int to = goster ? form->height() : 0;

    QElapsedTimer clock;
    clock.start();
    // Paced by the clock, not by painting speed: every slide takes SlideMs.
    for (;;) {
        const qint64 elapsed = clock.elapsed();
        const int v = elapsed >= TFrmBildirim::SlideMs
                          ? to
                          : from + int((to - from) * elapsed / TFrmBildirim::SlideMs);
        form->setGeometry(popupGeometry(area, width, v));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!alive || v == to)
            return;
        pause(TFrmBildirim::SlideFrameMs);
        if (!alive)
            return;
    }
}

namespace {

// A fresh pop-up standing fully in at its corner, so nothing shows elsewhere before the slide.
TFrmBildirim *createPopup(QWidget *owner, const QString &title, const QStringList &lines, const QString &soundFile)
{
    auto *form = new TFrmBildirim(owner ? owner : QApplication::activeWindow());
    form->setTexts(title, lines);
    form->setSoundFile(soundFile);
    if (QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen())
        form->setGeometry(popupGeometry(screen->availableGeometry(), form->width(), form->height()));
    return form;
}

// Closes and frees the pop-up. Where the platform gave it the activation anyway (the hint not
// to take it is only a hint), the window that had it gets it back.
void closePopup(TFrmBildirim *form, QWidget *previouslyActive)
{
    const bool tookActivation = QApplication::activeWindow() == form;
    form->close();
    delete form;
    if (tookActivation && previouslyActive) {
        previouslyActive->activateWindow();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace

void showNotification(QWidget *owner, const QString &title, const QStringList &lines, int stayMs,
                      const QString &soundFile)
{
    // The owner may be closed while events run; then the pop-up goes with it.
    const QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<TFrmBildirim> form = createPopup(owner, title, lines, soundFile);
    form->show();
    bildirim(form, true);
    if (form && stayMs > 0)
        pause(stayMs);
    if (form)
        closePopup(form, active);
}

void showWelcome(QWidget *owner, const QString &title, const QStringList &lines, const QString &soundFile)
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<TFrmBildirim> form = createPopup(owner, title, lines, soundFile);
    form->show();
    bildirim(form, true);
    if (form)
        bildirim(form, false);
    if (form)
        closePopup(form, active);
}
