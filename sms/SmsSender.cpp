#include "sms/SmsSender.h"

#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "domain/OutboxState.h"

#include <QMetaType>

namespace {

// The digits a refused number is compared by (the same rule as SMS_ENGEL.T_TEL_RAKAM).
const char *const OptedOutCheck =
    "SELECT COUNT(*) FROM SMS_ENGEL WHERE T_TEL_RAKAM = RIGHT(REGEXP_REPLACE(:TEL, '[^0-9]', ''), 10)";

struct Message {
    std::optional<int> buildingId;
    std::optional<qint64> campaign;
    QString screen;
    QString text;
    QString phone;
    int tries = 0;
};

} // namespace

SmsSender::SmsSender(const QSqlDatabase &db, const SmsSettings &gateway, Options options)
    : m_db(db), m_gateway(gateway), m_options(std::move(options))
{
}

int SmsSender::recover()
{
    return Transaction::run(m_db, [&](Transaction &tx) {
        SqlQuery back(m_db, QStringLiteral("UPDATE SMS_GIDEN SET T_DURUM = :WAITING, T_SAHIP = NULL, T_GUNCELTAR = NOW(3) "
                                           "WHERE T_DURUM = :CLAIMED AND T_SAHIP = :ME"));
        back.bind(QStringLiteral("WAITING"), OutboxState::Waiting)
            .bind(QStringLiteral("CLAIMED"), OutboxState::Claimed)
            .bind(QStringLiteral("ME"), m_options.name)
            .exec();
        SqlQuery unknown(m_db, QStringLiteral(
            "UPDATE SMS_GIDEN SET T_DURUM = :UNKNOWN, T_GUNCELTAR = NOW(3), "
            "       T_SONUC = 'Sonucu bilinmiyor: gönderici bu mesajı gönderirken durdu; yeniden gönderilmedi.', "
            "       T_MESAJ = NVL(T_LOG_MESAJ, T_MESAJ) "
            " WHERE T_DURUM = :POSTING AND T_SAHIP = :ME"));
        unknown.bind(QStringLiteral("UNKNOWN"), OutboxState::Unknown)
            .bind(QStringLiteral("POSTING"), OutboxState::Posting)
            .bind(QStringLiteral("ME"), m_options.name)
            .exec();
        tx.commit();
        return unknown.rowsAffected();
    });
}

QList<qint64> SmsSender::claim()
{
    // A locking read binds one cluster node only: the claim is the committed update, and a
    // second sender that took the same rows on another node loses at commit and reads again.
    return Transaction::run(m_db, [&](Transaction &tx) {
        SqlQuery due(m_db, QStringLiteral("SELECT T_SIRA FROM SMS_GIDEN WHERE T_DURUM = :WAITING AND T_SONRAKI <= NOW(3) "
                                          "ORDER BY T_DURUM, T_SONRAKI, T_SIRA LIMIT :N FOR UPDATE SKIP LOCKED"));
        due.bind(QStringLiteral("WAITING"), OutboxState::Waiting).bind(QStringLiteral("N"), m_options.batch).exec();
        QList<qint64> rows;
        while (due.next())
            rows << due.value(0).toLongLong();
        if (!rows.isEmpty()) {
            QStringList names;
            for (qsizetype i = 0; i < rows.size(); ++i)
                names << QStringLiteral(":R%1").arg(i);
            SqlQuery mark(m_db, QStringLiteral("UPDATE SMS_GIDEN SET T_DURUM = :CLAIMED, T_SAHIP = :ME, T_GUNCELTAR = NOW(3) "
                                               "WHERE T_DURUM = :WAITING AND T_SIRA IN (%1)")
                                    .arg(names.join(QLatin1Char(','))));
            mark.bind(QStringLiteral("CLAIMED"), OutboxState::Claimed)
                .bind(QStringLiteral("WAITING"), OutboxState::Waiting)
                .bind(QStringLiteral("ME"), m_options.name);
            for (qsizetype i = 0; i < rows.size(); ++i)
                mark.bind(names.at(i), rows.at(i));
            mark.exec();
        }
        tx.commit();
        return rows;
    });
}

int SmsSender::runOnce()
{
    const QList<qint64> rows = claim();
    for (const qint64 row : rows)
        handle(row);
    return int(rows.size());
}

int SmsSender::drain()
{
    int total = 0;
    while (const int n = runOnce())
        total += n;
    return total;
}

