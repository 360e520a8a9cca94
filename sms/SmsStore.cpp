/*
 * Reads and writes the outbox tables for a building's campaigns, and reads the recipient lists and
 * the sent-message report. The campaign functions take an OutboxTables whose names `on` writes
 * into the SQL, so the same statements serve the text tables and the mail tables. queueCampaign
 * returns an id, which campaignState and problemMessages then read back. cancelCampaign only flags
 * the campaign; campaignState then counts its untaken messages as cancelled. Opt-outs are matched
 * everywhere on the last ten digits of a number.
 */
#include "sms/SmsStore.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "domain/AccountBalances.h"
#include "domain/OutboxState.h"
#include "sms/SmsParts.h"

#include <QMetaType>

namespace {

// A number's refusals, its digits compared (the last ten), through the index on them.
const QString OptedOutCount = QStringLiteral(
    "(SELECT COUNT(*) FROM SMS_ENGEL E WHERE E.T_TEL_RAKAM = RIGHT(REGEXP_REPLACE(NVL(%1, ''), '[^0-9]', ''), 10))");

// Rows per INSERT: one statement carries many, well under the server's placeholder limit.
const int RowsPerInsert = 500;

// The statement with the outbox's names put in: @K campaigns, @G messages, @ADRES, @METIN.
QString on(const OutboxTables &t, const char *text)
{
    // Table and column names cannot be bound as parameters, so they are spliced in as text. With
    // Texts, for example, @G becomes SMS_GIDEN and @ADRES becomes T_TEL.
    return QString::fromLatin1(text)
        .replace(QStringLiteral("@K"), t.campaigns)
        .replace(QStringLiteral("@G"), t.messages)
        .replace(QStringLiteral("@ADRES"), t.address)
        .replace(QStringLiteral("@METIN"), t.text);
}

} // namespace

