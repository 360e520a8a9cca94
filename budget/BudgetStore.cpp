/*
 * Reads and writes a building's yearly budget across five tables. A_BUTCE holds the settings row
 * and the approval date, A_BUTCE_KALEM the lines, and A_BUTCE_KALEM_DAIRE the chosen flats.
 * A_BUTCE_PAY holds the approved per-flat shares and A_BUTCE_AY the posted months. Each writer
 * runs inside Transaction::run, and most of them take the building lock first. They then re-read
 * the approval with FOR UPDATE before changing anything, so an approved year refuses line edits
 * until withdrawApproval clears it, which only works while no month is posted. postMonth turns the
 * approved shares into member charges through ChargeStore::postEach. account collects the year's
 * spending, advances, payments and cash for the account report.
 */
#include "budget/BudgetStore.h"

#include "db/BuildingIds.h"
#include "db/JsonList.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "domain/InstallationKind.h"
#include "domain/ItemKind.h"
#include "domain/MovementKind.h"

namespace {

const QString kApart = QStringLiteral("APARTID");
const QString kYear = QStringLiteral("YIL");
// addLine and postMonth compare a DbError's native code against this value. A clash on a key then
// becomes an Outcome instead of an exception.
constexpr int kDuplicateKey = 1062;

// Returns false both when the year has no row and when its approval date is NULL. With forUpdate,
// the row read stays locked until the transaction ends.
bool isApproved(const QSqlDatabase &db, int apartId, int year, bool forUpdate)
{
    SqlQuery q(db, QStringLiteral("SELECT T_ONAY_TARIH FROM A_BUTCE WHERE T_APARTID = :APARTID AND T_YIL = :YIL")
                       + (forUpdate ? QStringLiteral(" FOR UPDATE") : QString()));
    q.bind(kApart, apartId).bind(kYear, year).exec();
    return q.next() && !q.value(0).isNull();
}

// The draft's row with these settings: made when the year has none, else changed (the
// building's view lets the settings be changed but not the row be replaced).
void upsertSettings(const QSqlDatabase &db, int apartId, int year, const BudgetRules::Settings &s, int category, int userId)
{
    const bool exists = sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_BUTCE WHERE T_APARTID = :APARTID AND T_YIL = :YIL"),
                                  kApart, apartId, kYear, year)
                            .toInt() > 0;
    // NULLIF stores 0 for the difference flat or the category as NULL, and budget() turns NULL
    // back into 0 with NVL. So 0 means "none" in both directions.
    SqlQuery q(db, exists ? QStringLiteral("UPDATE A_BUTCE SET T_FARK_DAIREID = NULLIF(:FARK, 0), T_YONETICI_MUAF = :YON,"
                                           " T_KAPICI_MUAF = :KAP, T_KATEGORI = NULLIF(:KAT, 0)"
                                           " WHERE T_APARTID = :APARTID AND T_YIL = :YIL")
                          : QStringLiteral("INSERT INTO A_BUTCE (T_APARTID, T_YIL, T_FARK_DAIREID, T_YONETICI_MUAF, T_KAPICI_MUAF,"
                                           " T_KATEGORI, T_CREATEUSER)"
                                           " VALUES (:APARTID, :YIL, NULLIF(:FARK, 0), :YON, :KAP, NULLIF(:KAT, 0), :USER)"));
    q.bind(kApart, apartId)
        .bind(kYear, year)
        .bind(QStringLiteral("FARK"), s.differenceFlat)
        .bind(QStringLiteral("YON"), s.managerExempt ? 1 : 0)
        .bind(QStringLiteral("KAP"), s.doormanExempt ? 1 : 0)
        .bind(QStringLiteral("KAT"), category);
    // Only the INSERT text has a :USER placeholder, so the creator is bound only for a new row.
    if (!exists)
        q.bind(QStringLiteral("USER"), userId);
    q.exec();
}

} // namespace