void SmsSender::handle(qint64 row)
{
    // Before the POST, committed: the message is "being posted" (or stopped, or left out).
    const std::optional<Message> message = Transaction::run(m_db, [&](Transaction &tx) -> std::optional<Message> {
        SqlQuery q(m_db, QStringLiteral("SELECT T_ORTAKID, T_KAMPANYA, T_EKRAN, T_MESAJ, T_TEL, T_DENEME FROM SMS_GIDEN "
                                        "WHERE T_SIRA = :S AND T_DURUM = :CLAIMED AND T_SAHIP = :ME FOR UPDATE"));
        q.bind(QStringLiteral("S"), row)
            .bind(QStringLiteral("CLAIMED"), OutboxState::Claimed)
            .bind(QStringLiteral("ME"), m_options.name)
            .exec();
        if (!q.next())
            return std::nullopt;
        Message m;
        if (!q.value(QStringLiteral("T_ORTAKID")).isNull())
            m.buildingId = q.toInt(QStringLiteral("T_ORTAKID"));
        if (!q.value(QStringLiteral("T_KAMPANYA")).isNull())
            m.campaign = q.value(QStringLiteral("T_KAMPANYA")).toLongLong();
        m.screen = q.text(QStringLiteral("T_EKRAN"));
        m.text = q.text(QStringLiteral("T_MESAJ"));
        m.phone = q.text(QStringLiteral("T_TEL"));
        m.tries = q.toInt(QStringLiteral("T_DENEME"));
        auto finish = [&](int state) {
            SqlQuery(m_db, QStringLiteral("UPDATE SMS_GIDEN SET T_DURUM = :D, T_GUNCELTAR = NOW(3) WHERE T_SIRA = :S"))
                .bind(QStringLiteral("D"), state)
                .bind(QStringLiteral("S"), row)
                .exec();
            tx.commit();
        };
        if (m.campaign) {
            // Writing the campaign's row makes a stop committed on another node conflict with
            // this, so a stopped campaign is never posted from. (A counter: the server counts
            // only rows it changed.)
            SqlQuery touch(m_db, QStringLiteral("UPDATE SMS_KAMPANYA SET T_GONDERIM = T_GONDERIM + 1 "
                                                "WHERE T_SIRA = :K AND T_IPTAL = 0"));
            touch.bind(QStringLiteral("K"), *m.campaign).exec();
            if (touch.rowsAffected() == 0) {
                finish(OutboxState::Cancelled);
                return std::nullopt;
            }
        }
        if (m.buildingId && sqlScalar(m_db, QString::fromLatin1(OptedOutCheck), QStringLiteral("TEL"), m.phone).toInt() > 0) {
            finish(OutboxState::OptedOut);
            return std::nullopt;
        }
        SqlQuery(m_db, QStringLiteral("UPDATE SMS_GIDEN SET T_DURUM = :POSTING, T_DENEME = T_DENEME + 1, T_GUNCELTAR = NOW(3) "
                                      "WHERE T_SIRA = :S"))
            .bind(QStringLiteral("POSTING"), OutboxState::Posting)
            .bind(QStringLiteral("S"), row)
            .exec();
        tx.commit();
        ++m.tries;
        return m;
    });
    if (!message)
        return;

    if (beforePost)
        beforePost(row);
    int state = OutboxState::Failed;
    QString outcome;
    bool again = false;
    try {
        const SendResult result = m_gateway.send(message->phone, message->text);
        state = result.accepted ? OutboxState::Sent : OutboxState::Refused;
        outcome = result.reply;
    } catch (const GatewayError &e) {
        outcome = e.text();
        again = e.transient() && message->tries < m_options.maxTries;
        state = again ? OutboxState::Waiting : OutboxState::Failed;
    }

    Transaction::run(m_db, [&](Transaction &tx) {
        const qint64 pause = qint64(m_options.backoffMs) << qMin(message->tries - 1, 16);
        SqlQuery mark(m_db, QStringLiteral(
            "UPDATE SMS_GIDEN SET T_DURUM = :D, T_SONUC = :SONUC, T_GUNCELTAR = NOW(3), "
            "       T_SAHIP = IF(:D = :WAITING, NULL, T_SAHIP), "
            "       T_SONRAKI = IF(:D = :WAITING, NOW(3) + INTERVAL :PAUSE * 1000 MICROSECOND, T_SONRAKI), "
            "       T_MESAJ = IF(:D = :WAITING, T_MESAJ, NVL(T_LOG_MESAJ, T_MESAJ)) "
            " WHERE T_SIRA = :S AND T_DURUM = :POSTING"));
        mark.bind(QStringLiteral("D"), state)
            .bind(QStringLiteral("WAITING"), OutboxState::Waiting)
            .bind(QStringLiteral("POSTING"), OutboxState::Posting)
            .bind(QStringLiteral("SONUC"), outcome)
            .bind(QStringLiteral("PAUSE"), again ? pause : 0)
            .bind(QStringLiteral("S"), row)
            .exec();
        if (state == OutboxState::Sent) {
            // The log's row as the program wrote it before: who asked, from which computer.
            SqlQuery log(m_db, QStringLiteral(
                "INSERT INTO SMS_LOG (T_MODUL, T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL, T_SONUC, T_CREATEUSER, T_PC, T_IP) "
                "SELECT 1, T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL, :SONUC, 0, T_PC, T_IP FROM SMS_GIDEN WHERE T_SIRA = :S"));
            log.bind(QStringLiteral("SONUC"), outcome).bind(QStringLiteral("S"), row).exec();
        }
        tx.commit();
    });
}
