/*
 * Turns a building's movement history into a late-charge preview and posts the chosen charges.
 * compute reads the building's settings row with its posting counter; computeWith then gathers
 * each account's debts and payments, runs LateChargeRules::compute per account, and names and
 * orders the accounts that owe a charge. post re-reads the settings in a transaction under the
 * building lock. It refuses when charges are off or the counter has moved since the preview,
 * writes every chosen charge in one insert, and advances the counter. A preview therefore holds
 * only until the next posting.
 */
#include "ledger/LateChargeStore.h"

#include "db/BuildingIds.h"
#include "db/Counters.h"
#include "db/JsonList.h"
#include "db/NaturalOrder.h"
#include "db/RowStream.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "common/ItemStore.h"
#include "ledger/ChargeRules.h"
#include "ledger/LateChargeRules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

const QString kApart = QStringLiteral("APARTID");

// The building's late-charge category code; 0: none yet.
int categoryCode(const QSqlDatabase &db, int apartId)
{
    // If several codes carry the name, the smallest is taken.
    return sqlScalar(db, QStringLiteral("SELECT T_KOD FROM A_GENELKOD WHERE T_APARTID = :APARTID AND T_TUR = :TUR"
                                        " AND T_KODADI = :KODADI ORDER BY T_KOD LIMIT 1"),
                     kApart, apartId, QStringLiteral("TUR"), ItemKinds::code(ItemKind::Category), QStringLiteral("KODADI"),
                     LateChargeRules::categoryName())
        .toInt();
}

quint64 keyOf(int flatId, int memberId) { return (quint64(quint32(flatId)) << 32) | quint32(memberId); }

struct History {
    QList<LateChargeRules::Debt> debts;
    QList<LateChargeRules::Payment> payments;
    QDate chargedThrough;
};

