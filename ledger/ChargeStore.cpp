/*
 * Reads the building's flats with their occupying resident, keeps the charge basket in
 * A_UYE_HAREKET_TEMP, and writes charge rows into A_UYE_HAREKET. The three list queries share one
 * column list, resident join and ordering, and readFlats turns any of them into Flat values,
 * keeping the first row of each flat. A screen moves flats from flatsOutsideBasket into the basket
 * with addToBasket and shows them with basket. post then reserves the posting group and movement
 * ids through Counters, inserts the rows in chunks via insertRows and empties the basket in one
 * transaction. postEach does the same reservation and insert inside a transaction the caller owns.
 */
#include "ledger/ChargeStore.h"

#include "db/NaturalOrder.h"
#include "db/Counters.h"
#include "db/JsonList.h"
#include "db/LikePattern.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"

#include <QSet>

namespace {

const QString kApart = QStringLiteral("APARTID");

// The lists' columns; the resident is the active member the flat names as its occupant.
const QString kFlatColumns = QStringLiteral(
    "SELECT CASE WHEN D.T_KULLANIMTURU = 1 THEN 'Daire' WHEN D.T_KULLANIMTURU = 2 THEN 'İş Yeri' END AS TUR,"
    " B.T_BLOKADI AS BLOK,"
    " CASE WHEN D.T_KAT = 'Giriş Kat' THEN 'G.Kat' WHEN D.T_KAT = 'Bodrum Kat' THEN 'B.Kat' ELSE D.T_KAT END AS KAT,"
    " D.T_KAPINO AS KAPINO, U.T_ADISOYADI AS UYEADISOYADI, D.T_ODA AS ODA, D.T_M2 AS M2,"
    " D.T_M_ADI_SOYADI AS MULKIYETADI, U.T_SIRA AS UYEID, D.T_SIRA AS DAIREID, U.T_YONETICI_MI, U.T_KAPICI_MI,"
    " U.T_MULKIYET_SAHIBI_OTURUYOR, NVL(D.T_ARSA_PAYI, 0) AS ARSAPAYI");

// A LEFT JOIN, so vacant flats still appear; their NULL resident columns become an empty name, id
// 0 and false flags in readFlats.
const QString kResidentJoin = QStringLiteral(
    " LEFT JOIN A_UYE U ON U.T_APARTID = D.T_APARTID AND U.T_BLOKID = D.T_BLOKID AND U.T_AKTIF = 1"
    " AND U.T_SIRA = D.T_OTURAN_UYEID");

const QString kOrder = QStringLiteral(" ORDER BY D.T_KULLANIMTURU, B.T_BLOKADI, ") + NaturalOrder::floor(QStringLiteral("D.T_KAT"))
                       + QStringLiteral(", ") + NaturalOrder::door(QStringLiteral("D.T_KAPINO"));

QList<ChargeStore::Flat> readFlats(SqlQuery &q)
{
    // Column positions are looked up once by alias before the loop, so the SELECT's column order
    // can change without touching the reads.
    const int tur = q.column(QStringLiteral("TUR")), blok = q.column(QStringLiteral("BLOK")),
              kat = q.column(QStringLiteral("KAT")), kapi = q.column(QStringLiteral("KAPINO")),
              ad = q.column(QStringLiteral("UYEADISOYADI")), oda = q.column(QStringLiteral("ODA")),
              m2 = q.column(QStringLiteral("M2")), sahip = q.column(QStringLiteral("MULKIYETADI")),
              uye = q.column(QStringLiteral("UYEID")), daire = q.column(QStringLiteral("DAIREID")),
              yon = q.column(QStringLiteral("T_YONETICI_MI")), kapici = q.column(QStringLiteral("T_KAPICI_MI")),
              oturuyor = q.column(QStringLiteral("T_MULKIYET_SAHIBI_OTURUYOR")),
              arsa = q.column(QStringLiteral("ARSAPAYI"));
    QList<ChargeStore::Flat> flats;
    QSet<int> seen;
    while (q.next()) {
        ChargeStore::Flat f;
        f.flatId = q.value(daire).toInt();
        // Rows whose flat id was already read are skipped, keeping the first; this collapses a
        // flat that sits in the basket twice.
        if (seen.contains(f.flatId))
            continue;
        seen.insert(f.flatId);
        f.usage = q.value(tur).toString();
        f.block = q.value(blok).toString();
        f.floor = q.value(kat).toString();
        f.door = q.value(kapi).toString();
        f.residentName = q.value(ad).toString();
        f.rooms = q.value(oda).toString();
        f.m2 = q.value(m2);
        f.owner = q.value(sahip).toString();
        f.residentId = q.value(uye).toInt();
        // Flags are true only for the stored value 1; NULL or any other value reads as false.
        f.manager = q.value(yon).toInt() == 1;
        f.doorman = q.value(kapici).toInt() == 1;
        f.ownerLivesHere = q.value(oturuyor).toInt() == 1;
        f.landShare = q.value(arsa).toInt();
        flats.append(f);
    }
    return flats;
}

// The rows of one posting: ids from `first` on, each flat with its amount, the values every
// row shares bound once and the per-row ones as one bound JSON list read back by JSON_TABLE.
void insertRows(const QSqlDatabase &db, int apartId, const QList<ChargeStore::Flat> &rows, const QList<Money> &amounts,
                const ChargeStore::Charge &charge, const ChargeStore::Posted &posted, int rowsPerInsert)
{
    const QString sql = QStringLiteral(
        "INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_ACIKLAMA,"
        " T_TUTAR, T_SK_TARIH, T_TARIH, T_DONEM, T_CREATEUSER, T_KATEGORI, T_TUR_DETAY_SIRA)"
        " SELECT R.H, :APARTID, R.U, R.D, 0, 1, :ACIKLAMA, R.T, :SKTARIH, :TARIH, :DONEM, :CREATEUSER, :KATEGORI, :AIDATID"
        " FROM JSON_TABLE(:SATIRLAR, '$[*]' COLUMNS (H INT PATH '$[0]', U INT PATH '$[1]', D INT PATH '$[2]',"
        " T DECIMAL(12,2) PATH '$[3]')) AS R");
    // rowsPerInsert must be at least 1, or start never advances; both callers clamp it. Each pass
    // sends up to rowsPerInsert rows as one JSON array, so 2500 rows at 1000 give three
    // statements.
    for (qsizetype start = 0; start < rows.size(); start += rowsPerInsert) {
        const qsizetype end = std::min(rows.size(), start + rowsPerInsert);
        QJsonArray list;
        for (qsizetype i = start; i < end; ++i) {
            const ChargeStore::Flat &f = rows[i];
            // The id uses the absolute index i, not the chunk offset, so ids run on across chunks:
            // first id 500 gives ids 500 to 2999 for 2500 flats. amounts must hold an entry for
            // every row.
            list.append(QJsonArray{posted.firstMovementId + int(i),
                                   ChargeRules::chargedMember(charge.target, f.residentId, f.ownerLivesHere), f.flatId,
                                   amounts[i].toDecimalText()});
        }
        // Only the JSON list differs between chunks; the shared values are bound afresh on each
        // new statement.
        SqlQuery(db, sql)
            .bind(kApart, apartId)
            .bind(QStringLiteral("ACIKLAMA"), charge.description)
            .bind(QStringLiteral("SKTARIH"), charge.due)
            .bind(QStringLiteral("TARIH"), charge.date)
            .bind(QStringLiteral("DONEM"), charge.period)
            .bind(QStringLiteral("CREATEUSER"), charge.userId)
            .bind(QStringLiteral("KATEGORI"), charge.category)
            .bind(QStringLiteral("AIDATID"), posted.group)
            .bind(QStringLiteral("SATIRLAR"), jsonList(list))
            .exec();
    }
}

} // namespace

