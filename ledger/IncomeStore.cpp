/*
 * Reads and writes the income screen's data through SqlQuery: the building's account lists built
 * on AccountBalances' statement, the movement histories of a member or a flat, the late-charge
 * share of a balance, and new member payments and building income. Every statement is scoped to
 * one building by the :APARTID parameter bound under kApart. The two movement queries share one
 * column list and one reader, which binds the late-charge parameters and executes. The two account
 * lists share one statement builder and a positional reader. Writes run inside Transaction::run,
 * take their movement id through the transaction, and commit before returning that id.
 */
#include "ledger/IncomeStore.h"
#include "ledger/LateChargeRules.h"

#include "db/NaturalOrder.h"
#include "db/RowStream.h"
#include "db/Counters.h"
#include "db/LikePattern.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "domain/AccountBalances.h"
#include "domain/ItemKind.h"

namespace IncomeStore {

namespace {

// The name bound to :APARTID in every statement of this file.
const QString kApart = QStringLiteral("APARTID");

// DURUM comes from T_TUR and TUR from T_TUR_DETAY. A detail-1 row is labelled as a late charge
// only when its T_KATEGORI is the building's category whose name is
// LateChargeRules::categoryName(); any other detail-1 row is 'Aidat(Extra)'. :KATEGORITUR and
// :GECIKME are bound by readMovements, so every statement built on these columns goes through it.
const QString kMovementColumns = QStringLiteral(
    "SELECT CASE WHEN H.T_TUR = 0 THEN 'Borç' WHEN H.T_TUR = 1 THEN 'Ödeme' END AS DURUM,"
    "       CASE WHEN H.T_TUR_DETAY = 1 AND EXISTS (SELECT 1 FROM A_GENELKOD K WHERE K.T_APARTID = H.T_APARTID"
    "                 AND K.T_TUR = :KATEGORITUR AND K.T_KOD = H.T_KATEGORI AND K.T_KODADI = :GECIKME)"
    "            THEN 'Gecikme Tazminatı'"
    "            WHEN H.T_TUR_DETAY = 1 THEN 'Aidat(Extra)' WHEN H.T_TUR_DETAY = 2 THEN 'Taksit'"
    "            WHEN H.T_TUR_DETAY = 4 THEN 'Ödeme Yapıldı' WHEN H.T_TUR_DETAY = 3 THEN 'Doğalgaz'"
    "            WHEN H.T_TUR_DETAY = 6 THEN 'Elektirik' WHEN H.T_TUR_DETAY = 7 THEN 'Su' END AS TUR,"
    "       H.T_ACIKLAMA AS ACIKLAMA, H.T_TARIH AS TARIH, H.T_TUTAR AS TUTAR, H.T_DONEM AS DONEM");

// Binds the two parameters of kMovementColumns and executes the query. The caller must bind its
// own parameters first and must not execute the query itself. withMember must be true only when
// the statement selects UYE_ADI_SOYADI, as flatMovements' statement does; otherwise memberName
// stays empty.
QList<Movement> readMovements(SqlQuery &q, bool withMember)
{
    q.bind(QStringLiteral("KATEGORITUR"), ItemKinds::code(ItemKind::Category))
        .bind(QStringLiteral("GECIKME"), LateChargeRules::categoryName())
        .exec();
    QList<Movement> rows;
    while (q.next()) {
        Movement m;
        m.state = q.text(QStringLiteral("DURUM"));
        m.kind = q.text(QStringLiteral("TUR"));
        m.description = q.text(QStringLiteral("ACIKLAMA"));
        m.date = q.date(QStringLiteral("TARIH"));
        m.amount = q.money(QStringLiteral("TUTAR"));
        m.period = q.text(QStringLiteral("DONEM"));
        if (withMember)
            m.memberName = q.text(QStringLiteral("UYE_ADI_SOYADI"));
        rows << m;
    }
    return rows;
}

} // namespace

// The rows of UYE_BORCODEME, read as its two halves joined by UNION ALL: each member's
// account, then each flat's owner account where no owner lives in the flat or it has a
// balance. The view's plan probes the residents twice per flat; here each half starts from
// the building's index and the residents are read once (the block's name: see
// AccountBalances).
namespace {

// The account list under `which`, a condition on the balances' row B.
QString listStatement(const QString &which, bool withSearch)
{
    // B is the balances' statement used as a derived table, so every column readAccounts looks up
    // must be in this select list.
    QString sql = QStringLiteral(
                      "SELECT B.T_APARTID, B.T_BLOKID, B.T_BLOKADI, B.T_DAIREID, B.T_KAPINO, B.T_UYEID, B.ADISOYADI,"
                      "       B.UYEAKTIF, B.BORC, B.ODEME, B.KALAN"
                      "  FROM (")
        + AccountBalances::statement() + QStringLiteral(") B WHERE B.T_APARTID = :APARTID");
    // `which` is joined with AND. A condition built with OR must therefore arrive parenthesised,
    // as payingAccounts passes it.
    sql += QStringLiteral(" AND ") + which;
    // Drops every account that has a row for this building in A_UYE_HAREKET_TEMP, the charge
    // basket that emptyBasket clears.
    sql += QStringLiteral(
        " AND NOT EXISTS (SELECT 1 FROM A_UYE_HAREKET_TEMP T"
        "                  WHERE T.T_APARTID = B.T_APARTID AND T.T_UYEID = B.T_UYEID)");
    // A balance is matched as the server writes it, with a decimal point.
    if (withSearch)
        sql += QStringLiteral(
            " AND (B.ADISOYADI LIKE CONCAT('%', :ARA, '%') OR B.T_BLOKADI LIKE CONCAT('%', :ARA, '%')"
            "      OR B.T_KAPINO LIKE CONCAT('%', :ARA, '%') OR B.KALAN LIKE CONCAT('%', :ARA, '%')"
            "      OR B.T_UYEID LIKE CONCAT('%', :ARA, '%'))");
    // Sorted by block name, then by NaturalOrder's door order within each block.
    sql += QStringLiteral(" ORDER BY B.T_BLOKADI, ") + NaturalOrder::door(QStringLiteral("B.T_KAPINO"));
    return sql;
}

// kCurrent keeps current members whatever their balance. kOwing keeps any account with a positive
// balance, whether its member is current, gone or 0.
const QString kCurrent = QStringLiteral("B.UYEAKTIF = 1");
const QString kOwing = QStringLiteral("B.KALAN > 0");

// Read by position past QVariant: a large building's list is thousands of accounts, and the
// block names and the zero balances repeat row after row.
QList<Account> readAccounts(const SqlQuery &q)
{
    // Each column is looked up by name once, and the loop then reads it by index.
    RowStream rows(q);
    const int blockId = rows.column(QStringLiteral("T_BLOKID")), blockName = rows.column(QStringLiteral("T_BLOKADI")),
              flatId = rows.column(QStringLiteral("T_DAIREID")), door = rows.column(QStringLiteral("T_KAPINO")),
              memberId = rows.column(QStringLiteral("T_UYEID")), name = rows.column(QStringLiteral("ADISOYADI")),
              active = rows.column(QStringLiteral("UYEAKTIF")), debt = rows.column(QStringLiteral("BORC")),
              paid = rows.column(QStringLiteral("ODEME")), balance = rows.column(QStringLiteral("KALAN"));
    // A balance text that fails to parse becomes a zero Money rather than stopping the list.
    const auto money = [&rows](int column) { return Money::fromDecimalText(rows.repeatedText(column)).value_or(Money()); };
    QList<Account> out;
    // One allocation for the whole list, sized from the result before any row is read.
    out.reserve(rows.size());
    while (rows.next()) {
        Account &a = out.emplace_back();
        a.blockId = int(rows.integer(blockId));
        a.blockName = rows.repeatedText(blockName);
        a.flatId = int(rows.integer(flatId));
        a.door = rows.text(door);
        a.memberId = int(rows.integer(memberId));
        a.name = rows.text(name);
        a.active = rows.integer(active) != 0;
        a.debt = money(debt);
        a.paid = money(paid);
        a.balance = money(balance);
    }
    return out;
}

} // namespace

// Returns exactly the text that accounts() executes, so a benchmark of it measures the list as it
// is shown.
QString accountsStatement(bool allCurrentMembers, bool withSearch)
{
    return listStatement(allCurrentMembers ? kCurrent : kOwing, withSearch);
}

QList<Account> accounts(const QSqlDatabase &db, int apartId, bool allCurrentMembers, const QString &search)
{
    // An amount typed with a decimal comma matches the balance's decimal point.
    QString s = search;
    // For example "1650,85" becomes "1650.85". The replacement runs before the emptiness test, so
    // only a truly empty search skips the filter.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    // The search clause is built only for a non-empty search. :ARA is bound under the same test,
    // so the statement and its bindings always match.
    SqlQuery q(db, accountsStatement(allCurrentMembers, !s.isEmpty()));
    q.bind(kApart, apartId);
    if (!s.isEmpty())
        q.bind(QStringLiteral("ARA"), likeEscaped(s));
    return readAccounts(q);
}

QList<Account> payingAccounts(const QSqlDatabase &db, int apartId)
{
    // The parentheses matter. listStatement joins with AND, and without them "B.T_APARTID =
    // :APARTID AND B.UYEAKTIF = 1 OR B.KALAN > 0 AND …" would let owing accounts of every building
    // through.
    SqlQuery q(db, listStatement(QStringLiteral("(") + kCurrent + QStringLiteral(" OR ") + kOwing + QStringLiteral(")"), false));
    q.bind(kApart, apartId);
    return readAccounts(q);
}

void emptyBasket(const QSqlDatabase &db, int apartId)
{
    // Removes every basket row of the building, so each account the basket held appears again in
    // accounts() and payingAccounts().
    SqlQuery(db, QStringLiteral("DELETE FROM A_UYE_HAREKET_TEMP WHERE T_APARTID = :APARTID")).bind(kApart, apartId).exec();
}

QList<Movement> memberMovements(const QSqlDatabase &db, int apartId, int memberId, const QDate &since)
{
    // Newest first by movement id, not by date, so rows sharing one date keep their order of
    // entry.
    SqlQuery q(db, kMovementColumns + QStringLiteral(
        "  FROM A_UYE_HAREKET H"
        " WHERE H.T_APARTID = :APARTID AND H.T_UYEID = :UYEID AND H.T_TARIH >= :SINCE"
        " ORDER BY H.T_HAREKETID DESC"));
    q.bind(kApart, apartId).bind(QStringLiteral("UYEID"), memberId).bind(QStringLiteral("SINCE"), since);
    return readMovements(q, false);
}

Money lateChargesOwed(const QSqlDatabase &db, int apartId, int flatId, int memberId, Money balance)
{
    // Sums only debt rows (T_TUR 0, detail 1) booked under the building's late-charge category for
    // this flat and member. NVL turns an empty sum into 0.
    const Money posted = Money::fromVariant(sqlScalar(
        db, QStringLiteral("SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H JOIN A_GENELKOD K ON K.T_APARTID = H.T_APARTID"
                           " AND K.T_TUR = :KATEGORITUR AND K.T_KOD = H.T_KATEGORI AND K.T_KODADI = :GECIKME"
                           " WHERE H.T_APARTID = :APARTID AND H.T_DAIREID = :DAIREID AND H.T_UYEID = :UYEID"
                           " AND H.T_TUR = 0 AND H.T_TUR_DETAY = 1"),
        kApart, apartId, QStringLiteral("DAIREID"), flatId, QStringLiteral("UYEID"), memberId, QStringLiteral("KATEGORITUR"),
        ItemKinds::code(ItemKind::Category), QStringLiteral("GECIKME"), LateChargeRules::categoryName()));
    // Payments settle the oldest debts first and a late charge comes after the debts it is
    // charged on: what is owed is taken as owed on the late charges first.
    if (balance <= Money())
        return Money();
    // For example, posted late charges of 120.00 against a balance of 80.00 give 80.00, and
    // against 500.00 give 120.00. A zero or negative balance, an account in credit, already
    // returned 0 above.
    return posted < balance ? posted : balance;
}

QList<Movement> flatMovements(const QSqlDatabase &db, int apartId, int flatId, const QDate &since)
{
    // The LEFT JOIN keeps movements that have no matching member row, such as member 0's; those
    // rows get 'Mülkiyet Sahibi' as their name.
    SqlQuery q(db, kMovementColumns + QStringLiteral(
        ", CASE WHEN U.T_ADISOYADI IS NULL THEN 'Mülkiyet Sahibi' ELSE U.T_ADISOYADI END AS UYE_ADI_SOYADI"
        "  FROM A_UYE_HAREKET H"
        "  LEFT JOIN A_UYE U ON H.T_UYEID = U.T_SIRA AND U.T_APARTID = H.T_APARTID"
        " WHERE H.T_APARTID = :APARTID AND H.T_DAIREID = :DAIREID AND H.T_TARIH >= :SINCE"
        " ORDER BY H.T_HAREKETID DESC"));
    q.bind(kApart, apartId).bind(QStringLiteral("DAIREID"), flatId).bind(QStringLiteral("SINCE"), since);
    return readMovements(q, true);
}

QStringList incomeCategories(const QSqlDatabase &db, int apartId)
{
    // Only active items of the income screen, in name order. This is the same filter recordIncome
    // checks before it books an item.
    SqlQuery q(db, QStringLiteral("SELECT T_KODADI FROM A_GENELKOD"
                                  " WHERE T_APARTID = :APARTID AND T_AKTIF = 1 AND T_EKRAN = :EKRAN"
                                  " ORDER BY T_KODADI"));
    q.bind(kApart, apartId).bind(QStringLiteral("EKRAN"), ItemKinds::screenText(ItemKind::Income)).exec();
    QStringList names;
    while (q.next())
        names << q.text(QStringLiteral("T_KODADI"));
    return names;
}

int recordPayment(const QSqlDatabase &db, const Payment &p)
{
    return Transaction::run(db, [&](Transaction &tx) -> int {
        // The id is taken through tx, in the same transaction as the insert below.
        const int id = Counters::takeMovementIds(tx, p.apartId);
        // T_TUR 1 with T_TUR_DETAY 4 is the pair that kMovementColumns shows as 'Ödeme' and 'Ödeme
        // Yapıldı'.
        SqlQuery(db, QStringLiteral(
            "INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_ACIKLAMA,"
            " T_TUTAR, T_TARIH, T_DONEM, T_CREATEUSER)"
            " VALUES (:HAREKETID, :APARTID, :UYEID, :DAIREID, 1, 4, :ACIKLAMA, :TUTAR, :TARIH, :DONEM, :CREATEUSER)"))
            .bind(QStringLiteral("HAREKETID"), id)
            .bind(kApart, p.apartId)
            .bind(QStringLiteral("UYEID"), p.memberId)
            .bind(QStringLiteral("DAIREID"), p.flatId)
            .bind(QStringLiteral("ACIKLAMA"), p.description)
            .bind(QStringLiteral("TUTAR"), p.amount)
            .bind(QStringLiteral("TARIH"), p.date)
            .bind(QStringLiteral("DONEM"), p.period)
            .bind(QStringLiteral("CREATEUSER"), p.userId)
            .exec();
        // The transaction is committed before the id goes back to the caller.
        tx.commit();
        return id;
    });
}

std::optional<int> recordIncome(const QSqlDatabase &db, const Income &in)
{
    return Transaction::run(db, [&](Transaction &tx) -> std::optional<int> {
        // Read under a shared lock: an item switched off meanwhile is refused, not booked.
        SqlQuery code(db, QStringLiteral("SELECT T_KOD FROM A_GENELKOD"
                                         " WHERE T_APARTID = :APARTID AND T_KODADI = :ADI AND T_EKRAN = :EKRAN AND T_AKTIF = 1"
                                         " LOCK IN SHARE MODE"));
        code.bind(kApart, in.apartId)
            .bind(QStringLiteral("ADI"), in.category)
            .bind(QStringLiteral("EKRAN"), ItemKinds::screenText(ItemKind::Income))
            .exec();
        // With no active income item of that name, the function returns before a movement id is
        // taken, so nothing is written.
        if (!code.next())
            return std::nullopt;
        // The item's code is stored as T_TUR_DETAY. recentIncome joins it back to T_KOD to show
        // the item's name.
        const int detail = code.toInt(QStringLiteral("T_KOD"));
        const int id = Counters::takeMovementIds(tx, in.apartId);
        SqlQuery(db, QStringLiteral(
            "INSERT INTO A_APART_HAREKET (T_HAREKETID, T_APARTID, T_TUR, T_TUR_DETAY, T_TUTAR, T_ACIKLAMA, T_ODEMETAR, T_CREATEUSER)"
            " VALUES (:HAREKETID, :APARTID, 0, :TURDETAY, :TUTAR, :ACIKLAMA, :TARIH, :USER)"))
            .bind(QStringLiteral("HAREKETID"), id)
            .bind(kApart, in.apartId)
            .bind(QStringLiteral("TURDETAY"), detail)
            .bind(QStringLiteral("TUTAR"), in.amount)
            .bind(QStringLiteral("ACIKLAMA"), in.description)
            .bind(QStringLiteral("TARIH"), in.date)
            .bind(QStringLiteral("USER"), in.userId)
            .exec();
        tx.commit();
        return id;
    });
}

QList<RecentIncome> recentIncome(const QSqlDatabase &db, int apartId)
{
    // CURDATE makes the 90-day window follow the server's date, not the client's. The join also
    // requires the item's T_TUR to be 0 and its screen to be the income screen.
    SqlQuery q(db, QStringLiteral(
        "SELECT A.T_ODEMETAR AS TARIH, K.T_KODADI AS GELIR_ADI, A.T_TUTAR AS TUTAR, A.T_ACIKLAMA AS ACIKLAMA"
        "  FROM A_APART_HAREKET A"
        "  JOIN A_GENELKOD K ON K.T_APARTID = A.T_APARTID AND K.T_KOD = A.T_TUR_DETAY"
        "                   AND K.T_EKRAN = :EKRAN AND K.T_TUR = 0"
        " WHERE A.T_APARTID = :APARTID AND A.T_TUR = 0"
        "   AND A.T_ODEMETAR >= DATE_SUB(CURDATE(), INTERVAL 90 DAY)"
        " ORDER BY A.T_ODEMETAR DESC"));
    q.bind(kApart, apartId).bind(QStringLiteral("EKRAN"), ItemKinds::screenText(ItemKind::Income)).exec();
    QList<RecentIncome> rows;
    while (q.next())
        rows << RecentIncome{q.date(QStringLiteral("TARIH")), q.text(QStringLiteral("GELIR_ADI")),
                             q.money(QStringLiteral("TUTAR")), q.text(QStringLiteral("ACIKLAMA"))};
    return rows;
}

} // namespace IncomeStore
