#include "app/history/HistoryStore.h"

#include "db/RowStream.h"
#include "db/SqlQuery.h"
#include "domain/MovementKind.h"

#include <QHash>
#include <QPair>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The building's own movements; the date filter sits on the table's own column so the
// (building, date) index serves it.
const char *const kBuildingPart =
    "SELECT AH.T_HAREKETID, AH.T_TUR,"
    " CASE WHEN AH.T_TUR IN (0, 1) THEN K.T_KODADI"
    "      ELSE CASE F.T_FATURA_TUR WHEN 1 THEN 'Elektrik' WHEN 2 THEN 'Su' WHEN 3 THEN 'Telefon' WHEN 4 THEN 'Doğalgaz' END"
    " END AS T_KODADI,"
    " CASE WHEN AH.T_TUR IN (0, 1) THEN K.T_KOD ELSE F.T_ID END AS TUR_ID,"
    " CAST(AH.T_TUTAR * 100 AS SIGNED) AS KURUS, AH.T_ACIKLAMA, AH.T_ODEMETAR AS TARIH"
    " FROM A_APART_HAREKET AH"
    " LEFT JOIN A_GENELKOD K ON K.T_APARTID = AH.T_APARTID AND K.T_TUR = AH.T_TUR AND K.T_KOD = AH.T_TUR_DETAY"
    " LEFT JOIN A_FATURA F ON F.T_APARTID = AH.T_APARTID AND AH.T_TUR = 2 AND AH.T_TUR_DETAY = F.T_ID"
    " WHERE AH.T_APARTID = :APARTID AND AH.T_ODEMETAR BETWEEN :BAS AND :BIT";

// The members' movements come without joins; names are put in from the building's own
// lists (categories, units, residents), read once per query: a large building's half year
// of rows is read several times faster so. The account (unit, member) comes as one number,
// and so do kind (0 or 1), detail (1 to 7, both by the table's checks) and category: each
// value read through the driver costs a fifth of the row's fetch.
const char *const kMemberPart =
    "SELECT H.T_HAREKETID, (NVL(H.T_KATEGORI, 0) * 8 + H.T_TUR_DETAY) * 2 + H.T_TUR AS TURLER,"
    " H.T_DAIREID * 4294967296 + H.T_UYEID AS HESAP,"
    " CAST(H.T_TUTAR * 100 AS SIGNED) AS KURUS, H.T_ACIKLAMA, H.T_TARIH, NVL(H.T_TUR_DETAY_SIRA, 0) AS GRUP"
    " FROM A_UYE_HAREKET H WHERE H.T_APARTID = :APARTID AND H.T_TARIH BETWEEN :BAS AND :BIT";

} // namespace

struct HistoryStore::NameLists {
    QHash<int, QString> categories;             // debt category code -> name
    QHash<int, QString> owners;                 // unit -> owner's name
    QHash<int, QPair<QString, bool>> residents; // resident -> name, owner lives there
};