QList<ChargeStore::Flat> ChargeStore::allFlats(const QSqlDatabase &db, int apartId)
{
    SqlQuery q(db, kFlatColumns + QStringLiteral(" FROM A_TANIM_BLOK B, A_TANIM_DAIRE D") + kResidentJoin
                       + QStringLiteral(" WHERE D.T_APARTID = :APARTID AND B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID")
                       + kOrder);
    q.bind(kApart, apartId).exec();
    return readFlats(q);
}

QList<ChargeStore::Flat> ChargeStore::flatsOutsideBasket(const QSqlDatabase &db, int apartId, const QString &search)
{
    QString sql = kFlatColumns + QStringLiteral(" FROM A_TANIM_BLOK B, A_TANIM_DAIRE D") + kResidentJoin
        + QStringLiteral(" WHERE D.T_APARTID = :APARTID AND B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID");
    // The search filters on the resident's name; the text goes through likeEscaped before it sits
    // between the two % wildcards.
    if (!search.isEmpty())
        sql += QStringLiteral(" AND U.T_ADISOYADI LIKE CONCAT('%', :ARA, '%')");
    // Flats with any basket row in this building are excluded, whoever added them.
    sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM A_UYE_HAREKET_TEMP T"
                          " WHERE T.T_APARTID = D.T_APARTID AND T.T_DAIREID = D.T_SIRA)")
        + kOrder;
    SqlQuery q(db, sql);
    q.bind(kApart, apartId);
    if (!search.isEmpty())
        q.bind(QStringLiteral("ARA"), likeEscaped(search));
    q.exec();
    return readFlats(q);
}

