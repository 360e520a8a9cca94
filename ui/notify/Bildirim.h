#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

// The notification pop-up that confirms a completed action: a borderless, topmost tool
// window that slides up from the bottom-right corner of the work area.
class TFrmBildirim : public QWidget {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 382;
    static constexpr int ClientHeight = 101;
    static constexpr int ImageWidth = 95;
    static constexpr int TitleHeight = 32;
    static constexpr int LineHeight = 16;
    // Font sizes in pixels: only 13 px text fits a 16 px line without losing the dots of Ü and Ö.
    static constexpr int TitlePixelSize = 16;
    static constexpr int LinePixelSize = 13;
    // Distance from the right edge of the work area; the bottom edge sits on the work area's bottom.
    static constexpr int RightGap = 19;
    static constexpr int BottomGap = 0;
    // How long one slide (in or out) takes, whatever the machine's painting speed.
    static constexpr int SlideMs = 150;
    static constexpr int SlideFrameMs = 10;

    explicit TFrmBildirim(QWidget *owner = nullptr);

    // The title and up to four lines; missing lines are empty.
    void setTexts(const QString &title, const QStringList &lines);
    QString title() const;
    QStringList lines() const;

    // "Data/bildirim2.mp3" in the program's folder.
    static QString defaultSoundFile();
    void setSoundFile(const QString &path);
    QString soundFile() const { return m_soundFile; }
    // True once showing the window started playing its sound (only when the file exists).
    bool soundStarted() const { return m_soundStarted; }
    // False when built without Qt Multimedia or when no usable sound backend is installed;
    // the pop-up is silent then.
    static bool soundSupported();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_lines[4] = {};
    QString m_soundFile;
    bool m_soundTried = false;
    bool m_soundStarted = false;
};

// Where a pop-up of the given width stands when `height` pixels of it show: its bottom-right
// corner fixed at the bottom-right of the work area (less the gaps above).
QRect popupGeometry(const QRect &workArea, int width, int height);

// The slide: true grows the form upwards from the bottom-right corner of its screen's work
// area from height 0 to the height it had at the call; false shrinks it from its current height
// to 0. Paints and timers keep running meanwhile; user input waits until the slide is over.
void bildirim(QWidget *form, bool goster);

// The confirmation: a fresh pop-up (owner: `owner`, else the active window) with the title and
// lines slides in, stays `stayMs` milliseconds (0: not at all), closes and is freed.
void showNotification(QWidget *owner, const QString &title, const QStringList &lines, int stayMs,
                      const QString &soundFile = TFrmBildirim::defaultSoundFile());
// The sign-in welcome: the same pop-up slides in and out at once.
void showWelcome(QWidget *owner, const QString &title, const QStringList &lines,
                 const QString &soundFile = TFrmBildirim::defaultSoundFile());
