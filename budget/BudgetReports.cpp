/*
 * Builds the two budget reports for a building: the yearly operating project and the year-end
 * operating account. Each is a ReportDocument that holds a banded print layout and, alongside it,
 * a Sheet with the same rows as spreadsheet data. The anonymous-namespace helpers make
 * fixed-height bands: rows of cells at given widths, grey full-width captions, blank gaps and a
 * three-column signature block. Both report methods add a doc band and a sheet row for each entry
 * in step, add up Money totals as they go, and finish each section with a bold total row. The
 * account method uses differenceShares to spread each line's unspent budget across the flats.
 */
#include "budget/BudgetReports.h"

#include "reports/Layouts.h"
#include "ui/conventions/AmountText.h"

namespace {

constexpr int kText = 28;
constexpr qreal kRow = 44;
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;
const QColor kGrey(0xC0, 0xC0, 0xC0);
const QColor kOddRow(0xF0, 0xF0, 0xF0);

// All report text uses one font size; the only difference between these two helpers is bold.
QFont plain() { return reportFont(kText); }
QFont bold() { return reportFont(kText, true); }

// One row of cells at the given widths, left to right.
ReportBand row(const QList<qreal> &widths, const QStringList &texts, const QList<int> &aligns, bool strong = false)
{
    // Cells are laid end to end from the running x. Widths {850, 500, 600} put cells at 0, 850 and
    // 1350. A missing text becomes empty and a missing alignment becomes kLeft. Every cell is
    // marked grows.
    ReportBand b;
    b.height = kRow;
    qreal x = 0;
    for (int i = 0; i < widths.size(); ++i) {
        b.cell(x, widths[i], texts.value(i), aligns.value(i, kLeft), strong ? bold() : plain()).grows = true;
        x += widths[i];
    }
    return b;
}

// A bold caption on a grey fill across the full 1950 width. It is 6 units taller than a data row.
ReportBand caption(const QString &text)
{
    ReportBand b;
    b.height = kRow + 6;
    b.fill = kGrey;
    b.cell(0, 1950, text, kLeft, bold());
    return b;
}

// A band with no cells, used only as vertical space between sections.
ReportBand gap(qreal height = 30)
{
    ReportBand b;
    b.height = height;
    return b;
}

QString amount(Money m) { return formatAmount(m); }

// The signatures the assembly's copy carries: the manager, the auditor, the assembly.
ReportBands signatures(const QString &manager)
{
    // Three 650-wide columns fill the 1950 width. Each signature line is a 500-wide cell indented
    // by 75, so it sits centred under its title. Only the first column gets a printed name, the
    // manager's.
    ReportBand titles;
    titles.height = kRow;
    ReportBand names;
    names.height = kRow;
    ReportBand space;
    space.height = 120;
    ReportBand lines;
    lines.height = kRow;
    const QStringList heads = {QStringLiteral("Yönetici"), QStringLiteral("Denetçi"), QStringLiteral("Kat Malikleri Kurulu Adına")};
    for (int i = 0; i < 3; ++i) {
        titles.cell(i * 650, 650, heads[i], kCentre, bold());
        names.cell(i * 650, 650, i == 0 ? manager : QString(), kCentre, plain());
        lines.cell(i * 650 + 75, 500, QStringLiteral("İmza"), kCentre, plain());
    }
    return {gap(40), titles, names, space, lines};
}

} // namespace