QList<LateChargeStore::Account> computeWith(const QSqlDatabase &db, int apartId, const QDate &asOf, int storedRate)
{
    // A zero applied rate can yield no charge, so the movements are not read at all.
    if (LateChargeRules::appliedRate(storedRate) == 0)
        return {};
    const int lateCategory = categoryCode(db, apartId);

    // Only what the rule needs, as integers (kuruş, day numbers, the kind), one row per
    // movement up to the day, straight off the building's primary key; the accounts are
    // gathered here rather than sorted there. Late charges dated after the day come too:
    // the days they charged are never charged again, whatever day this run is for.
    SqlQuery q(db, QStringLiteral("SELECT H.T_DAIREID, H.T_UYEID,"
                                  " CASE WHEN H.T_TUR = 1 THEN 1"
                                  "      WHEN H.T_TUR_DETAY = 1 AND H.T_KATEGORI = :GECIKME THEN 2 ELSE 0 END,"
                                  " CAST(H.T_TUTAR * 100 AS SIGNED), TO_DAYS(COALESCE(H.T_SK_TARIH, H.T_TARIH)), TO_DAYS(H.T_TARIH)"
                                  " FROM A_UYE_HAREKET H WHERE H.T_APARTID = :APARTID"
                                  " AND (H.T_TARIH <= :GUN OR (H.T_TUR <> 1 AND H.T_TUR_DETAY = 1 AND H.T_KATEGORI = :GECIKME))"));
    // With no late-charge category yet, -1 is bound rather than the 0 that categoryCode returns.
    q.bind(kApart, apartId).bind(QStringLiteral("GECIKME"), lateCategory > 0 ? lateCategory : -1)
        .bind(QStringLiteral("GUN"), asOf);
    // TO_DAYS counts from year 0; QDate from the Julian day.
    constexpr qint64 kToDaysToJulian = 1721060;
    QHash<quint64, History> accounts;
    // Ten years of a large building are hundreds of thousands of rows: read by position, past
    // QVariant, as the history reads its rows.
    RowStream rows(q);
    while (rows.next()) {
        History &h = accounts[keyOf(int(rows.integer(0)), int(rows.integer(1)))];
        const int kind = int(rows.integer(2));
        const Money amount = Money::fromKurus(rows.integer(3));
        // Column 5 is the movement date, a payment's date; column 4, the due date when one is set,
        // otherwise the movement date, becomes a debt's due date.
        const QDate day = QDate::fromJulianDay(rows.integer(5) + kToDaysToJulian);
        if (kind == 1) {
            h.payments.append({day, amount});
            continue;
        }
        // Late charges dated after asOf are kept out of the debts; they only move chargedThrough
        // forward.
        if (day <= asOf)
            h.debts.append({QDate::fromJulianDay(rows.integer(4) + kToDaysToJulian), amount, kind == 0});
        if (kind == 2 && (!h.chargedThrough.isValid() || day > h.chargedThrough))
            h.chargedThrough = day;
    }

    QList<LateChargeStore::Account> result;
    for (auto it = accounts.begin(); it != accounts.end(); ++it) {
        // Moved: the rule sorts its own copies, and a shared list would be copied first.
        const LateChargeRules::Result r =
            LateChargeRules::compute(std::move(it->debts), std::move(it->payments), storedRate, it->chargedThrough, asOf);
        // Accounts whose charge rounds to zero are left out of the preview.
        if (r.charge <= Money())
            continue;
        LateChargeStore::Account a;
        a.flatId = int(it.key() >> 32);
        a.memberId = int(quint32(it.key()));
        a.overdue = r.overdue;
        a.days = r.days;
        a.charge = r.charge;
        result.append(a);
    }
    if (result.isEmpty())
        return result;

    // Names and the flats' order: the resident's name, or the owner's for member 0.
    SqlQuery flats(db, QStringLiteral("SELECT D.T_SIRA, B.T_BLOKADI, D.T_KAPINO, D.T_M_ADI_SOYADI"
                                      " FROM A_TANIM_DAIRE D JOIN A_TANIM_BLOK B"
                                      " ON B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID"
                                      " WHERE D.T_APARTID = :APARTID ORDER BY B.T_BLOKADI, ")
                           + NaturalOrder::door(QStringLiteral("D.T_KAPINO")));
    flats.bind(kApart, apartId).exec();
    struct Flat { int order; QString block, door, owner; };
    QHash<int, Flat> flatOf;
    for (int order = 0; flats.next(); ++order)
        flatOf.insert(flats.value(0).toInt(), {order, flats.value(1).toString(), flats.value(2).toString(), flats.value(3).toString()});
    SqlQuery members(db, QStringLiteral("SELECT T_SIRA, T_ADISOYADI FROM A_UYE WHERE T_APARTID = :APARTID"));
    members.bind(kApart, apartId).exec();
    QHash<int, QString> nameOf;
    while (members.next())
        nameOf.insert(members.value(0).toInt(), members.value(1).toString());

    for (LateChargeStore::Account &a : result) {
        // A flat missing from the flat list gets order INT_MAX and empty texts, so it sorts after
        // all listed flats.
        const Flat f = flatOf.value(a.flatId, Flat{INT_MAX, {}, {}, {}});
        a.block = f.block;
        a.door = f.door;
        // Member 0 is the flat's owner account, named from the flat row; an unknown member gets an
        // empty name.
        a.name = a.memberId == 0 ? f.owner : nameOf.value(a.memberId);
    }
    std::sort(result.begin(), result.end(), [&](const LateChargeStore::Account &x, const LateChargeStore::Account &y) {
        const int ox = flatOf.value(x.flatId, Flat{INT_MAX, {}, {}, {}}).order;
        const int oy = flatOf.value(y.flatId, Flat{INT_MAX, {}, {}, {}}).order;
        // Ties in flat order fall back to flat id and then member id, so the order is fixed even
        // for unlisted flats.
        return ox != oy ? ox < oy : (x.flatId != y.flatId ? x.flatId < y.flatId : x.memberId < y.memberId);
    });
    return result;
}

} // namespace

namespace {

struct BuildingRow {
    LateChargeStore::Settings settings;
    int postings = 0;
};

BuildingRow buildingRow(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, QStringLiteral("SELECT T_FAIZ, T_FAIZORAN, T_SONODEME_GUN, T_GECIKME_SAYAC FROM A_PELKORAN_TANIM"
                                  " WHERE T_ID = :APARTID"));
    q.bind(kApart, apartId).exec();
    BuildingRow r;
    // With no settings row, postings stays 0 and the settings keep their defaults.
    if (q.next()) {
        r.settings.enabled = q.value(0).toInt() == 1;
        r.settings.storedRate = q.value(1).toInt();
        r.settings.dueDays = q.value(2).toInt();
        r.postings = q.value(3).toInt();
    }
    return r;
}

} // namespace

LateChargeStore::Settings LateChargeStore::settings(const QSqlDatabase &db, int apartId)
{
    return buildingRow(db, apartId).settings;
}

LateChargeStore::Preview LateChargeStore::compute(const QSqlDatabase &db, int apartId, const QDate &asOf)
{
    // The count is read before the movements: a posting in between makes the preview stale
    // rather than unnoticed.
    const BuildingRow row = buildingRow(db, apartId);
    Preview p;
    p.asOf = asOf;
    p.postings = row.postings;
    // The preview uses the stored rate even when charges are disabled; post is what refuses then.
    p.accounts = computeWith(db, apartId, asOf, row.settings.storedRate);
    return p;
}

