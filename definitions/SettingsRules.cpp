/*
 * Supplies the settings screen's fixed choice lists and converts the salary between its stored,
 * session and shown texts. It also checks a save form in a fixed order and returns the first
 * missing answer as a title and a message, with the field to go to where there is one.
 */
#include "definitions/SettingsRules.h"

#include "ui/conventions/AmountText.h"

QStringList SettingsRules::yesNoItems()
{
    // Index 0 is no and 1 is yes, matching the stored flag.
    return {QStringLiteral("Hayır"), QStringLiteral("Evet")};
}

int SettingsRules::yesNoIndex(int flag)
{
    // Any flag other than 0 or 1 gives -1, meaning no selection.
    return flag == 0 || flag == 1 ? flag : -1;
}

QStringList SettingsRules::heatingTypeItems()
{
    return {QStringLiteral("Bireysel"), QStringLiteral("Isı Pay Ölçer"), QStringLiteral("Merkezi")};
}

Money SettingsRules::salaryFromStored(const QString &text)
{
    // Text with a comma goes through StrToNum. Any other text is trimmed and parsed as decimal,
    // and text that does not parse gives an empty Money.
    if (text.contains(QLatin1Char(',')))
        return StrToNum(text);
    return moneyFromDecimalText(text.trimmed()).value_or(Money());
}

QString SettingsRules::salaryForSession(Money salary)
{
    // Each dot becomes a comma, so the text takes the comma branch of salaryFromStored when it is
    // read back.
    return salary.toDecimalText().replace(QLatin1Char('.'), QLatin1Char(','));
}

QString SettingsRules::salaryShown(const QString &stored)
{
    // Blank text shows as empty, not as a formatted zero.
    return stored.trimmed().isEmpty() ? QString() : formatAmount(salaryFromStored(stored));
}

int SettingsRules::digitsValue(const QString &text)
{
    // Text that is not a number gives 0.
    return text.toInt();
}

std::optional<SettingsRules::Refusal> SettingsRules::firstRefusal(const SaveForm &f)
{
    const QString missing = QStringLiteral("Eksik Bilgi");
    // The first three refusals carry no field to focus.
    if (f.managerFuel < 0)
        return Refusal{QStringLiteral("Hata: 31"), QStringLiteral("Eksik Bilgi.(Yönetici Doğalgaz Ödemesi Yapıyor mu?) ")};
    if (f.doormanPresent < 0)
        return Refusal{QStringLiteral("Hata: 32"), QStringLiteral("Eksik Bilgi.(Kapıcı bulunuyor mu?) ")};
    if (f.doormanFuel < 0)
        return Refusal{QStringLiteral("Hata: 33"), QStringLiteral("Eksik Bilgi.(Kapıcı Doğalgaz Ödemesi Yapıyor mu?) ")};
    if (f.province.isEmpty())
        return Refusal{QStringLiteral("Adres İl"), QStringLiteral("İl seçimi Yapınız "), Field::Province};
    if (f.district.isEmpty())
        return Refusal{QStringLiteral("Adres İlçe"), QStringLiteral("İlçe seçimi Yapınız "), Field::District};
    // The rate is required only when interest is answered yes (1).
    if (f.interest == 1 && f.interestRate.isEmpty())
        return Refusal{QStringLiteral("Faiz Oran"),
                       QStringLiteral("Faiz işlensin mi kısmına EVET seçildiğinden Faiz oranı boş bırakılamaz"),
                       Field::InterestRate};
    if (f.lastPaymentDay.isEmpty())
        return Refusal{missing, QStringLiteral("Eksik Bilgi.(Son Ödeme Günü Boş Olamaz)"), Field::LastPaymentDay};
    if (f.electricityPermit < 0)
        return Refusal{missing, QStringLiteral("Eksik Bilgi.(Elektrik İskanı Alındı Mı?)"), Field::ElectricityPermit};
    if (f.waterPermit < 0)
        return Refusal{missing, QStringLiteral("Eksik Bilgi.(Su İskanı Alındı Mı?)"), Field::WaterPermit};
    return std::nullopt;
}
