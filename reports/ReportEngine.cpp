/*
 * Lays bands out on pages and paints them, with every length in tenths of a millimetre. Layouts
 * call add, beginGroup, keepTogether and newPage; all of them end in place, which measures the
 * band, moves to a new page when the band would pass the body's bottom, and records the band with
 * its y on the current page. The page header and footer heights are measured once, from page 1 of
 * 1, when the first page starts. Painting replays the recorded bands between a header and a footer
 * built for each page with the real page count.
 */
#include "reports/ReportEngine.h"

#include <QBuffer>

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {

// Text keeps a little room from the cell's sides.
constexpr qreal kPad = 8;

int textFlags(const ReportCell &c)
{
    // Only growing cells wrap; a fixed cell keeps its text on one line.
    return c.align | (c.grows ? int(Qt::TextWordWrap) : 0);
}

qreal cellHeightFor(const ReportCell &c)
{
    // Measured in a box as wide as the text area (at least 1) and tall enough never to cut off, so
    // the wrapped text's full height comes back; the cell's top offset and both paddings are
    // added, e.g. top 0 and text 80 high gives 96.
    const QRectF box(0, 0, qMax<qreal>(1, c.rect.width() - 2 * kPad), 1e6);
    const QRectF used = QFontMetricsF(c.font).boundingRect(box, textFlags(c), c.text);
    return c.rect.top() + used.height() + 2 * kPad;
}

void paintBand(QPainter &p, const ReportBand &band, qreal left, qreal top, qreal width, qreal height)
{
    if (band.fill.isValid())
        p.fillRect(QRectF(left, top, width, height), band.fill);
    for (const ReportCell &c : band.cells) {
        QRectF r = c.rect.translated(left, top);
        // A height of 0 or less stretches the cell to the band's painted height, less its own top;
        // cell() creates cells this way.
        if (c.rect.height() <= 0)
            r.setHeight(height - c.rect.top());
        if (c.fill.isValid())
            p.fillRect(r, c.fill);
        if (c.frame) {
            p.setPen(QPen(Qt::black, 3));
            p.drawRect(r);
        }
        if (!c.text.isEmpty()) {
            p.setFont(c.font);
            p.setPen(c.colour);
            // Growing cells are padded at top and bottom as well, matching the 2 * kPad that
            // cellHeightFor added; fixed cells keep the full height so vertical centring uses the
            // whole band.
            p.drawText(r.adjusted(kPad, c.grows ? kPad : 0, -kPad, c.grows ? -kPad : 0), textFlags(c), c.text);
        }
    }
    if (band.ruleBelow) {
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(QPointF(left, top + height), QPointF(left + width, top + height));
    }
}

} // namespace

QFont reportFont(int height, bool bold, bool italic, bool underline)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(height);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Hinting would fit glyphs to the screen's pixels and change widths between devices.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

ReportCell &ReportBand::cell(qreal x, qreal width, const QString &text, int align, const QFont &font)
{
    ReportCell c;
    // Height 0 makes the cell span the band when it is painted.
    c.rect = QRectF(x, 0, width, 0);
    c.text = text;
    c.align = align;
    c.font = font;
    cells.append(c);
    // The reference points into the list; the next append may reallocate, so apply settings before
    // adding another cell.
    return cells.last();
}

qreal ReportBand::measuredHeight() const
{
    // The band's own height is the minimum; growing cells can only raise it.
    qreal h = height;
    for (const ReportCell &c : cells)
        if (c.grows)
            h = qMax(h, cellHeightFor(c));
    return h;
}

ReportDocument::ReportDocument(const QString &reportTitle) : title(reportTitle) {}

void ReportDocument::measureFrame()
{
    // Later changes to pageHeader or pageFooter do not change the space already reserved.
    if (m_measured)
        return;
    m_measured = true;
    const auto total = [](const ReportBands &bands) {
        qreal h = 0;
        for (const ReportBand &b : bands)
            h += b.measuredHeight();
        return h;
    };
    m_headerHeight = pageHeader ? total(pageHeader(1, 1)) : 0;
    m_footerHeight = pageFooter ? total(pageFooter(1, 1)) : 0;
}

void ReportDocument::startPage()
{
    measureFrame();
    m_pages.append(Page{});
    m_y = bodyTop();
    // Repeated headers are placed as non-body bands, so they neither mark the page as used nor
    // trigger another break.
    for (const Group &g : std::as_const(m_groups))
        if (g.repeat)
            for (const ReportBand &b : g.header)
                place(b, false);
}