QList<ChargeStore::Flat> ChargeStore::basket(const QSqlDatabase &db, int apartId)
{
    // Joins each basket row to its flat and block, so a flat added twice returns two rows until
    // readFlats drops the later one; T_SIRA is the last sort key, so the kept row is the one with
    // the lower T_SIRA.
    SqlQuery q(db, kFlatColumns
                       + QStringLiteral(" FROM A_UYE_HAREKET_TEMP T, A_TANIM_BLOK B, A_TANIM_DAIRE D") + kResidentJoin
                       + QStringLiteral(" WHERE D.T_APARTID = :APARTID AND B.T_APARTID = D.T_APARTID"
                                        " AND B.T_BLOKID = D.T_BLOKID AND T.T_APARTID = B.T_APARTID"
                                        " AND T.T_DAIREID = D.T_SIRA")
                       + kOrder + QStringLiteral(", T.T_SIRA"));
    q.bind(kApart, apartId).exec();
    return readFlats(q);
}

void ChargeStore::addToBasket(const QSqlDatabase &db, int apartId, const QList<Flat> &flats, const BasketNote &note)
{
    // An empty list returns before opening a transaction.
    if (flats.isEmpty())
        return;
    return Transaction::run(db, [&](Transaction &tx) -> void {
        for (qsizetype start = 0; start < flats.size(); start += kRowsPerInsert) {
            const qsizetype end = std::min(flats.size(), start + kRowsPerInsert);
            QString sql = QStringLiteral("INSERT INTO A_UYE_HAREKET_TEMP"
                                         " (T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_TARIH, T_DONEM, T_ACIKLAMA) VALUES ");
            for (qsizetype i = start; i < end; ++i) {
                if (i > start)
                    sql += QLatin1Char(',');
                // Placeholders are numbered within the chunk, U0 to U999 at most, so each
                // statement has its own set; the date, period and note are shared by all rows.
                sql += QStringLiteral("(:APARTID, :U%1, :D%1, 0, 1, :TARIH, :DONEM, :ACIKLAMA)").arg(i - start);
            }
            SqlQuery q(db, sql);
            q.bind(kApart, apartId)
                .bind(QStringLiteral("TARIH"), note.date)
                .bind(QStringLiteral("DONEM"), note.period)
                .bind(QStringLiteral("ACIKLAMA"), note.description);
            for (qsizetype i = start; i < end; ++i) {
                q.bind(QStringLiteral("U%1").arg(i - start), flats[i].residentId);
                q.bind(QStringLiteral("D%1").arg(i - start), flats[i].flatId);
            }
            q.exec();
        }
        // Commit comes only after every chunk has run, so a partly filled basket is never
        // committed.
        tx.commit();
    });
}

