/*
 * Reads the mail page's recipient lists and the building's mail quota, and writes a campaign into
 * the outbox. debtors and residents share one query over AccountBalances::statement() and differ
 * only in the WHERE condition, while owners reads the flats table directly; all three feed
 * readRows, which expects the same column aliases. queueCampaign opens the campaign through
 * SmsStore, then inserts its messages in multi-row batches bounded by row count and attachment
 * bytes, all inside one transaction committed at the end.
 */
#include "mail/MailStore.h"

#include "db/NaturalOrder.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "domain/AccountBalances.h"

namespace {

// A statement carries at most this much of attachments, well under the server's packet limit.
const qsizetype BytesPerInsert = 4 * 1024 * 1024;
// Second bound on a batch: a statement holds at most this many rows, whatever the attachment
// sizes; 450 messages without attachments go as batches of 200, 200 and 50.
const int RowsPerInsert = 200;

// The page's rows, each query naming its columns the same way.
QList<MailRecipient> readRows(SqlQuery &q)
{
    // Reads every remaining row of an executed query, so each caller's SELECT must alias its
    // columns to these names. The address is trimmed, and any nonzero ENGEL value counts as opted
    // out.
    QList<MailRecipient> rows;
    while (q.next()) {
        MailRecipient r;
        r.blockId = q.toInt(QStringLiteral("T_BLOKID"));
        r.flatId = q.toInt(QStringLiteral("T_DAIREID"));
        r.memberId = q.toInt(QStringLiteral("T_UYEID"));
        r.block = q.text(QStringLiteral("T_BLOKADI"));
        r.door = q.text(QStringLiteral("T_KAPINO"));
        r.name = q.text(QStringLiteral("ADI"));
        r.balance = q.money(QStringLiteral("KALAN"));
        r.address = q.text(QStringLiteral("ADRES")).trimmed();
        r.optedOut = q.toInt(QStringLiteral("ENGEL")) != 0;
        rows << r;
    }
    return rows;
}

// The condition is pasted into the WHERE clause as SQL text, so it must be a complete boolean
// expression over alias B; both callers pass fixed literals. The LEFT JOIN keeps accounts with no
// UYE_MAIL row, and NVL turns their address into '' and their ENGEL into 0. REPLACE swaps the
// owner-debt prefix in ADISOYADI for the shorter '(EvSahibi)' tag. Rows are ordered by block name,
// then by door in NaturalOrder::door's order, then by member id, so accounts on one door keep a
// stable order.
QList<MailRecipient> readAccounts(const QSqlDatabase &db, int apartId, const QString &condition)
{
    SqlQuery q(db, QStringLiteral("SELECT B.T_BLOKID, B.T_DAIREID, B.T_UYEID, B.T_BLOKADI, B.T_KAPINO, "
                                  "       REPLACE(B.ADISOYADI, 'Ev Sahibinin Borcu - ', '(EvSahibi)') AS ADI, B.KALAN, "
                                  "       NVL(M.T_EMAIL, '') AS ADRES, NVL(M.T_ENGEL, 0) AS ENGEL "
                                  "  FROM (") + AccountBalances::statement() + QStringLiteral(") B "
                                  "  LEFT JOIN UYE_MAIL M ON M.T_APARTID = B.T_APARTID AND M.T_UYEID = B.T_UYEID "
                                  " WHERE B.T_APARTID = :APARTID AND ") + condition +
                       QStringLiteral(" ORDER BY B.T_BLOKADI, ") + NaturalOrder::door(QStringLiteral("B.T_KAPINO")) +
                       QStringLiteral(", B.T_UYEID"));
    q.bind(QStringLiteral("APARTID"), apartId).exec();
    return readRows(q);
}

} // namespace

QList<MailRecipient> MailStore::debtors(const QSqlDatabase &db, int apartId)
{
    // Only accounts whose remaining balance is positive; an account at zero or in credit is left
    // out.
    return readAccounts(db, apartId, QStringLiteral("B.KALAN > 0"));
}

QList<MailRecipient> MailStore::residents(const QSqlDatabase &db, int apartId)
{
    // Filters on the account's active flag rather than on balance, so residents at zero or in
    // credit are included.
    return readAccounts(db, apartId, QStringLiteral("B.UYEAKTIF = 1"));
}

// One row per flat in A_TANIM_DAIRE, with the flat's T_SIRA as flatId and a balance of 0. The
// resident member is joined only when active, and address, opt-out and member id come from that
// member only when T_MULKIYET_SAHIBI_OTURUYOR is 1; otherwise they are '', 0 and 0, so an owner
// who does not live in the flat has no address to send to. A flat with no owner name yields ''.
QList<MailRecipient> MailStore::owners(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, QStringLiteral("SELECT D.T_BLOKID, D.T_SIRA AS T_DAIREID, B.T_BLOKADI, D.T_KAPINO, "
                                  "       NVL(D.T_M_ADI_SOYADI, '') AS ADI, 0 AS KALAN, "
                                  "       CASE WHEN U.T_MULKIYET_SAHIBI_OTURUYOR = 1 THEN NVL(M.T_EMAIL, '') ELSE '' END AS ADRES, "
                                  "       CASE WHEN U.T_MULKIYET_SAHIBI_OTURUYOR = 1 THEN NVL(M.T_ENGEL, 0) ELSE 0 END AS ENGEL, "
                                  "       CASE WHEN U.T_MULKIYET_SAHIBI_OTURUYOR = 1 THEN U.T_SIRA ELSE 0 END AS T_UYEID "
                                  "  FROM A_TANIM_DAIRE D "
                                  "  LEFT JOIN A_TANIM_BLOK B ON B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID "
                                  "  LEFT JOIN A_UYE U ON U.T_APARTID = D.T_APARTID AND U.T_SIRA = D.T_OTURAN_UYEID AND U.T_AKTIF = 1 "
                                  "  LEFT JOIN UYE_MAIL M ON M.T_APARTID = U.T_APARTID AND M.T_UYEID = U.T_SIRA "
                                  " WHERE D.T_APARTID = :APARTID "
                                  " ORDER BY B.T_BLOKADI, ") + NaturalOrder::door(QStringLiteral("D.T_KAPINO")));
    q.bind(QStringLiteral("APARTID"), apartId).exec();
    return readRows(q);
}