QString BudgetStore::invoiceItemName(int installationKind)
{
    return InstallationKind::text(installationKind) + QStringLiteral(" Faturaları");
}

QList<BudgetStore::Item> BudgetStore::items(const QSqlDatabase &db, int apartId)
{
    // Only active expense codes are listed, ordered by name. The four invoice kinds follow, each
    // using its installation kind as its code.
    SqlQuery q(db, QStringLiteral("SELECT T_KOD, T_KODADI FROM A_GENELKOD WHERE T_APARTID = :APARTID AND T_TUR = :TUR"
                                  " AND T_AKTIF = 1 ORDER BY T_KODADI"));
    q.bind(kApart, apartId).bind(QStringLiteral("TUR"), ItemKinds::code(ItemKind::Expense)).exec();
    QList<Item> list;
    while (q.next())
        list.append({ExpenseItem, q.value(0).toInt(), q.value(1).toString()});
    for (int kind : {InstallationKind::Electricity, InstallationKind::Water, InstallationKind::Telephone,
                     InstallationKind::NaturalGas})
        list.append({InvoiceKind, kind, invoiceItemName(kind)});
    return list;
}

BudgetStore::Budget BudgetStore::budget(const QSqlDatabase &db, int apartId, int year)
{
    SqlQuery q(db, QStringLiteral("SELECT NVL(T_FARK_DAIREID, 0), T_YONETICI_MUAF, T_KAPICI_MUAF, NVL(T_KATEGORI, 0), T_ONAY_TARIH"
                                  " FROM A_BUTCE WHERE T_APARTID = :APARTID AND T_YIL = :YIL"));
    q.bind(kApart, apartId).bind(kYear, year).exec();
    Budget b;
    b.year = year;
    // When the year has no row, `exists` stays false and the settings keep their defaults. The
    // approval date also stays a null QDate, which reads as a draft.
    if (q.next()) {
        b.exists = true;
        b.settings.differenceFlat = q.value(0).toInt();
        b.settings.managerExempt = q.value(1).toInt() == 1;
        b.settings.doormanExempt = q.value(2).toInt() == 1;
        b.category = q.value(3).toInt();
        b.approved = q.value(4).toDate();
    }
    return b;
}