ReportDocument BudgetReports::project(const Project &p)
{
    ReportDocument doc(QStringLiteral("R_IsletmeProjesi"));
    doc.heading = QStringLiteral("Yıllık İşletme Projesi %1").arg(p.year);
    const QString title = QStringLiteral("%1 Yılı İşletme Projesi").arg(p.year);
    doc.pageHeader = layouts::pageHeader(p.building, title);
    doc.pageFooter = layouts::pageFooter(p.printed);
    // The same approval sentence is used in the sheet heading and in the bold line above the
    // signatures. A project with an invalid approved date is marked as a draft.
    const QString approval = p.approved.isValid()
        ? QStringLiteral("Kat Malikleri Kurulunca %1 tarihinde onaylanmıştır.").arg(formatDate(p.approved))
        : QStringLiteral("Taslak: kat malikleri kurulunca henüz onaylanmamıştır.");

    Sheet &sheet = doc.sheet;
    sheet.title = doc.heading;
    sheet.heading = {p.building, approval};
    // Seven sheet columns are shared by all three sections. Rows from each section fill only the
    // columns that apply to them and pad the rest with empty QVariants.
    sheet.columns = {{QStringLiteral("Kalem / Daire"), SheetKind::Text}, {QStringLiteral("Paylaşım / Adı Soyadı"), SheetKind::Text},
                     {QStringLiteral("Arsa Payı"), SheetKind::Number}, {QStringLiteral("M2"), SheetKind::Number},
                     {QStringLiteral("Yıllık"), SheetKind::Amount}, {QStringLiteral("Aylık (Ocak-Kasım)"), SheetKind::Amount},
                     {QStringLiteral("Aralık"), SheetKind::Amount}};

    // The lines.
    doc.add(caption(QStringLiteral("Bütçe Kalemleri")));
    const QList<qreal> lw = {850, 500, 600};
    doc.add(row(lw, {QStringLiteral("Gider Kalemi"), QStringLiteral("Paylaşım"), QStringLiteral("Yıllık Tutar")},
                {kLeft, kLeft, kRight}, true));
    sheet.add(SheetRow::Style::Group, {QStringLiteral("Bütçe Kalemleri")});
    Money total;
    // Rows with an even index get the light fill, so the first row of a table is always shaded.
    for (int i = 0; i < p.lines.size(); ++i) {
        const BudgetStore::LineRow &l = p.lines[i];
        ReportBand b = row(lw, {l.item.name, BudgetRules::ruleText(l.line.rule), amount(l.line.amount)}, {kLeft, kLeft, kRight});
        if (i % 2 == 0)
            b.fill = kOddRow;
        doc.add(b);
        // Both middle columns are left empty so that the line's amount lands in the fifth column,
        // Yıllık.
        sheet.add(SheetRow::Style::Data, {l.item.name, BudgetRules::ruleText(l.line.rule), QVariant(), QVariant(),
                                          l.line.amount.toDecimalText()});
        total += l.line.amount;
    }
    doc.add(row(lw, {QStringLiteral("Toplam"), QString(), amount(total)}, {kLeft, kLeft, kRight}, true));
    // The total row gets the number of data rows above it.
    sheet.add(SheetRow::Style::Total, {QStringLiteral("Toplam")}, int(p.lines.size()));

    // Each flat's share.
    doc.add(gap());
    const QList<qreal> fw = {180, 560, 200, 130, 300, 300, 280};
    const QStringList heads = {QStringLiteral("Daire"), QStringLiteral("Adı Soyadı"), QStringLiteral("Arsa Payı"),
                               QStringLiteral("M2"), QStringLiteral("Yıllık Pay"), QStringLiteral("Aylık (Oca-Kas)"),
                               QStringLiteral("Aralık")};
    const QList<int> aligns = {kLeft, kLeft, kCentre, kCentre, kRight, kRight, kRight};
    // The caption and the bold header row go to beginGroup, and the flat rows follow until
    // endGroup.
    doc.beginGroup({caption(QStringLiteral("Dairelerin Payları ve Aylık Avansları")), row(fw, heads, aligns, true)}, true);
    sheet.add(SheetRow::Style::Group, {QStringLiteral("Dairelerin Payları ve Aylık Avansları")});
    Money yearly, monthly, last;
    // The loop stops at the shorter of flats and shares, so flat i is always paired with share i.
    // The total row uses the same qMin count.
    for (int i = 0; i < p.flats.size() && i < p.shares.size(); ++i) {
        const BudgetStore::FlatRow &f = p.flats[i];
        const BudgetRules::FlatShare &s = p.shares[i];
        ReportBand b = row(fw,
                           {f.label(), f.name(), f.rule.landShare > 0 ? QString::number(f.rule.landShare) : QString(),
                            QString::number(f.rule.m2), amount(s.yearly), amount(s.monthly), amount(s.lastMonth)},
                           aligns);
        if (i % 2 == 0)
            b.fill = kOddRow;
        doc.add(b);
        // A land share of zero or less shows as an empty cell, both in print and in the sheet.
        sheet.add(SheetRow::Style::Data, {f.label(), f.name(), f.rule.landShare > 0 ? QVariant(qlonglong(f.rule.landShare)) : QVariant(),
                                          qlonglong(f.rule.m2), s.yearly.toDecimalText(), s.monthly.toDecimalText(),
                                          s.lastMonth.toDecimalText()});
        yearly += s.yearly;
        monthly += s.monthly;
        last += s.lastMonth;
    }
    doc.endGroup();
    doc.add(row(fw, {QStringLiteral("Toplam"), QString(), QString(), QString(), amount(yearly), amount(monthly), amount(last)},
                aligns, true));
    sheet.add(SheetRow::Style::Total, {QStringLiteral("Toplam")}, int(qMin(p.flats.size(), p.shares.size())));

    // The months: what the building collects each month.
    doc.add(gap());
    // Space is reserved for the caption, one row per month and the yearly total, so that the month
    // table can be kept in one piece.
    doc.keepTogether(kRow * 16);
    doc.add(caption(QStringLiteral("Aylara Göre Avans Toplamları")));
    sheet.add(SheetRow::Style::Group, {QStringLiteral("Aylara Göre Avans Toplamları")});
    const QList<qreal> mw = {500, 450};
    for (int m = 1; m <= BudgetRules::Months; ++m) {
        // The final month collects lastMonth, and every earlier month collects the regular monthly
        // amount.
        const Money month = m == BudgetRules::Months ? last : monthly;
        const QString name = BudgetRules::monthNames()[m - 1] + QLatin1Char(' ') + QString::number(p.year);
        ReportBand b = row(mw, {name, amount(month)}, {kLeft, kRight});
        if (m % 2 == 1)
            b.fill = kOddRow;
        doc.add(b);
        // The month's amount goes in the fifth column, in line with the Yıllık amounts above.
        sheet.add(SheetRow::Style::Data, {name, QVariant(), QVariant(), QVariant(), month.toDecimalText()});
    }
    // The yearly total is rebuilt from the monthly figures rather than taken from the yearly sum.
    // For example, if Months were 12, with a monthly of 100.00 and a last month of 105.00 the
    // total would be 11 × 100.00 + 105.00 = 1205.00.
    doc.add(row(mw, {QStringLiteral("Yıllık Toplam"), amount(Money::fromKurus(monthly.kurus() * (BudgetRules::Months - 1)) + last)},
                {kLeft, kRight}, true));
    sheet.add(SheetRow::Style::Total, {QStringLiteral("Yıllık Toplam")}, BudgetRules::Months);

    doc.add(gap());
    // The reserved height is 5 × 44 + 160 = 380. That is enough for the approval line plus the
    // signature gap, the three kRow bands and the 120 signing space.
    doc.keepTogether(kRow * 2 + 40 + 120 + kRow * 3);
    ReportBand approved;
    approved.height = kRow;
    approved.cell(0, 1950, approval, kLeft, bold());
    doc.add(approved);
    doc.add(signatures(p.manager));
    return doc;
}