qint64 SmsStore::openCampaign(const QSqlDatabase &db, int apartId, const QString &screen, int count, int leftOut,
                              const OutboxTables &t, std::optional<int> parts)
{
    // The statement is chosen by whether parts has a value; without parts, T_PARCA is left out of
    // the insert.
    SqlQuery q(db, parts ? on(t, "INSERT INTO @K (T_ORTAKID, T_EKRAN, T_ADET, T_ATLANAN, T_PARCA)"
                                 " VALUES (:APARTID, :EKRAN, :ADET, :ATLANAN, :PARCA)")
                         : on(t, "INSERT INTO @K (T_ORTAKID, T_EKRAN, T_ADET, T_ATLANAN) VALUES (:APARTID, :EKRAN, :ADET, :ATLANAN)"));
    q.bind(QStringLiteral("APARTID"), apartId)
        .bind(QStringLiteral("EKRAN"), screen)
        .bind(QStringLiteral("ADET"), count)
        .bind(QStringLiteral("ATLANAN"), leftOut);
    if (parts)
        q.bind(QStringLiteral("PARCA"), *parts);
    q.exec();
    // LAST_INSERT_ID is kept per connection, so it returns the id of the row just inserted on db,
    // provided no other insert runs on db in between.
    return sqlScalar(db, QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

qint64 SmsStore::queueCampaign(const QSqlDatabase &db, int apartId, const QString &screen,
                               const QList<OutgoingSms> &messages, int optedOutLeftOut, const QString &pc,
                               const QString &ip)
{
    // The campaign is charged the day's quota for its parts once; the server counts each
    // message's parts again as it draws them from the campaign.
    int parts = 0;
    // A refused text measures 0 parts but is still charged as 1. Texts of 1 part, 2 parts and one
    // refused text declare 1+2+1 = 4.
    for (const OutgoingSms &m : messages)
        parts += qMax(1, SmsParts::measure(m.text).parts);
    // The campaign row and every batch of messages share one transaction, which is committed only
    // after the last batch is inserted.
    return Transaction::run(db, [&](Transaction &tx) {
        const qint64 id = openCampaign(db, apartId, screen, int(messages.size()), optedOutLeftOut, Texts, parts);
        // Example: 1200 messages go in three statements of 500, 500 and 200 rows, with from = 0,
        // 500 and 1000.
        for (qsizetype from = 0; from < messages.size(); from += RowsPerInsert) {
            const qsizetype n = qMin<qsizetype>(RowsPerInsert, messages.size() - from);
            QStringList rows;
            // Placeholders are numbered within the batch (:M2, :T2, :A2 for i = 2). The building,
            // campaign, screen, computer and address are bound once for each statement.
            for (qsizetype i = 0; i < n; ++i)
                rows << QStringLiteral("(:APARTID, :K, :EKRAN, :M%1, :T%1, :A%1, :PC, :IP)").arg(i);
            SqlQuery q(db, QStringLiteral("INSERT INTO SMS_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_MESAJ, T_TEL, T_ALICI, "
                                          "T_PC, T_IP) VALUES ") + rows.join(QLatin1Char(',')));
            q.bind(QStringLiteral("APARTID"), apartId)
                .bind(QStringLiteral("K"), id)
                .bind(QStringLiteral("EKRAN"), screen)
                .bind(QStringLiteral("PC"), pc)
                .bind(QStringLiteral("IP"), ip);
            for (qsizetype i = 0; i < n; ++i) {
                const OutgoingSms &m = messages.at(from + i);
                // A null phone is stored as an empty string, and the recipient's name is cut to
                // 200 characters.
                q.bind(QStringLiteral("M%1").arg(i), m.text)
                    .bind(QStringLiteral("T%1").arg(i), m.phone.isNull() ? QStringLiteral("") : m.phone)
                    .bind(QStringLiteral("A%1").arg(i), m.name.left(200));
            }
            q.exec();
        }
        tx.commit();
        return id;
    });
}

CampaignState SmsStore::campaignState(const QSqlDatabase &db, int apartId, qint64 campaignId, const OutboxTables &t)
{
    CampaignState s;
    SqlQuery k(db, on(t, "SELECT T_EKRAN, T_ADET, T_ATLANAN, T_IPTAL FROM @K WHERE T_ORTAKID = :APARTID AND T_SIRA = :K"));
    k.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("K"), campaignId).exec();
    // An unknown id, or a campaign of another building, returns the default state with id 0 and
    // nothing waiting, so finished() is true.
    if (!k.next())
        return s;
    s.id = campaignId;
    s.screen = k.text(QStringLiteral("T_EKRAN"));
    s.total = k.toInt(QStringLiteral("T_ADET"));
    s.optedOutLeftOut = k.toInt(QStringLiteral("T_ATLANAN"));
    s.stopped = k.toInt(QStringLiteral("T_IPTAL")) != 0;
    SqlQuery q(db, on(t, "SELECT T_DURUM, COUNT(*) AS ADET FROM @G WHERE T_ORTAKID = :APARTID AND T_KAMPANYA = :K "
                         "GROUP BY T_DURUM"));
    q.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("K"), campaignId).exec();
    while (q.next()) {
        const int n = q.toInt(QStringLiteral("ADET"));
        switch (q.toInt(QStringLiteral("T_DURUM"))) {
        case OutboxState::Waiting:
        case OutboxState::Claimed:
            // What a stopped campaign had not begun will never go.
            (s.stopped ? s.cancelled : s.waiting) += n;
            break;
        // A message already being posted may still reach the gateway, so it counts as waiting even
        // in a stopped campaign.
        case OutboxState::Posting: s.waiting += n; break;
        case OutboxState::Sent: s.sent += n; break;
        case OutboxState::Refused: s.refused += n; break;
        case OutboxState::Cancelled: s.cancelled += n; break;
        case OutboxState::Unknown: s.unknown += n; break;
        case OutboxState::Failed: s.failed += n; break;
        case OutboxState::OptedOut: s.optedOut += n; break;
        }
    }
    // This query reads every message of the campaign, not only the problem ones, so position is
    // the message's index by T_SIRA. With five messages where the second and fourth failed, the
    // positions are 1 and 3.
    if (s.failed + s.unknown > 0) {
        SqlQuery f(db, on(t, "SELECT T_SIRA, T_DURUM, T_SONUC, T_ALICI, @ADRES AS ADRES FROM @G "
                             "WHERE T_ORTAKID = :APARTID AND T_KAMPANYA = :K ORDER BY T_SIRA"));
        f.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("K"), campaignId).exec();
        int position = 0;
        while (f.next()) {
            if (const int d = f.toInt(QStringLiteral("T_DURUM")); d == OutboxState::Failed || d == OutboxState::Unknown)
                s.failures.append({position, f.text(QStringLiteral("T_ALICI")), f.text(QStringLiteral("ADRES")),
                                   f.text(QStringLiteral("T_SONUC")), d == OutboxState::Unknown});
            ++position;
        }
    }
    return s;
}

