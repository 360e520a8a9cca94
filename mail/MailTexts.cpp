/*
 * Builds the ready-made subjects and bodies for the mail page's debt, meeting and statement
 * messages, and fills a text's bracketed fields for one recipient. The bodies keep the field
 * markers as literal text and fill swaps them per recipient, so one body serves a whole campaign.
 */
#include "mail/MailTexts.h"

#include "domain/MailText.h"
#include "ui/conventions/AmountText.h"

#include <QLocale>

QString MailTexts::fill(const QString &text, const Fields &f)
{
    QString out = text;
    // Each marker is replaced everywhere it occurs, one marker after another; the balance goes
    // through formatAmount with " TL" appended. A marker absent from the text is simply not found.
    out.replace(NameField, f.name)
        .replace(BlockField, f.block)
        .replace(DoorField, f.door)
        .replace(BalanceField, formatAmount(f.balance) + QStringLiteral(" TL"));
    return out;
}

QString MailTexts::debtSubject(const QString &building)
{
    return building + QStringLiteral(" - Borç Bildirimi");
}

QString MailTexts::debtBody(const QString &bankName, const QString &iban, const QString &manager)
{
    // The multi-argument arg substitutes all eight values in one pass, so a '%' and digit inside a
    // bank name or IBAN is not taken as a further placeholder. The IBAN is written after a literal
    // "TR". The date is today's, fixed when the body is built, not when fill runs.
    return QStringLiteral("Sayın %1,\n\n%2 Blok %3 numaralı dairenizin %4 tarihi itibarıyla %5 borcu bulunmaktadır.\n"
                          "Ödemenizi %6 TR%7 hesabına yapabilirsiniz.\n\nSaygılarımızla,\n%8\nSite Yöneticisi")
        .arg(NameField, BlockField, DoorField, QLocale(QLocale::Turkish).toString(QDate::currentDate(), QStringLiteral("dd.MM.yyyy")),
             BalanceField, bankName, iban, manager);
}

QString MailTexts::meetingSubject(const QString &building)
{
    return building + QStringLiteral(" - Toplantı Çağrısı");
}

QString MailTexts::meetingBody(const QString &manager)
{
    // The place, date-and-time and agenda lines are left blank for the sender to complete before
    // sending.
    return QStringLiteral("Sayın %1,\n\nKat malikleri toplantımıza davetlisiniz.\nYer: \nTarih ve saat: \nGündem: \n\n"
                          "Saygılarımızla,\n%2\nSite Yöneticisi")
        .arg(NameField, manager);
}

QString MailTexts::statementSubject(const QString &building, const QDate &period)
{
    // MMMM under the Turkish locale gives the month's full name, not its number.
    return QStringLiteral("%1 - Hesap Ekstresi (%2)")
        .arg(MailText::oneLine(building), QLocale(QLocale::Turkish).toString(period, QStringLiteral("MMMM yyyy")));
}

QString MailTexts::statementBody(const QString &manager)
{
    return QStringLiteral("Sayın %1,\n\n%2 Blok %3 numaralı dairenizin hesap ekstresi ektedir.\nGüncel bakiyeniz: %4\n\n"
                          "Saygılarımızla,\n%5\nSite Yöneticisi")
        .arg(NameField, BlockField, DoorField, BalanceField, manager);
}

QString MailTexts::statementFileName(const QString &block, const QString &door, const QDate &period)
{
    // The period is written as yyyy-MM, so a building's files sort by date; the whole name then
    // passes through MailText::asciiFileName.
    return MailText::asciiFileName(QStringLiteral("Hesap-Ekstresi-%1-%2-%3.pdf")
                                       .arg(block, door, period.toString(QStringLiteral("yyyy-MM"))));
}

QString MailTexts::optOutNote()
{
    return QStringLiteral("-- \n(Her iletinin sonuna abonelikten çıkma satırı eklenir.)");
}
