#include "sms/SmsStore.h"

#include "db/SqlQuery.h"

#include <QMetaType>

void SmsStore::log(const QSqlDatabase &db, const SmsLogRow &row)
{
    SqlQuery q(db, QStringLiteral(
                       "INSERT INTO SMS_LOG (T_MODUL,T_ORTAKID,T_EKRAN,T_MESAJ,T_TEL,T_SONUC,T_CREATEUSER,T_PC,T_IP) "
                       "VALUES (:MODUL,:ORTAKID,:EKRAN,:MESAJ,:TEL,:SONUC,:CREATEUSER,:PC,:IP)"));
    q.bind(QStringLiteral(":MODUL"), row.module)
        .bind(QStringLiteral(":ORTAKID"), row.buildingId ? QVariant(*row.buildingId) : QVariant(QMetaType(QMetaType::Int)))
        .bind(QStringLiteral(":EKRAN"), row.screen)
        .bind(QStringLiteral(":MESAJ"), row.message)
        .bind(QStringLiteral(":TEL"), row.phone)
        .bind(QStringLiteral(":SONUC"), row.reply)
        .bind(QStringLiteral(":CREATEUSER"), row.createUser)
        .bind(QStringLiteral(":PC"), row.pc)
        .bind(QStringLiteral(":IP"), row.ip)
        .exec();
}

SendResult SmsStore::sendAndLog(GatewayClient &client, const QSqlDatabase &db, SmsLogRow row)
{
    const SendResult result = client.send(row.phone, row.message);
    if (result.accepted) {
        row.reply = result.reply;
        log(db, row);
    }
    return result;
}

// Doors are text: they are listed in number order (2 before 10), as the reports list them.
QList<DebtRecipient> SmsStore::debtRecipients(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, QStringLiteral(
                       "SELECT KURV.*, "
                       "  (SELECT COUNT(*) FROM SMS_ENGEL E WHERE E.T_TEL = KURV.GONDER_TEL) AS ENGEL "
                       "  FROM (SELECT U.T_BLOKADI AS BLOK, U.T_KAPINO AS KAPI_NO, "
                       "          REPLACE(U.ADISOYADI, 'Ev Sahibinin Borcu - ', '(EvSahibi)') AS ADI_SOYADI, "
                       "          U.KALAN, A.T_TEL AS UYE_TEL, D.T_M_TELEFON AS MULK_TEL, "
                       "          CASE WHEN U.T_UYEID = 0 THEN D.T_M_TELEFON ELSE A.T_TEL END AS GONDER_TEL, "
                       "          U.T_UYEID AS UYEID "
                       "     FROM UYE_BORCODEME U "
                       "     LEFT JOIN A_UYE A ON A.T_APARTID = U.T_APARTID AND A.T_SIRA = U.T_UYEID "
                       "     LEFT JOIN A_TANIM_DAIRE D ON D.T_APARTID = U.T_APARTID AND D.T_BLOKID = U.T_BLOKID "
                       "          AND D.T_KAPINO = U.T_KAPINO AND D.T_SIRA = U.T_DAIREID "
                       "    WHERE U.T_APARTID = :APARTID AND U.KALAN > 0) KURV "
                       " ORDER BY KURV.BLOK, CAST(KURV.KAPI_NO AS UNSIGNED), KURV.KAPI_NO"));
    q.bind(QStringLiteral(":APARTID"), apartId).exec();
    QList<DebtRecipient> rows;
    while (q.next()) {
        DebtRecipient r;
        r.block = q.text(QStringLiteral("BLOK"));
        r.door = q.text(QStringLiteral("KAPI_NO"));
        r.name = q.text(QStringLiteral("ADI_SOYADI"));
        r.balance = q.money(QStringLiteral("KALAN"));
        r.memberPhone = q.text(QStringLiteral("UYE_TEL"));
        r.ownerPhone = q.text(QStringLiteral("MULK_TEL"));
        r.phone = q.text(QStringLiteral("GONDER_TEL"));
        r.memberId = q.toInt(QStringLiteral("UYEID"));
        r.optedOut = q.toInt(QStringLiteral("ENGEL"));
        rows << r;
    }
    return rows;
}

