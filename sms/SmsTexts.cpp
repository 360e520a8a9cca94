#include "sms/SmsTexts.h"

#include "ui/conventions/AmountText.h"

QString SmsTexts::plainAmount(Money amount)
{
    return amount.toDecimalText().replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace {

QString paymentLine(const SmsTexts::Bank &bank)
{
    return QStringLiteral("Ödemelerinizi ") + bank.name + QStringLiteral(" TR") + bank.iban +
           QStringLiteral(" IBAN Numarasına yapabilirsiniz.");
}

QString signature(const QString &manager)
{
    return QStringLiteral("Yöneticiniz: ") + manager + SmsTexts::LineBreak + SmsTexts::Closing;
}

QString meetingBody(const QString &place, const QString &subject, const QDate &date, const QString &time,
                    const QString &manager)
{
    return place + QStringLiteral(" dairesinde ") + subject +
           QStringLiteral(" toplantı yapılacaktır. Toplantıya katılmanız önemle rica olunur. ") + SmsTexts::LineBreak +
           QStringLiteral("Toplantı Tarihi :") + formatDate(date) + QStringLiteral(" - ") + time +
           SmsTexts::LineBreak + signature(manager);
}

} // namespace

QString SmsTexts::debtReminder(const QString &name, const QString &block, const QString &door, const QDate &today,
                               Money balance, const Bank &bank, const QString &manager)
{
    return QStringLiteral("Sayın ") + name + LineBreak + block + QStringLiteral(" Blok ") + door +
           QStringLiteral(" Nolu ikametinizde ") + formatDate(today) + QStringLiteral(" Tarihli ") +
           plainAmount(balance) + QStringLiteral(" TL borcunuz bulunmaktadır. ") + LineBreak + paymentLine(bank) +
           LineBreak + signature(manager);
}

QString SmsTexts::debtSample(const QDate &today, const Bank &bank, const QString &manager)
{
    return QStringLiteral("Sayın _____ _____.") + LineBreak + QStringLiteral("__ Blok __ Nolu ikametinizde ") +
           formatDate(today) + QStringLiteral(" Tarihli ___,__ TL borcunuz bulunmaktadır. ") + paymentLine(bank) +
           LineBreak + signature(manager);
}

QString SmsTexts::meetingNotice(const QString &owner, const QString &place, const QString &subject, const QDate &date,
                                const QString &time, const QString &manager)
{
    return QStringLiteral("Sayın ") + owner + LineBreak + meetingBody(place, subject, date, time, manager);
}

QString SmsTexts::meetingSample(const QString &place, const QString &subject, const QDate &date, const QString &time,
                                const QString &manager)
{
    return QStringLiteral("Sayın _____ _____.") + LineBreak + meetingBody(place, subject, date, time, manager);
}
