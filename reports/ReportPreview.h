#pragma once

#include "reports/ReportEngine.h"

#include <QDialog>
#include <functional>

class Ui;

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

// The modal preview of one report: page by page, zoomed, printed on a chosen printer,
// saved as a PDF or as an Excel workbook.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(ReportDocument document, Ui &ui, QWidget *parent = nullptr);

    const ReportDocument &document() const { return m_doc; }
    int currentPage() const { return m_page; }
    // Zoom as a fraction of the page's real size, or one of the fits into the window.
    static constexpr qreal WholePage = -1;
    static constexpr qreal PageWidth = 0;
    qreal zoom() const { return m_zoom; }

    // Where "PDF olarak kaydet" asks for the file name; tests answer it themselves.
    std::function<QString()> askPdfPath;
    // The path the save dialog suggests: the report's heading and the day in the user's
    // documents folder (home when there is none), never the working folder.
    static QString suggestedPdfPath(const ReportDocument &document, const QDate &day, const QString &documentsFolder);
    // Where "Excel olarak kaydet" asks for the file name; tests answer it themselves.
    std::function<QString()> askXlsxPath;

public Q_SLOTS:
    void showPage(int page);
    void setZoom(qreal zoom);
    void printReport();
    // Saves to `path`; shows a message when the file cannot be written.
    bool savePdf(const QString &path);
    // Saves the report's table to `path`; shows a message when the file cannot be written.
    bool saveXlsx(const QString &path);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();

    ReportDocument m_doc;
    Ui &m_ui;
    int m_page = 0;
    qreal m_zoom = WholePage;
    QScrollArea *m_area = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *LblSayfa = nullptr;
    QComboBox *ComboZoom = nullptr;
    QToolButton *BtnIlk = nullptr;
    QToolButton *BtnOnceki = nullptr;
    QToolButton *BtnSonraki = nullptr;
    QToolButton *BtnSon = nullptr;
};
