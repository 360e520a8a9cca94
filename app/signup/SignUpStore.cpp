#include "app/signup/SignUpStore.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"

bool SignUpStore::emailTaken(const QSqlDatabase &door, const QString &email)
{
    SqlQuery(door, QStringLiteral("CALL pk_kayit_mail(:MAIL, @pk_kayitli)")).bind(QStringLiteral("MAIL"), email).exec();
    return sqlScalar(door, QStringLiteral("SELECT @pk_kayitli")).toInt() != 0;
}

SignUpStore::Code SignUpStore::requestCode(const QSqlDatabase &door, const QString &email, const QString &phone)
{
    SqlQuery(door, QStringLiteral("CALL pk_kayit_kodu(:MAIL, :TEL, @pk_durum, @pk_sira, @pk_kod, @pk_tuz, @pk_ops, @pk_mem)"))
        .bind(QStringLiteral("MAIL"), email)
        .bind(QStringLiteral("TEL"), phone)
        .exec();
    SqlQuery q(door, QStringLiteral("SELECT @pk_durum AS DURUM, @pk_sira AS SIRA, @pk_kod AS KOD, @pk_tuz AS TUZ,"
                                    " @pk_ops AS OPS, @pk_mem AS MEM"));
    q.exec();
    Code c;
    if (!q.next())
        return c;
    switch (q.toInt(QStringLiteral("DURUM"))) {
    case 0: c.status = Code::Status::Issued; break;
    case 1: c.status = Code::Status::EmailTaken; break;
    default: c.status = Code::Status::TooMany; break;
    }
    c.row = q.value(QStringLiteral("SIRA")).toLongLong();
    c.code = q.toInt(QStringLiteral("KOD"));
    c.salt = q.text(QStringLiteral("TUZ"));
    c.cost.ops = q.toInt(QStringLiteral("OPS"));
    c.cost.memory = q.toInt(QStringLiteral("MEM"));
    return c;
}

void SignUpStore::logCodeSent(const QSqlDatabase &door, qint64 codeRow, const QString &screen, const QString &message,
                              const QString &phone, const QString &reply, const QString &pc, const QString &ip)
{
    SqlQuery(door, QStringLiteral("CALL pk_kayit_sms_log(:SIRA, :EKRAN, :MESAJ, :TEL, :SONUC, :PC, :IP)"))
        .bind(QStringLiteral("SIRA"), codeRow)
        .bind(QStringLiteral("EKRAN"), screen)
        .bind(QStringLiteral("MESAJ"), message)
        .bind(QStringLiteral("TEL"), phone)
        .bind(QStringLiteral("SONUC"), reply)
        .bind(QStringLiteral("PC"), pc)
        .bind(QStringLiteral("IP"), ip)
        .exec();
}

SignUpStore::Registered SignUpStore::registerAccount(const QSqlDatabase &door, const NewAccount &a)
{
    // The server writes everything with its ids taken under their locks; the commit is ours,
    // after its answer is read, so an answer lost on the way takes the writing back with it.
    return Transaction::run(door, [&](Transaction &tx) {
        SqlQuery(door, QStringLiteral(
            "CALL pk_kayit(:SIRA, :KOD, :APARTADI, :ADRES, :ISINMATURU, :M2, :DUYURU, :ADI, :MAIL, :TEL, :OPS, :MEM,"
            " :ANAHTAR, @pk_durum, @pk_apart, @pk_user)"))
            .bind(QStringLiteral("SIRA"), a.codeRow)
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
            .bind(QStringLiteral("ANAHTAR"), a.passwordKey)
            .exec();
        SqlQuery q(door, QStringLiteral("SELECT @pk_durum AS DURUM, @pk_apart AS APARTID, @pk_user AS USERID"));
        q.exec();
        Registered r;
        if (!q.next())
            return r;
        switch (q.toInt(QStringLiteral("DURUM"))) {
        case 0: r.outcome = Registered::Outcome::Registered; break;
        case 1: r.outcome = Registered::Outcome::WrongCode; break;
        case 3: r.outcome = Registered::Outcome::EmailTaken; break;
        default: r.outcome = Registered::Outcome::CodeExpired; break;
        }
        r.apartId = q.toInt(QStringLiteral("APARTID"));
        r.userId = q.toInt(QStringLiteral("USERID"));
        // Anything but a sign-up leaves nothing to keep (a wrong code's count the server kept).
        if (r.outcome == Registered::Outcome::Registered)
            tx.commit();
        return r;
    });
}
