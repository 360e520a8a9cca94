#include "sms/OutboxRunner.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "domain/OutboxState.h"

#include <QMetaType>
#include <QSqlRecord>

OutboxRunner::OutboxRunner(const QSqlDatabase &db, Table table, Options options)
    : m_db(db), m_table(std::move(table)), m_options(std::move(options))
{
}

void OutboxRunner::setDatabase(const QSqlDatabase &db)
{
    m_db = db;
}

// The statement with the outbox's own names put in (@T table, @COLS columns, @BEGIN its step,
// @FINAL and @UNKNOWN what those outcomes also set).
QString OutboxRunner::sql(const char *text) const
{
    QString s = QString::fromLatin1(text);
    s.replace(QStringLiteral("@COLS"), m_table.columns)
        .replace(QStringLiteral("@BEGIN"), m_table.beginProcedure)
        .replace(QStringLiteral("@FINAL"), m_table.onFinal.isEmpty() ? QString() : QStringLiteral(", ") + m_table.onFinal)
        .replace(QStringLiteral("@UNKNOWN"), m_table.onUnknown.isEmpty() ? QString() : QStringLiteral(", ") + m_table.onUnknown)
        .replace(QStringLiteral("@T"), m_table.name);
    return s;
}

int OutboxRunner::heal(bool mine)
{
    return Transaction::run(m_db, [&](Transaction &tx) {
        const char *const which =
            "(T_GUNCELTAR < NOW(3) - INTERVAL :BOUND MICROSECOND OR (:MINE = 1 AND T_SAHIP = :ME))";
        SqlQuery back(m_db, sql("UPDATE @T SET T_DURUM = 0, T_SAHIP = NULL, T_GUNCELTAR = NOW(3) WHERE T_DURUM = 1 AND ") +
                                QLatin1String(which));
        back.bind(QStringLiteral("BOUND"), qint64(m_options.claimTimeoutMs) * 1000)
            .bind(QStringLiteral("MINE"), mine ? 1 : 0)
            .bind(QStringLiteral("ME"), m_options.name)
            .exec();
        SqlQuery unknown(m_db, sql("UPDATE @T SET T_DURUM = 6, T_GUNCELTAR = NOW(3), T_SONUC = :WHY @UNKNOWN "
                                   " WHERE T_DURUM = 2 AND ") + QLatin1String(which));
        unknown.bind(QStringLiteral("WHY"), m_table.unknownText)
            .bind(QStringLiteral("BOUND"), qint64(m_options.claimTimeoutMs) * 1000)
            .bind(QStringLiteral("MINE"), mine ? 1 : 0)
            .bind(QStringLiteral("ME"), m_options.name)
            .exec();
        tx.commit();
        return unknown.rowsAffected();
    });
}

bool OutboxRunner::flushOutcomes()
{
    if (m_unwritten.isEmpty())
        return true;
    Transaction::run(m_db, [&](Transaction &tx) {
        for (const Outcome &o : std::as_const(m_unwritten))
            write(o);
        tx.commit();
    });
    m_unwritten.clear();
    return true;
}

QList<OutboxRunner::Message> OutboxRunner::claim()
{
    // A locking read binds one cluster node only: the claim is the committed update, and a
    // second sender that took the same rows on another node loses at commit and reads again.
    return Transaction::run(m_db, [&](Transaction &tx) {
        SqlQuery due(m_db, sql("SELECT T_SIRA, @COLS FROM @T WHERE T_DURUM = 0 AND T_SONRAKI <= NOW(3) "
                               "ORDER BY T_DURUM, T_SONRAKI, T_SIRA LIMIT :N FOR UPDATE SKIP LOCKED"));
        due.bind(QStringLiteral("N"), m_options.batch).exec();
        QList<Message> rows;
        while (due.next()) {
            Message m;
            m.row = due.value(0).toLongLong();
            const QSqlRecord record = due.raw().record();
            for (int i = 1; i < record.count(); ++i)
                m.fields.insert(record.fieldName(i), due.value(i));
            rows.append(m);
        }
        if (!rows.isEmpty()) {
            QStringList names;
            for (qsizetype i = 0; i < rows.size(); ++i)
                names << QStringLiteral(":R%1").arg(i);
            SqlQuery mark(m_db, sql("UPDATE @T SET T_DURUM = 1, T_SAHIP = :ME, T_GUNCELTAR = NOW(3) "
                                    "WHERE T_DURUM = 0 AND T_SIRA IN (%1)")
                                    .arg(names.join(QLatin1Char(','))));
            mark.bind(QStringLiteral("ME"), m_options.name);
            for (qsizetype i = 0; i < rows.size(); ++i)
                mark.bind(names.at(i), rows.at(i).row);
            mark.exec();
        }
        tx.commit();
        return rows;
    });
}

int OutboxRunner::runOnce()
{
    m_outage = false;
    if (m_pausedSince.isValid() && m_pausedSince.elapsed() < m_pauseMs)
        return 0;
    if (!flushOutcomes())
        return 0;
    QElapsedTimer held;
    held.start();
    const QList<Message> rows = claim();
    try {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Claims held past half the bound may be healed by another copy: give the rest back.
            if (m_outage || held.elapsed() > m_options.claimTimeoutMs / 2) {
                flushOutcomes();
                release();
                break;
            }
            post(rows.at(i));
        }
        // The batch's last outcome.
        flushOutcomes();
    } catch (const DbError &) {
        // The rest of the batch goes back now when the database still answers, else the
        // heal after the reconnection (or another copy's, past the bound) does it. The
        // outcomes not written are kept for the next round.
        try {
            release();
        } catch (const DbError &) {
        }
        throw;
    }
    return int(rows.size());
}

