#include "app/history/HistoryStore.h"

#include "db/SqlQuery.h"

#include <QHash>
#include <QPair>

#include <algorithm>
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
// of rows is read several times faster so.
const char *const kMemberPart =
    "SELECT H.T_HAREKETID, H.T_TUR, H.T_TUR_DETAY, H.T_KATEGORI, H.T_UYEID, H.T_DAIREID,"
    " CAST(H.T_TUTAR * 100 AS SIGNED) AS KURUS, H.T_ACIKLAMA, H.T_TARIH, NVL(H.T_TUR_DETAY_SIRA, 0) AS GRUP"
    " FROM A_UYE_HAREKET H WHERE H.T_APARTID = :APARTID AND H.T_TARIH BETWEEN :BAS AND :BIT";

struct Names {
    QHash<int, QString> categories;        // debt category code -> name
    QHash<int, QString> owners;            // unit -> owner's name
    QHash<int, QPair<QString, bool>> residents; // resident -> name, owner lives there
};

Names namesOf(const QSqlDatabase &db, int apartId)
{
    Names n;
    SqlQuery c(db, QStringLiteral("SELECT T_KOD, T_KODADI FROM A_GENELKOD WHERE T_APARTID = :APARTID AND T_TUR = 2"));
    c.bind(QStringLiteral("APARTID"), apartId).exec();
    // By position: a large building has thousands of units and residents.
    while (c.next())
        n.categories.insert(c.value(0).toInt(), c.value(1).toString());
    SqlQuery d(db, QStringLiteral("SELECT T_SIRA, T_M_ADI_SOYADI FROM A_TANIM_DAIRE WHERE T_APARTID = :APARTID"));
    d.bind(QStringLiteral("APARTID"), apartId).exec();
    while (d.next())
        n.owners.insert(d.value(0).toInt(), d.value(1).toString());
    SqlQuery u(db, QStringLiteral(
        "SELECT T_SIRA, T_ADISOYADI, T_MULKIYET_SAHIBI_OTURUYOR FROM A_UYE WHERE T_APARTID = :APARTID"));
    u.bind(QStringLiteral("APARTID"), apartId).exec();
    while (u.next())
        n.residents.insert(u.value(0).toInt(), {u.value(1).toString(), u.value(2).toInt() == 1});
    return n;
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
        m.source = QStringLiteral("Pelkoran");
        m.direction = m.kind;
        m.kindText = m.kind == 0 ? QStringLiteral("Gelir") : QStringLiteral("Gider");
        m.itemName = q.text(QStringLiteral("T_KODADI"));
        m.itemId = q.toInt(QStringLiteral("TUR_ID"));
        m.amount = Money::fromKurus(q.value(QStringLiteral("KURUS")).toLongLong());
        m.description = q.text(QStringLiteral("T_ACIKLAMA"));
        m.date = q.date(QStringLiteral("TARIH"));
        out.append(m);
    }
    return out;
}

// Appends to `out`. By position, and each holder's name made once: a half year of a large
// building is tens of thousands of rows over a few thousand accounts.
void readMembers(SqlQuery &q, const Names &names, bool groupLabels, QList<HistoryStore::Movement> &out)
{
    const QString source = QStringLiteral("Üye");
    const QString debt = QStringLiteral("Borç Girme"), payment = QStringLiteral("Ödeme");
    const int id = q.column(QStringLiteral("T_HAREKETID")), kind = q.column(QStringLiteral("T_TUR")),
              detail = q.column(QStringLiteral("T_TUR_DETAY")), category = q.column(QStringLiteral("T_KATEGORI")),
              member = q.column(QStringLiteral("T_UYEID")), unit = q.column(QStringLiteral("T_DAIREID")),
              kurus = q.column(QStringLiteral("KURUS")), description = q.column(QStringLiteral("T_ACIKLAMA")),
              date = q.column(QStringLiteral("T_TARIH")), group = q.column(QStringLiteral("GRUP"));
    QHash<quint64, QString> holders;
    out.reserve(out.size() + q.raw().size());
    while (q.next()) {
        HistoryStore::Movement &m = out.emplace_back();
        m.movementId = q.value(id).toInt();
        m.kind = q.value(kind).toInt();
        m.source = source;
        m.direction = m.kind == 1 ? 0 : 3;
        m.kindText = m.kind == 0 ? debt : payment;
        m.itemId = q.value(detail).toInt();
        // Only a debt of detail 1 is named after its category.
        m.itemName = detailName(m.itemId, m.itemId == 1 ? q.value(category).toInt() : 0, names, groupLabels);
        const int memberId = q.value(member).toInt(), unitId = q.value(unit).toInt();
        const quint64 account = quint64(quint32(unitId)) << 32 | quint32(memberId);
        auto holder = holders.constFind(account);
        if (holder == holders.constEnd())
            holder = holders.insert(account, holderName(memberId, unitId, names, groupLabels));
        m.name = *holder;
        m.amount = Money::fromKurus(q.value(kurus).toLongLong());
        m.description = q.value(description).toString();
        m.date = q.value(date).toDate();
        m.group = q.value(group).toInt();
    }
}

void bindRange(SqlQuery &q, int apartId, const QDate &from, const QDate &to)
{
    q.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("BAS"), from).bind(QStringLiteral("BIT"), to);
}

// Ids and positions are sorted, and each movement moved once: swapping whole movements
// around costs more than reading them.
void newestFirst(QList<HistoryStore::Movement> &rows)
{
    std::vector<std::pair<int, qsizetype>> order;
    order.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        order.emplace_back(rows.at(i).movementId, i);
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<HistoryStore::Movement> sorted;
    sorted.reserve(rows.size());
    for (const auto &[id, at] : order)
        sorted.append(std::move(rows[at]));
    rows = std::move(sorted);
}

} // namespace

// The two halves run apart and are merged here: a server-side UNION with ORDER BY copies
// every row, long texts included, into a temporary table first.
QList<HistoryStore::Movement> HistoryStore::movements(const QSqlDatabase &db, int apartId, const QDate &from,
                                                      const QDate &to)
{
    SqlQuery building(db, QString::fromUtf8(kBuildingPart));
    bindRange(building, apartId, from, to);
    building.exec();
    QList<Movement> rows = readBuilding(building);

    const Names names = namesOf(db, apartId);
    SqlQuery members(db, QString::fromUtf8(kMemberPart));
    bindRange(members, apartId, from, to);
    members.exec();
    readMembers(members, names, false, rows);
    newestFirst(rows);
    return rows;
}

QList<HistoryStore::Movement> HistoryStore::postingGroup(const QSqlDatabase &db, int apartId, int kind, int detail,
                                                         int group, const QDate &from, const QDate &to)
{
    const Names names = namesOf(db, apartId);
    SqlQuery q(db, QString::fromUtf8(kMemberPart)
                       + QStringLiteral(" AND H.T_TUR = :TUR AND H.T_TUR_DETAY = :DETAY AND H.T_TUR_DETAY_SIRA = :GRUP"));
    bindRange(q, apartId, from, to);
    q.bind(QStringLiteral("TUR"), kind).bind(QStringLiteral("DETAY"), detail).bind(QStringLiteral("GRUP"), group).exec();
    QList<Movement> rows;
    readMembers(q, names, true, rows);
    newestFirst(rows);
    return rows;
}