QList<BudgetStore::LineRow> BudgetStore::lines(const QSqlDatabase &db, int apartId, int year)
{
    // GROUP_CONCAT returns a line's chosen flat ids as one comma-separated text, parsed below. The
    // join's ON clause matches only lines of the expense kind, so invoice lines get no name from
    // A_GENELKOD and take invoiceItemName instead.
    SqlQuery q(db, QStringLiteral("SELECT K.T_SIRA, K.T_KALEM_TUR, K.T_KALEM_KOD, G.T_KODADI, K.T_TUTAR, K.T_KURAL,"
                                  " (SELECT GROUP_CONCAT(S.T_DAIREID) FROM A_BUTCE_KALEM_DAIRE S"
                                  "   WHERE S.T_APARTID = K.T_APARTID AND S.T_YIL = K.T_YIL AND S.T_SIRA = K.T_SIRA) AS SECILI"
                                  " FROM A_BUTCE_KALEM K"
                                  " LEFT JOIN A_GENELKOD G ON G.T_APARTID = K.T_APARTID AND G.T_TUR = :GIDER"
                                  "  AND G.T_KOD = K.T_KALEM_KOD AND K.T_KALEM_TUR = :KALEM"
                                  " WHERE K.T_APARTID = :APARTID AND K.T_YIL = :YIL ORDER BY K.T_SIRA"));
    q.bind(kApart, apartId)
        .bind(kYear, year)
        .bind(QStringLiteral("GIDER"), ItemKinds::code(ItemKind::Expense))
        .bind(QStringLiteral("KALEM"), ExpenseItem)
        .exec();
    QList<LineRow> rows;
    while (q.next()) {
        LineRow r;
        r.seq = q.value(0).toInt();
        r.item.kind = q.value(1).toInt();
        r.item.code = q.value(2).toInt();
        r.item.name = r.item.kind == InvoiceKind ? invoiceItemName(r.item.code) : q.value(3).toString();
        r.line.amount = Money::fromVariant(q.value(4));
        r.line.rule = q.value(5).toInt();
        // A line without chosen flats gives an empty or NULL text. SkipEmptyParts turns that into
        // an empty list rather than a single 0.
        for (const QString &id : q.value(6).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            r.line.chosen.append(id.toInt());
        rows.append(r);
    }
    return rows;
}

QString BudgetStore::FlatRow::label() const { return flat.block + QLatin1Char('-') + flat.door; }

// Shows the resident's name, or the owner's name when no resident name is set.
QString BudgetStore::FlatRow::name() const { return flat.residentName.isEmpty() ? flat.owner : flat.residentName; }

QList<BudgetStore::FlatRow> BudgetStore::flats(const QSqlDatabase &db, int apartId)
{
    QList<FlatRow> rows;
    // Each row keeps the ChargeStore flat for display, paired with the rule flat built from it. m2
    // is converted with toLongLong.
    for (const ChargeStore::Flat &f : ChargeStore::allFlats(db, apartId))
        rows.append({f, {f.flatId, f.landShare, f.m2.toLongLong(), f.manager, f.doorman}});
    return rows;
}

// Keeps the rows' order, so shares computed from this list index the same rows.
QList<BudgetRules::Flat> BudgetStore::ruleFlats(const QList<FlatRow> &rows)
{
    QList<BudgetRules::Flat> flats;
    for (const FlatRow &r : rows)
        flats.append(r.rule);
    return flats;
}

BudgetStore::Outcome BudgetStore::saveSettings(const QSqlDatabase &db, int apartId, int year,
                                               const BudgetRules::Settings &settings, int category, int userId)
{
    return Transaction::run(db, [&](Transaction &tx) -> Outcome {
        // Approval is read with FOR UPDATE inside the transaction, so it is checked and acted on
        // with the same row read.
        const bool approved = isApproved(db, apartId, year, true);
        if (approved) {
            // Only the category of the advances may still change.
            SqlQuery(db, QStringLiteral("UPDATE A_BUTCE SET T_KATEGORI = NULLIF(:KAT, 0) WHERE T_APARTID = :APARTID AND T_YIL = :YIL"))
                .bind(QStringLiteral("KAT"), category)
                .bind(kApart, apartId)
                .bind(kYear, year)
                .exec();
        } else {
            upsertSettings(db, apartId, year, settings, category, userId);
        }
        tx.commit();
        // The transaction still commits in the Approved case. The outcome tells the caller that
        // only the category was saved.
        return approved ? Outcome::Approved : Outcome::Done;
    });
}

BudgetStore::Outcome BudgetStore::addLine(const QSqlDatabase &db, int apartId, int year, const Item &item,
                                          const BudgetRules::Line &line, const BudgetRules::Settings &settings,
                                          int category, int userId)
{
    return Transaction::run(db, [&](Transaction &tx) -> Outcome {
        BuildingIds::lock(tx, apartId);
        if (isApproved(db, apartId, year, true))
            return Outcome::Approved;
        // Saving a line also writes the current settings, creating the year's A_BUTCE row when the
        // first line arrives.
        upsertSettings(db, apartId, year, settings, category, userId);
        // The next sequence is the year's highest T_SIRA + 1, or 1 for a year with no lines. It is
        // read after the building lock and the approval check.
        const int seq = sqlScalar(db, QStringLiteral("SELECT NVL(MAX(T_SIRA), 0) + 1 FROM A_BUTCE_KALEM"
                                                     " WHERE T_APARTID = :APARTID AND T_YIL = :YIL"),
                                  kApart, apartId, kYear, year)
                            .toInt();
        try {
            SqlQuery(db, QStringLiteral("INSERT INTO A_BUTCE_KALEM (T_APARTID, T_YIL, T_SIRA, T_KALEM_TUR, T_KALEM_KOD, T_TUTAR, T_KURAL)"
                                        " VALUES (:APARTID, :YIL, :SIRA, :TUR, :KOD, :TUTAR, :KURAL)"))
                .bind(kApart, apartId)
                .bind(kYear, year)
                .bind(QStringLiteral("SIRA"), seq)
                .bind(QStringLiteral("TUR"), item.kind)
                .bind(QStringLiteral("KOD"), item.code)
                .bind(QStringLiteral("TUTAR"), line.amount)
                .bind(QStringLiteral("KURAL"), line.rule)
                .exec();
        } catch (const DbError &e) {
            // A key clash on the line insert returns Duplicate without reaching commit. Any other
            // database error is rethrown.
            if (e.nativeCode() == kDuplicateKey)
                return Outcome::Duplicate;
            throw;
        }
        // Chosen flats are stored only for the ChosenFlats rule. For the other rules, line.chosen
        // is not saved.
        if (line.rule == int(BudgetRules::Rule::ChosenFlats)) {
            for (int flat : line.chosen)
                SqlQuery(db, QStringLiteral("INSERT INTO A_BUTCE_KALEM_DAIRE (T_APARTID, T_YIL, T_SIRA, T_DAIREID)"
                                            " VALUES (:APARTID, :YIL, :SIRA, :DAIRE)"))
                    .bind(kApart, apartId)
                    .bind(kYear, year)
                    .bind(QStringLiteral("SIRA"), seq)
                    .bind(QStringLiteral("DAIRE"), flat)
                    .exec();
        }
        tx.commit();
        return Outcome::Done;
    });
}

BudgetStore::Outcome BudgetStore::deleteLine(const QSqlDatabase &db, int apartId, int year, int seq)
{
    return Transaction::run(db, [&](Transaction &tx) -> Outcome {
        if (isApproved(db, apartId, year, true))
            return Outcome::Approved;
        // The chosen-flat rows go first, then the line itself. Remaining lines keep their numbers,
        // so gaps in T_SIRA are left behind.
        for (const QString &table : {QStringLiteral("A_BUTCE_KALEM_DAIRE"), QStringLiteral("A_BUTCE_KALEM")})
            SqlQuery(db, QStringLiteral("DELETE FROM %1 WHERE T_APARTID = :APARTID AND T_YIL = :YIL AND T_SIRA = :SIRA").arg(table))
                .bind(kApart, apartId)
                .bind(kYear, year)
                .bind(QStringLiteral("SIRA"), seq)
                .exec();
        tx.commit();
        return Outcome::Done;
    });
}

BudgetStore::Outcome BudgetStore::copyFromPreviousYear(const QSqlDatabase &db, int apartId, int year, int userId)
{
    return Transaction::run(db, [&](Transaction &tx) -> Outcome {
        BuildingIds::lock(tx, apartId);
        if (isApproved(db, apartId, year, true))
            return Outcome::Approved;
        const auto count = [&](int y) {
            return sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_BUTCE_KALEM WHERE T_APARTID = :APARTID AND T_YIL = :YIL"),
                             kApart, apartId, kYear, y)
                .toInt();
        };
        // Copying is refused when the year already has lines (NotEmpty) or when the year before
        // has none (NoPrevious).
        if (count(year) > 0)
            return Outcome::NotEmpty;
        if (count(year - 1) == 0)
            return Outcome::NoPrevious;
        const Budget previous = budget(db, apartId, year - 1);
        // The previous year's settings and category are carried over. Its approval date is not, so
        // the copy is a draft.
        upsertSettings(db, apartId, year, previous.settings, previous.category, userId);
        // Both copies keep T_SIRA as it was and swap only the year. Each chosen-flat row therefore
        // still matches its copied line.
        for (const QString &sql :
             {QStringLiteral("INSERT INTO A_BUTCE_KALEM (T_APARTID, T_YIL, T_SIRA, T_KALEM_TUR, T_KALEM_KOD, T_TUTAR, T_KURAL)"
                             " SELECT T_APARTID, :YIL, T_SIRA, T_KALEM_TUR, T_KALEM_KOD, T_TUTAR, T_KURAL FROM A_BUTCE_KALEM"
                             " WHERE T_APARTID = :APARTID AND T_YIL = :ONCEKI"),
              QStringLiteral("INSERT INTO A_BUTCE_KALEM_DAIRE (T_APARTID, T_YIL, T_SIRA, T_DAIREID)"
                             " SELECT T_APARTID, :YIL, T_SIRA, T_DAIREID FROM A_BUTCE_KALEM_DAIRE"
                             " WHERE T_APARTID = :APARTID AND T_YIL = :ONCEKI")})
            SqlQuery(db, sql).bind(kApart, apartId).bind(kYear, year).bind(QStringLiteral("ONCEKI"), year - 1).exec();
        tx.commit();
        return Outcome::Done;
    });
}

