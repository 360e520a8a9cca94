#include "sms/SmsSender.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"

#include <QMetaType>

namespace {

// The digits a refused number is compared by (the same rule as SMS_ENGEL.T_TEL_RAKAM).
const char *const OptedOutCheck =
    "SELECT COUNT(*) FROM SMS_ENGEL WHERE T_TEL_RAKAM = RIGHT(REGEXP_REPLACE(:TEL, '[^0-9]', ''), 10)";

const char *const UnknownText =
    "Sonucu bilinmiyor: mesaj SMS sunucusuna ulaşmış olabilir; yeniden gönderilmedi.";

} // namespace

SmsSender::SmsSender(const QSqlDatabase &db, const SmsSettings &gateway, Options options)
    : m_db(db), m_gateway(gateway), m_options(std::move(options))
{
}

void SmsSender::setDatabase(const QSqlDatabase &db)
{
    m_db = db;
}

int SmsSender::heal(bool mine)
{
    return Transaction::run(m_db, [&](Transaction &tx) {
        const QString which = QStringLiteral(
            "(T_GUNCELTAR < NOW(3) - INTERVAL :BOUND MICROSECOND OR (:MINE = 1 AND T_SAHIP = :ME))");
        SqlQuery back(m_db, QStringLiteral("UPDATE SMS_GIDEN SET T_DURUM = 0, T_SAHIP = NULL, T_GUNCELTAR = NOW(3) "
                                           "WHERE T_DURUM = 1 AND ") + which);
        back.bind(QStringLiteral("BOUND"), qint64(m_options.claimTimeoutMs) * 1000)
            .bind(QStringLiteral("MINE"), mine ? 1 : 0)
            .bind(QStringLiteral("ME"), m_options.name)
            .exec();
        SqlQuery unknown(m_db, QStringLiteral("UPDATE SMS_GIDEN SET T_DURUM = 6, T_GUNCELTAR = NOW(3), T_SONUC = :WHY, "
                                              "       T_MESAJ = NVL(T_LOG_MESAJ, T_MESAJ) "
                                              " WHERE T_DURUM = 2 AND ") + which);
        unknown.bind(QStringLiteral("WHY"), QString::fromUtf8(UnknownText))
            .bind(QStringLiteral("BOUND"), qint64(m_options.claimTimeoutMs) * 1000)
            .bind(QStringLiteral("MINE"), mine ? 1 : 0)
            .bind(QStringLiteral("ME"), m_options.name)
            .exec();
        tx.commit();
        return unknown.rowsAffected();
    });
}

bool SmsSender::flushOutcomes()
{
    while (!m_unwritten.isEmpty()) {
        record(m_unwritten.first());
        m_unwritten.removeFirst();
    }
    return true;
}

