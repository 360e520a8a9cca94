/*
 * Builds the Turkish texts and small numeric rules of the multi-flat charge screen from plain
 * values: month-and-year period labels, debt category codes and descriptions, posting-group
 * counter steps, the member id a row charges, the running income estimate, and the button, notice
 * and confirmation strings. The functions keep no state, so callers may use them in any order.
 */
#include "ledger/ChargeRules.h"

#include "ui/conventions/AmountText.h"

#include <array>

namespace {

const QString kEstimate = QStringLiteral("Tahmini Toplam Gelir: ");

} // namespace

QString ChargeRules::periodText(const QDate &date)
{
    static const std::array<QString, 12> months = {
        QStringLiteral("Ocak "),  QStringLiteral("Şubat "),   QStringLiteral("Mart "),   QStringLiteral("Nisan "),
        QStringLiteral("Mayıs "), QStringLiteral("Haziran "), QStringLiteral("Temmuz "), QStringLiteral("Ağustos "),
        QStringLiteral("Eylül "), QStringLiteral("Ekim "),    QStringLiteral("Kasım "),  QStringLiteral("Aralık ")};
    // An invalid date yields an empty period; a valid one has month 1 to 12, so month() - 1 stays
    // inside the twelve names.
    if (!date.isValid())
        return QString();
    // The year is zero-padded to four digits, so a March date in year 21 gives "Mart 0021".
    return months[std::size_t(date.month() - 1)] + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

ChargeRules::Category ChargeRules::resolveCategory(const QString &name, const QString &period,
                                                   const std::function<int(const QString &)> &codeOf)
{
    struct Fixed {
        const char16_t *name;
        int code;
        const char16_t *suffix;
    };
    static const Fixed fixed[] = {
        {u"Aidat", 1, u" Aidatı"},
        {u"Demirbaş", 2, u" Demirbaşı"},
        {u"Bakım Onarım", 3, u" Bakım Onarımı"},
        {u"Diğer Borçlandırma", 4, u" Diğer Borçlandırma"},
    };
    // An empty name gives code 0 and an empty description without calling codeOf.
    if (name.isEmpty())
        return {};
    for (const Fixed &f : fixed) {
        // Matches are exact and case-sensitive: period "Mart 2021" with "Aidat" gives code 1 and
        // "Mart 2021 Aidatı".
        if (name == QStringView(f.name))
            return {f.code, period + QString::fromUtf16(f.suffix)};
    }
    // Other names take codeOf's code, or 0 when no lookup is given, and the description is the
    // period, a blank and the name as typed.
    return {codeOf ? codeOf(name) : 0, period + QLatin1Char(' ') + name};
}

ChargeRules::Group ChargeRules::groupRule(Target target, int flats)
{
    // Zero or one flat gives step 0, so the caller leaves the counter alone.
    if (flats < 2)
        return {};
    return target == Target::Residents ? Group{1, 0} : Group{2, 1};
}

int ChargeRules::chargedMember(Target target, int residentId, bool ownerLivesHere)
{
    if (target == Target::Residents)
        return residentId;
    return ownerLivesHere ? residentId : 0;
}

QString ChargeRules::estimateText(int flats, const QString &amountText)
{
    if (flats <= 0 || amountText.isEmpty())
        return kEstimate + QStringLiteral("0,00 TL");
    // Multiplies the whole-kuruş amount by the flat count: 125050 kuruş over 4 flats gives 500200
    // kuruş, which formatAmount renders before " TL".
    return kEstimate + formatAmount(Money::fromKurus(StrToNum(amountText).kurus() * flats)) + QStringLiteral(" TL");
}

QString ChargeRules::residentsButtonText(int flats)
{
    return QStringLiteral("Seçili %1 Üyeye Borç Ekle").arg(flats);
}

QString ChargeRules::ownersButtonText(int flats)
{
    return QStringLiteral("Seçili %1 Dairenin Mülkiyet Sahiplerine Borç Ekle").arg(flats);
}

QString ChargeRules::noticeAmountLine(Target target, int flats, const QString &amountText)
{
    const QString whom = target == Target::Residents ? QStringLiteral(" Üyeye ") : QStringLiteral(" Mülkiyet Sahibine  ");
    return QString::number(flats) + whom + amountText + QStringLiteral(" TL Tutarında");
}

QString ChargeRules::confirmationText(Target target, const QDate &date, int flats, const QString &amountText)
{
    const QString whom = target == Target::Residents ? QStringLiteral(" Üyeye ") : QStringLiteral(" Mülkiyet Sahibine ");
    return formatDate(date) + QStringLiteral(" Tarihli ") + QString::number(flats) + whom + amountText
        + QStringLiteral(" TL Tutarında Borç Eklenecektir. Devam Etmek İstiyor musunuz?");
}