qint64 SmsStore::unfinishedCampaign(const QSqlDatabase &db, int apartId, const OutboxTables &t)
{
    // Stopped campaigns are skipped. MAX over no rows yields NULL, which reads as 0.
    return sqlScalar(db, on(t, "SELECT MAX(K.T_SIRA) FROM @K K "
                               " WHERE K.T_ORTAKID = :APARTID AND K.T_IPTAL = 0 "
                               "   AND EXISTS (SELECT 1 FROM @G G WHERE G.T_ORTAKID = K.T_ORTAKID "
                               "               AND G.T_KAMPANYA = K.T_SIRA AND G.T_DURUM IN (:WAITING, :CLAIMED, :POSTING))"),
                     QStringLiteral("APARTID"), apartId, QStringLiteral("WAITING"), OutboxState::Waiting,
                     QStringLiteral("CLAIMED"), OutboxState::Claimed, QStringLiteral("POSTING"), OutboxState::Posting)
        .toLongLong();
}

void SmsStore::cancelCampaign(const QSqlDatabase &db, int apartId, qint64 campaignId, const OutboxTables &t)
{
    Transaction::run(db, [&](Transaction &tx) {
        // Only the flag is set here; the message rows keep their states.
        SqlQuery(db, on(t, "UPDATE @K SET T_IPTAL = 1 WHERE T_ORTAKID = :APARTID AND T_SIRA = :K"))
            .bind(QStringLiteral("APARTID"), apartId)
            .bind(QStringLiteral("K"), campaignId)
            .exec();
        tx.commit();
    });
}

int SmsStore::quotaLeft(const QSqlDatabase &db, int apartId)
{
    // GREATEST keeps the result at 0 when usage is above the quota. A building with no SMS_KOTA
    // row gives NULL, which reads as 0.
    return sqlScalar(db, QStringLiteral("SELECT GREATEST(T_KOTA - T_KULLANILAN, 0) FROM SMS_KOTA WHERE T_APARTID = :APARTID"),
                     QStringLiteral("APARTID"), apartId)
        .toInt();
}

SmsRules SmsStore::rules(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, QStringLiteral("SELECT GREATEST(T_KOTA - T_KULLANILAN, 0) AS KALAN, T_EN_COK_PARCA, T_YURTDISI "
                                  "FROM SMS_KOTA WHERE T_APARTID = :APARTID"));
    q.bind(QStringLiteral("APARTID"), apartId).exec();
    SmsRules r;
    // Without an SMS_KOTA row, the defaults of SmsRules are returned.
    if (q.next()) {
        r.quotaLeft = q.toInt(QStringLiteral("KALAN"));
        r.maxParts = q.toInt(QStringLiteral("T_EN_COK_PARCA"));
        r.othersAllowed = q.toInt(QStringLiteral("T_YURTDISI")) != 0;
    }
    return r;
}