QString LateChargeStore::description(const QDate &asOf)
{
    return ChargeRules::periodText(asOf) + QLatin1Char(' ') + LateChargeRules::categoryName();
}

LateChargeStore::Posted LateChargeStore::post(const QSqlDatabase &db, int apartId, const Preview &preview,
                                              const QList<AccountKey> &chosen, int userId)
{
    const QDate asOf = preview.asOf;
    return Transaction::run(db, [&](Transaction &tx) -> Posted {
        // The building lock is taken before the settings are re-read, so the counter check below
        // and the counter's increment cannot interleave with another posting.
        BuildingIds::lock(tx, apartId);
        Posted posted;
        const BuildingRow row = buildingRow(db, apartId);
        if (!row.settings.enabled) {
            posted.chargesOff = true;
            return posted;
        }
        // Any posting since the preview was taken makes it stale, and the function returns before
        // anything is written.
        if (row.postings != preview.postings) {
            posted.stale = true;
            return posted;
        }
        QSet<quint64> wanted;
        for (const AccountKey &k : chosen)
            wanted.insert(keyOf(k.flatId, k.memberId));
        QList<Account> rows;
        for (const Account &a : preview.accounts) {
            // Only accounts both in the preview and chosen, with a positive charge, are posted;
            // keys chosen but absent from the preview are ignored.
            if (a.charge > Money() && wanted.contains(keyOf(a.flatId, a.memberId)))
                rows.append(a);
        }
        posted.rows = int(rows.size());
        if (rows.isEmpty())
            return posted;

        // The category is created on first posting, under the same transaction callback.
        int category = categoryCode(db, apartId);
        if (category == 0) {
            const std::optional<int> made =
                ItemStore::add(db, apartId, ItemKind::Category, LateChargeRules::categoryName(), userId);
            // An income or expense item already carries the name (names are unique over all kinds).
            if (!made) {
                // The function returns before the counters are touched and reports zero rows.
                posted.categoryTaken = true;
                posted.rows = 0;
                return posted;
            }
            category = *made;
        }
        const ChargeRules::Group rule = ChargeRules::groupRule(ChargeRules::Target::Residents, posted.rows);
        // A group is drawn only when the rule's step is positive; otherwise posted.group keeps its
        // default.
        if (rule.step > 0)
            posted.group = Counters::advancePostingGroup(tx, apartId, rule.step) + rule.offset;
        // The rows use ids firstMovementId to firstMovementId + rows − 1, in preview order.
        posted.firstMovementId = Counters::takeMovementIds(tx, apartId, posted.rows);

        QJsonArray list;
        for (int i = 0; i < posted.rows; ++i) {
            // Each element is [id, member, flat, amount as decimal text], the four columns that
            // JSON_TABLE reads by position below.
            list.append(QJsonArray{posted.firstMovementId + i, rows[i].memberId, rows[i].flatId, rows[i].charge.toDecimalText()});
            posted.total += rows[i].charge;
        }
        SqlQuery(db, QStringLiteral(
                         "INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_ACIKLAMA,"
                         " T_TUTAR, T_SK_TARIH, T_TARIH, T_DONEM, T_CREATEUSER, T_KATEGORI, T_TUR_DETAY_SIRA)"
                         " SELECT R.H, :APARTID, R.U, R.D, 0, 1, :ACIKLAMA, R.T, :SKTARIH, :TARIH, :DONEM, :CREATEUSER,"
                         " :KATEGORI, :GRUP"
                         " FROM JSON_TABLE(:SATIRLAR, '$[*]' COLUMNS (H INT PATH '$[0]', U INT PATH '$[1]', D INT PATH '$[2]',"
                         " T DECIMAL(12,2) PATH '$[3]')) AS R"))
            .bind(kApart, apartId)
            .bind(QStringLiteral("ACIKLAMA"), description(asOf))
            .bind(QStringLiteral("SKTARIH"), asOf.addDays(std::max(1, row.settings.dueDays)))
            .bind(QStringLiteral("TARIH"), asOf)
            .bind(QStringLiteral("DONEM"), ChargeRules::periodText(asOf))
            .bind(QStringLiteral("CREATEUSER"), userId)
            .bind(QStringLiteral("KATEGORI"), category)
            .bind(QStringLiteral("GRUP"), posted.group)
            .bind(QStringLiteral("SATIRLAR"), jsonList(list))
            .exec();
        // Advancing the counter makes every preview taken before this posting stale.
        SqlQuery(db, QStringLiteral("UPDATE A_PELKORAN_TANIM SET T_GECIKME_SAYAC = T_GECIKME_SAYAC + 1 WHERE T_ID = :APARTID"))
            .bind(kApart, apartId)
            .exec();
        tx.commit();
        return posted;
    });
}
