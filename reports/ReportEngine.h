#pragma once

#include "ui/conventions/Sheet.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

class QPainter;
class QPdfWriter;
class QPrinter;

// A small banded report engine. Every length is in tenths of a millimetre, so one layout
// draws the same on screen, on paper and into a PDF: the painter is scaled to the device.
//
// A layout adds bands in order; the document places them on pages as they come (page
// header and footer reserved, repeated group headers printed again at the top of each
// continuation page). The page header and footer are produced when a page is painted,
// with the page number and the page count, so "Sayfa : n / N" knows N.

// Arial of the given height (tenths of a millimetre); fonts are sized in the report's own
// unit so they scale with the page.
QFont reportFont(int height, bool bold = false, bool italic = false, bool underline = false);

struct ReportCell {
    QRectF rect;  // within the band; a height of 0 means the band's full height
    QString text;
    int align = Qt::AlignLeft | Qt::AlignVCenter;
    QFont font = reportFont(32);
    QColor colour = Qt::black;
    QColor fill;         // invalid: no fill
    bool frame = false;  // a box around the cell
    bool grows = false;  // wraps its text; the band grows to hold it
};

struct ReportBand {
    qreal height = 50;
    QColor fill;           // the band's background, across the printable width
    bool ruleBelow = false;
    QList<ReportCell> cells;

    // Adds a cell spanning the band's height and returns it for further settings.
    ReportCell &cell(qreal x, qreal width, const QString &text, int align = Qt::AlignLeft | Qt::AlignVCenter,
                     const QFont &font = reportFont(32));
    // The band's height once growing cells hold their text.
    qreal measuredHeight() const;
};

using ReportBands = QList<ReportBand>;

class ReportDocument {
public:
    explicit ReportDocument(const QString &title = QString());

    QString title;
    // The report's name as its reader knows it ("Borç - Alacak Listesi"): the suggested file name.
    QString heading;
    // What the reader sees it called: the heading, or the title where there is none. The
    // preview's caption, the print job and the file names use it; the title is the layout's.
    QString readerTitle() const { return heading.isEmpty() ? title : heading; }
    // The same report as one table for a spreadsheet.
    Sheet sheet;
    QSizeF pageSize{2100, 2970};         // A4 portrait
    QMarginsF margins{75, 100, 75, 100}; // left, top, right, bottom

    // Page header and footer for page `page` (1-based) of `pages`; their height is taken
    // from page 1 of 1 before the first band is placed, so set them first.
    std::function<ReportBands(int page, int pages)> pageHeader;
    std::function<ReportBands(int page, int pages)> pageFooter;

    qreal printableWidth() const { return pageSize.width() - margins.left() - margins.right(); }

    void add(const ReportBand &band);
    void add(const ReportBands &bands);
    // Prints the group header and, when `repeat`, prints it again at the top of every
    // page the group continues on, until endGroup().
    void beginGroup(const ReportBands &header, bool repeat);
    void endGroup();
    // Starts a new page unless the current one holds nothing but repeated headers.
    void newPage();
    // Starts a new page when `height` does not fit on what is left of this page but would
    // fit on an empty one.
    void keepTogether(qreal height);

    int pageCount() const;
    // Paints one page (0-based) with the painter in tenths of a millimetre.
    void paintPage(QPainter &painter, int page) const;
    // The page as a picture `width` pixels wide, white background.
    QImage renderPage(int page, int width) const;

    // Writes the whole report as a PDF; false with *error set on failure.
    bool writePdf(const QString &path, QString *error = nullptr) const;
    // The whole report as PDF bytes (a mail's attachment); empty on failure.
    QByteArray pdf() const;
    // Prints every page on the printer (full page; the report keeps its own margins).
    void print(QPrinter &printer) const;

private:
    struct Placed {
        ReportBand band;
        qreal y;
        qreal height;
    };
    struct Page {
        QList<Placed> bands;
        bool fresh = true; // nothing but repeated headers yet
    };
    struct Group {
        ReportBands header;
        bool repeat;
    };

    bool paintPdf(QPdfWriter &writer) const;
    void measureFrame();
    void startPage();
    void place(const ReportBand &band, bool body);
    void paintOn(QPainter &painter, qreal scale) const;
    qreal bodyTop() const { return margins.top() + m_headerHeight; }
    qreal bodyBottom() const { return pageSize.height() - margins.bottom() - m_footerHeight; }

    QList<Page> m_pages;
    QList<Group> m_groups;
    qreal m_y = 0;
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
    bool m_measured = false;
};