QString SmsStore::outboxStateText(int state)
{
    switch (state) {
    case OutboxState::Sent: return QStringLiteral("Gönderildi");
    case OutboxState::Refused: return QStringLiteral("SMS sunucusu reddetti");
    case OutboxState::Cancelled: return QStringLiteral("Durduruldu, gönderilmedi");
    case OutboxState::Unknown: return QStringLiteral("Sonucu bilinmiyor: ulaşmış olabilir");
    case OutboxState::Failed: return QStringLiteral("Gönderilemedi");
    case OutboxState::OptedOut: return QStringLiteral("SMS almak istemiyor, gönderilmedi");
    // Every state not named above falls here, including values outside OutboxState.
    default: return QStringLiteral("Sırada");
    }
}

QList<ProblemMessage> SmsStore::problemMessages(const QSqlDatabase &db, int apartId, qint64 campaignId,
                                               const OutboxTables &t)
{
    // The address and text columns come from t, so for Mail this lists T_KIME and T_KONU.
    SqlQuery q(db, on(t, "SELECT T_ALICI, @ADRES AS ADRES, @METIN AS METIN, T_DURUM, T_SONUC FROM @G "
                         "WHERE T_ORTAKID = :APARTID AND T_KAMPANYA = :K AND T_DURUM IN (4, 5, 6, 7, 8) "
                         "ORDER BY T_SIRA"));
    q.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("K"), campaignId).exec();
    QList<ProblemMessage> rows;
    while (q.next())
        rows.append({q.text(QStringLiteral("T_ALICI")), q.text(QStringLiteral("ADRES")), q.text(QStringLiteral("METIN")),
                     q.toInt(QStringLiteral("T_DURUM")), q.text(QStringLiteral("T_SONUC"))});
    return rows;
}

bool SmsStore::senderIdle(const QSqlDatabase &db, int apartId, const OutboxTables &t)
{
    // NOW(3) is the server's clock, so the comparison does not depend on the client's time. One
    // such message is enough to return true.
    return sqlScalar(db, on(t, "SELECT COUNT(*) FROM @G WHERE T_ORTAKID = :APARTID AND T_DURUM = 0 "
                               "AND T_SONRAKI < NOW(3) - INTERVAL 1 MINUTE"),
                     QStringLiteral("APARTID"), apartId)
               .toInt() > 0;
}

