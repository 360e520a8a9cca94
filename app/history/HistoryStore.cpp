#include "app/history/HistoryStore.h"

#include "db/SqlQuery.h"

#include <algorithm>

namespace {

// The building's own movements; the date filter sits on the table's own column so the
// (building, date) index serves it.
const char *const kBuildingPart =
    "SELECT AH.T_HAREKETID, AH.T_TUR,"
    " CASE WHEN AH.T_TUR IN (0, 1) THEN K.T_KODADI"
    "      ELSE CASE F.T_FATURA_TUR WHEN 1 THEN 'Elektrik' WHEN 2 THEN 'Su' WHEN 3 THEN 'Telefon' WHEN 4 THEN 'Doğalgaz' END"
    " END AS T_KODADI,"
    " CASE WHEN AH.T_TUR IN (0, 1) THEN K.T_KOD ELSE F.T_ID END AS TUR_ID,"
    " '' AS ADI_SOYADI, CAST(AH.T_TUTAR * 100 AS SIGNED) AS KURUS, AH.T_ACIKLAMA, AH.T_ODEMETAR AS TARIH,"
    " 0 AS T_TUR_DETAY_SIRA"
    " FROM A_APART_HAREKET AH"
    " LEFT JOIN A_GENELKOD K ON K.T_APARTID = AH.T_APARTID AND K.T_TUR = AH.T_TUR AND K.T_KOD = AH.T_TUR_DETAY"
    " LEFT JOIN A_FATURA F ON F.T_APARTID = AH.T_APARTID AND AH.T_TUR = 2 AND AH.T_TUR_DETAY = F.T_ID"
    " WHERE AH.T_APARTID = :APARTID AND AH.T_ODEMETAR BETWEEN :BAS AND :BIT";

QString memberPart(bool groupLabels)
{
    // The group list names details and owner-occupiers its own way.
    const QString detail = groupLabels
        ? QStringLiteral("CASE H.T_TUR_DETAY WHEN 1 THEN 'Aidat(Extra)' WHEN 2 THEN 'TAKSİT' WHEN 3 THEN 'DOĞALGAZ'"
                         " WHEN 4 THEN 'Ödeme' END")
        : QStringLiteral("CASE H.T_TUR_DETAY WHEN 1 THEN GG.T_KODADI WHEN 2 THEN 'TAKSİT' WHEN 3 THEN 'DOĞALGAZ'"
                         " WHEN 4 THEN 'Ödeme' WHEN 5 THEN 'Devir Borcu' WHEN 6 THEN 'Elektirik' WHEN 7 THEN 'Su' END");
    const QString owner = groupLabels ? QStringLiteral("'Mülkiyet Saihibi - '") : QStringLiteral("'Mülkiyet Sahibi - '");
    return QStringLiteral(
               "SELECT H.T_HAREKETID, H.T_TUR,"
               " %1 AS T_KODADI, H.T_TUR_DETAY AS TUR_ID,"
               " CASE WHEN H.T_UYEID = 0 THEN CONCAT('Mülkiyet Saihibi - ', NVL(D.T_M_ADI_SOYADI, ''))"
               "      WHEN U.T_MULKIYET_SAHIBI_OTURUYOR = 1 THEN CONCAT(%2, U.T_ADISOYADI)"
               "      ELSE CONCAT('Kiraci - ', NVL(U.T_ADISOYADI, '')) END AS ADI_SOYADI,"
               " CAST(H.T_TUTAR * 100 AS SIGNED) AS KURUS, H.T_ACIKLAMA, H.T_TARIH AS TARIH,"
               " NVL(H.T_TUR_DETAY_SIRA, 0) AS T_TUR_DETAY_SIRA"
               " FROM A_UYE_HAREKET H"
               " LEFT JOIN A_GENELKOD GG ON GG.T_APARTID = H.T_APARTID AND GG.T_TUR = 2 AND GG.T_KOD = H.T_KATEGORI"
               " LEFT JOIN A_TANIM_DAIRE D ON D.T_APARTID = H.T_APARTID AND D.T_SIRA = H.T_DAIREID"
               " LEFT JOIN A_UYE U ON U.T_APARTID = H.T_APARTID AND U.T_SIRA = H.T_UYEID"
               " WHERE H.T_APARTID = :APARTID AND H.T_TARIH BETWEEN :BAS AND :BIT")
        .arg(detail, owner);
}

// The texts that follow from the kind are filled here rather than sent for every row, and
// amounts travel as whole kuruş: long lists are read faster so.
QList<HistoryStore::Movement> read(SqlQuery &q, bool building)
{
    QList<HistoryStore::Movement> out;
    const QString source = building ? QStringLiteral("Pelkoran") : QStringLiteral("Üye");
    while (q.next()) {
        HistoryStore::Movement m;
        m.movementId = q.toInt(QStringLiteral("T_HAREKETID"));
        m.kind = q.toInt(QStringLiteral("T_TUR"));
        m.source = source;
        if (building) {
            m.direction = m.kind;
            m.kindText = m.kind == 0 ? QStringLiteral("Gelir") : QStringLiteral("Gider");
        } else {
            m.direction = m.kind == 1 ? 0 : 3;
            m.kindText = m.kind == 0 ? QStringLiteral("Borç Girme") : QStringLiteral("Ödeme");
        }
        m.itemName = q.text(QStringLiteral("T_KODADI"));
        m.itemId = q.toInt(QStringLiteral("TUR_ID"));
        m.name = q.text(QStringLiteral("ADI_SOYADI"));
        m.amount = Money::fromKurus(q.value(QStringLiteral("KURUS")).toLongLong());
        m.description = q.text(QStringLiteral("T_ACIKLAMA"));
        m.date = q.date(QStringLiteral("TARIH"));
        m.group = q.toInt(QStringLiteral("T_TUR_DETAY_SIRA"));
        out.append(m);
    }
    return out;
}

void bindRange(SqlQuery &q, int apartId, const QDate &from, const QDate &to)
{
    q.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("BAS"), from).bind(QStringLiteral("BIT"), to);
}

void newestFirst(QList<HistoryStore::Movement> &rows)
{
    std::sort(rows.begin(), rows.end(),
              [](const HistoryStore::Movement &a, const HistoryStore::Movement &b) { return a.movementId > b.movementId; });
}

} // namespace

// The two halves run apart and are merged here: a server-side UNION with ORDER BY copies
// every row, long texts included, into a temporary table first.
QList<HistoryStore::Movement> HistoryStore::movements(const QSqlDatabase &db, int apartId, const QDate &from,
                                                      const QDate &to)
{
    SqlQuery building(db, QLatin1String(kBuildingPart));
    bindRange(building, apartId, from, to);
    building.exec();
    QList<Movement> rows = read(building, true);

    SqlQuery members(db, memberPart(false));
    bindRange(members, apartId, from, to);
    members.exec();
    rows += read(members, false);
    newestFirst(rows);
    return rows;
}

QList<HistoryStore::Movement> HistoryStore::postingGroup(const QSqlDatabase &db, int apartId, int kind, int detail,
                                                         int group, const QDate &from, const QDate &to)
{
    SqlQuery q(db, memberPart(true) + QStringLiteral(" AND H.T_TUR = :TUR AND H.T_TUR_DETAY = :DETAY"
                                                     " AND H.T_TUR_DETAY_SIRA = :GRUP"));
    bindRange(q, apartId, from, to);
    q.bind(QStringLiteral("TUR"), kind).bind(QStringLiteral("DETAY"), detail).bind(QStringLiteral("GRUP"), group).exec();
    QList<Movement> rows = read(q, false);
    newestFirst(rows);
    return rows;
}