BudgetStore::Outcome BudgetStore::approve(const QSqlDatabase &db, int apartId, int year, const QDate &assembly,
                                          const QList<BudgetRules::FlatShare> &shares)
{
    return Transaction::run(db, [&](Transaction &tx) -> Outcome {
        BuildingIds::lock(tx, apartId);
        if (isApproved(db, apartId, year, true))
            return Outcome::Approved;
        // Any shares left for the year are cleared before the new set is inserted.
        SqlQuery(db, QStringLiteral("DELETE FROM A_BUTCE_PAY WHERE T_APARTID = :APARTID AND T_YIL = :YIL"))
            .bind(kApart, apartId)
            .bind(kYear, year)
            .exec();
        // The shares go to the database as one JSON array of [flat id, yearly, monthly, last
        // month] items, amounts as decimal text. JSON_TABLE then expands them into rows for a
        // single INSERT.
        QJsonArray list;
        for (const auto &share : shares)
            list.append(QJsonArray{share.flatId, share.yearly.toDecimalText(), share.monthly.toDecimalText(),
                                   share.lastMonth.toDecimalText()});
        SqlQuery(db, QStringLiteral("INSERT INTO A_BUTCE_PAY (T_APARTID, T_YIL, T_DAIREID, T_YILLIK, T_AYLIK, T_SON_AY)"
                                    " SELECT :APARTID, :YIL, R.D, R.Y, R.A, R.S FROM JSON_TABLE(:SATIRLAR, '$[*]' COLUMNS"
                                    " (D INT PATH '$[0]', Y DECIMAL(12,2) PATH '$[1]', A DECIMAL(12,2) PATH '$[2]',"
                                    "  S DECIMAL(12,2) PATH '$[3]')) AS R"))
            .bind(kApart, apartId)
            .bind(kYear, year)
            .bind(QStringLiteral("SATIRLAR"), jsonList(list))
            .exec();
        try {
            SqlQuery(db, QStringLiteral("UPDATE A_BUTCE SET T_ONAY_TARIH = :TARIH WHERE T_APARTID = :APARTID AND T_YIL = :YIL"))
                .bind(QStringLiteral("TARIH"), assembly)
                .bind(kApart, apartId)
                .bind(kYear, year)
                .exec();
        } catch (const DbError &e) {
            // The approval update can fail with this native code, which is reported as Unbalanced.
            // Every other database error is rethrown.
            if (e.nativeCode() == 30071)
                return Outcome::Unbalanced;
            throw;
        }
        tx.commit();
        return Outcome::Done;
    });
}