void ChargeStore::removeFromBasket(const QSqlDatabase &db, int apartId, int flatId)
{
    // Removes every basket row of the flat, duplicates included.
    SqlQuery(db, QStringLiteral("DELETE FROM A_UYE_HAREKET_TEMP WHERE T_APARTID = :APARTID AND T_DAIREID = :DAIREID"))
        .bind(kApart, apartId)
        .bind(QStringLiteral("DAIREID"), flatId)
        .exec();
}

void ChargeStore::emptyBasket(const QSqlDatabase &db, int apartId)
{
    // Clears the whole building's basket, not just one user's rows.
    SqlQuery(db, QStringLiteral("DELETE FROM A_UYE_HAREKET_TEMP WHERE T_APARTID = :APARTID")).bind(kApart, apartId).exec();
}

ChargeStore::Posted ChargeStore::post(const QSqlDatabase &db, int apartId, const QList<Flat> &flats,
                                      const Charge &charge, int rowsPerInsert)
{
    // A flat is charged once per posting, however often it came into the list.
    QList<Flat> rows;
    QSet<int> seen;
    // Keeps the first occurrence of each flat id, so rows stay in the given order.
    for (const Flat &f : flats) {
        if (!seen.contains(f.flatId)) {
            seen.insert(f.flatId);
            rows.append(f);
        }
    }
    Posted posted;
    posted.rows = int(rows.size());
    // With no flats, returns zero rows, group 0 and id 0 without touching the counters or the
    // basket.
    if (rows.isEmpty())
        return posted;
    // Non-positive chunk sizes become 1 so insertRows always advances.
    rowsPerInsert = std::max(1, rowsPerInsert);

    return Transaction::run(db, [&](Transaction &tx) -> ChargeStore::Posted {
        const ChargeRules::Group rule = ChargeRules::groupRule(charge.target, posted.rows);
        // A single-flat posting gets step 0, so its group stays 0 and the posting-group counter is
        // untouched; several flats advance it by 1 for residents or by 2 for owners.
        if (rule.step > 0)
            posted.group = Counters::advancePostingGroup(tx, apartId, rule.step) + rule.offset;
        // Reserves one movement id per row; insertRows numbers the rows from the returned first
        // id.
        posted.firstMovementId = Counters::takeMovementIds(tx, apartId, posted.rows);
        insertRows(db, apartId, rows, QList<Money>(rows.size(), charge.amount), charge, posted, rowsPerInsert);
        // The basket is emptied inside the same transaction, even when the flats did not come from
        // it.
        emptyBasket(db, apartId);
        tx.commit();
        return posted;
    });
}

ChargeStore::Posted ChargeStore::postEach(Transaction &tx, int apartId, const QList<Flat> &flats, const QList<Money> &amounts,
                                          const Charge &charge, int rowsPerInsert)
{
    Posted posted;
    posted.rows = int(flats.size());
    if (flats.isEmpty())
        return posted;
    // Passing at least 2 makes groupRule return a non-zero step, so a one-flat call still advances
    // the counter.
    const ChargeRules::Group rule = ChargeRules::groupRule(charge.target, std::max(2, posted.rows));
    posted.group = Counters::advancePostingGroup(tx, apartId, rule.step) + rule.offset;
    posted.firstMovementId = Counters::takeMovementIds(tx, apartId, posted.rows);
    // Unlike post, repeated flats are not dropped, amounts must line up with flats, and nothing is
    // committed here; the caller's transaction decides.
    insertRows(tx.database(), apartId, flats, amounts, charge, posted, std::max(1, rowsPerInsert));
    return posted;
}