int OutboxRunner::drain()
{
    int total = 0;
    while (const int n = runOnce()) {
        total += n;
        if (m_outage)
            break;
    }
    return total;
}

bool OutboxRunner::begin(qint64 row)
{
    // Committed before the hand-over: the message is "being handed over" (or stopped, or
    // left out), with the outcomes before it; the last of them and the mark in one call.
    bool committing = false;
    try {
        const bool go = Transaction::run(m_db, [&](Transaction &tx) {
            for (qsizetype i = 0; i + 1 < m_unwritten.size(); ++i)
                write(m_unwritten.at(i));
            const Outcome *last = m_unwritten.isEmpty() ? nullptr : &m_unwritten.last();
            SqlQuery(m_db, sql("CALL @BEGIN(:ME, :S, :ONCEKI, :DURUM, :SONUC, :BEKLE, @pk_durum)"))
                .bind(QStringLiteral("ME"), m_options.name)
                .bind(QStringLiteral("S"), row)
                .bind(QStringLiteral("ONCEKI"), last ? QVariant(last->row) : QVariant(QMetaType::fromType<qint64>()))
                .bind(QStringLiteral("DURUM"), last ? last->state : 0)
                .bind(QStringLiteral("SONUC"), last ? last->reply : QString())
                .bind(QStringLiteral("BEKLE"), m_pauseMs * 1000)
                .exec();
            const QVariant state = sqlScalar(m_db, QStringLiteral("SELECT @pk_durum"));
            committing = true;
            tx.commit();
            return !state.isNull() && state.toInt() == OutboxState::Posting;
        });
        m_unwritten.clear();
        return go;
    } catch (const DbError &) {
        // Failed before the commit: the server kept nothing, the outcomes stay to be written
        // and the claim heals. Failed at the commit: not handed over, whatever the server
        // kept of the mark, so back to the queue once it answers.
        if (committing)
            m_unwritten.append({row, OutboxState::Waiting, QStringLiteral("Veritabanı bağlantısı koptu; gönderilmedi.")});
        throw;
    }
}

void OutboxRunner::post(const Message &message)
{
    if (!begin(message.row))
        return;
    if (beforePost)
        beforePost(message.row);
    Outcome outcome{message.row, OutboxState::Failed, QString()};
    try {
        const SendResult result = deliver(message);
        outcome.state = result.accepted ? OutboxState::Sent : OutboxState::Refused;
        outcome.reply = result.reply;
        m_pausedSince.invalidate();
        m_pauseMs = 0;
    } catch (const GatewayError &e) {
        outcome.reply = e.text();
        switch (e.kind()) {
        case GatewayError::Kind::NotSent:
            // Provably not taken: back to the queue after a pause that grows while the other
            // side stays out of reach, and this copy leaves it alone as long.
            m_pauseMs = m_pauseMs == 0 ? m_options.backoffMs : qMin<qint64>(m_pauseMs * 2, m_options.maxPauseMs);
            m_pausedSince.start();
            m_outage = true;
            outcome.state = OutboxState::Waiting;
            break;
        case GatewayError::Kind::MaybeSent:
            outcome.state = OutboxState::Unknown;
            outcome.reply = m_table.unknownText + QStringLiteral(" (") + e.text() + QLatin1Char(')');
            break;
        case GatewayError::Kind::Rejected:
            outcome.state = OutboxState::Failed;
            break;
        }
    }
    // Written with the next message's mark, or at the end of the batch.
    m_unwritten.append(outcome);
}

void OutboxRunner::recordSent(qint64, const QString &)
{
}

void OutboxRunner::write(const Outcome &o)
{
    if (o.state == OutboxState::Waiting) {
        SqlQuery(m_db, sql("UPDATE @T SET T_DURUM = 0, T_SAHIP = NULL, T_SONUC = :SONUC, T_GUNCELTAR = NOW(3), "
                           "       T_SONRAKI = NOW(3) + INTERVAL :PAUSE MICROSECOND "
                           " WHERE T_SIRA = :S AND T_SAHIP = :ME AND T_DURUM = 2"))
            .bind(QStringLiteral("SONUC"), o.reply)
            .bind(QStringLiteral("PAUSE"), m_pauseMs * 1000)
            .bind(QStringLiteral("S"), o.row)
            .bind(QStringLiteral("ME"), m_options.name)
            .exec();
        return;
    }
    // Also over an "unknown" a heal wrote meanwhile: the answer is known after all.
    SqlQuery mark(m_db, sql("UPDATE @T SET T_DURUM = :D, T_SONUC = :SONUC, T_GUNCELTAR = NOW(3) @FINAL "
                            " WHERE T_SIRA = :S AND T_SAHIP = :ME AND T_DURUM IN (2, 6)"));
    mark.bind(QStringLiteral("D"), o.state)
        .bind(QStringLiteral("SONUC"), o.reply)
        .bind(QStringLiteral("S"), o.row)
        .bind(QStringLiteral("ME"), m_options.name)
        .exec();
    if (o.state == OutboxState::Sent && mark.rowsAffected() == 1)
        recordSent(o.row, o.reply);
}

void OutboxRunner::release()
{
    Transaction::run(m_db, [&](Transaction &tx) {
        SqlQuery(m_db, sql("UPDATE @T SET T_DURUM = 0, T_SAHIP = NULL, T_GUNCELTAR = NOW(3) WHERE T_DURUM = 1 AND T_SAHIP = :ME"))
            .bind(QStringLiteral("ME"), m_options.name)
            .exec();
        tx.commit();
    });
}
