#pragma once

#include "db/Money.h"

#include <QDate>
#include <QString>

// The ready-made message texts. Lines break with carriage return and line feed, as the
// gateway passes them on to the phone.
namespace SmsTexts {

inline const QString LineBreak = QStringLiteral("\r\n");
inline const QString Closing =
    QStringLiteral("Site-Pelkoranla ilgili mesaj almak istemiyorsanız bu mesajı “HAYIR” olarak cevaplayınız.");

// The balance as it reads in a message: decimal comma, no thousands separators ("1250,50").
QString plainAmount(Money amount);

struct Bank {
    QString name;
    QString iban; // without "TR"
};

QString debtReminder(const QString &name, const QString &block, const QString &door, const QDate &today,
                     Money balance, const Bank &bank, const QString &manager);
QString debtSample(const QDate &today, const Bank &bank, const QString &manager);

// `time` is the time field's text as typed ("19:30").
QString meetingNotice(const QString &owner, const QString &place, const QString &subject, const QDate &date,
                      const QString &time, const QString &manager);
QString meetingSample(const QString &place, const QString &subject, const QDate &date, const QString &time,
                      const QString &manager);

// A message that did not go, as the manager reads it: the member, the number, why without
// the gateway's address, and what to do. `unknown`: the gateway may have taken it.
QString failureLine(const QString &name, const QString &phone, const QString &reason, bool unknown);

} // namespace SmsTexts