QList<Money> BudgetReports::differenceShares(const QList<BudgetStore::LineRow> &lines, const QMap<QPair<int, int>, Money> &spent,
                                             const QList<BudgetRules::Flat> &flats, const BudgetRules::Settings &settings)
{
    // There is one result slot per flat, in the order the flats are given. Each line's shareLine
    // result is added into these slots by position.
    QList<Money> shares(flats.size());
    for (const BudgetStore::LineRow &l : lines) {
        BudgetRules::Line difference = l.line;
        // Spending is looked up by the item's kind and code. A line with no recorded spending gets
        // a default-constructed Money, so its whole budget counts as difference.
        difference.amount = l.line.amount - spent.value({l.item.kind, l.item.code});
        // A line that was spent exactly as budgeted is skipped, so shareLine is never called for
        // it.
        if (difference.amount == Money())
            continue;
        const BudgetRules::LineShares s = BudgetRules::shareLine(difference, flats, settings);
        for (qsizetype i = 0; i < s.shares.size(); ++i)
            shares[i] += s.shares[i];
    }
    return shares;
}

ReportDocument BudgetReports::account(const Account &a)
{
    ReportDocument doc(QStringLiteral("R_IsletmeHesabi"));
    doc.heading = QStringLiteral("İşletme Hesabı %1").arg(a.year);
    doc.pageHeader = layouts::pageHeader(a.building, QStringLiteral("%1 Yılı İşletme Hesabı").arg(a.year));
    doc.pageFooter = layouts::pageFooter(a.printed);
    Sheet &sheet = doc.sheet;
    sheet.title = doc.heading;
    // The sheet heading covers the whole calendar year, from 1 January to 31 December.
    sheet.heading = {a.building, QStringLiteral("01.01.%1 - 31.12.%1").arg(a.year)};
    sheet.columns = {{QStringLiteral("Kalem / Daire"), SheetKind::Text}, {QStringLiteral("Paylaşım / Adı Soyadı"), SheetKind::Text},
                     {QStringLiteral("Bütçe / Tahakkuk"), SheetKind::Amount},
                     {QStringLiteral("Gerçekleşen / Tahsilat"), SheetKind::Amount},
                     {QStringLiteral("Fark / Fark Payı"), SheetKind::Amount}};

    // Each line row shows Fark, which is the budget minus what was spent. It is positive when less
    // was spent than budgeted.
    doc.add(caption(QStringLiteral("Bütçe ve Gerçekleşen (Fark = Bütçe - Gerçekleşen)")));
    const QList<qreal> lw = {650, 400, 300, 300, 300};
    const QList<int> la = {kLeft, kLeft, kRight, kRight, kRight};
    doc.add(row(lw, {QStringLiteral("Gider Kalemi"), QStringLiteral("Paylaşım"), QStringLiteral("Bütçe"),
                     QStringLiteral("Gerçekleşen"), QStringLiteral("Fark")},
                la, true));
    sheet.add(SheetRow::Style::Group, {QStringLiteral("Bütçe ve Gerçekleşen")});
    Money budgeted, spentTotal;
    for (int i = 0; i < a.lines.size(); ++i) {
        const BudgetStore::LineRow &l = a.lines[i];
        // Spending uses the same (kind, code) key as differenceShares, so the Fark column agrees
        // with the flat shares below.
        const Money spent = a.figures.spent.value({l.item.kind, l.item.code});
        ReportBand b = row(lw, {l.item.name, BudgetRules::ruleText(l.line.rule), amount(l.line.amount), amount(spent),
                                amount(l.line.amount - spent)},
                           la);
        if (i % 2 == 0)
            b.fill = kOddRow;
        doc.add(b);
        sheet.add(SheetRow::Style::Data, {l.item.name, BudgetRules::ruleText(l.line.rule), l.line.amount.toDecimalText(),
                                          spent.toDecimalText(), (l.line.amount - spent).toDecimalText()});
        budgeted += l.line.amount;
        spentTotal += spent;
    }
    doc.add(row(lw, {QStringLiteral("Toplam"), QString(), amount(budgeted), amount(spentTotal), amount(budgeted - spentTotal)}, la,
                true));
    sheet.add(SheetRow::Style::Total, {QStringLiteral("Toplam")}, int(a.lines.size()));

    doc.add(gap());
    const QList<qreal> fw = {200, 650, 370, 370, 360};
    const QList<int> fa = {kLeft, kLeft, kRight, kRight, kRight};
    doc.beginGroup({caption(QStringLiteral("Dairelerin Hesabı (Fark Payı: + artan, - eksik)")),
                    row(fw, {QStringLiteral("Daire"), QStringLiteral("Adı Soyadı"), QStringLiteral("Avans Tahakkuku"),
                             QStringLiteral("Yıl İçi Tahsilat"), QStringLiteral("Fark Payı")},
                        fa, true)},
                   true);
    sheet.add(SheetRow::Style::Group, {QStringLiteral("Dairelerin Hesabı")});
    // ruleFlats is built in the same order as a.flats, so shares[i] from differenceShares belongs
    // to a.flats[i] in the loop below.
    QList<BudgetRules::Flat> ruleFlats;
    for (const BudgetStore::FlatRow &f : a.flats)
        ruleFlats.append(f.rule);
    const QList<Money> shares = differenceShares(a.lines, a.figures.spent, ruleFlats, a.settings);
    Money advances, payments, differences;
    for (int i = 0; i < a.flats.size(); ++i) {
        const BudgetStore::FlatRow &f = a.flats[i];
        // Advances and payments are looked up by flatId. A flat with no entry shows a
        // default-constructed Money.
        const Money advance = a.figures.advances.value(f.flat.flatId);
        const Money paid = a.figures.payments.value(f.flat.flatId);
        ReportBand b = row(fw, {f.label(), f.name(), amount(advance), amount(paid), amount(shares[i])}, fa);
        if (i % 2 == 0)
            b.fill = kOddRow;
        doc.add(b);
        sheet.add(SheetRow::Style::Data, {f.label(), f.name(), advance.toDecimalText(), paid.toDecimalText(), shares[i].toDecimalText()});
        advances += advance;
        payments += paid;
        // The differences total adds up the per-flat shares. It is not taken from the line totals
        // above.
        differences += shares[i];
    }
    doc.endGroup();
    doc.add(row(fw, {QStringLiteral("Toplam"), QString(), amount(advances), amount(payments), amount(differences)}, fa, true));
    sheet.add(SheetRow::Style::Total, {QStringLiteral("Toplam")}, int(a.flats.size()));

    doc.add(gap());
    // The reserved height is 6 × 44 + 160 = 424. That covers the Kasa caption, its two rows and
    // the signature block that follows.
    doc.keepTogether(kRow * 3 + 40 + 120 + kRow * 3);
    doc.add(caption(QStringLiteral("Kasa")));
    const QList<qreal> cw = {950, 400};
    const QString start = QStringLiteral("Yıl Başı Kasa (01.01.%1)").arg(a.year);
    const QString end = QStringLiteral("Yıl Sonu Kasa (31.12.%1)").arg(a.year);
    doc.add(row(cw, {start, amount(a.figures.cashBefore)}, {kLeft, kRight}));
    doc.add(row(cw, {end, amount(a.figures.cashAfter)}, {kLeft, kRight}));
    sheet.add(SheetRow::Style::Group, {QStringLiteral("Kasa")});
    // The Kasa rows put their amount in the third sheet column, Bütçe / Tahakkuk, and leave the
    // second column empty.
    sheet.add(SheetRow::Style::Data, {start, QVariant(), a.figures.cashBefore.toDecimalText()});
    sheet.add(SheetRow::Style::Data, {end, QVariant(), a.figures.cashAfter.toDecimalText()});
    doc.add(signatures(a.manager));
    return doc;
}
