/*
 * Shows a ReportDocument one page at a time as a rendered picture in a scroll area, with page
 * buttons, zoom, printing and saving. Every page change, zoom change and resize in a fit mode goes
 * through render, which updates the page label and button states and repaints the page at the
 * width the zoom asks for. The save buttons go through askPdfPath and askXlsxPath, which the
 * constructor sets to file dialogs and which can be replaced; an empty answer cancels. A failed
 * save is reported through Ui::message.
 */
#include "reports/ReportPreview.h"

#include "ui/Ui.h"
#include "ui/conventions/SheetExport.h"

#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *button(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// Screen pixels per tenth of a millimetre at 100 %.
qreal screenScale(const QWidget *w)
{
    // At 96 dpi this is about 0.378, so the 2100-wide A4 page is about 794 pixels at 100 %.
    return w->logicalDpiX() / 254.0;
}

} // namespace

ReportPreview::ReportPreview(ReportDocument document, Ui &ui, QWidget *parent)
    : QDialog(parent), m_doc(std::move(document)), m_ui(ui)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Önizleme - ") + m_doc.readerTitle());
    resize(960, 900);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto *bar = new QHBoxLayout;
    BtnIlk = button(this, "BtnIlk", QStringLiteral("|◀"), QStringLiteral("İlk sayfa"));
    BtnOnceki = button(this, "BtnOnceki", QStringLiteral("◀"), QStringLiteral("Önceki sayfa"));
    LblSayfa = new QLabel(this);
    LblSayfa->setObjectName(QStringLiteral("LblSayfa"));
    LblSayfa->setMinimumWidth(90);
    LblSayfa->setAlignment(Qt::AlignCenter);
    BtnSonraki = button(this, "BtnSonraki", QStringLiteral("▶"), QStringLiteral("Sonraki sayfa"));
    BtnSon = button(this, "BtnSon", QStringLiteral("▶|"), QStringLiteral("Son sayfa"));
    ComboZoom = new QComboBox(this);
    ComboZoom->setObjectName(QStringLiteral("ComboZoom"));
    ComboZoom->addItem(QStringLiteral("Tam sayfa"), WholePage);
    ComboZoom->addItem(QStringLiteral("Sayfa genişliği"), PageWidth);
    for (int percent : {50, 75, 100, 125, 150, 200})
        ComboZoom->addItem(QStringLiteral("%%1").arg(percent), percent / 100.0);
    auto *print = button(this, "BtnYazdir", QStringLiteral("Yazdır..."), QStringLiteral("Yazıcı seçip yazdır"));
    auto *pdf = button(this, "BtnPdf", QStringLiteral("PDF olarak kaydet..."), QStringLiteral("PDF dosyası olarak kaydet"));
    auto *excel = button(this, "BtnExcel", QStringLiteral("Excel olarak kaydet..."),
                         QStringLiteral("Excel çalışma kitabı olarak kaydet"));
    // A report without sheet columns has nothing to export, so the Excel button stays disabled.
    excel->setEnabled(!m_doc.sheet.columns.isEmpty());
    auto *close = button(this, "BtnKapat", QStringLiteral("Kapat"), QStringLiteral("Önizlemeyi kapat"));
    for (QWidget *w : std::initializer_list<QWidget *>{BtnIlk, BtnOnceki, LblSayfa, BtnSonraki, BtnSon, ComboZoom})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addWidget(excel);
    bar->addWidget(close);

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("AlanSayfa"));
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("ImgSayfa"));
    m_area->setWidget(m_picture);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_area, 1);

    connect(BtnIlk, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(BtnOnceki, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(BtnSonraki, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(BtnSon, &QToolButton::clicked, this, [this] { showPage(m_doc.pageCount() - 1); });
    // activated fires only on the user's choice, so setZoom setting the index itself does not
    // re-enter.
    connect(ComboZoom, &QComboBox::activated, this, [this](int i) { setZoom(ComboZoom->itemData(i).toReal()); });
    connect(print, &QToolButton::clicked, this, &ReportPreview::printReport);
    connect(pdf, &QToolButton::clicked, this, [this] {
        const QString path = askPdfPath();
        if (!path.isEmpty())
            savePdf(path);
    });
    connect(excel, &QToolButton::clicked, this, [this] {
        const QString path = askXlsxPath();
        if (!path.isEmpty())
            saveXlsx(path);
    });
    connect(close, &QToolButton::clicked, this, &QDialog::accept);

    // The buttons' lambdas read askPdfPath when clicked, so assigning it here, or replacing it
    // later, takes effect.
    askPdfPath = [this] {
        const QString suggested = suggestedPdfPath(
            m_doc, QDate::currentDate(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF olarak kaydet"), suggested,
                                                    QStringLiteral("PDF dosyası (*.pdf)"));
        // The check ignores case, so "Rapor.PDF" is kept as it is rather than getting a second
        // extension.
        if (!path.isEmpty() && !path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        return path;
    };
    askXlsxPath = [this] {
        const QString suggested =
            suggestedSavePath(m_doc.readerTitle(), QDate::currentDate(),
                              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QStringLiteral("xlsx"));
        return askXlsxPathDialog(this, suggested);
    };
    // The first picture uses the dialog's initial size; resizeEvent redraws it once the window has
    // its real size in fit modes.
    render();
}

QString ReportPreview::suggestedPdfPath(const ReportDocument &document, const QDate &day, const QString &documentsFolder)
{
    return suggestedSavePath(document.readerTitle(), day, documentsFolder,
                             QStringLiteral("pdf"));
}

void ReportPreview::showPage(int page)
{
    // pageCount is at least 1, so the range is never empty.
    page = qBound(0, page, m_doc.pageCount() - 1);
    // The same page is not painted again, except on the first call when no picture exists yet.
    if (page == m_page && !m_picture->pixmap().isNull())
        return;
    m_page = page;
    render();
    m_area->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(qreal zoom)
{
    m_zoom = zoom;
    // findData matches exact fractions only; another value leaves the combo's selection as it was.
    const int i = ComboZoom->findData(zoom);
    if (i >= 0)
        ComboZoom->setCurrentIndex(i);
    render();
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // WholePage (-1) and PageWidth (0) both follow the window; percentage zooms are positive and
    // ignore resizes.
    if (m_zoom <= PageWidth)
        render();
}

void ReportPreview::render()
{
    const int pages = m_doc.pageCount();
    LblSayfa->setText(QStringLiteral("%1 / %2").arg(m_page + 1).arg(pages));
    BtnIlk->setEnabled(m_page > 0);
    BtnOnceki->setEnabled(m_page > 0);
    BtnSonraki->setEnabled(m_page < pages - 1);
    BtnSon->setEnabled(m_page < pages - 1);
    // Fitting follows the window: before the first layout the scroll area's own width is
    // not yet known.
    const int fitWidth = qMax(200, width() - 2 * m_area->verticalScrollBar()->sizeHint().width() - 24);
    // The whole page in the window: as wide as the height left under the buttons allows.
    const int fitHeight = qMax(200, height() - (m_area->y() > 0 ? m_area->y() : 40) - 16);
    // The page's aspect ratio turns the free height into a width: 800 high gives 800 * 2100 /
    // 2970, about 566, capped by fitWidth.
    const int wholeWidth = qMin(fitWidth, qRound(fitHeight * qreal(m_doc.pageSize.width()) / m_doc.pageSize.height()));
    const int width = m_zoom == WholePage ? wholeWidth
                      : m_zoom == PageWidth ? fitWidth
                                            : qRound(m_doc.pageSize.width() * screenScale(this) * m_zoom);
    const qreal ratio = devicePixelRatioF();
    // Rendering in physical pixels keeps high-DPI screens sharp: 800 logical at ratio 1.5 becomes
    // a 1200-pixel image shown 800 wide.
    QImage image = m_doc.renderPage(m_page, qRound(width * ratio));
    image.setDevicePixelRatio(ratio);
    m_picture->setPixmap(QPixmap::fromImage(image));
    // The label takes the picture's size so the scroll area can scroll over it.
    m_picture->resize(m_picture->sizeHint());
}

void ReportPreview::printReport()
{
    // print() sets the full page and the A4 layout itself after the dialog is accepted.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_doc.readerTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Yazdır"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_doc.print(printer);
}

bool ReportPreview::savePdf(const QString &path)
{
    QString error;
    if (m_doc.writePdf(path, &error))
        return true;
    // The message text is the error that writePdf filled in, naming the path.
    m_ui.message(QStringLiteral("PDF"), error, Ui::Icon::Warning);
    return false;
}

bool ReportPreview::saveXlsx(const QString &path)
{
    QString error;
    if (writeXlsx(m_doc.sheet, path, &error))
        return true;
    m_ui.message(QStringLiteral("Excel"), error, Ui::Icon::Warning);
    return false;
}