BudgetStore::Outcome BudgetStore::withdrawApproval(const QSqlDatabase &db, int apartId, int year)
{
    return Transaction::run(db, [&](Transaction &tx) -> Outcome {
        BuildingIds::lock(tx, apartId);
        // Approval cannot be withdrawn once any month of the year has been posted. Otherwise the
        // approval date is cleared and the stored shares are deleted.
        if (!postedMonths(db, apartId, year).isEmpty())
            return Outcome::Posted;
        SqlQuery(db, QStringLiteral("UPDATE A_BUTCE SET T_ONAY_TARIH = NULL WHERE T_APARTID = :APARTID AND T_YIL = :YIL"))
            .bind(kApart, apartId)
            .bind(kYear, year)
            .exec();
        SqlQuery(db, QStringLiteral("DELETE FROM A_BUTCE_PAY WHERE T_APARTID = :APARTID AND T_YIL = :YIL"))
            .bind(kApart, apartId)
            .bind(kYear, year)
            .exec();
        tx.commit();
        return Outcome::Done;
    });
}

QMap<int, BudgetRules::FlatShare> BudgetStore::approvedShares(const QSqlDatabase &db, int apartId, int year)
{
    SqlQuery q(db, QStringLiteral("SELECT T_DAIREID, T_YILLIK, T_AYLIK, T_SON_AY FROM A_BUTCE_PAY"
                                  " WHERE T_APARTID = :APARTID AND T_YIL = :YIL"));
    q.bind(kApart, apartId).bind(kYear, year).exec();
    QMap<int, BudgetRules::FlatShare> shares;
    while (q.next())
        shares.insert(q.value(0).toInt(), {q.value(0).toInt(), Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2)),
                                           Money::fromVariant(q.value(3))});
    return shares;
}

