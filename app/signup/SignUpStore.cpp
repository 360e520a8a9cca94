#include "app/signup/SignUpStore.h"

#include "db/RoutineCall.h"
#include "db/Transaction.h"

bool SignUpStore::emailTaken(const QSqlDatabase &door, const QString &email)
{
    return callRoutine(door, QStringLiteral("pk_kayit_mail"), {{QStringLiteral("MAIL"), email}}, {QStringLiteral("KAYITLI")})
               .value(QStringLiteral("KAYITLI"))
               .toInt() != 0;
}

SignUpStore::Code SignUpStore::requestCode(const QSqlDatabase &door, const QString &email, const QString &phone,
                                           bool resend, const QString &pc, const QString &ip)
{
    const QVariantMap a = callRoutine(door, QStringLiteral("pk_kayit_kodu"),
                                      {{QStringLiteral("MAIL"), email},
                                       {QStringLiteral("TEL"), phone},
                                       {QStringLiteral("TEKRAR"), resend ? 1 : 0},
                                       {QStringLiteral("PC"), pc},
                                       {QStringLiteral("IP"), ip}},
                                      {QStringLiteral("DURUM"), QStringLiteral("SIRA"), QStringLiteral("TUZ"),
                                       QStringLiteral("OPS"), QStringLiteral("MEM")});
    Code c;
    if (a.isEmpty())
        return c;
    switch (a.value(QStringLiteral("DURUM")).toInt()) {
    case 0: c.status = Code::Status::Issued; break;
    case 1: c.status = Code::Status::EmailTaken; break;
    case 2: c.status = Code::Status::TooMany; break;
    default: return c;
    }
    c.row = a.value(QStringLiteral("SIRA")).toLongLong();
    c.salt = a.value(QStringLiteral("TUZ")).toString();
    c.cost.ops = a.value(QStringLiteral("OPS")).toInt();
    c.cost.memory = a.value(QStringLiteral("MEM")).toInt();
    return c;
}

SignUpStore::Registered SignUpStore::registerAccount(const QSqlDatabase &door, const NewAccount &a)
{
    // The server refuses a caller's transaction: it charges the code's try in a commit of its
    // own before comparing, and writes the sign-up in one transaction of its own.
    const QVariantMap answer = callRoutine(door, QStringLiteral("pk_kayit"),
                                           {{QStringLiteral("SIRA"), a.codeRow},
                                            {QStringLiteral("KOD"), a.code},
                                            {QStringLiteral("APARTADI"), a.buildingName},
                                            {QStringLiteral("ADRES"), a.address},
                                            {QStringLiteral("ISINMATURU"), a.heatingType},
                                            {QStringLiteral("M2"), a.m2},
                                            {QStringLiteral("DUYURU"), a.announcement},
                                            {QStringLiteral("ADI"), a.managerName},
                                            {QStringLiteral("MAIL"), a.email},
                                            {QStringLiteral("TEL"), a.phone},
                                            {QStringLiteral("OPS"), a.cost.ops},
                                            {QStringLiteral("MEM"), a.cost.memory},
                                            {QStringLiteral("ANAHTAR"), a.passwordKey}},
                                           {QStringLiteral("DURUM"), QStringLiteral("APART"), QStringLiteral("USER")});
    Registered r;
    if (answer.isEmpty())
        return r;
    switch (answer.value(QStringLiteral("DURUM")).toInt()) {
    case 0: r.outcome = Registered::Outcome::Registered; break;
    case 1: r.outcome = Registered::Outcome::WrongCode; break;
    case 3: r.outcome = Registered::Outcome::EmailTaken; break;
    default: r.outcome = Registered::Outcome::CodeExpired; break;
    }
    r.apartId = answer.value(QStringLiteral("APART")).toInt();
    r.userId = answer.value(QStringLiteral("USER")).toInt();
    return r;
}