MailRules MailStore::rules(const QSqlDatabase &db, int apartId)
{
    // GREATEST clamps the remainder at 0 once usage has passed the quota: a quota of 100 with 120
    // used gives 0, not -20.
    SqlQuery q(db, QStringLiteral("SELECT GREATEST(T_KOTA - T_KULLANILAN, 0) AS KALAN, T_EK_EN_BUYUK FROM MAIL_KOTA "
                                  "WHERE T_APARTID = :APARTID"));
    q.bind(QStringLiteral("APARTID"), apartId).exec();
    MailRules r;
    // With no MAIL_KOTA row for the building the defaults stay, so quotaLeft and attachmentLimit
    // are both 0; StatementMail::make treats an attachmentLimit of 0 as no size bound.
    if (q.next()) {
        r.quotaLeft = q.toInt(QStringLiteral("KALAN"));
        r.attachmentLimit = q.toInt(QStringLiteral("T_EK_EN_BUYUK"));
    }
    return r;
}

qint64 MailStore::queueCampaign(const QSqlDatabase &db, int apartId, const QString &screen,
                                const QList<OutgoingMail> &messages, int leftOut, const QString &pc, const QString &ip)
{
    // The campaign row is opened first so its id can be bound into every outbox row as :K; it
    // records the message count and leftOut. Messages then go in consecutive batches, one
    // multi-row INSERT each, and tx.commit runs only after the last batch, so the campaign and its
    // messages are committed together. The id the lambda returns is what Transaction::run hands
    // back here.
    return Transaction::run(db, [&](Transaction &tx) {
        const qint64 id = SmsStore::openCampaign(db, apartId, screen, int(messages.size()), leftOut, SmsStore::Mail);
        qsizetype from = 0;
        while (from < messages.size()) {
            // As many rows as fit the statement's bounds, at least one.
            qsizetype n = 0;
            qsizetype bytes = 0;
            // The first row of a batch is always taken, even when its attachment alone exceeds
            // BytesPerInsert; later rows join while the running total stays within it. Attachments
            // of 3, 2 and 5 MiB give batches {3}, {2} and {5}: 3+2 exceeds 4 MiB, 2+5 does too,
            // and the 5 MiB one goes alone.
            while (from + n < messages.size() && n < RowsPerInsert &&
                   (n == 0 || bytes + messages.at(from + n).attachment.size() <= BytesPerInsert))
                bytes += messages.at(from + n++).attachment.size();
            // Each row gets placeholders suffixed with its index within the batch, while the
            // building, campaign, screen, PC and IP placeholders are shared by every row.
            QStringList rows;
            for (qsizetype i = 0; i < n; ++i)
                rows << QStringLiteral("(:APARTID, :K, :EKRAN, :A%1, :N%1, :S%1, :B%1, :F%1, :E%1, :PC, :IP)").arg(i);
            SqlQuery q(db, QStringLiteral("INSERT INTO MAIL_GIDEN (T_ORTAKID, T_KAMPANYA, T_EKRAN, T_KIME, T_ALICI, T_KONU, "
                                          "T_METIN, T_EK_AD, T_EK, T_PC, T_IP) VALUES ") + rows.join(QLatin1Char(',')));
            q.bind(QStringLiteral("APARTID"), apartId)
                .bind(QStringLiteral("K"), id)
                .bind(QStringLiteral("EKRAN"), screen)
                .bind(QStringLiteral("PC"), pc)
                .bind(QStringLiteral("IP"), ip);
            for (qsizetype i = 0; i < n; ++i) {
                const OutgoingMail &m = messages.at(from + i);
                // A message without attachment bytes stores typed NULLs for both the file name and
                // the contents rather than an empty string and empty bytes. The recipient name is
                // cut to its first 200 characters.
                const bool attached = !m.attachment.isEmpty();
                q.bind(QStringLiteral("A%1").arg(i), m.address)
                    .bind(QStringLiteral("N%1").arg(i), m.name.left(200))
                    .bind(QStringLiteral("S%1").arg(i), m.subject)
                    .bind(QStringLiteral("B%1").arg(i), m.body)
                    .bind(QStringLiteral("F%1").arg(i), attached ? QVariant(m.attachmentName) : QVariant(QMetaType::fromType<QString>()))
                    .bind(QStringLiteral("E%1").arg(i), attached ? QVariant(m.attachment) : QVariant(QMetaType::fromType<QByteArray>()));
            }
            q.exec();
            // n is at least 1 whenever messages remain, so each pass advances and the outer loop
            // ends.
            from += n;
        }
        tx.commit();
        return id;
    });
}