QMap<int, BudgetStore::PostedMonth> BudgetStore::postedMonths(const QSqlDatabase &db, int apartId, int year)
{
    SqlQuery q(db, QStringLiteral("SELECT T_AY, T_GRUP, T_TUTAR FROM A_BUTCE_AY WHERE T_APARTID = :APARTID AND T_YIL = :YIL"));
    q.bind(kApart, apartId).bind(kYear, year).exec();
    QMap<int, PostedMonth> months;
    while (q.next())
        months.insert(q.value(0).toInt(), {q.value(1).toInt(), Money::fromVariant(q.value(2))});
    return months;
}

BudgetStore::Posted BudgetStore::postMonth(const QSqlDatabase &db, int apartId, const MonthPosting &p)
{
    return Transaction::run(db, [&](Transaction &tx) -> Posted {
        BuildingIds::lock(tx, apartId);
        Posted result;
        // A month can be posted only for an approved year and only once. Both checks run under the
        // building lock.
        if (!isApproved(db, apartId, p.year, true)) {
            result.outcome = Outcome::NotApproved;
            return result;
        }
        if (postedMonths(db, apartId, p.year).contains(p.month)) {
            result.outcome = Outcome::Posted;
            return result;
        }
        const auto shares = approvedShares(db, apartId, p.year);
        QList<ChargeStore::Flat> flats;
        QList<Money> amounts;
        for (const ChargeStore::Flat &f : ChargeStore::allFlats(db, apartId)) {
            const auto share = shares.constFind(f.flatId);
            // Flats with no approved share are skipped. So are flats whose amount for the month is
            // zero (below), so they get no charge row.
            if (share == shares.constEnd())
                continue;
            // Month 12 charges the last-month advance, which takes up the yearly rounding
            // remainder. Every other month charges the plain monthly advance.
            const Money amount = p.month == BudgetRules::Months ? share->lastMonth : share->monthly;
            if (amount == Money())
                continue;
            flats.append(f);
            amounts.append(amount);
            result.total += amount;
        }
        ChargeStore::Charge charge;
        charge.target = p.target;
        charge.description = p.description;
        charge.date = BudgetRules::monthDate(p.year, p.month);
        // The charge is dated the month's first day. With dueDays 10, it falls due ten days after
        // that day.
        charge.due = charge.date.addDays(p.dueDays);
        charge.period = ChargeRules::periodText(charge.date);
        charge.category = p.category;
        charge.userId = p.userId;
        // Charges are posted before the month's row is inserted. The month's total and its group
        // are written in that same row.
        const ChargeStore::Posted posted = ChargeStore::postEach(tx, apartId, flats, amounts, charge);
        result.rows = posted.rows;
        result.group = posted.group;
        try {
            SqlQuery(db, QStringLiteral("INSERT INTO A_BUTCE_AY (T_APARTID, T_YIL, T_AY, T_GRUP, T_TUTAR, T_CREATEUSER)"
                                        " VALUES (:APARTID, :YIL, :AY, :GRUP, :TUTAR, :USER)"))
                .bind(kApart, apartId)
                .bind(kYear, p.year)
                .bind(QStringLiteral("AY"), p.month)
                .bind(QStringLiteral("GRUP"), posted.group)
                .bind(QStringLiteral("TUTAR"), result.total)
                .bind(QStringLiteral("USER"), p.userId)
                .exec();
        } catch (const DbError &e) {
            // Another computer posted the month first: its key refuses the second.
            if (e.nativeCode() == kDuplicateKey) {
                // A fresh Posted is returned, so the rows and the group of the posting that was
                // not committed do not reach the caller.
                Posted refused;
                refused.outcome = Outcome::Posted;
                return refused;
            }
            throw;
        }
        tx.commit();
        return result;
    });
}