QList<qint64> SmsSender::claim()
{
    // A locking read binds one cluster node only: the claim is the committed update, and a
    // second sender that took the same rows on another node loses at commit and reads again.
    return Transaction::run(m_db, [&](Transaction &tx) {
        SqlQuery due(m_db, QStringLiteral("SELECT T_SIRA FROM SMS_GIDEN WHERE T_DURUM = 0 AND T_SONRAKI <= NOW(3) "
                                          "ORDER BY T_DURUM, T_SONRAKI, T_SIRA LIMIT :N FOR UPDATE SKIP LOCKED"));
        due.bind(QStringLiteral("N"), m_options.batch).exec();
        QList<qint64> rows;
        while (due.next())
            rows << due.value(0).toLongLong();
        if (!rows.isEmpty()) {
            QStringList names;
            for (qsizetype i = 0; i < rows.size(); ++i)
                names << QStringLiteral(":R%1").arg(i);
            SqlQuery mark(m_db, QStringLiteral("UPDATE SMS_GIDEN SET T_DURUM = 1, T_SAHIP = :ME, T_GUNCELTAR = NOW(3) "
                                               "WHERE T_DURUM = 0 AND T_SIRA IN (%1)")
                                    .arg(names.join(QLatin1Char(','))));
            mark.bind(QStringLiteral("ME"), m_options.name);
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
    m_outage = false;
    if (m_pausedSince.isValid() && m_pausedSince.elapsed() < m_pauseMs)
        return 0;
    if (!flushOutcomes())
        return 0;
    QElapsedTimer held;
    held.start();
    const QList<qint64> rows = claim();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Claims held past half the bound may be healed by another copy: give the rest back.
        if (m_outage || held.elapsed() > m_options.claimTimeoutMs / 2) {
            release();
            break;
        }
        try {
            post(rows.at(i));
        } catch (const DbError &) {
            // The rest of the batch goes back now when the database still answers, else the
            // heal after the reconnection (or another copy's, past the bound) does it.
            try {
                release();
            } catch (const DbError &) {
            }
            throw;
        }
    }
    return int(rows.size());
}

int SmsSender::drain()
{
    int total = 0;
    while (const int n = runOnce()) {
        total += n;
        if (m_outage)
            break;
    }
    return total;
}

std::optional<SmsSender::Message> SmsSender::begin(qint64 row)
{
    // Committed before the POST: the message is "being posted" (or stopped, or left out).
    return Transaction::run(m_db, [&](Transaction &tx) -> std::optional<Message> {
        SqlQuery q(m_db, QStringLiteral("SELECT T_ORTAKID, T_KAMPANYA, T_MESAJ, T_TEL FROM SMS_GIDEN "
                                        "WHERE T_SIRA = :S AND T_DURUM = 1 AND T_SAHIP = :ME FOR UPDATE"));
        q.bind(QStringLiteral("S"), row).bind(QStringLiteral("ME"), m_options.name).exec();
        if (!q.next())
            return std::nullopt;
        const bool building = !q.value(QStringLiteral("T_ORTAKID")).isNull();
        const QVariant campaign = q.value(QStringLiteral("T_KAMPANYA"));
        Message m{q.text(QStringLiteral("T_MESAJ")), q.text(QStringLiteral("T_TEL"))};
        auto finish = [&](int state) {
            SqlQuery(m_db, QStringLiteral("UPDATE SMS_GIDEN SET T_DURUM = :D, T_GUNCELTAR = NOW(3) WHERE T_SIRA = :S"))
                .bind(QStringLiteral("D"), state)
                .bind(QStringLiteral("S"), row)
                .exec();
            tx.commit();
        };
        // A stop moves the campaign's waiting rows itself (its trigger), so a stop committed
        // on another node conflicts with this row's change; the read is the same rule here.
        if (!campaign.isNull() &&
            sqlScalar(m_db, QStringLiteral("SELECT T_IPTAL FROM SMS_KAMPANYA WHERE T_SIRA = :K"), QStringLiteral("K"),
                      campaign.toLongLong())
                    .toInt() != 0) {
            finish(OutboxState::Cancelled);
            return std::nullopt;
        }
        if (building && sqlScalar(m_db, QString::fromLatin1(OptedOutCheck), QStringLiteral("TEL"), m.phone).toInt() > 0) {
            finish(OutboxState::OptedOut);
            return std::nullopt;
        }
        SqlQuery(m_db, QStringLiteral("UPDATE SMS_GIDEN SET T_DURUM = 2, T_DENEME = T_DENEME + 1, T_GUNCELTAR = NOW(3) "
                                      "WHERE T_SIRA = :S"))
            .bind(QStringLiteral("S"), row)
            .exec();
        tx.commit();
        return m;
    });
}

void SmsSender::post(qint64 row)
{
    std::optional<Message> message;
    try {
        message = begin(row);
    } catch (const DbError &) {
        // Not posted, whatever the server kept of the mark: back to the queue once it answers.
        m_unwritten.append({row, OutboxState::Waiting, QStringLiteral("Veritabanı bağlantısı koptu; gönderilmedi.")});
        throw;
    }
    if (!message)
        return;
    if (beforePost)
        beforePost(row);
    Outcome outcome{row, OutboxState::Failed, QString()};
    try {
        const SendResult result = m_gateway.send(message->phone, message->text);
        outcome.state = result.accepted ? OutboxState::Sent : OutboxState::Refused;
        outcome.reply = result.reply;
        m_pausedSince.invalidate();
        m_pauseMs = 0;
    } catch (const GatewayError &e) {
        outcome.reply = e.text();
        switch (e.kind()) {
        case GatewayError::Kind::NotSent:
            // Provably not at the gateway: back to the queue after a pause that grows while
            // the gateway stays out of reach, and this copy leaves it alone as long.
            m_pauseMs = m_pauseMs == 0 ? m_options.backoffMs : qMin<qint64>(m_pauseMs * 2, m_options.maxPauseMs);
            m_pausedSince.start();
            m_outage = true;
            outcome.state = OutboxState::Waiting;
            break;
        case GatewayError::Kind::MaybeSent:
            outcome.state = OutboxState::Unknown;
            outcome.reply = QString::fromUtf8(UnknownText) + QStringLiteral(" (") + e.text() + QLatin1Char(')');
            break;
        case GatewayError::Kind::Rejected:
            outcome.state = OutboxState::Failed;
            break;
        }
    }
    try {
        record(outcome);
    } catch (const DbError &) {
        // The outcome is known: kept, and written before anything else once the database is back.
        m_unwritten.append(outcome);
        throw;
    }
}

void SmsSender::record(const Outcome &o)
{
    Transaction::run(m_db, [&](Transaction &tx) {
        if (o.state == OutboxState::Waiting) {
            SqlQuery(m_db, QStringLiteral("UPDATE SMS_GIDEN SET T_DURUM = 0, T_SAHIP = NULL, T_SONUC = :SONUC, "
                                          "       T_GUNCELTAR = NOW(3), "
                                          "       T_SONRAKI = NOW(3) + INTERVAL :PAUSE MICROSECOND "
                                          " WHERE T_SIRA = :S AND T_SAHIP = :ME AND T_DURUM = 2"))
                .bind(QStringLiteral("SONUC"), o.reply)
                .bind(QStringLiteral("PAUSE"), m_pauseMs * 1000)
                .bind(QStringLiteral("S"), o.row)
                .bind(QStringLiteral("ME"), m_options.name)
                .exec();
            tx.commit();
            return;
        }
        // Also over an "unknown" a heal wrote meanwhile: the answer is known after all.
        SqlQuery mark(m_db, QStringLiteral("UPDATE SMS_GIDEN SET T_DURUM = :D, T_SONUC = :SONUC, T_GUNCELTAR = NOW(3), "
                                           "       T_MESAJ = NVL(T_LOG_MESAJ, T_MESAJ) "
                                           " WHERE T_SIRA = :S AND T_SAHIP = :ME AND T_DURUM IN (2, 6)"));
        mark.bind(QStringLiteral("D"), o.state)
            .bind(QStringLiteral("SONUC"), o.reply)
            .bind(QStringLiteral("S"), o.row)
            .bind(QStringLiteral("ME"), m_options.name)
            .exec();
        if (o.state == OutboxState::Sent && mark.rowsAffected() == 1) {
            // The log's row as the program wrote it before: who asked, from which computer.
            SqlQuery log(m_db, QStringLiteral(
                "INSERT INTO SMS_LOG (T_MODUL, T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL, T_SONUC, T_CREATEUSER, T_PC, T_IP) "
                "SELECT 1, T_ORTAKID, T_EKRAN, T_MESAJ, T_TEL, :SONUC, 0, T_PC, T_IP FROM SMS_GIDEN WHERE T_SIRA = :S"));
            log.bind(QStringLiteral("SONUC"), o.reply).bind(QStringLiteral("S"), o.row).exec();
        }
        tx.commit();
    });
}

void SmsSender::release()
{
    Transaction::run(m_db, [&](Transaction &tx) {
        SqlQuery(m_db, QStringLiteral("UPDATE SMS_GIDEN SET T_DURUM = 0, T_SAHIP = NULL, T_GUNCELTAR = NOW(3) "
                                      "WHERE T_DURUM = 1 AND T_SAHIP = :ME"))
            .bind(QStringLiteral("ME"), m_options.name)
            .exec();
        tx.commit();
    });
}