// Doors are text: they are listed in number order (2 before 10), as the reports list them.
// The accounts are read as the payments screen reads them, not through the balances' view.
QList<DebtRecipient> SmsStore::debtRecipients(const QSqlDatabase &db, int apartId)
{
    // The opt-out count takes the last ten digits of the number it is sent to, so "+90 532 123 45
    // 67" and "0532 123 45 67" both match 5321234567. Accounts with member id 0 are sent to the
    // owner's phone. After the numeric cast of the door, the text breaks ties, so "3A" comes
    // before "3B".
    SqlQuery q(db, QStringLiteral("SELECT KURV.*, ") + OptedOutCount.arg(QStringLiteral("KURV.GONDER_TEL")) +
                       QStringLiteral(
                       " AS ENGEL "
                       "  FROM (SELECT B.T_BLOKADI AS BLOK, B.T_KAPINO AS KAPI_NO, "
                       "          REPLACE(B.ADISOYADI, 'Ev Sahibinin Borcu - ', '(EvSahibi)') AS ADI_SOYADI, "
                       "          B.KALAN, B.UYE_TEL, B.MULK_TEL, "
                       "          CASE WHEN B.T_UYEID = 0 THEN B.MULK_TEL ELSE B.UYE_TEL END AS GONDER_TEL, "
                       "          B.T_UYEID AS UYEID "
                       "     FROM (") + AccountBalances::statement() + QStringLiteral(") B "
                       "    WHERE B.T_APARTID = :APARTID AND B.KALAN > 0) KURV "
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
        // This is a count of matching SMS_ENGEL rows, not a flag.
        r.optedOut = q.toInt(QStringLiteral("ENGEL"));
        rows << r;
    }
    return rows;
}

QList<MeetingRecipient> SmsStore::meetingRecipients(const QSqlDatabase &db, int apartId)
{
    // There is one row for each TUM_UYELER row of the building, and opt-outs are checked against
    // the owner's phone only.
    SqlQuery q(db, QStringLiteral(
                       "SELECT T.BLOK, T.KAPINO, T.MULKIYETSAHIBI_ADISOYADI, T.MULKIYETSAHIBI_TEL AS TEL, "
                       "       T.UYE_ADISOYADI AS KIRACISI, ") +
                       OptedOutCount.arg(QStringLiteral("T.MULKIYETSAHIBI_TEL")) + QStringLiteral(
                       " AS ENGEL "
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

// The LEFT JOIN starts from the building's own row, so days without messages still give one line
// whose message columns are NULL. Both dates come back on every row. The end bound is the start of
// the day after `to`, so all of `to` is included. The opt-out note uses the earliest refusal of
// the number.
QList<SentMessage> SmsStore::sentMessages(const QSqlDatabase &db, int apartId, const QDate &from, const QDate &to)
{
    // The days are compared as a half-open range of times so the indexes on (building, time)
    // serve the filter. Sent messages come from the log, the others from the outbox.
    SqlQuery q(db, QStringLiteral(
                       "SELECT T.T_PELKORAN_ADI, S.T_EKRAN, S.T_MESAJ, S.T_TEL, S.ALICI, S.DURUM, "
                       "       (SELECT CONCAT(E.T_CREATETAR, ' Tarihinde SMS Engelledi') FROM SMS_ENGEL E "
                       "         WHERE E.T_TEL_RAKAM = RIGHT(REGEXP_REPLACE(S.T_TEL, '[^0-9]', ''), 10) "
                       "         ORDER BY E.T_CREATETAR LIMIT 1) AS ENGEL, "
                       "       CAST(:BASTAR AS DATE) AS BASTAR, CAST(:BITTAR AS DATE) AS BITTAR, S.T_CREATETAR "
                       "  FROM A_PELKORAN_TANIM T "
                       "  LEFT JOIN (SELECT L.T_ORTAKID, L.T_EKRAN, L.T_MESAJ, L.T_TEL, L.T_CREATETAR, L.T_SIRA, "
                       "                    CAST(NULL AS CHAR(200)) AS ALICI, 3 AS DURUM "
                       "               FROM SMS_LOG L WHERE L.T_ORTAKID = :APARTID AND L.T_MODUL = 1 "
                       "                AND L.T_CREATETAR >= :BASTAR AND L.T_CREATETAR < DATE_ADD(:BITTAR, INTERVAL 1 DAY) "
                       "             UNION ALL "
                       "             SELECT G.T_ORTAKID, G.T_EKRAN, G.T_MESAJ, G.T_TEL, G.T_CREATETAR, G.T_SIRA, "
                       "                    G.T_ALICI, G.T_DURUM "
                       "               FROM SMS_GIDEN G WHERE G.T_ORTAKID = :APARTID AND G.T_DURUM IN (4, 5, 6, 7, 8) "
                       "                AND G.T_CREATETAR >= :BASTAR AND G.T_CREATETAR < DATE_ADD(:BITTAR, INTERVAL 1 DAY)) S "
                       "    ON S.T_ORTAKID = T.T_ID "
                       " WHERE T.T_ID = :APARTID "
                       " ORDER BY S.T_CREATETAR DESC, S.DURUM, S.T_SIRA DESC"));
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
        m.name = q.text(QStringLiteral("ALICI"));
        // The state stays empty on the building-only line, whose time is null.
        if (!m.sentAt.isNull())
            m.state = outboxStateText(q.toInt(QStringLiteral("DURUM")));
        rows << m;
    }
    return rows;
}
