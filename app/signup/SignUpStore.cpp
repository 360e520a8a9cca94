/*
 * Runs the sign-up steps as stored routines on the server. emailTaken and requestCode call named
 * routines through callRoutine and read back named out values. registerAccount issues its own CALL
 * with bound parameters and turns the server's refusal error numbers into outcomes. A caller takes
 * the row, salt and cost from requestCode into NewAccount, together with the typed code and a
 * password key derived under that salt and cost, before calling registerAccount. Nothing is kept
 * between calls; each works on the connection it is given.
 */
#include "app/signup/SignUpStore.h"

#include "db/RoutineCall.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"

bool SignUpStore::emailTaken(const QSqlDatabase &door, const QString &email)
{
    // Any non-zero KAYITLI counts as taken. A missing value reads as an invalid QVariant whose
    // toInt is 0, so an empty answer reports the e-mail as free.
    return callRoutine(door, QStringLiteral("pk_kayit_mail"), {{QStringLiteral("MAIL"), email}}, {QStringLiteral("KAYITLI")})
               .value(QStringLiteral("KAYITLI"))
               .toInt() != 0;
}

SignUpStore::Code SignUpStore::requestCode(const QSqlDatabase &door, const QString &email, const QString &phone,
                                           bool resend, const QString &pc, const QString &ip)
{
    // TEKRAR carries the resend flag as 1 or 0. The second list names the five out values that
    // come back in the map.
    const QVariantMap a = callRoutine(door, QStringLiteral("pk_kayit_kodu"),
                                      {{QStringLiteral("MAIL"), email},
                                       {QStringLiteral("TEL"), phone},
                                       {QStringLiteral("TEKRAR"), resend ? 1 : 0},
                                       {QStringLiteral("PC"), pc},
                                       {QStringLiteral("IP"), ip}},
                                      {QStringLiteral("DURUM"), QStringLiteral("SIRA"), QStringLiteral("TUZ"),
                                       QStringLiteral("OPS"), QStringLiteral("MEM")});
    Code c;
    // An empty answer leaves status NoAnswer, row 0 and an empty salt.
    if (a.isEmpty())
        return c;
    // DURUM 0, 1 and 2 map to Issued, EmailTaken and TooMany. Any other number, for example 5,
    // returns NoAnswer before the row, salt or cost are read.
    switch (a.value(QStringLiteral("DURUM")).toInt()) {
    case 0: c.status = Code::Status::Issued; break;
    case 1: c.status = Code::Status::EmailTaken; break;
    case 2: c.status = Code::Status::TooMany; break;
    default: return c;
    }
    // The row, salt and cost are filled for every named status, EmailTaken and TooMany included,
    // from whatever the routine returned.
    c.row = a.value(QStringLiteral("SIRA")).toLongLong();
    c.salt = a.value(QStringLiteral("TUZ")).toString();
    c.cost.ops = a.value(QStringLiteral("OPS")).toInt();
    c.cost.memory = a.value(QStringLiteral("MEM")).toInt();
    return c;
}

SignUpStore::Registered SignUpStore::registerAccount(const QSqlDatabase &door, const NewAccount &a, bool readIds)
{
    // The server refuses a caller's transaction: it charges the code's try in a commit of its
    // own before comparing, and writes the sign-up in one transaction of its own. A refusal
    // comes back as the CALL's own error, so a sign-up is one statement: once it returns, the
    // account stands, whatever becomes of a later read.
    Registered r;
    // The three @ session variables receive the routine's outputs. Only @pk_apart and @pk_user are
    // read back, below.
    SqlQuery call(door, QStringLiteral("CALL pk_kayit(:SIRA, :KOD, :APARTADI, :ADRES, :ISINMATURU, :M2, :DUYURU, :ADI,"
                                       " :MAIL, :TEL, :OPS, :MEM, :ANAHTAR, @pk_durum, @pk_apart, @pk_user)"));
    call.bind(QStringLiteral("SIRA"), a.codeRow)
        .bind(QStringLiteral("KOD"), a.code)
        .bind(QStringLiteral("APARTADI"), a.buildingName)
        .bind(QStringLiteral("ADRES"), a.address)
        .bind(QStringLiteral("ISINMATURU"), a.heatingType)
        .bind(QStringLiteral("M2"), a.m2)
        .bind(QStringLiteral("DUYURU"), a.announcement)
        .bind(QStringLiteral("ADI"), a.managerName)
        .bind(QStringLiteral("MAIL"), a.email)
        .bind(QStringLiteral("TEL"), a.phone)
        .bind(QStringLiteral("OPS"), a.cost.ops)
        .bind(QStringLiteral("MEM"), a.cost.memory)
        .bind(QStringLiteral("ANAHTAR"), a.passwordKey);
    try {
        call.exec();
    } catch (const DbError &e) {
        // Only the three refusal numbers become outcomes. Any other DbError, such as native code
        // 30004, is rethrown unchanged to the caller.
        switch (e.nativeCode()) {
        case SignUpRefusal::WrongCode: r.outcome = Registered::Outcome::WrongCode; return r;
        case SignUpRefusal::CodeExpired: r.outcome = Registered::Outcome::CodeExpired; return r;
        case SignUpRefusal::EmailTaken: r.outcome = Registered::Outcome::EmailTaken; return r;
        default: throw;
        }
    }
    // Reaching here means the CALL completed. If the optional read below throws, the sign-up is
    // already done.
    r.outcome = Registered::Outcome::Registered;
    if (readIds) {
        SqlQuery ids(door, QStringLiteral("SELECT @pk_apart, @pk_user"));
        ids.exec();
        // When the SELECT yields no row, apartId and userId stay 0 while the outcome is still
        // Registered.
        if (ids.next()) {
            r.apartId = ids.value(0).toInt();
            r.userId = ids.value(1).toInt();
        }
    }
    return r;
}