namespace {

using Names = HistoryStore::NameLists;

// The three lists in one statement: each statement through the building's views has a
// fixed cost.
Names namesOf(const QSqlDatabase &db, int apartId)
{
    enum List { Category, Owner, Resident };
    Names n;
    SqlQuery q(db, QStringLiteral(
        "SELECT 0 AS LISTE, T_KOD AS ANAHTAR, T_KODADI AS AD, 0 AS OTURUYOR FROM A_GENELKOD"
        " WHERE T_APARTID = :APARTID AND T_TUR = 2"
        " UNION ALL SELECT 1, T_SIRA, T_M_ADI_SOYADI, 0 FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID"
        " UNION ALL SELECT 2, T_SIRA, T_ADISOYADI, T_MULKIYET_SAHIBI_OTURUYOR FROM A_UYE WHERE T_APARTID = :APARTID"));
    q.bind(QStringLiteral("APARTID"), apartId);
    // By position: a large building has thousands of units and residents.
    RowStream rows(q);
    n.owners.reserve(rows.size());
    n.residents.reserve(rows.size());
    while (rows.next()) {
        const int key = int(rows.integer(1));
        switch (rows.integer(0)) {
        case Category: n.categories.insert(key, rows.text(2)); break;
        case Owner: n.owners.insert(key, rows.text(2)); break;
        case Resident: n.residents.insert(key, {rows.text(2), rows.integer(3) == 1}); break;
        }
    }
    return n;
}

// The version is read first: a change committed between the two reads leaves a newer
// version behind it, so the next query reads the names again.
std::shared_ptr<const Names> namesFor(const QSqlDatabase &db, int apartId, HistoryStore::NameCache *cache)
{
    if (!cache)
        return std::make_shared<const Names>(namesOf(db, apartId));
    const qint64 version = sqlScalar(db, QStringLiteral("SELECT NVL(MAX(T_AD_SURUM), 0) FROM A_PELKORAN_OZET"
                                                        " WHERE T_APARTID = :APARTID"),
                                     QStringLiteral("APARTID"), apartId)
                               .toLongLong();
    if (!cache->lists || cache->apartId != apartId || cache->version != version)
        *cache = {apartId, version, std::make_shared<const Names>(namesOf(db, apartId))};
    return cache->lists;
}

// The group list names details and owner-occupiers its own way.
QString detailName(int detail, int category, const Names &names, bool groupLabels)
{
    switch (detail) {
    case 1: return groupLabels ? QStringLiteral("Aidat(Extra)") : names.categories.value(category);
    case 2: return QStringLiteral("TAKSİT");
    case 3: return QStringLiteral("DOĞALGAZ");
    case 4: return QStringLiteral("Ödeme");
    case 5: return groupLabels ? QString() : QStringLiteral("Devir Borcu");
    case 6: return groupLabels ? QString() : QStringLiteral("Elektirik");
    case 7: return groupLabels ? QString() : QStringLiteral("Su");
    }
    return QString();
}

QString holderName(int member, int unit, const Names &names, bool groupLabels)
{
    if (member == 0)
        return QStringLiteral("Mülkiyet Saihibi - ") + names.owners.value(unit);
    const auto resident = names.residents.value(member);
    if (resident.second)
        return (groupLabels ? QStringLiteral("Mülkiyet Saihibi - ") : QStringLiteral("Mülkiyet Sahibi - ")) + resident.first;
    return QStringLiteral("Kiraci - ") + resident.first;
}

QList<HistoryStore::Movement> readBuilding(SqlQuery &q)
{
    QList<HistoryStore::Movement> out;
    while (q.next()) {
        HistoryStore::Movement m;
        m.movementId = q.toInt(QStringLiteral("T_HAREKETID"));
        m.kind = q.toInt(QStringLiteral("T_TUR"));
        m.direction = m.kind;
        m.itemName = q.text(QStringLiteral("T_KODADI"));
        m.itemId = q.toInt(QStringLiteral("TUR_ID"));
        m.amount = Money::fromKurus(q.value(QStringLiteral("KURUS")).toLongLong());
        m.description = q.text(QStringLiteral("T_ACIKLAMA"));
        m.date = q.date(QStringLiteral("TARIH"));
        out.append(m);
    }
    return out;
}

// Appends to `out`. Straight from the client library's buffers, each holder's name made once
// and a description shared with the rows before it: a half year of a large building is tens
// of thousands of rows over a few thousand accounts and a handful of postings.
void readMembers(const SqlQuery &statement, const Names &names, bool groupLabels, QList<HistoryStore::Movement> &out)
{
    RowStream q(statement);
    const int id = q.column(QStringLiteral("T_HAREKETID")), kinds = q.column(QStringLiteral("TURLER")),
              account = q.column(QStringLiteral("HESAP")), kurus = q.column(QStringLiteral("KURUS")),
              description = q.column(QStringLiteral("T_ACIKLAMA")), date = q.column(QStringLiteral("T_TARIH")),
              group = q.column(QStringLiteral("GRUP"));
    QHash<qint64, QString> holders;
    out.reserve(out.size() + q.size());
    while (q.next()) {
        HistoryStore::Movement &m = out.emplace_back();
        m.movementId = int(q.integer(id));
        m.member = true;
        const qint64 k = q.integer(kinds);
        m.kind = int(k & 1);
        m.direction = m.kind == MemberMovement::Payment ? 0 : 3;
        m.itemId = int(k >> 1 & 7);
        // Only a debt of detail 1 is named after its category.
        m.itemName = detailName(m.itemId, m.itemId == 1 ? int(k >> 4) : 0, names, groupLabels);
        const qint64 holder = q.integer(account);
        auto found = holders.constFind(holder);
        if (found == holders.constEnd())
            found = holders.insert(holder, holderName(int(holder & 0xffffffff), int(holder >> 32), names, groupLabels));
        m.name = *found;
        m.amount = Money::fromKurus(q.integer(kurus));
        m.description = q.repeatedText(description);
        m.date = q.date(date);
        m.group = int(q.integer(group));
    }
}

void bindRange(SqlQuery &q, int apartId, const QDate &from, const QDate &to)
{
    q.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("BAS"), from).bind(QStringLiteral("BIT"), to);
}

// Ids and positions of `rows`, newest first. The ids sit beside the positions, so the sort
// never reaches into the rows; and the rows come by date, so they are often in order
// already, one way or the other.
std::vector<std::pair<int, qsizetype>> newestOrder(const QList<HistoryStore::Movement> &rows)
{
    std::vector<std::pair<int, qsizetype>> order;
    order.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        order.emplace_back(rows.at(i).movementId, i);
    const auto newer = [](const auto &a, const auto &b) { return a.first > b.first; };
    if (std::is_sorted(order.rbegin(), order.rend(), newer))
        std::reverse(order.begin(), order.end());
    else if (!std::is_sorted(order.begin(), order.end(), newer))
        std::sort(order.begin(), order.end(), newer);
    return order;
}