BudgetStore::Account BudgetStore::account(const QSqlDatabase &db, int apartId, int year)
{
    Account a;
    // The year's bounds are inclusive, matching the BETWEEN filters below.
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    const auto bindYear = [&](SqlQuery &q) {
        q.bind(kApart, apartId).bind(QStringLiteral("BAS"), first).bind(QStringLiteral("BIT"), last);
    };
    {
        SqlQuery q(db, QStringLiteral("SELECT A.T_TUR_DETAY, SUM(A.T_TUTAR) FROM A_APART_HAREKET A"
                                      " WHERE A.T_APARTID = :APARTID AND A.T_TUR = :GIDER AND A.T_ODEMETAR BETWEEN :BAS AND :BIT"
                                      " GROUP BY A.T_TUR_DETAY"));
        bindYear(q);
        q.bind(QStringLiteral("GIDER"), BuildingMovement::Expense).exec();
        // Expenses are keyed {ExpenseItem, expense code} and invoice payments {InvoiceKind,
        // invoice kind}. These are the same pairs a LineRow's item carries, so each line can find
        // what was spent on it.
        while (q.next())
            a.spent.insert({ExpenseItem, q.value(0).toInt()}, Money::fromVariant(q.value(1)));
    }
    {
        SqlQuery q(db, QStringLiteral("SELECT F.T_FATURA_TUR, SUM(A.T_TUTAR) FROM A_APART_HAREKET A"
                                      " JOIN A_FATURA F ON F.T_APARTID = A.T_APARTID AND F.T_ID = A.T_TUR_DETAY"
                                      " WHERE A.T_APARTID = :APARTID AND A.T_TUR = :FATURA AND A.T_ODEMETAR BETWEEN :BAS AND :BIT"
                                      " GROUP BY F.T_FATURA_TUR"));
        bindYear(q);
        q.bind(QStringLiteral("FATURA"), BuildingMovement::InvoicePayment).exec();
        while (q.next())
            a.spent.insert({InvoiceKind, q.value(0).toInt()}, Money::fromVariant(q.value(1)));
    }
    {
        // Advances are matched to the year through the posted month's T_YIL, not through the
        // movement's own date.
        SqlQuery q(db, QStringLiteral("SELECT H.T_DAIREID, SUM(H.T_TUTAR) FROM A_UYE_HAREKET H"
                                      " JOIN A_BUTCE_AY M ON M.T_APARTID = H.T_APARTID AND M.T_GRUP = H.T_TUR_DETAY_SIRA"
                                      " WHERE H.T_APARTID = :APARTID AND M.T_YIL = :YIL AND H.T_TUR = 0 AND H.T_TUR_DETAY = 1"
                                      " GROUP BY H.T_DAIREID"));
        q.bind(kApart, apartId).bind(kYear, year).exec();
        while (q.next())
            a.advances.insert(q.value(0).toInt(), Money::fromVariant(q.value(1)));
    }
    {
        // Payments are counted by their own date within the year.
        SqlQuery q(db, QStringLiteral("SELECT H.T_DAIREID, SUM(H.T_TUTAR) FROM A_UYE_HAREKET H"
                                      " WHERE H.T_APARTID = :APARTID AND H.T_TUR = :ODEME AND H.T_TARIH BETWEEN :BAS AND :BIT"
                                      " GROUP BY H.T_DAIREID"));
        bindYear(q);
        q.bind(QStringLiteral("ODEME"), MemberMovement::Payment).exec();
        while (q.next())
            a.payments.insert(q.value(0).toInt(), Money::fromVariant(q.value(1)));
    }
    // Building movements of T_TUR 0 add and all other building movements subtract. Member
    // movements of T_TUR 1 are added on top. Every movement counted is strictly before the given
    // day.
    const auto cashBefore = [&](const QDate &day) {
        return Money::fromVariant(sqlScalar(
            db,
            QStringLiteral("SELECT (SELECT NVL(SUM(CASE WHEN A.T_TUR = 0 THEN A.T_TUTAR ELSE -A.T_TUTAR END), 0)"
                           "           FROM A_APART_HAREKET A WHERE A.T_APARTID = :APARTID AND A.T_ODEMETAR < :GUN)"
                           "     + (SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H"
                           "         WHERE H.T_APARTID = :APARTID AND H.T_TUR = 1 AND H.T_TARIH < :GUN)"),
            kApart, apartId, QStringLiteral("GUN"), day));
    };
    a.cashBefore = cashBefore(first);
    // Taking the day after the last day includes the movements on the year's final day in the
    // closing cash.
    a.cashAfter = cashBefore(last.addDays(1));
    return a;
}

