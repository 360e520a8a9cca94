#include "reports/Layouts.h"

#include "domain/OutboxState.h"
#include "sms/SmsStore.h"

#include "reports/ReportSheet.h"

#include "ui/conventions/AmountText.h"

#include <functional>

namespace layouts {
namespace {

constexpr int kText = 28;      // ordinary text, about 8 pt
constexpr int kName = 50;      // the building's name in the page header (19 px)
constexpr int kTitle = 38;
// This is the ordinary band height; R_SMS gives each message two of these, with the phone above
// the send time.
constexpr qreal kRow = 44;
const QColor kGroupGrey(0xC0, 0xC0, 0xC0);
const QColor kOddRow(0xF0, 0xF0, 0xF0);
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
// These alignment flags are combined with vertical centring, so a one-line cell sits in the middle
// of a taller band.
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

QFont plain() { return reportFont(kText); }
QFont bold() { return reportFont(kText, true); }

// The stamp is the date as formatDate writes it, a space, then the time as HH:mm:ss.
QString stamp(const QDateTime &t) { return formatDate(t.date()) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss")); }

// Column positions from their widths.
struct Columns {
    QList<qreal> x, w;
    // Positions accumulate from 0. For example, Columns{100, 220, 500} gives x = 0, 100, 320 and w
    // = 100, 220, 500.
    explicit Columns(std::initializer_list<qreal> widths)
    {
        qreal at = 0;
        for (qreal width : widths) {
            x << at;
            w << width;
            at += width;
        }
    }
    qreal from(int i) const { return x.at(i); }
    // span(1, 2) in that example is 320 + 500 − 100 = 720, from column 1's left edge to column 2's
    // right edge.
    qreal span(int first, int last) const { return x.at(last) + w.at(last) - x.at(first); }
};

ReportBand titles(const Columns &c, const QStringList &texts, const QList<int> &aligns, bool framed, bool underline)
{
    // Each text goes in the column of the same index, in a bold font that is optionally
    // underlined. A missing alignment defaults to left. There must be no more texts than columns,
    // because x and w are read with at().
    ReportBand b;
    b.height = kRow;
    for (int i = 0; i < texts.size(); ++i) {
        ReportCell &cell = b.cell(c.x.at(i), c.w.at(i), texts.at(i), aligns.value(i, kLeft),
                                  reportFont(kText, true, false, underline));
        cell.frame = framed;
    }
    return b;
}

ReportBand line(const QString &text, int align, const QFont &font, qreal height = kRow)
{
    ReportBand b;
    b.height = height;
    // The cell covers the full line from 0 to 1950.
    b.cell(0, 1950, text, align, font);
    return b;
}

ReportBand groupCaption(const QString &text)
{
    // A group caption is a full-width bold centred line on grey.
    ReportBand b = line(text, kCentre, bold());
    b.fill = kGroupGrey;
    return b;
}

} // namespace

std::function<ReportBands(int, int)> pageHeader(const QString &name, const QString &title, bool italicTitle)
{
    // Page number and count are ignored. Every page gets the building's name at 75 high, the title
    // at 60 with a rule under it, and an empty 20-high spacer.
    return [name, title, italicTitle](int, int) {
        ReportBands bands{line(name, kCentre, reportFont(kName, true), 75),
                          line(title, kCentre, reportFont(kTitle, false, italicTitle), 60)};
        bands.last().ruleBelow = true;
        bands << line(QString(), kLeft, plain(), 20);
        return bands;
    };
}

std::function<ReportBands(int, int)> pageFooter(const QDateTime &printed, const ReportBands &above)
{
    // The print time is formatted once, when the layout is built, so every page shows the same
    // time.
    const QString when = QStringLiteral("Yazdırma Tarihi: ") + formatDate(printed.date()) + QStringLiteral(" - ")
        + printed.toString(QStringLiteral("HH:mm:ss"));
    // Each page gets `above` first and the sky-blue strip last. The strip holds the stamp on the
    // left half and, for example, "Sayfa : 2 / 5" on the right half.
    return [when, above](int page, int pages) {
        ReportBand strip;
        strip.height = 50;
        strip.fill = kSkyBlue;
        strip.cell(0, 1000, when, kLeft, plain());
        strip.cell(1000, 950, QStringLiteral("Sayfa : %1 / %2").arg(page).arg(pages), kRight, plain());
        ReportBands bands = above;
        bands << strip;
        return bands;
    };
}

ReportBands managerBlock(const QString &manager)
{
    // A 40-high gap is followed by "Yönetici" over the manager's name, both in the last 600 units
    // from x = 1350 to the 1950 edge.
    ReportBand gap;
    gap.height = 40;
    ReportBand a;
    a.height = kRow;
    a.cell(1350, 600, QStringLiteral("Yönetici"), kCentre, bold());
    ReportBand b;
    b.height = kRow;
    b.cell(1350, 600, manager, kCentre, plain());
    return {gap, a, b};
}

namespace {

// Consecutive rows [from, to) that share `field`, as [first, end) pairs.
QList<std::pair<int, int>> runs(const ResultSet &rs, const QString &field, int from, int to)
{
    QList<std::pair<int, int>> r;
    // Each row is compared with the first row of the current run. For example, values A, A, B over
    // [0,3) give (0,2) and (2,3). When from equals to, the loop never runs and the result is
    // empty, so callers that need a group for an empty range add one themselves.
    int start = from;
    for (int i = from + 1; i <= to; ++i)
        if (i == to || rs.value(i, field) != rs.value(start, field)) {
            r.append({start, i});
            start = i;
        }
    return r;
}

// Runs of the whole set; an empty set gives one empty run, so its group still prints its
// headers and 0,00 totals.
QList<std::pair<int, int>> groupsOf(const ResultSet &rs, const QString &field)
{
    if (rs.isEmpty())
        return {{0, 0}};
    // Grouping is by consecutive values, so the rows must arrive ordered by the field for each
    // value to form one group.
    return runs(rs, field, 0, rs.size());
}

Money sum(const ResultSet &rs, const QString &field, int from, int to)
{
    // The sum starts from Money(), the value this file treats as zero throughout.
    Money total;
    for (int i = from; i < to; ++i)
        total += rs.money(i, field);
    return total;
}

QString amountOrBlank(Money m) { return m == Money() ? QString() : formatAmount(m); }

using Col = ReportSheet::Column;
constexpr SheetKind kAmount = SheetKind::Amount;
constexpr SheetKind kDate = SheetKind::Date;

// An amount cell that stays empty at zero, as the printed statement leaves it blank.
QVariant amountOrNull(Money m) { return m == Money() ? QVariant() : QVariant(m.toDecimalText()); }

// The value of a group's field for its header: its first row, or the constant.
QString groupText(const ResultSet &rs, const QString &field, int first, int end)
{
    return first < end ? rs.text(first, field) : rs.firstText(field);
}

// Whether any row carries text in the field (a column the query may leave empty).
bool anyText(const ResultSet &rs, const QString &field)
{
    // A field the query did not return counts as no text, so an optional column is dropped instead
    // of being looked up.
    if (!rs.columns().contains(field))
        return false;
    for (int i = 0; i < rs.size(); ++i)
        if (!rs.text(i, field).isEmpty())
            return true;
    return false;
}

} // namespace

ReportDocument R_UyeListesi(const ResultSet &rs, bool eachBlockOnNewPage, const QDateTime &printed)
{
    // The block-per-page variant gets its own document name with an A suffix.
    ReportDocument doc(eachBlockOnNewPage ? QStringLiteral("R_UyeListesiA") : QStringLiteral("R_UyeListesi"));
    doc.heading = QStringLiteral("Mülkiyet - Üye Listesi");
    const QString building = rs.firstText(QStringLiteral("T_PELKORAN_ADI"));
    const QString dated = stamp(printed) + QStringLiteral(" Tarihli Mülkiyet - Üye Listesi");
    doc.pageHeader = pageHeader(building, dated);
    // The land share after the room layout, only for a building that has land shares.
    const bool land = anyText(rs, QStringLiteral("ARSAPAYI"));
    QList<Col> sheetColumns = {Col{QStringLiteral("Kat"), QStringLiteral("KAT")}, Col{QStringLiteral("K.No"), QStringLiteral("KAPINO")},
                               Col{QStringLiteral("Tür"), QStringLiteral("MULKIYETDURUMU")},
                               Col{QStringLiteral("M2"), QStringLiteral("M2"), SheetKind::Number},
                               Col{QStringLiteral("Oda"), QStringLiteral("ODA")},
                               Col{QStringLiteral("Mülkiyet Sahibi"), QStringLiteral("MULKIYETSAHIBI_ADISOYADI")},
                               Col{QStringLiteral("Telefon"), QStringLiteral("MULKIYETSAHIBI_TEL")},
                               Col{QStringLiteral("Kiracısı"), QStringLiteral("ADI")}, Col{QStringLiteral("Telefon"), QStringLiteral("TEL")},
                               Col{QStringLiteral("Oturduğu Tarih"), QStringLiteral("OTURDUGU_TARIH"), kDate}};
    QStringList heads = {QStringLiteral("Kat"), QStringLiteral("K.No"), QStringLiteral("Tür"), QStringLiteral("M2"),
                         QStringLiteral("Oda"), QStringLiteral("Mülkiyet Sahibi"), QStringLiteral("Telefon"),
                         QStringLiteral("Kiracısı"), QStringLiteral("Telefon"), QStringLiteral("Oturduğu Tarih")};
    // Inserting at index 5 in both lists places the land share after Oda and before the owner,
    // keeping sheet columns and printed titles in step.
    if (land) {
        sheetColumns.insert(5, Col{QStringLiteral("Arsa Payı"), QStringLiteral("ARSAPAYI")});
        heads.insert(5, QStringLiteral("Arsa Payı"));
    }
    ReportSheet sheet(doc.heading, {building, dated}, sheetColumns);
    doc.pageFooter = pageFooter(printed);
    // Both width lists add up to 1950: eleven columns with the land share, ten without.
    const Columns c = land ? Columns{130, 80, 130, 70, 80, 140, 270, 250, 270, 250, 280}
                           : Columns{140, 90, 140, 70, 80, 310, 270, 310, 270, 270};
    const int o = land ? 1 : 0; // the owner's and tenant's columns move right by one
    const QString manager = rs.firstText(QStringLiteral("T_KULLANICIADI"));
    // Blocks are runs of BLOK, so a block only prints once if its rows come together from the
    // query.
    const auto groups = groupsOf(rs, QStringLiteral("BLOK"));
    for (const auto &[first, end] : groups) {
        if (eachBlockOnNewPage)
            doc.newPage();
        const QString block = groupText(rs, QStringLiteral("BLOK"), first, end);
        sheet.group(block + QStringLiteral(" Blok"));
        doc.beginGroup({groupCaption(block + QStringLiteral(" Blok")),
                        titles(c, heads, {kLeft, kLeft, kLeft, kLeft, kCentre, land ? kCentre : kLeft}, false, false)},
                       true);
        for (int i = first; i < end; ++i) {
            sheet.row(rs, i);
            ReportBand b;
            b.height = kRow;
            // Shading counts from each block's first row, so every block starts with a shaded row.
            if ((i - first) % 2 == 0)
                b.fill = kOddRow;
            const auto t = [&](const char *f) { return rs.text(i, QString::fromLatin1(f)); };
            b.cell(c.from(0), c.w[0], t("KAT"), kLeft, plain());
            b.cell(c.from(1), c.w[1], t("KAPINO"), kLeft, plain());
            b.cell(c.from(2), c.w[2], t("MULKIYETDURUMU"), kLeft, plain());
            b.cell(c.from(3), c.w[3], t("M2"), kLeft, plain());
            b.cell(c.from(4), c.w[4], t("ODA"), kCentre, plain());
            if (land)
                b.cell(c.from(5), c.w[5], t("ARSAPAYI"), kCentre, plain());
            b.cell(c.from(5 + o), c.w[5 + o], t("MULKIYETSAHIBI_ADISOYADI"), kLeft, plain()).grows = true;
            b.cell(c.from(6 + o), c.w[6 + o], t("MULKIYETSAHIBI_TEL"), kLeft, plain());
            // A row with a move-in date lists the tenant, phone and date. Without one, ADI alone
            // spans the three tenant columns, centred, bold and underlined.
            if (!rs.value(i, QStringLiteral("OTURDUGU_TARIH")).isNull()) {
                b.cell(c.from(7 + o), c.w[7 + o], t("ADI"), kLeft, plain()).grows = true;
                b.cell(c.from(8 + o), c.w[8 + o], t("TEL"), kLeft, plain());
                b.cell(c.from(9 + o), c.w[9 + o], t("OTURDUGU_TARIH"), kLeft, plain());
            } else {
                b.cell(c.from(7 + o), c.span(7 + o, 9 + o), t("ADI"), kCentre, reportFont(kText, true, false, true));
            }
            doc.add(b);
        }
        doc.endGroup();
        // In the per-block variant each block ends with the manager block. Otherwise a single
        // manager block closes the whole list.
        if (eachBlockOnNewPage)
            doc.add(managerBlock(manager));
    }
    if (!eachBlockOnNewPage)
        doc.add(managerBlock(manager));
    doc.sheet = sheet.sheet();
    return doc;
}

ReportDocument R_UyeBorcAlacak(const ResultSet &rs, bool eachBlockOnNewPage, const QDateTime &printed)
{
    ReportDocument doc(eachBlockOnNewPage ? QStringLiteral("R_UyeBorcAlacakA") : QStringLiteral("R_UyeBorcAlacak"));
    doc.heading = QStringLiteral("Borç - Alacak Listesi");
    const QString manager = rs.firstText(QStringLiteral("T_KULLANICIADI"));
    const QString building = rs.firstText(QStringLiteral("T_PELKORAN_ADI"));
    const QString dated = stamp(printed) + QStringLiteral(" Tarihli Borç / Alacak Listesi");
    doc.pageHeader = pageHeader(building, dated);
    // In the continuous variant the manager's signature sits in every page footer. Per-block pages
    // instead carry it beside each block's total.
    doc.pageFooter = pageFooter(printed, eachBlockOnNewPage ? ReportBands{} : managerBlock(manager));
    ReportSheet sheet(doc.heading, {building, dated},
                      {Col{QStringLiteral("Blok"), QStringLiteral("T_BLOKADI")}, Col{QStringLiteral("Kat"), QStringLiteral("T_KAT")},
                       Col{QStringLiteral("K.No"), QStringLiteral("T_KAPINO")},
                       Col{QStringLiteral("Adı Soyadı"), QStringLiteral("ADISOYADI")},
                       Col{QStringLiteral("Borcu"), QStringLiteral("KALAN"), kAmount},
                       Col{QStringLiteral("Gecikme Tazminatı"), QStringLiteral("GECIKME"), kAmount},
                       Col{QStringLiteral("Durum"), QStringLiteral("ALACAKLI")},
                       Col{QStringLiteral("Ayrıldığı Tarih"), QStringLiteral("T_AYRILDIGI_TARIH"), kDate}});
    // The late-charge column is wide enough for its full title.
    const Columns c{150, 150, 150, 420, 280, 340, 160, 250};
    // The debt column always shows an amount with " TL", zero included, while the late-charge
    // column stays blank when there is none.
    const auto tl = [](Money m) { return formatAmount(m) + QStringLiteral(" TL"); };
    // Late charges as the rows show them: blank when none.
    const auto lateText = [&](Money m) { return m > Money() ? tl(m) : QString(); };
    // Outer groups are runs of UYEAKTIF, and every outer group after the first starts a new page.
    const auto outer = groupsOf(rs, QStringLiteral("UYEAKTIF"));
    for (int g = 0; g < outer.size(); ++g) {
        const auto [oFirst, oEnd] = outer.at(g);
        if (g > 0)
            doc.newPage();
        // Marking the sheet before the outer group's rows lets the grand total cover exactly those
        // rows.
        const int sheetFrom = sheet.mark();
        // An empty outer group, which only happens for an empty set, keeps one empty inner group,
        // so the titles and zero totals still print.
        const auto inner = oFirst < oEnd ? runs(rs, QStringLiteral("T_BLOKADI"), oFirst, oEnd)
                                         : QList<std::pair<int, int>>{{oFirst, oEnd}};
        for (const auto &[first, end] : inner) {
            if (eachBlockOnNewPage)
                doc.newPage();
            ReportBand t = titles(c,
                                  {QStringLiteral("Blok"), QStringLiteral("Kat"), QStringLiteral("K.No"),
                                   QStringLiteral("Adı Soyadı"), QStringLiteral("Borcu"), QStringLiteral("Gecikme Tazminatı"),
                                   QString(), QStringLiteral("Ayrıldığı Tarih")},
                                  {kLeft, kLeft, kCentre, kLeft, kRight, kRight, kLeft, kCentre}, false, false);
            // The move-out column shows only for a group whose first row has a date.
            if (first >= end || rs.value(first, QStringLiteral("T_AYRILDIGI_TARIH")).isNull())
                t.cells[7].text.clear();
            // The caption above the titles is the group's DURUM text. The sheet caption below adds
            // the block name to it.
            doc.beginGroup({line(groupText(rs, QStringLiteral("DURUM"), first, end), kCentre, bold()), t}, true);
            // Current members' groups carry no state of their own: the block names them.
            const QString state = groupText(rs, QStringLiteral("DURUM"), first, end);
            const QString blockCaption = groupText(rs, QStringLiteral("T_BLOKADI"), first, end) + QStringLiteral(" Blok");
            // For example, DURUM "X" with block "A" gives "X - A Blok", and an empty DURUM gives
            // just "A Blok".
            sheet.group(state.isEmpty() ? blockCaption : state + QStringLiteral(" - ") + blockCaption);
            // The mark is taken after the group caption, so the block total covers only this
            // block's rows.
            const int blockFrom = sheet.mark();
            for (int i = first; i < end; ++i) {
                sheet.row(rs, i);
                ReportBand b;
                b.height = kRow;
                const auto s = [&](const char *f) { return rs.text(i, QString::fromLatin1(f)); };
                b.cell(c.from(0), c.w[0], s("T_BLOKADI"), kLeft, plain());
                b.cell(c.from(1), c.w[1], s("T_KAT"), kLeft, plain());
                b.cell(c.from(2), c.w[2], s("T_KAPINO"), kCentre, plain());
                b.cell(c.from(3), c.w[3], s("ADISOYADI"), kLeft, plain()).grows = true;
                b.cell(c.from(4), c.w[4], tl(rs.money(i, QStringLiteral("KALAN"))), kRight, plain());
                // The late charges posted to the account, part of its balance; blank when none.
                const Money late = rs.money(i, QStringLiteral("GECIKME"));
                b.cell(c.from(5), c.w[5], lateText(late), kRight, plain());
                // The ALACAKLI text is always drawn in red.
                b.cell(c.from(6), c.w[6], s("ALACAKLI"), kCentre, plain()).colour = Qt::red;
                b.cell(c.from(7), c.w[7], s("T_AYRILDIGI_TARIH"), kCentre, plain());
                doc.add(b);
            }
            doc.endGroup();
            // The label matches the printed footer, so sheet and page read alike.
            sheet.total(QStringLiteral("Blok Toplam :"), blockFrom);
            ReportBand foot;
            foot.height = kRow;
            foot.cell(c.from(0), c.span(0, 3), QStringLiteral("Blok Toplam :"), kRight, bold());
            foot.cell(c.from(4), c.w[4], tl(sum(rs, QStringLiteral("KALAN"), first, end)), kRight, bold());
            foot.cell(c.from(5), c.w[5], lateText(sum(rs, QStringLiteral("GECIKME"), first, end)), kRight, bold());
            // In the per-block variant the manager's title and name sit beside the block total,
            // spanning columns 6–7.
            if (eachBlockOnNewPage) {
                foot.cell(c.from(6), c.span(6, 7), QStringLiteral("Yönetici"), kCentre, bold());
                ReportBand name;
                name.height = kRow;
                name.cell(c.from(6), c.span(6, 7), manager, kCentre, plain());
                doc.add(ReportBands{foot, name});
            } else {
                doc.add(foot);
            }
        }
        // The grand total sums the whole outer group across all its blocks.
        ReportBand total;
        total.height = kRow;
        total.cell(c.from(0), c.span(0, 3), QStringLiteral("Genel Toplam :"), kRight, bold());
        total.cell(c.from(4), c.w[4], tl(sum(rs, QStringLiteral("KALAN"), oFirst, oEnd)), kRight, bold());
        total.cell(c.from(5), c.w[5], lateText(sum(rs, QStringLiteral("GECIKME"), oFirst, oEnd)), kRight, bold());
        doc.add(total);
        sheet.total(QStringLiteral("Genel Toplam :"), sheetFrom);
    }
    doc.sheet = sheet.sheet();
    return doc;
}

ReportDocument R_Toplanti(const ResultSet &rs, bool eachBlockOnNewPage, const QDateTime &printed)
{
    ReportDocument doc(eachBlockOnNewPage ? QStringLiteral("R_ToplantiA") : QStringLiteral("R_Toplanti"));
    doc.heading = QStringLiteral("Hazirun Listesi");
    const QString building = rs.firstText(QStringLiteral("T_PELKORAN_ADI"));
    // The meeting date is taken as the text the rows carry in TOPLANTITAR.
    const QString dated = rs.firstText(QStringLiteral("TOPLANTITAR"))
        + QStringLiteral(" Tarihinde Toplantıya Katılan Kat Maliklerin Hazirun Listesi");
    doc.pageHeader = pageHeader(building, dated);
    // The assembly counts land shares as well as heads: shown when the building has them.
    const bool land = anyText(rs, QStringLiteral("ARSAPAYI"));
    QList<Col> sheetColumns = {Col{QStringLiteral("Kat"), QStringLiteral("T_KAT")}, Col{QStringLiteral("K.No"), QStringLiteral("T_KAPINO")},
                               Col{QStringLiteral("Mülkiyet Sahibi"), QStringLiteral("T_M_ADI_SOYADI")}, Col{QStringLiteral("İmza")},
                               Col{QStringLiteral("Vekaletcisi")}, Col{QStringLiteral("İmza")}};
    QStringList heads = {QStringLiteral("Kat"), QStringLiteral("K.No"), QStringLiteral("Mülkiyet Sahibi"),
                         QStringLiteral("İmza"), QStringLiteral("Vekaletcisi"), QStringLiteral("İmza")};
    QList<int> aligns = {kCentre, kCentre, kLeft, kCentre, kLeft, kCentre};
    if (land) {
        sheetColumns.insert(3, Col{QStringLiteral("Arsa Payı"), QStringLiteral("ARSAPAYI")});
        heads.insert(3, QStringLiteral("Arsa Payı"));
        aligns.insert(3, kCentre);
    }
    ReportSheet sheet(doc.heading, {building, dated}, sheetColumns);
    doc.pageFooter = pageFooter(printed);
    // Both width lists add up to 1950: seven columns with the land share, six without.
    const Columns c = land ? Columns{170, 100, 460, 140, 330, 420, 330} : Columns{200, 120, 530, 330, 450, 320};
    const int o = land ? 1 : 0;
    const QString manager = rs.firstText(QStringLiteral("T_KULLANICIADI"));
    for (const auto &[first, end] : groupsOf(rs, QStringLiteral("T_BLOKADI"))) {
        if (eachBlockOnNewPage)
            doc.newPage();
        sheet.group(groupText(rs, QStringLiteral("T_BLOKADI"), first, end) + QStringLiteral(" Blok"));
        doc.beginGroup({groupCaption(groupText(rs, QStringLiteral("T_BLOKADI"), first, end) + QStringLiteral(" Blok")),
                        titles(c, heads, aligns, !eachBlockOnNewPage, eachBlockOnNewPage)},
                       true);
        for (int i = first; i < end; ++i) {
            sheet.row(rs, i);
            ReportBand b;
            // Rows are 100 high, over twice kRow, to leave room to sign by hand.
            b.height = 100;
            b.cell(c.from(0), c.w[0], rs.text(i, QStringLiteral("T_KAT")), kCentre, plain()).frame = true;
            b.cell(c.from(1), c.w[1], rs.text(i, QStringLiteral("T_KAPINO")), kCentre, plain()).frame = true;
            b.cell(c.from(2), c.w[2], rs.text(i, QStringLiteral("T_M_ADI_SOYADI")), kLeft, plain()).frame = true;
            if (land)
                b.cell(c.from(3), c.w[3], rs.text(i, QStringLiteral("ARSAPAYI")), kCentre, plain()).frame = true;
            // k covers the three empty signature and proxy cells: 3–5 without the land share, 4–6
            // with it.
            for (int k = 3 + o; k < 6 + o; ++k)
                b.cell(c.from(k), c.w[k], QString(), kLeft, plain()).frame = true;
            doc.add(b);
        }
        doc.endGroup();
        if (eachBlockOnNewPage)
            doc.add(managerBlock(manager));
    }
    if (!eachBlockOnNewPage)
        doc.add(managerBlock(manager));
    doc.sheet = sheet.sheet();
    return doc;
}

namespace {

QString incomeExpenseTitle(const ResultSet &rs)
{
    // Only TARIHLI_SORGU equal to 1 on the first row gives the dated title, with BASTAR and BITTAR
    // as text. Any other value gives the all-time title.
    if (rs.first(QStringLiteral("TARIHLI_SORGU")).toInt() == 1)
        return rs.firstText(QStringLiteral("BASTAR")) + QStringLiteral(" - ") + rs.firstText(QStringLiteral("BITTAR"))
            + QStringLiteral(" Tarihler arasındaki Pelkoran Gelir/Gider Listesi");
    return QStringLiteral("Pelkoranın Tüm Gelir/Gider Listesi");
}

// "Toplam Gelir :" and "Toplam Gider :" over every row, beside the title line.
ReportBands incomeExpenseTotals(const ResultSet &rs)
{
    // Both totals run over every row of the set, across all periods.
    const QString title = incomeExpenseTitle(rs);
    ReportBand gap;
    gap.height = 30;
    ReportBand in;
    in.height = kRow;
    in.cell(0, 1100, title, kLeft, reportFont(kText, false, true)).grows = true;
    in.cell(1100, 450, QStringLiteral("Toplam Gelir :"), kRight, bold());
    in.cell(1550, 400, formatAmount(sum(rs, QStringLiteral("GELIRTUTAR"), 0, rs.size())) + QStringLiteral(" ₺"), kRight,
            bold());
    ReportBand out;
    out.height = kRow;
    out.cell(1100, 450, QStringLiteral("Toplam Gider :"), kRight, bold());
    out.cell(1550, 400, formatAmount(sum(rs, QStringLiteral("GIDERTUTAR"), 0, rs.size())) + QStringLiteral(" ₺"), kRight,
             bold());
    // The band of income totals has no rule under it, while the gap does, so the rule runs above
    // the whole totals block.
    in.ruleBelow = false;
    gap.ruleBelow = true;
    // The cash before the first listed day and after the last, so the two need no working out.
    const auto cash = [&rs](const QString &caption, const QString &field) {
        ReportBand b;
        b.height = kRow;
        b.cell(1100, 450, caption, kRight, bold());
        // Opening and closing cash are read from the first row, which carries them for the whole
        // report.
        b.cell(1550, 400, formatAmount(Money::fromVariant(rs.first(field))) + QStringLiteral(" ₺"), kRight, bold());
        return b;
    };
    return {gap, in, out, cash(QStringLiteral("Dönem Başı Kasa :"), QStringLiteral("ACILIS_KASA")),
            cash(QStringLiteral("Dönem Sonu Kasa :"), QStringLiteral("KAPANIS_KASA"))};
}

// An income row shows only its income, an expense row only its expense: the sheet's
// "Gider" and "Gelir" cells of row i.
std::pair<QVariant, QVariant> incomeExpenseCells(const ResultSet &rs, int i)
{
    const Money income = rs.money(i, QStringLiteral("GELIRTUTAR"));
    const Money expense = rs.money(i, QStringLiteral("GIDERTUTAR"));
    // A row with both amounts non-zero gets neither cell, and a row with both amounts zero gets a
    // zero in both cells.
    return {income == Money() ? QVariant(expense.toDecimalText()) : QVariant(),
            expense == Money() ? QVariant(income.toDecimalText()) : QVariant()};
}

// The income and expense sheet: the building and the dates on top, "Gider" and "Gelir" as
// its last two columns.
ReportSheet incomeExpenseSheet(const QString &title, const ResultSet &rs, QList<ReportSheet::Column> columns)
{
    // Gider comes before Gelir here, and incomeExpenseRow writes the last two cells in that same
    // order.
    columns << ReportSheet::Column{QStringLiteral("Gider"), QString(), SheetKind::Amount}
            << ReportSheet::Column{QStringLiteral("Gelir"), QString(), SheetKind::Amount};
    return ReportSheet(title, {rs.firstText(QStringLiteral("PELKORAN")), incomeExpenseTitle(rs)}, columns);
}

void incomeExpenseRow(ReportSheet &sheet, const ResultSet &rs, int i, QVariantList cells)
{
    const auto [expense, income] = incomeExpenseCells(rs, i);
    // The two cells the caller passes for these positions are overwritten, whatever sheet.fields
    // put there.
    cells[cells.size() - 2] = expense;
    cells[cells.size() - 1] = income;
    sheet.row(cells);
}

// The grand totals of every row, and the cash before and after, under "Gelir".
void incomeExpenseSheetTotals(ReportSheet &sheet, const ResultSet &rs)
{
    // Starting from mark 0 makes the grand total cover all rows of the sheet, across every period.
    sheet.total(QStringLiteral("Genel Toplam :"), 0);
    // The last column is Gelir, and the opening and closing cash are placed under it.
    const int income = int(sheet.sheet().columns.size()) - 1;
    sheet.value(QStringLiteral("Dönem Başı Kasa :"), income, Money::fromVariant(rs.first(QStringLiteral("ACILIS_KASA"))));
    sheet.value(QStringLiteral("Dönem Sonu Kasa :"), income, Money::fromVariant(rs.first(QStringLiteral("KAPANIS_KASA"))));
}

// Both period layouts: the period group with its titles, one band per row, the period's
// sums, and the grand totals at the end.
ReportDocument periodReport(const QString &name, const ResultSet &rs, const QDateTime &printed, const Columns &c,
                            const QStringList &columnTitles, const std::function<ReportBand(int)> &row,
                            const QList<ReportSheet::Column> &sheetColumns)
{
    ReportDocument doc(name);
    doc.heading = QStringLiteral("Gelir - Gider Listesi");
    doc.pageHeader = pageHeader(rs.firstText(QStringLiteral("PELKORAN")), incomeExpenseTitle(rs));
    doc.pageFooter = pageFooter(printed);
    ReportSheet sheet = incomeExpenseSheet(doc.heading, rs, sheetColumns);
    // last is the index of the final title, Gelir. With four titles, last = 3, so the aligns are
    // left, left, right, right.
    const int last = int(columnTitles.size()) - 1;
    QList<int> aligns;
    for (int i = 0; i < last - 1; ++i)
        aligns << kLeft;
    aligns << kRight << kRight;
    for (const auto &[first, end] : groupsOf(rs, QStringLiteral("DONEM"))) {
        const QString period = groupText(rs, QStringLiteral("DONEM"), first, end);
        const ReportBands header{groupCaption(period), titles(c, columnTitles, aligns, false, false)};
        ReportBand foot;
        foot.height = kRow;
        // The period label spans from 0 to the Gider column's left edge, so it is right-aligned
        // against the sums.
        foot.cell(0, c.from(last - 1), period + QStringLiteral(" Dönem Toplam :"), kRight, bold());
        foot.cell(c.from(last - 1), c.w[last - 1], formatAmount(sum(rs, QStringLiteral("GIDERTUTAR"), first, end)),
                  kRight, bold());
        foot.cell(c.from(last), c.w[last], formatAmount(sum(rs, QStringLiteral("GELIRTUTAR"), first, end)), kRight,
                  bold());
        foot.ruleBelow = true;
        ReportBands rows;
        // The header, every row and the footer are measured before anything is added, so
        // keepTogether gets the period's full height.
        qreal height = foot.measuredHeight();
        for (const ReportBand &b : header)
            height += b.measuredHeight();
        for (int i = first; i < end; ++i) {
            rows << row(i);
            height += rows.last().measuredHeight();
        }
        doc.keepTogether(height);
        doc.beginGroup(header, true);
        doc.add(rows);
        doc.endGroup();
        doc.add(foot);
        // The sheet receives the same rows after the printed bands, under its own period caption
        // and total.
        sheet.group(period);
        const int from = sheet.mark();
        for (int i = first; i < end; ++i)
            incomeExpenseRow(sheet, rs, i, sheet.fields(rs, i));
        sheet.total(period + QStringLiteral(" Dönem Toplam :"), from);
    }
    doc.add(incomeExpenseTotals(rs));
    incomeExpenseSheetTotals(sheet, rs);
    doc.sheet = sheet.sheet();
    return doc;
}

// An income row shows only its income, an expense row only its expense.
void amountCells(ReportBand &b, const ResultSet &rs, int i, qreal giderX, qreal gelirX, qreal w)
{
    const Money income = rs.money(i, QStringLiteral("GELIRTUTAR"));
    const Money expense = rs.money(i, QStringLiteral("GIDERTUTAR"));
    // A single width w serves both amount columns, which are equal in both callers (350 and 350,
    // 300 and 300).
    if (income == Money())
        b.cell(giderX, w, formatAmount(expense), kRight, plain());
    if (expense == Money())
        b.cell(gelirX, w, formatAmount(income), kRight, plain());
}

} // namespace

ReportDocument R_ApGelirGider(const ResultSet &rs, const QDateTime &printed)
{
    // The widths add up to 1950.
    const Columns c{300, 950, 350, 350};
    return periodReport(QStringLiteral("R_ApGelirGider"), rs, printed, c,
                        {QStringLiteral("Tür"), QStringLiteral("Grup Tür Adı"), QStringLiteral("Gider"),
                         QStringLiteral("Gelir")},
                        [&rs, c](int i) {
                            ReportBand b;
                            b.height = kRow;
                            b.cell(c.from(0), c.w[0], rs.text(i, QStringLiteral("TURADI")), kLeft, plain());
                            b.cell(c.from(1), c.w[1], rs.text(i, QStringLiteral("TUR_DETAY")), kLeft, plain()).grows =
                                true;
                            amountCells(b, rs, i, c.from(2), c.from(3), c.w[2]);
                            return b;
                        },
                        {Col{QStringLiteral("Tür"), QStringLiteral("TURADI")},
                         Col{QStringLiteral("Grup Tür Adı"), QStringLiteral("TUR_DETAY")}});
}

ReportDocument R_ApGelirGiderDetay(const ResultSet &rs, const QDateTime &printed)
{
    // The widths add up to 1950.
    const Columns c{200, 550, 600, 300, 300};
    return periodReport(QStringLiteral("R_ApGelirGiderDetay"), rs, printed, c,
                        {QStringLiteral("Tarih"), QStringLiteral("Grup Tür Adı"), QStringLiteral("Açıklama"),
                         QStringLiteral("Gider"), QStringLiteral("Gelir")},
                        [&rs, c](int i) {
                            ReportBand b;
                            b.height = kRow;
                            b.cell(c.from(0), c.w[0], rs.text(i, QStringLiteral("TARIH")), kLeft, plain());
                            b.cell(c.from(1), c.w[1], rs.text(i, QStringLiteral("TUR_DETAY")), kLeft, plain()).grows =
                                true;
                            b.cell(c.from(2), c.w[2], rs.text(i, QStringLiteral("T_ACIKLAMA")), kLeft, plain()).grows =
                                true;
                            amountCells(b, rs, i, c.from(3), c.from(4), c.w[3]);
                            return b;
                        },
                        {Col{QStringLiteral("Tarih"), QStringLiteral("TARIH"), kDate},
                         Col{QStringLiteral("Grup Tür Adı"), QStringLiteral("TUR_DETAY")},
                         Col{QStringLiteral("Açıklama"), QStringLiteral("T_ACIKLAMA")}});
}

ReportDocument R_ApGelirGiderDetayKasaDefteri(const ResultSet &rs)
{
    ReportDocument doc(QStringLiteral("R_ApGelirGiderDetayKasaDefteri"));
    doc.heading = QStringLiteral("Kasa Defteri");
    // The cash book uses its own margins, a header of one bold line with a rule under it, and a
    // footer that shows only the page numbers.
    doc.margins = QMarginsF(75, 50, 75, 50);
    // Loose pages are told apart by the building's name and their number.
    doc.pageHeader = [building = rs.firstText(QStringLiteral("PELKORAN"))](int, int) {
        ReportBand b;
        b.height = kRow;
        b.cell(0, 1950, building + QStringLiteral(" - Kasa Defteri"), kLeft, bold());
        b.ruleBelow = true;
        return ReportBands{b};
    };
    doc.pageFooter = [](int page, int pages) {
        ReportBand b;
        b.height = kRow;
        b.cell(0, 1950, QStringLiteral("Sayfa : %1 / %2").arg(page).arg(pages), kRight, plain());
        return ReportBands{b};
    };
    // The widths add up to 1950; the last column holds the single amount of each type.
    const Columns c{100, 220, 500, 680, 450};
    ReportSheet sheet = incomeExpenseSheet(doc.heading, rs,
                                           {Col{QStringLiteral("Sn"), QString(), SheetKind::Number},
                                            Col{QStringLiteral("Tarih"), QStringLiteral("TARIH"), kDate},
                                            Col{QStringLiteral("Grup Tür Adı"), QStringLiteral("TUR_DETAY")},
                                            Col{QStringLiteral("Açıklama"), QStringLiteral("T_ACIKLAMA")}});
    const auto periods = groupsOf(rs, QStringLiteral("DONEM"));
    for (const auto &[pFirst, pEnd] : periods) {
        // Each period starts a new page, and each type run inside it calls newPage again.
        doc.newPage();
        const auto types = pFirst < pEnd ? runs(rs, QStringLiteral("TUR"), pFirst, pEnd)
                                         : QList<std::pair<int, int>>{{pFirst, pEnd}};
        for (const auto &[first, end] : types) {
            doc.newPage();
            const QString period = groupText(rs, QStringLiteral("DONEM"), first, end);
            const QString kind = groupText(rs, QStringLiteral("TURADI"), first, end);
            // A TUR of 0 counts as income, and so does an empty group. Any other value reads the
            // expense field.
            const bool income = (first < end ? rs.toInt(first, QStringLiteral("TUR")) : 0) == 0;
            const QString amountField = income ? QStringLiteral("GELIRTUTAR") : QStringLiteral("GIDERTUTAR");
            ReportBand head;
            head.height = kRow;
            // The period is right-aligned over columns 0–3, and the type's name stands over the
            // amount column.
            head.cell(0, c.span(0, 3), period + QLatin1Char(' '), kRight, bold());
            head.cell(c.from(4), c.w[4], kind, kRight, bold());
            ReportBand t = titles(c, {QStringLiteral("Sn"), QStringLiteral("Tarih"), QStringLiteral("Grup Tür Adı"),
                                      QStringLiteral("Açıklama"), kind},
                                  {kLeft, kLeft, kLeft, kLeft, kRight}, false, false);
            t.ruleBelow = true;
            sheet.group(period + QStringLiteral(" - ") + kind);
            const int sheetFrom = sheet.mark();
            ReportBands rows;
            for (int i = first; i < end; ++i) {
                QVariantList cells = sheet.fields(rs, i);
                // The Sn numbering restarts at 1 in each type run, and the sheet's first cell gets
                // the same number as the printed row.
                cells[0] = i - first + 1;
                incomeExpenseRow(sheet, rs, i, cells);
                ReportBand b;
                b.height = kRow;
                b.cell(c.from(0), c.w[0], QString::number(i - first + 1), kLeft, plain());
                b.cell(c.from(1), c.w[1], rs.text(i, QStringLiteral("TARIH")), kLeft, plain());
                b.cell(c.from(2), c.w[2], rs.text(i, QStringLiteral("TUR_DETAY")), kLeft, plain()).grows = true;
                b.cell(c.from(3), c.w[3], rs.text(i, QStringLiteral("T_ACIKLAMA")), kLeft, plain()).grows = true;
                b.cell(c.from(4), c.w[4], formatAmount(rs.money(i, amountField)), kRight, plain());
                rows << b;
            }
            ReportBand foot;
            foot.height = kRow;
            foot.cell(0, c.span(0, 3), period + QStringLiteral(" Dönem Toplam :"), kRight, bold());
            // The footer sums only the one amount field chosen by the type.
            foot.cell(c.from(4), c.w[4], formatAmount(sum(rs, amountField, first, end)), kRight, bold());
            qreal height = head.measuredHeight() + t.measuredHeight() + foot.measuredHeight();
            for (const ReportBand &b : rows)
                height += b.measuredHeight();
            doc.keepTogether(height);
            doc.beginGroup({head, t}, true);
            doc.add(rows);
            doc.endGroup();
            doc.add(foot);
            sheet.total(period + QStringLiteral(" Dönem Toplam :"), sheetFrom);
        }
    }
    doc.add(incomeExpenseTotals(rs));
    incomeExpenseSheetTotals(sheet, rs);
    doc.sheet = sheet.sheet();
    return doc;
}

namespace {

QString statementTitle(const ResultSet &rs)
{
    return rs.firstText(QStringLiteral("blok")) + QStringLiteral(" Blok ") + rs.firstText(QStringLiteral("kapino"))
        + QStringLiteral(" Nolu Daire - ") + rs.firstText(QStringLiteral("ADI_SOYADI"))
        + QStringLiteral(" - Borç/Ödeme Bilgisi");
}

std::function<ReportBands(int, int)> statementHeader(const ResultSet &rs)
{
    return pageHeader(rs.firstText(QStringLiteral("T_PELKORAN_ADI")), statementTitle(rs), true);
}

// The widths add up to 1950 and are shared by both statement layouts.
const Columns kStatement{220, 450, 680, 300, 300};

ReportSheet statementSheet(const ReportDocument &doc, const ResultSet &rs, const QDateTime &printed,
                           const QString &amountTitle, const QString &lastTitle)
{
    // The sheet's three heading lines are the building, the member's title and the print time.
    return ReportSheet(doc.heading,
                       {rs.firstText(QStringLiteral("T_PELKORAN_ADI")), statementTitle(rs),
                        QStringLiteral("Yazdırma Tarihi: ") + stamp(printed)},
                       {Col{QStringLiteral("Tarih"), QStringLiteral("TARIH"), kDate}, Col{QStringLiteral("Tür")},
                        Col{QStringLiteral("Açıklama"), QStringLiteral("T_ACIKLAMA")}, Col{amountTitle, QString(), kAmount},
                        Col{lastTitle, QString(), kAmount}});
}

// The balance as the statement's data delivers it, in the Turkish form "-1.234,50".
Money turkishAmount(const QString &text)
{
    // Trace: "-1.234,50" loses its dots to become "-1234,50", then the comma becomes a point to
    // give "-1234.50". Text that does not parse gives Money().
    QString decimal = text.trimmed();
    decimal.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return moneyFromDecimalText(decimal).value_or(Money());
}

// Both statements: the member in the page header, the column titles once before the rows.
ReportDocument statementDocument(const QString &name, const ResultSet &rs, const QDateTime &printed,
                                 const QString &amountTitle, const QString &lastTitle)
{
    ReportDocument doc(name);
    doc.heading = QStringLiteral("Borç - Ödeme Bilgisi ") + rs.firstText(QStringLiteral("blok")) + QStringLiteral(" Blok ")
                  + rs.firstText(QStringLiteral("kapino")) + QStringLiteral(" Nolu Daire");
    doc.pageHeader = statementHeader(rs);
    doc.pageFooter = pageFooter(printed);
    // The titles go in as an ordinary band, not through beginGroup, so they are not a repeated
    // group header.
    doc.add(titles(kStatement, {QStringLiteral("Tarih"), QStringLiteral("Tür"), QStringLiteral("Açıklama"), amountTitle,
                                lastTitle},
                   {kCentre, kLeft, kLeft, kRight, kRight}, false, true));
    return doc;
}

} // namespace

ReportDocument R_Bireysel(const ResultSet &rs, const QDateTime &printed)
{
    ReportDocument doc = statementDocument(QStringLiteral("R_Bireysel"), rs, printed, QStringLiteral("Borç"),
                                           QStringLiteral("Ödeme"));
    const Columns &c = kStatement;
    ReportSheet sheet = statementSheet(doc, rs, printed, QStringLiteral("Borç"), QStringLiteral("Ödeme"));
    for (int i = 0; i < rs.size(); ++i) {
        ReportBand b;
        b.height = kRow;
        // A TURID of 1 marks a payment, whose kind is TURADI alone. Other rows append TURDETAY in
        // parentheses, as in "A ( B )".
        const bool payment = rs.toInt(i, QStringLiteral("TURID")) == 1;
        const QString kind = payment ? rs.text(i, QStringLiteral("TURADI"))
                                     : rs.text(i, QStringLiteral("TURADI")) + QStringLiteral(" ( ")
                + rs.text(i, QStringLiteral("TURDETAY")) + QStringLiteral(" )");
        QVariantList cells = sheet.fields(rs, i);
        cells[1] = kind;
        // Zero amounts become null in the sheet and blank on the page, so each row shows only its
        // debt or its payment.
        cells[3] = amountOrNull(rs.money(i, QStringLiteral("BORC")));
        cells[4] = amountOrNull(rs.money(i, QStringLiteral("ODEME")));
        sheet.row(cells);
        b.cell(c.from(0), c.w[0], rs.text(i, QStringLiteral("TARIH")), kCentre, plain());
        b.cell(c.from(1), c.w[1], kind, kLeft, plain()).grows = true;
        b.cell(c.from(2), c.w[2], rs.text(i, QStringLiteral("T_ACIKLAMA")), kLeft, reportFont(kText, false, true)).grows =
            true;
        b.cell(c.from(3), c.w[3], amountOrBlank(rs.money(i, QStringLiteral("BORC"))), kRight, plain());
        b.cell(c.from(4), c.w[4], amountOrBlank(rs.money(i, QStringLiteral("ODEME"))), kRight, plain());
        doc.add(b);
    }
    ReportBand gap;
    gap.height = 30;
    gap.ruleBelow = true;
    // Each label sits right-aligned from 900 to 1550, and its value, with " ₺", from 1550 to the
    // 1950 edge.
    const auto total = [&](const QString &label, const QString &value) {
        ReportBand b;
        b.height = kRow;
        b.cell(900, 650, label, kRight, bold());
        b.cell(1550, 400, value + QStringLiteral(" ₺"), kRight, bold());
        return b;
    };
    // "Fark" is the balance delivered with the data, not the difference of the listed sums.
    doc.add(ReportBands{gap,
                        total(QStringLiteral("Toplam BORÇ : "), formatAmount(sum(rs, QStringLiteral("BORC"), 0, rs.size()))),
                        total(QStringLiteral("Toplam ÖDEME : "),
                              formatAmount(sum(rs, QStringLiteral("ODEME"), 0, rs.size()))),
                        total(QStringLiteral("Fark : "), rs.firstText(QStringLiteral("KALANTL")))});
    sheet.total(QStringLiteral("Toplam :"), 0);
    // Fark goes to column 4, Ödeme, as a number parsed from KALANTL's text.
    sheet.value(QStringLiteral("Fark :"), 4, turkishAmount(rs.firstText(QStringLiteral("KALANTL"))));
    doc.sheet = sheet.sheet();
    return doc;
}

ReportDocument R_Bireysel2(const ResultSet &rs, const QDateTime &printed)
{
    ReportDocument doc = statementDocument(QStringLiteral("R_Bireysel2"), rs, printed, QStringLiteral("Tutar"),
                                           QStringLiteral("Devreden"));
    const Columns &c = kStatement;
    ReportSheet sheet = statementSheet(doc, rs, printed, QStringLiteral("Tutar"), QStringLiteral("Devreden"));
    for (int i = 0; i < rs.size(); ++i) {
        // Payment rows are printed in bold across all five cells.
        const bool payment = rs.toInt(i, QStringLiteral("TURID")) == 1;
        QVariantList cells = sheet.fields(rs, i);
        cells[1] = rs.text(i, QStringLiteral("TURADI")) + QStringLiteral(" ( ") + rs.text(i, QStringLiteral("TURDETAY"))
            + QStringLiteral(" )");
        // Both amounts are written even at zero, unlike R_Bireysel. The last column reads field
        // DSFSDF.
        cells[3] = rs.money(i, QStringLiteral("BORC")).toDecimalText();
        cells[4] = rs.money(i, QStringLiteral("DSFSDF")).toDecimalText();
        sheet.row(cells);
        ReportBand b;
        b.height = kRow;
        b.cell(c.from(0), c.w[0], rs.text(i, QStringLiteral("TARIH")), kCentre, reportFont(kText, payment));
        b.cell(c.from(1), c.w[1],
               rs.text(i, QStringLiteral("TURADI")) + QStringLiteral(" ( ") + rs.text(i, QStringLiteral("TURDETAY"))
                   + QStringLiteral(" )"),
               kLeft, reportFont(kText, payment))
            .grows = true;
        b.cell(c.from(2), c.w[2], rs.text(i, QStringLiteral("T_ACIKLAMA")), kLeft, reportFont(kText, payment, true))
            .grows = true;
        b.cell(c.from(3), c.w[3], formatAmount(rs.money(i, QStringLiteral("BORC"))), kRight, reportFont(kText, payment));
        b.cell(c.from(4), c.w[4], formatAmount(rs.money(i, QStringLiteral("DSFSDF"))), kRight,
               reportFont(kText, payment));
        doc.add(b);
    }
    doc.sheet = sheet.sheet();
    return doc;
}

ReportDocument R_SMS(const ResultSet &rs, const QDateTime &printed)
{
    ReportDocument doc(QStringLiteral("R_SMS"));
    doc.heading = QStringLiteral("SMS Gönderim Raporu");
    const QString building = rs.firstText(QStringLiteral("T_PELKORAN_ADI"));
    const QString dated = rs.firstText(QStringLiteral("BASTAR")) + QStringLiteral(" - ") + rs.firstText(QStringLiteral("BITTAR"))
        + QStringLiteral(" Tarihler Arası SMS Gönderim Raporu");
    doc.pageHeader = pageHeader(building, dated);
    doc.pageFooter = pageFooter(printed);
    ReportSheet sheet(doc.heading, {building, dated},
                      {Col{QStringLiteral("Telefon"), QStringLiteral("T_TEL")},
                       Col{QStringLiteral("Gönderim Zamanı"), QStringLiteral("T_CREATETAR"), SheetKind::DateTime},
                       Col{QStringLiteral("Mesaj"), QStringLiteral("T_MESAJ")}, Col{QStringLiteral("Engel"), QStringLiteral("ENGEL")},
                       Col{QStringLiteral("Alıcı"), QStringLiteral("ALICI")}, Col{QStringLiteral("Durum"), QStringLiteral("DURUM")}});
    for (int i = 0; i < rs.size(); ++i) {
        sheet.row(rs, i);
        ReportBand b;
        // The band is two rows high. The phone and the send time share the first 400 units, one
        // above the other.
        b.height = 2 * kRow;
        b.ruleBelow = true;
        ReportCell &tel = b.cell(0, 400, rs.text(i, QStringLiteral("T_TEL")), kCentre, plain());
        // The phone cell is cut to the top half, and the send time below is placed at y = kRow.
        tel.rect.setHeight(kRow);
        ReportCell &at = b.cell(0, 400, rs.text(i, QStringLiteral("T_CREATETAR")), kCentre, plain());
        at.rect = QRectF(0, kRow, 400, kRow);
        // The message takes 400–1350, top-aligned, and grows with its text.
        b.cell(400, 950, rs.text(i, QStringLiteral("T_MESAJ")), Qt::AlignLeft | Qt::AlignTop, plain()).grows = true;
        // What became of it, by whom it was for: a message that did not go, or whose outcome
        // is unknown, reads so in its own words.
        const QString state = rs.text(i, QStringLiteral("DURUM"));
        const QString name = rs.text(i, QStringLiteral("ALICI"));
        ReportCell &fate = b.cell(1350, 300, name.isEmpty() ? state : name + QLatin1Char('\n') + state,
                                  Qt::AlignLeft | Qt::AlignTop, plain());
        fate.grows = true;
        // The state is red whenever it differs from the text for Sent. An empty state keeps the
        // default colour.
        if (!state.isEmpty() && state != SmsStore::outboxStateText(OutboxState::Sent))
            fate.colour = Qt::red;
        // The blocking note is longer than its column: it wraps instead of being cut off.
        ReportCell &blocked = b.cell(1650, 300, rs.text(i, QStringLiteral("ENGEL")), Qt::AlignRight | Qt::AlignTop, plain());
        // The ENGEL text is always red, and it sits right-aligned in the last 300 units.
        blocked.colour = Qt::red;
        blocked.grows = true;
        doc.add(b);
    }
    doc.sheet = sheet.sheet();
    return doc;
}

} // namespace layouts