void ReportDocument::place(const ReportBand &band, bool body)
{
    // The first page is started lazily by the first band.
    if (m_pages.isEmpty())
        startPage();
    const qreal h = band.measuredHeight();
    // A band taller than an empty page is placed anyway rather than looping forever.
    if (body && m_y + h > bodyBottom() && !m_pages.last().fresh)
        startPage();
    m_pages.last().bands.append(Placed{band, m_y, h});
    m_y += h;
    if (body)
        m_pages.last().fresh = false;
}

void ReportDocument::add(const ReportBand &band)
{
    place(band, true);
}

void ReportDocument::add(const ReportBands &bands)
{
    for (const ReportBand &b : bands)
        add(b);
}

void ReportDocument::beginGroup(const ReportBands &header, bool repeat)
{
    // The header goes to the page the group's first row will stand on.
    qreal h = 0;
    for (const ReportBand &b : header)
        h += b.measuredHeight();
    // Breaks when the header plus 60 (6 mm) for a first row would not fit: m_y 2700, header 100,
    // body bottom 2850 gives 2860, so a new page.
    if (!m_pages.isEmpty() && !m_pages.last().fresh && m_y + h + 60 > bodyBottom())
        startPage();
    add(header);
    // The group is registered only after its header is placed, so a break inside add(header) does
    // not print the header twice.
    m_groups.append(Group{header, repeat});
}

void ReportDocument::endGroup()
{
    // Groups nest as a stack; endGroup with none open does nothing.
    if (!m_groups.isEmpty())
        m_groups.removeLast();
}

void ReportDocument::newPage()
{
    // No page yet, or a page with nothing but repeated headers: no blank page is added.
    if (m_pages.isEmpty() || m_pages.last().fresh)
        return;
    startPage();
}

void ReportDocument::keepTogether(qreal height)
{
    measureFrame();
    // A block taller than an empty page's body gets no break, since it would not fit there either.
    if (!m_pages.isEmpty() && !m_pages.last().fresh && m_y + height > bodyBottom()
        && height <= bodyBottom() - bodyTop())
        startPage();
}

int ReportDocument::pageCount() const
{
    // An empty report still has its one page of headers and footers.
    return qMax(1, int(m_pages.size()));
}

void ReportDocument::paintPage(QPainter &p, int page) const
{
    const int pages = pageCount();
    const qreal left = margins.left();
    const qreal width = printableWidth();
    const auto paintAll = [&](const ReportBands &bands, qreal top) {
        for (const ReportBand &b : bands) {
            const qreal h = b.measuredHeight();
            paintBand(p, b, left, top, width, h);
            top += h;
        }
    };
    if (pageHeader)
        paintAll(pageHeader(page + 1, pages), margins.top());
    if (page < m_pages.size())
        for (const Placed &pl : m_pages.at(page).bands)
            paintBand(p, pl.band, left, pl.y, width, pl.height);
    if (pageFooter) {
        const ReportBands footer = pageFooter(page + 1, pages);
        qreal h = 0;
        for (const ReportBand &b : footer)
            h += b.measuredHeight();
        // The footer sits on the bottom margin, using this page's own footer height.
        paintAll(footer, pageSize.height() - margins.bottom() - h);
    }
}

QImage ReportDocument::renderPage(int page, int width) const
{
    // Pixels per tenth of a millimetre: width 1050 gives 0.5 and an image 1485 high.
    const qreal scale = width / pageSize.width();
    QImage image(width, qRound(pageSize.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    paintPage(p, page);
    return image;
}

void ReportDocument::paintOn(QPainter &p, qreal scale) const
{
    p.scale(scale, scale);
    const int pages = pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            static_cast<QPagedPaintDevice *>(p.device())->newPage();
        paintPage(p, i);
    }
}

bool ReportDocument::paintPdf(QPdfWriter &writer) const
{
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Q4T Pelkoran"));
    // Zero margins because the report draws its own.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&writer))
        return false;
    // Dots per inch over 254 tenths of a millimetre per inch: 1200 dpi gives about 4.72 dots per
    // unit.
    paintOn(p, writer.resolution() / 254.0);
    return p.end();
}

bool ReportDocument::writePdf(const QString &path, QString *error) const
{
    QPdfWriter writer(path);
    if (!paintPdf(writer)) {
        if (error)
            *error = QStringLiteral("%1 yazılamadı.").arg(path);
        return false;
    }
    return true;
}

QByteArray ReportDocument::pdf() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    return paintPdf(writer) ? buffer.data() : QByteArray();
}

void ReportDocument::print(QPrinter &printer) const
{
    // Full page puts the painter's origin at the paper's corner, so the report's margins are the
    // only ones.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setDocName(readerTitle());
    QPainter p;
    if (!p.begin(&printer))
        return;
    paintOn(p, printer.resolution() / 254.0);
    p.end();
}