// Both lists newest first in one, each movement moved once: moving whole movements around
// costs more than reading them.
QList<HistoryStore::Movement> newestFirst(QList<HistoryStore::Movement> a, QList<HistoryStore::Movement> b = {})
{
    const auto oa = newestOrder(a), ob = newestOrder(b);
    QList<HistoryStore::Movement> out;
    out.reserve(a.size() + b.size());
    auto i = oa.begin(), j = ob.begin();
    while (i != oa.end() || j != ob.end()) {
        if (j == ob.end() || (i != oa.end() && i->first >= j->first))
            out.append(std::move(a[(i++)->second]));
        else
            out.append(std::move(b[(j++)->second]));
    }
    return out;
}

} // namespace

QString HistoryStore::Movement::source() const
{
    return member ? QStringLiteral("Üye") : QStringLiteral("Pelkoran");
}

QString HistoryStore::kindText(bool member, int kind)
{
    if (member)
        return kind == MemberMovement::Debt ? QStringLiteral("Borç Girme") : QStringLiteral("Ödeme");
    return kind == BuildingMovement::Income ? QStringLiteral("Gelir") : QStringLiteral("Gider");
}

QString HistoryStore::Movement::kindText() const
{
    return HistoryStore::kindText(member, kind);
}

// The two halves run apart and are merged here: a server-side UNION with ORDER BY copies
// every row, long texts included, into a temporary table first.
QList<HistoryStore::Movement> HistoryStore::movements(const QSqlDatabase &db, int apartId, const QDate &from,
                                                      const QDate &to, NameCache *nameCache)
{
    SqlQuery building(db, QString::fromUtf8(kBuildingPart));
    bindRange(building, apartId, from, to);
    building.exec();
    QList<Movement> own = readBuilding(building);

    const auto names = namesFor(db, apartId, nameCache);
    SqlQuery members(db, QString::fromUtf8(kMemberPart));
    bindRange(members, apartId, from, to);
    QList<Movement> theirs;
    readMembers(members, *names, false, theirs);
    return newestFirst(std::move(own), std::move(theirs));
}

// Each half gives its own newest `limit` rows below the cursor and the merge keeps the newest
// `limit` of both. The members' rows are first walked back from the cursor by the ledger's own
// key, which finds a page of a range that reaches the newest entries (the usual one) at once;
// the walk is bounded, because a range far back would have it pass every newer row first. A
// walk that stops short reads the range again from the covering (building, date) index,
// ordered by an expression so that the server keeps only the newest rows while it reads.
QList<HistoryStore::Movement> HistoryStore::movementsPage(const QSqlDatabase &db, int apartId, const QDate &from,
                                                          const QDate &to, int before, int limit, NameCache *nameCache)
{
    const QString page = QStringLiteral(" AND %1.T_HAREKETID < :ONCE ORDER BY %1.T_HAREKETID + 0 DESC LIMIT :SAYI");
    const auto bindPage = [&](SqlQuery &q) {
        bindRange(q, apartId, from, to);
        q.bind(QStringLiteral("ONCE"), before > 0 ? before : std::numeric_limits<int>::max())
            .bind(QStringLiteral("SAYI"), limit);
    };
    SqlQuery building(db, QString::fromUtf8(kBuildingPart) + page.arg(QStringLiteral("AH")));
    bindPage(building);
    building.exec();
    QList<Movement> own = readBuilding(building);

    const auto names = namesFor(db, apartId, nameCache);
    SqlQuery byKey(db, QString::fromUtf8(kMemberPart)
                           + QStringLiteral(" AND H.T_HAREKETID < :ONCE ORDER BY H.T_HAREKETID DESC LIMIT :SAYI ROWS EXAMINED :BAK"));
    bindPage(byKey);
    byKey.bind(QStringLiteral("BAK"), int(std::min<qint64>(qint64(limit) * 30, std::numeric_limits<int>::max())));
    QList<Movement> theirs;
    readMembers(byKey, *names, false, theirs);
    if (theirs.size() < limit) {
        theirs.clear();
        SqlQuery byDate(db, QString::fromUtf8(kMemberPart) + page.arg(QStringLiteral("H")));
        bindPage(byDate);
        readMembers(byDate, *names, false, theirs);
    }
    QList<Movement> rows = newestFirst(std::move(own), std::move(theirs));
    if (rows.size() > limit)
        rows.resize(limit);
    return rows;
}

QList<HistoryStore::Movement> HistoryStore::postingGroup(const QSqlDatabase &db, int apartId, int kind, int detail,
                                                         int group, const QDate &from, const QDate &to,
                                                         NameCache *nameCache)
{
    const auto names = namesFor(db, apartId, nameCache);
    SqlQuery q(db, QString::fromUtf8(kMemberPart)
                       + QStringLiteral(" AND H.T_TUR = :TUR AND H.T_TUR_DETAY = :DETAY AND H.T_TUR_DETAY_SIRA = :GRUP"));
    bindRange(q, apartId, from, to);
    q.bind(QStringLiteral("TUR"), kind).bind(QStringLiteral("DETAY"), detail).bind(QStringLiteral("GRUP"), group);
    QList<Movement> rows;
    readMembers(q, *names, true, rows);
    return newestFirst(std::move(rows));
}
