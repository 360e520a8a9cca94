#pragma once

#include "db/Money.h"

#include <QDate>
#include <QString>

// The mail page's ready-made subjects and texts, and the fields a text may hold: the same
// as the texts' (name, block, door, balance), written in brackets.
namespace MailTexts {

inline const QString NameField = QStringLiteral("[Ad Soyad]");
inline const QString BlockField = QStringLiteral("[Blok]");
inline const QString DoorField = QStringLiteral("[Kapı No]");
inline const QString BalanceField = QStringLiteral("[Bakiye]");

struct Fields {
    QString name;
    QString block;
    QString door;
    Money balance;
};

// The text with its fields filled; anything else in it stays as typed.
QString fill(const QString &text, const Fields &fields);

QString debtSubject(const QString &building);
QString debtBody(const QString &bankName, const QString &iban, const QString &manager);
QString meetingSubject(const QString &building);
QString meetingBody(const QString &manager);
// "<building> - Hesap Ekstresi (Aralık 2026)".
QString statementSubject(const QString &building, const QDate &period);
QString statementBody(const QString &manager);
// "Hesap-Ekstresi-A-12-2026-12.pdf".
QString statementFileName(const QString &block, const QString &door, const QDate &period);
// What the service adds to every message, as the preview shows it.
QString optOutNote();

} // namespace MailTexts