QString BudgetStore::buildingName(const QSqlDatabase &db, int apartId)
{
    return sqlScalar(db, QStringLiteral("SELECT T_PELKORAN_ADI FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID"), kApart, apartId)
        .toString();
}

QString BudgetStore::managerName(const QSqlDatabase &db, int apartId)
{
    // Takes the active user of this building with the lowest T_USERID.
    return sqlScalar(db,
                     QStringLiteral("SELECT T_KULLANICIADI FROM A_KULLANICILAR"
                                    " WHERE T_APART_ID = :APARTID AND T_AKTIF = 1 ORDER BY T_USERID LIMIT 1"),
                     kApart, apartId)
        .toString();
}

int BudgetStore::dueDays(const QSqlDatabase &db, int apartId)
{
    // NVL makes an unset due-day count 0, so charges then fall due on their own date.
    return sqlScalar(db, QStringLiteral("SELECT NVL(T_SONODEME_GUN, 0) FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID"), kApart,
                     apartId)
        .toInt();
}

QList<QPair<int, QString>> BudgetStore::categories(const QSqlDatabase &db, int apartId)
{
    // Unlike items(), there is no T_AKTIF filter here. Categories are ordered by code.
    SqlQuery q(db, QStringLiteral("SELECT T_KOD, T_KODADI FROM A_GENELKOD WHERE T_APARTID = :APARTID AND T_TUR = :TUR"
                                  " ORDER BY T_KOD"));
    q.bind(kApart, apartId).bind(QStringLiteral("TUR"), ItemKinds::code(ItemKind::Category)).exec();
    QList<QPair<int, QString>> list;
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString()});
    return list;
}
