/*
 * Reads the building's deleted money movements from two server logs and merges them into one list
 * with a single UNION ALL statement: one log holds the building's own movements, the other the
 * members' movements. Each half joins in the user who deleted the row and the item's code name,
 * and the members' half also joins in the member's or the flat owner's name. Every join is a left
 * join, so a row survives even when what it names is gone. Rows come back ordered by deletion
 * time, then by movement id, both newest first. deletions() binds the building and the day range,
 * then maps each row by column position into a Deletion and merges the user columns into one
 * display name with whoText.
 */
#include "app/history/DeletedMovementsStore.h"

#include "app/history/HistoryStore.h"
#include "db/SqlQuery.h"

namespace {

// Both logs in one list; a log is small next to its ledger, and each half starts from the
// (building, deletion time) index. Names are joined in: the person or item may be gone too.
const char *const kDeletions =
    "SELECT L.T_LOG_TAR, L.T_LOG_USER, U.T_KULLANICIADI, U.T_KULLANICIKODU, L.T_LOG_PC, L.T_LOG_ACIKLAMA,"
    " L.T_HAREKETID, 'Pelkoran' AS UY_AP, L.T_TUR,"
    " CASE WHEN L.T_TUR = 2 THEN 'Fatura' ELSE K.T_KODADI END AS KALEM, CAST(NULL AS CHAR(150)) AS ADI,"
    " CAST(L.T_TUTAR * 100 AS SIGNED) AS KURUS, L.T_ACIKLAMA, L.T_ODEMETAR AS TARIH"
    " FROM A_APART_HAREKET_LOG L"
    " LEFT JOIN A_KULLANICILAR U ON U.T_USERID = L.T_LOG_USER"
    " LEFT JOIN A_GENELKOD K ON K.T_APARTID = L.T_APARTID AND K.T_TUR = L.T_TUR AND K.T_KOD = L.T_TUR_DETAY"
    " WHERE L.T_APARTID = :APARTID AND L.T_LOG_TAR >= :BAS AND L.T_LOG_TAR < :SONRA"
    " UNION ALL "
    "SELECT L.T_LOG_TAR, L.T_LOG_USER, U.T_KULLANICIADI, U.T_KULLANICIKODU, L.T_LOG_PC, L.T_LOG_ACIKLAMA,"
    " L.T_HAREKETID, 'Üye', L.T_TUR,"
    " CASE L.T_TUR_DETAY WHEN 1 THEN K.T_KODADI WHEN 2 THEN 'Taksit' WHEN 3 THEN 'Doğalgaz' WHEN 4 THEN 'Ödeme'"
    "   WHEN 5 THEN 'Devir Borcu' WHEN 6 THEN 'Elektrik' WHEN 7 THEN 'Su' END,"
    " CASE WHEN L.T_UYEID = 0 THEN D.T_M_ADI_SOYADI ELSE M.T_ADISOYADI END,"
    " CAST(L.T_TUTAR * 100 AS SIGNED), L.T_ACIKLAMA, L.T_TARIH"
    " FROM A_UYE_HAREKET_LOG L"
    " LEFT JOIN A_KULLANICILAR U ON U.T_USERID = L.T_LOG_USER"
    " LEFT JOIN A_GENELKOD K ON K.T_APARTID = L.T_APARTID AND K.T_TUR = 2 AND K.T_KOD = L.T_KATEGORI"
    " LEFT JOIN A_UYE M ON M.T_APARTID = L.T_APARTID AND M.T_SIRA = L.T_UYEID"
    " LEFT JOIN A_TANIM_DAIRE D ON D.T_APARTID = L.T_APARTID AND D.T_SIRA = L.T_DAIREID"
    " WHERE L.T_APARTID = :APARTID AND L.T_LOG_TAR >= :BAS AND L.T_LOG_TAR < :SONRA"
    " ORDER BY 1 DESC, 7 DESC";

// A user of another building, or one removed since, is not in this building's list of users.
QString whoText(const QString &name, const QString &email, int userId)
{
    // The account name wins if it has any non-blank character, then the second text as given. With
    // neither, an id of 0 or below is shown as the server's administrator, and any other id by
    // number, e.g. 42 gives "Kullanıcı 42".
    if (!name.trimmed().isEmpty())
        return name;
    if (!email.isEmpty())
        return email;
    if (userId <= 0)
        return QStringLiteral("Sunucu yöneticisi");
    return QStringLiteral("Kullanıcı %1").arg(userId);
}

} // namespace

QList<DeletedMovementsStore::Deletion> DeletedMovementsStore::deletions(const QSqlDatabase &db, int apartId,
                                                                       const QDate &from, const QDate &to)
{
    SqlQuery q(db, QString::fromUtf8(kDeletions));
    // The upper bound is the day after `to` and is exclusive, so a deletion at 23:59 on `to` is
    // included and one at the following midnight is not.
    q.bind(QStringLiteral("APARTID"), apartId)
        .bind(QStringLiteral("BAS"), from)
        .bind(QStringLiteral("SONRA"), to.addDays(1))
        .exec();
    QList<Deletion> rows;
    while (q.next()) {
        Deletion &d = rows.emplace_back();
        // Values are read by position, so the indices must follow the SELECT list of both halves:
        // 0 deletion time, 1 user id, 2 and 3 the user's texts, 6 movement id, 11 the amount in
        // kuruş, 13 the movement's date.
        d.deletedAt = q.value(0).toDateTime();
        d.deletedBy = whoText(q.value(2).toString(), q.value(3).toString(), q.value(1).toInt());
        d.computer = q.value(4).toString();
        d.reason = q.value(5).toString();
        d.movementId = q.value(6).toInt();
        d.source = q.value(7).toString();
        // The kind's text depends on which log the row came from, which is told apart by the
        // literal each half puts in UY_AP.
        d.kindText = HistoryStore::kindText(d.source == QStringLiteral("Üye"), q.value(8).toInt());
        d.itemName = q.value(9).toString();
        d.name = q.value(10).toString();
        // The statement already multiplied the amount by 100 into an integer, e.g. 12.50 arrives
        // here as 1250.
        d.amount = Money::fromKurus(q.value(11).toLongLong());
        d.description = q.value(12).toString();
        d.date = q.value(13).toDate();
    }
    return rows;
}
