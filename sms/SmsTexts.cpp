/*
 * Builds the Turkish message texts: debt reminders and meeting notices for a named member, samples
 * of both with underscores where the member's details go, and the line a manager reads about a
 * message that did not go. The message builders share private helpers for the payment sentence,
 * the signature with its fixed closing, and the meeting body, so each text differs from its sample
 * only in greeting and placeholders.
 */
#include "sms/SmsTexts.h"

#include <QRegularExpression>

#include "ui/conventions/AmountText.h"

QString SmsTexts::plainAmount(Money amount)
{
    // Every dot in the decimal text becomes a comma, so a decimal text of 1250.50 reads 1250,50.
    return amount.toDecimalText().replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace {

QString paymentLine(const SmsTexts::Bank &bank)
{
    // The IBAN is kept without its country prefix, so " TR" is put back right before it, with no
    // space between.
    return QStringLiteral("Ödemelerinizi ") + bank.name + QStringLiteral(" TR") + bank.iban +
           QStringLiteral(" IBAN Numarasına yapabilirsiniz.");
}

QString signature(const QString &manager)
{
    // Every debt and meeting text ends here: the manager's name, a line break, then the fixed
    // Closing sentence.
    return QStringLiteral("Yöneticiniz: ") + manager + SmsTexts::LineBreak + SmsTexts::Closing;
}

QString meetingBody(const QString &place, const QString &subject, const QDate &date, const QString &time,
                    const QString &manager)
{
    // Shared by meetingNotice and meetingSample, which add only the greeting; the time goes in as
    // typed, after the formatted date.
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

QString SmsTexts::failureLine(const QString &name, const QString &phone, const QString &reason, bool unknown)
{
    // The gateway's address is the operator's business, not the manager's.
    static const QRegularExpression address(QStringLiteral("\\s*\\((?:https?|ftp)://[^)]*\\)|\\s*(?:https?|ftp)://\\S+"));
    QString why = reason;
    // Removes a parenthesised URL, or a bare one, together with the spaces before it, so a reason
    // that ends in a parenthesised http address keeps only the words before it.
    why.remove(address);
    why = why.trimmed();
    // A name that is empty or only spaces leaves the phone alone; otherwise the trimmed name comes
    // first, with the phone in parentheses.
    const QString who = name.trimmed().isEmpty() ? phone : QStringLiteral("%1 (%2)").arg(name.trimmed(), phone);
    // When the gateway may have taken the message, the text says it was not sent again and asks
    // the manager to check with the person rather than retry; an empty reason drops the
    // parentheses in either text.
    if (unknown)
        return QStringLiteral("%1: SMS'in ulaşıp ulaşmadığı bilinmiyor%2. Yeniden gönderilmedi; göndermeden önce "
                              "kişiye mesajı alıp almadığını sorunuz.")
            .arg(who, why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why));
    return QStringLiteral("%1: SMS gönderilemedi%2. Numara doğruysa biraz sonra yeniden deneyiniz; sorun sürerse "
                          "SMS hizmet sağlayıcınıza haber veriniz.")
        .arg(who, why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why));
}
