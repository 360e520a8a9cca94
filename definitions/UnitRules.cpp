/*
 * Implements the blocks-and-flats rules as plain functions over Qt strings. They normalise typed
 * block names, hold the fixed lists of floors, rooms and usages, give the labels the unit list
 * shows and its column widths, build the deletion refusals and run the land-share checks. Every
 * case change goes through one Turkish locale, so the dotted and dotless i are mapped by Turkish
 * rules. The value lists are built once and returned by reference.
 */
#include "definitions/UnitRules.h"

#include <QLocale>

namespace {

// One locale for every caller, built on first use; Turkish case mapping lowers "I" to "ı" and "İ"
// to "i".
const QLocale &turkish()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// The database compares floors ignoring case and trailing blanks; so does the list.
bool sameFloor(const QString &a, const QString &b)
{
    auto key = [](const QString &s) {
        QString t = turkish().toLower(s);
        // Only trailing blanks are dropped and leading ones still count, so " 3" and "3" differ.
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        return t;
    };
    return key(a) == key(b);
}

} // namespace

// Trims, upper-cases by Turkish rules, then cuts to BlockNameLength UTF-16 units. For example " iç
// blok " becomes "İÇ BLOK" and is then cut to "İÇ ". The blank stays because trimming came before
// the cut. An emoji counts as two units, hence the surrogate check below.
QString UnitRules::blockName(const QString &typed)
{
    // Blanks around a name are no part of it; a name of blanks is no name.
    QString name = turkish().toUpper(typed.trimmed()).left(BlockNameLength);
    // A cut through an emoji would leave half of it, which the server stores as "?".
    if (!name.isEmpty() && name.back().isHighSurrogate())
        name.chop(1);
    return name;
}

const QStringList &UnitRules::floors()
{
    // Built on the first call: the two named floors, then "1" to "22", 24 items in all.
    static const QStringList list = [] {
        QStringList l{QStringLiteral("Bodrum kat"), QStringLiteral("Giriş Kat")};
        for (int i = 1; i <= 22; ++i)
            l << QString::number(i);
        return l;
    }();
    return list;
}

const QStringList &UnitRules::rooms()
{
    static const QStringList list{QStringLiteral("1+0"), QStringLiteral("1+1"), QStringLiteral("2+1"),
                                  QStringLiteral("3+1"), QStringLiteral("3+2"), QStringLiteral("4+1"),
                                  QStringLiteral("4+2"), QStringLiteral("5+1"), QStringLiteral("5+2"),
                                  QStringLiteral("6+1"), QStringLiteral("6+2")};
    return list;
}

const QStringList &UnitRules::usages()
{
    static const QStringList list{QStringLiteral("Daire"), QStringLiteral("İş Yeri")};
    return list;
}

QString UnitRules::floorLabel(const QString &stored)
{
    // Goes through sameFloor, so "GİRİŞ KAT" or "giriş kat  " also match. The "Bodrum kat" of
    // floors() matches "Bodrum Kat" because case is ignored.
    if (sameFloor(stored, QStringLiteral("Giriş Kat")))
        return QStringLiteral("G.Kat");
    if (sameFloor(stored, QStringLiteral("Bodrum Kat")))
        return QStringLiteral("B.Kat");
    return stored;
}

QString UnitRules::usageText(int code)
{
    // Code 1 maps to position 0. A code of 0, a negative code or one past the list's size gives
    // empty text.
    return code >= 1 && code <= usages().size() ? usages().at(code - 1) : QString();
}

QList<int> UnitRules::unitColumnWidths(int gridWidth)
{
    // Integer division. A 1132-pixel grid gives (1132-992)/7 = 20 extra per shown column; a
    // 900-pixel grid gives -92/7 = -13, taken from each.
    const int share = (gridWidth - 992) / (UnitColumnCount - 1);
    const int base[UnitColumnCount] = {115, 150, 115, 0, 115, 115, 115, 225};
    QList<int> widths;
    for (int i = 0; i < UnitColumnCount; ++i)
        widths << (i == 3 ? 0 : qMax(20, base[i] + share));
    return widths;
}

QStringList UnitRules::unitDeletionMessages(const UnitInUse &use)
{
    QStringList messages;
    // Block "A" and door "5" give "A Blok 5" for the first two messages.
    const QString unit = use.block + QStringLiteral(" Blok ") + use.door;
    if (!use.occupant.isEmpty())
        messages << unit + QStringLiteral(" nolu dairede ") + use.occupant + QStringLiteral(" oturduğundan silinemez.");
    if (use.movements > 0)
        messages << unit + QStringLiteral(" nolu daireye borç girildiğinden silinemez.");
    if (use.formerResidents)
        messages << QStringLiteral("Daireye oturmuş ve ayrılış yapan üyeler olduğundan silinemez");
    return messages;
}

QString UnitRules::blockDeletionMessage(const QString &block, int units)
{
    return block + QStringLiteral(" Bloğa Tanımlı ") + QString::number(units)
           + QStringLiteral(" adet daire tanımlı olduğundan silinemez.");
}

QString UnitRules::landShareText(int share, int denominator)
{
    // No share (0 or negative) shows as empty, whatever the denominator.
    if (share <= 0)
        return QString();
    // With a denominator, 24 and 480 give "24/480"; without one, the share alone, "24".
    return denominator > 0 ? QStringLiteral("%1/%2").arg(share).arg(denominator) : QString::number(share);
}

QString UnitRules::landShareProblem(const LandShares &s)
{
    // A missing denominator is reported alone, and the sums are not checked then.
    if (s.denominator <= 0)
        return QStringLiteral("Arsa payı paydası girilmemiş. ");
    // Passes only when no flat lacks a share and the shares add up exactly. A sum of 470 against
    // 480 fails even with no flat missing.
    if (s.without == 0 && s.sum == s.denominator)
        return QString();
    QString text = QStringLiteral("Dairelerin arsa payları toplamı %1, arsa payı paydası %2: toplam paydayı tutmuyor. ")
                       .arg(s.sum)
                       .arg(s.denominator);
    // Flats without a share are added as a second sentence after the sum mismatch.
    if (s.without > 0)
        text += QStringLiteral("Arsa payı girilmemiş %1 mülkiyet var. ").arg(s.without);
    return text;
}

QString UnitRules::landShareEntryProblem(int share, int denominator)
{
    // A share of 0 needs no denominator; a positive one does.
    if (share > 0 && denominator <= 0)
        return QStringLiteral("Arsa payı için önce arsa payı paydasını giriniz (örneğin 480). ");
    // A share equal to the denominator is allowed. Only a larger one is refused, and only once a
    // denominator exists.
    if (share > denominator && denominator > 0)
        return QStringLiteral("Bir dairenin arsa payı paydadan büyük olamaz. ");
    return QString();
}