QList<MeetingRecipient> SmsStore::meetingRecipients(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, QStringLiteral(
                       "SELECT T.BLOK, T.KAPINO, T.MULKIYETSAHIBI_ADISOYADI, T.MULKIYETSAHIBI_TEL AS TEL, "
                       "       T.UYE_ADISOYADI AS KIRACISI, "
                       "       (SELECT COUNT(*) FROM SMS_ENGEL E WHERE E.T_TEL = T.MULKIYETSAHIBI_TEL) AS ENGEL "
                       "  FROM TUM_UYELER T "
                       " WHERE T.APARTID = :APARTID "
                       " ORDER BY T.BLOK, CAST(T.KAPINO AS UNSIGNED), T.KAPINO"));
    q.bind(QStringLiteral(":APARTID"), apartId).exec();
    QList<MeetingRecipient> rows;
    while (q.next()) {
        MeetingRecipient r;
        r.block = q.text(QStringLiteral("BLOK"));
        r.door = q.text(QStringLiteral("KAPINO"));
        r.owner = q.text(QStringLiteral("MULKIYETSAHIBI_ADISOYADI"));
        r.phone = q.text(QStringLiteral("TEL"));
        r.tenant = q.text(QStringLiteral("KIRACISI"));
        r.optedOut = q.toInt(QStringLiteral("ENGEL"));
        rows << r;
    }
    return rows;
}

QSet<QString> SmsStore::optedOut(const QSqlDatabase &db, const QStringList &phones)
{
    QSet<QString> found;
    if (phones.isEmpty())
        return found;
    QStringList names;
    for (qsizetype i = 0; i < phones.size(); ++i)
        names << QStringLiteral(":T%1").arg(i);
    SqlQuery q(db, QStringLiteral("SELECT T_TEL FROM SMS_ENGEL WHERE T_TEL IN (%1)").arg(names.join(QLatin1Char(','))));
    for (qsizetype i = 0; i < phones.size(); ++i)
        q.bind(names.at(i), phones.at(i));
    q.exec();
    while (q.next())
        found.insert(q.text(QStringLiteral("T_TEL")));
    return found;
}

QList<SentMessage> SmsStore::sentMessages(const QSqlDatabase &db, int apartId, const QDate &from, const QDate &to)
{
    // The days are compared as a half-open range of times so the log's index on
    // (building, module, time) serves the filter.
    SqlQuery q(db, QStringLiteral(
                       "SELECT T.T_PELKORAN_ADI, S.T_EKRAN, S.T_MESAJ, S.T_TEL, "
                       "       (SELECT CONCAT(E.T_CREATETAR, ' Tarihinde SMS Engelledi') FROM SMS_ENGEL E "
                       "         WHERE E.T_TEL = S.T_TEL ORDER BY E.T_CREATETAR LIMIT 1) AS ENGEL, "
                       "       CAST(:BASTAR AS DATE) AS BASTAR, CAST(:BITTAR AS DATE) AS BITTAR, S.T_CREATETAR "
                       "  FROM A_PELKORAN_TANIM T "
                       "  LEFT JOIN SMS_LOG S ON S.T_ORTAKID = T.T_ID AND S.T_MODUL = 1 "
                       "       AND S.T_CREATETAR >= :BASTAR AND S.T_CREATETAR < DATE_ADD(:BITTAR, INTERVAL 1 DAY) "
                       " WHERE T.T_ID = :APARTID "
                       " ORDER BY S.T_CREATETAR DESC, S.T_SIRA DESC"));
    q.bind(QStringLiteral(":APARTID"), apartId)
        .bind(QStringLiteral(":BASTAR"), from)
        .bind(QStringLiteral(":BITTAR"), to)
        .exec();
    QList<SentMessage> rows;
    while (q.next()) {
        SentMessage m;
        m.buildingName = q.text(QStringLiteral("T_PELKORAN_ADI"));
        m.screen = q.text(QStringLiteral("T_EKRAN"));
        m.message = q.text(QStringLiteral("T_MESAJ"));
        m.phone = q.text(QStringLiteral("T_TEL"));
        m.optOut = q.text(QStringLiteral("ENGEL"));
        m.from = q.date(QStringLiteral("BASTAR"));
        m.to = q.date(QStringLiteral("BITTAR"));
        m.sentAt = q.value(QStringLiteral("T_CREATETAR")).toDateTime();
        rows << m;
    }
    return rows;
}
