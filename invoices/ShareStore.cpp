/*
 * Reads and writes the tables behind sharing an invoice over a building's flats. areaRows reads
 * the area view with each flat's land share and lets ShareRules::addTotals fill in the totals. The
 * reading and typed-amount options each refill a per-building scratch table (prepare…), list it
 * (readings, typedAmounts) and update single rows as values are typed (save…). At posting, inside
 * one transaction, check… locks the scratch rows and compares them with the screen's,
 * archiveReadings copies the readings under the invoice, and postDebts writes one movement per
 * debt. Bulk rows travel to the server as one bound JSON list that JSON_TABLE unpacks.
 */
#include "invoices/ShareStore.h"

#include "db/NaturalOrder.h"
#include "db/Counters.h"
#include "db/JsonList.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"

#include <algorithm>
#include <tuple>

namespace {

// Placeholder names shared by the statements below; a :BLOK of 0 selects every block of the
// building.
const QString kApart = QStringLiteral("APARTID");
const QString kBlock = QStringLiteral("BLOK");

// The flat's block, door and resident as the lists show them, from the area view A.
const QString kMemberColumns = QStringLiteral("A.T_BLOKADI, A.T_KAPINO, A.ADI_SOYADI");
// Block name, then door through NaturalOrder::door, then resident; list queries may append their
// own tie-breaker after it.
const QString kMemberOrder = QStringLiteral(" ORDER BY A.T_BLOKADI, ") + NaturalOrder::door(QStringLiteral("A.T_KAPINO"))
                             + QStringLiteral(", A.ADI_SOYADI");

// Expects the query to select T_UYEID and T_DAIREID under these names, which is why areaRows
// aliases A.DAIRE_ID AS T_DAIREID.
ShareStore::Member memberOf(const SqlQuery &q)
{
    return {q.text(QStringLiteral("T_BLOKADI")), q.text(QStringLiteral("T_KAPINO")), q.text(QStringLiteral("ADI_SOYADI")),
            q.toInt(QStringLiteral("T_UYEID")), q.toInt(QStringLiteral("T_DAIREID"))};
}

// The rows from start to end as one JSON list (see jsonList).
template <typename T, typename F>
QString jsonRows(const QList<T> &rows, qsizetype start, qsizetype end, F &&row)
{
    // The index is the row's position in the whole list, not in the batch; end is exclusive, so
    // start 1000 and end 1500 give 500 entries numbered 1000 to 1499.
    QJsonArray list;
    for (qsizetype i = start; i < end; ++i)
        list.append(row(rows[i], i));
    return jsonList(list);
}

// A missing amount goes out as JSON null instead of a number; a present one as decimal text, so no
// binary floating value is involved.
QJsonValue decimalOrNull(const std::optional<Money> &m) { return m ? QJsonValue(m->toDecimalText()) : QJsonValue(QJsonValue::Null); }

QJsonValue microsOrNull(const std::optional<qint64> &micros)
{
    return micros ? QJsonValue(ShareRules::microsText(*micros)) : QJsonValue(QJsonValue::Null);
}

} // namespace

QList<ShareStore::AreaRow> ShareStore::areaRows(const QSqlDatabase &db, int apartId, int block)
{
    // The LEFT JOIN keeps flats with no A_TANIM_DAIRE row; their ARSA_PAYI is NULL and becomes
    // landShare 0.
    SqlQuery q(db, QStringLiteral("SELECT ") + kMemberColumns
                       + QStringLiteral(", A.T_UYEID, A.DAIRE_ID AS T_DAIREID, A.T_BLOKID, A.DAIRE_M2,"
                                        " A.YONETICI_MI, A.KAPICI_MI, A.T_YON_DOGALGAZ, A.T_KAPICI_DOGALGAZ, D.T_ARSA_PAYI AS ARSA_PAYI"
                                        " FROM A_M2 A"
                                        " LEFT JOIN A_TANIM_DAIRE D ON D.T_APARTID = A.T_ID AND D.T_SIRA = A.DAIRE_ID"
                                        " WHERE A.T_ID = :APARTID AND (:BLOK = 0 OR A.T_BLOKID = :BLOK)")
                       + kMemberOrder + QStringLiteral(", A.DAIRE_ID"));
    q.bind(kApart, apartId).bind(kBlock, block).exec();
    QList<AreaRow> rows;
    while (q.next()) {
        AreaRow r;
        r.member = memberOf(q);
        r.flat.m2 = q.value(QStringLiteral("DAIRE_M2")).toLongLong();
        r.flat.block = q.toInt(QStringLiteral("T_BLOKID"));
        // Manager and doorman count only when the column is exactly 1, while any nonzero gas flag
        // counts as paying.
        r.flat.manager = q.toInt(QStringLiteral("YONETICI_MI")) == 1;
        r.flat.doorman = q.toInt(QStringLiteral("KAPICI_MI")) == 1;
        r.flat.managerPaysGas = q.toInt(QStringLiteral("T_YON_DOGALGAZ")) != 0;
        r.flat.doormanPaysGas = q.toInt(QStringLiteral("T_KAPICI_DOGALGAZ")) != 0;
        r.landShare = q.value(QStringLiteral("ARSA_PAYI")).toLongLong();
        rows.append(r);
    }
    QList<ShareRules::AreaFlat> flats;
    for (const AreaRow &r : rows)
        flats.append(r.flat);
    // addTotals works on the whole list at once; the results are copied back by position, so the
    // i-th flat returns to the i-th row.
    ShareRules::addTotals(flats);
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].flat = flats[i];
    return rows;
}

bool ShareStore::hasLandShares(const QSqlDatabase &db, int apartId)
{
    // Stops at the first flat with a land share; true exactly when such a row exists.
    SqlQuery q(db, QStringLiteral("SELECT 1 FROM A_TANIM_DAIRE D WHERE D.T_APARTID = :APARTID AND D.T_ARSA_PAYI IS NOT NULL LIMIT 1"));
    q.bind(kApart, apartId).exec();
    return q.next();
}

void ShareStore::prepareReadings(const QSqlDatabase &db, int apartId, int kind, int block, int userId)
{
    // The column of the kind's last reading; one of four fixed names, never user input.
    static const QString columns[] = {QStringLiteral("ELEKTRIK"), QStringLiteral("SU"), QStringLiteral("TELEFON"),
                                      QStringLiteral("DOGALGAZ")};
    // The column name is spliced into the SQL text rather than bound, so kind is checked first: 1
    // reads ELEKTRIK, 4 reads DOGALGAZ, and anything else throws before a transaction starts.
    if (kind < 1 || kind > 4)
        throw DbError(QStringLiteral("Geçersiz tesisat türü: %1").arg(kind));
    // Delete and insert share one transaction: if the insert throws, commit is not reached and the
    // building's old rows stay.
    return Transaction::run(db, [&](Transaction &tx) -> void {
        SqlQuery(db, QStringLiteral("DELETE FROM A_FATURA_ISKAN_TMP WHERE T_APARTID = :APARTID")).bind(kApart, apartId).exec();
        // Positional insert in the table's column order: the flat's last reading of the kind
        // becomes the first index, the remaining figures start at zero, with the user and today's
        // date.
        SqlQuery(db, QStringLiteral("INSERT INTO A_FATURA_ISKAN_TMP"
                                    " SELECT 0, A.T_ID, A.T_UYEID, A.DAIRE_ID, A.%1, 0, 0, 0, 0, :USER, CURDATE()"
                                    " FROM A_TESISAT_SONENDEKS_UYE A WHERE A.T_ID = :APARTID AND (:BLOK = 0 OR A.T_BLOKID = :BLOK)")
                         .arg(columns[kind - 1]))
            .bind(kApart, apartId)
            .bind(kBlock, block)
            .bind(QStringLiteral("USER"), userId)
            .exec();
        tx.commit();
    });
}

QList<ShareStore::ReadingRow> ShareStore::readings(const QSqlDatabase &db, int apartId)
{
    // The inner join on building, flat and member leaves out scratch rows with no matching
    // area-view flat.
    SqlQuery q(db, QStringLiteral("SELECT ") + kMemberColumns
                       + QStringLiteral(", T.T_UYEID, T.T_DAIREID, T.T_ILK_ENDEKS, T.T_SON_ENDEKS, T.T_HESAPLANAN_BIRIMF,"
                                        " T.T_HESAPLANAN_GTOPLAM"
                                        " FROM A_FATURA_ISKAN_TMP T"
                                        " JOIN A_M2 A ON A.T_ID = T.T_APARTID AND A.DAIRE_ID = T.T_DAIREID AND A.T_UYEID = T.T_UYEID"
                                        " WHERE T.T_APARTID = :APARTID")
                       + kMemberOrder);
    q.bind(kApart, apartId).exec();
    QList<ReadingRow> rows;
    while (q.next()) {
        ReadingRow r;
        r.member = memberOf(q);
        r.first = q.toInt(QStringLiteral("T_ILK_ENDEKS"));
        r.last = q.toInt(QStringLiteral("T_SON_ENDEKS"));
        // A NULL stored share leaves share empty, which marks the row as not yet computed.
        const QVariant share = q.value(QStringLiteral("T_HESAPLANAN_GTOPLAM"));
        if (!share.isNull())
            r.share = Money::fromVariant(share);
        rows.append(r);
    }
    return rows;
}

void ShareStore::saveReading(const QSqlDatabase &db, int apartId, int memberId, int flatId, int first, int last)
{
    // The difference is worked out here: first 1200 and last 1350 store 150.
    SqlQuery(db, QStringLiteral("UPDATE A_FATURA_ISKAN_TMP SET T_ILK_ENDEKS = :ILK, T_SON_ENDEKS = :SON,"
                                " T_HESAPLANAN_ENDEKS = :FARK"
                                " WHERE T_APARTID = :APARTID AND T_UYEID = :UYEID AND T_DAIREID = :DAIREID"))
        .bind(QStringLiteral("ILK"), first)
        .bind(QStringLiteral("SON"), last)
        .bind(QStringLiteral("FARK"), last - first)
        .bind(kApart, apartId)
        .bind(QStringLiteral("UYEID"), memberId)
        .bind(QStringLiteral("DAIREID"), flatId)
        .exec();
}

void ShareStore::storeIndexShares(const QSqlDatabase &db, int apartId, const QList<ReadingRow> &rows)
{
    // An empty list sends no statement at all.
    if (rows.isEmpty())
        return;
    // Each entry is [member, flat, unit price, share]; rows absent from the list keep their stored
    // values.
    const QString list = jsonRows(rows, 0, rows.size(), [](const ReadingRow &r, qsizetype) {
        return QJsonArray{r.member.memberId, r.member.flatId, microsOrNull(r.unitMicros), decimalOrNull(r.share)};
    });
    SqlQuery(db, QStringLiteral("UPDATE A_FATURA_ISKAN_TMP T"
                                " JOIN JSON_TABLE(:SATIRLAR, '$[*]' COLUMNS (U INT PATH '$[0]', D INT PATH '$[1]',"
                                " P DECIMAL(18,6) PATH '$[2]', G DECIMAL(12,2) PATH '$[3]')) AS R"
                                " ON T.T_UYEID = R.U AND T.T_DAIREID = R.D"
                                " SET T.T_HESAPLANAN_BIRIMF = R.P, T.T_HESAPLANAN_GTOPLAM = R.G"
                                " WHERE T.T_APARTID = :APARTID"))
        .bind(QStringLiteral("SATIRLAR"), list)
        .bind(kApart, apartId)
        .exec();
}

void ShareStore::prepareTypedAmounts(const QSqlDatabase &db, int apartId, int block)
{
    // Same refill pattern as prepareReadings: one zero-amount row per flat of the block, with
    // T_TUR 0 and T_TUR_DETAY 3.
    return Transaction::run(db, [&](Transaction &tx) -> void {
        SqlQuery(db, QStringLiteral("DELETE FROM A_UYE_HAREKET_TEMP WHERE T_APARTID = :APARTID")).bind(kApart, apartId).exec();
        SqlQuery(db, QStringLiteral("INSERT INTO A_UYE_HAREKET_TEMP (T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY,"
                                    " T_TUR_DETAY_SIRA, T_ACIKLAMA, T_TUTAR, T_DONEM)"
                                    " SELECT A.T_ID, A.T_UYEID, A.DAIRE_ID, 0, 3, 0, '', 0.00, ''"
                                    " FROM A_M2 A WHERE A.T_ID = :APARTID AND (:BLOK = 0 OR A.T_BLOKID = :BLOK)"))
            .bind(kApart, apartId)
            .bind(kBlock, block)
            .exec();
        tx.commit();
    });
}

QList<ShareStore::TypedRow> ShareStore::typedAmounts(const QSqlDatabase &db, int apartId)
{
    // T_SIRA breaks ties between rows that sort alike on block, door and name.
    SqlQuery q(db, QStringLiteral("SELECT ") + kMemberColumns
                       + QStringLiteral(", T.T_UYEID, T.T_DAIREID, T.T_TUTAR FROM A_UYE_HAREKET_TEMP T"
                                        " JOIN A_M2 A ON A.T_ID = T.T_APARTID AND A.DAIRE_ID = T.T_DAIREID AND A.T_UYEID = T.T_UYEID"
                                        " WHERE T.T_APARTID = :APARTID")
                       + kMemberOrder + QStringLiteral(", T.T_SIRA"));
    q.bind(kApart, apartId).exec();
    QList<TypedRow> rows;
    while (q.next())
        rows.append({memberOf(q), q.money(QStringLiteral("T_TUTAR"))});
    return rows;
}

void ShareStore::saveTypedAmount(const QSqlDatabase &db, int apartId, int memberId, int flatId, Money amount)
{
    // Matched on building, member and flat, like saveReading.
    SqlQuery(db, QStringLiteral("UPDATE A_UYE_HAREKET_TEMP SET T_TUTAR = :TUTAR"
                                " WHERE T_APARTID = :APARTID AND T_UYEID = :UYEID AND T_DAIREID = :DAIREID"))
        .bind(QStringLiteral("TUTAR"), amount)
        .bind(kApart, apartId)
        .bind(QStringLiteral("UYEID"), memberId)
        .bind(QStringLiteral("DAIREID"), flatId)
        .exec();
}

namespace {

// Compares the building's locked scratch rows with the shown ones, as sorted key lists.
template <typename Key>
void compareSorted(QList<Key> stored, QList<Key> shown)
{
    // Sorting both sides makes the comparison ignore row order; duplicates still count, so a row
    // present twice must be shown twice.
    std::sort(stored.begin(), stored.end());
    std::sort(shown.begin(), shown.end());
    if (stored != shown)
        throw ShareStore::ScratchChanged();
}

} // namespace

void ShareStore::checkReadings(Transaction &tx, int apartId, const QList<ReadingRow> &shown)
{
    using Key = std::tuple<int, int, int, int>;
    // FOR UPDATE holds these rows until the posting's transaction ends, so no one can refill them
    // between this check and the writes; the key covers both indexes, so an edit from another
    // computer also counts as a change.
    SqlQuery q(tx.database(), QStringLiteral("SELECT T_UYEID, T_DAIREID, T_ILK_ENDEKS, T_SON_ENDEKS FROM A_FATURA_ISKAN_TMP"
                                             " WHERE T_APARTID = :APARTID FOR UPDATE"));
    q.bind(kApart, apartId).exec();
    QList<Key> stored;
    while (q.next())
        stored.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
    QList<Key> keys;
    for (const ReadingRow &r : shown)
        keys.append({r.member.memberId, r.member.flatId, r.first, r.last});
    compareSorted(stored, keys);
}

void ShareStore::checkTypedAmounts(Transaction &tx, int apartId, const QList<TypedRow> &shown)
{
    using Key = std::tuple<int, int, std::int64_t>;
    SqlQuery q(tx.database(), QStringLiteral("SELECT T_UYEID, T_DAIREID, T_TUTAR FROM A_UYE_HAREKET_TEMP"
                                             " WHERE T_APARTID = :APARTID FOR UPDATE"));
    q.bind(kApart, apartId).exec();
    QList<Key> stored;
    while (q.next())
        stored.append({q.value(0).toInt(), q.value(1).toInt(), Money::fromVariant(q.value(2)).kurus()});
    QList<Key> keys;
    for (const TypedRow &r : shown)
        keys.append({r.member.memberId, r.member.flatId, r.amount.kurus()});
    compareSorted(stored, keys);
}

void ShareStore::archiveReadings(Transaction &tx, int apartId, int invoiceId, int userId, const QList<ReadingRow> &shown)
{
    // Nothing shown, nothing archived.
    if (shown.isEmpty())
        return;
    const QString list = jsonRows(shown, 0, shown.size(), [](const ReadingRow &r, qsizetype) {
        return QJsonArray{r.member.memberId, r.member.flatId, r.first, r.last, microsOrNull(r.unitMicros), decimalOrNull(r.share)};
    });
    // T_HESAPLANAN_ENDEKS is computed in SQL as last minus first, the same rule saveReading uses.
    SqlQuery(tx.database(),
             QStringLiteral("INSERT INTO A_FATURA_ISKAN (T_ID, T_APARTID, T_UYEID, T_DAIREID, T_ILK_ENDEKS, T_SON_ENDEKS,"
                            " T_HESAPLANAN_ENDEKS, T_HESAPLANAN_BIRIMF, T_HESAPLANAN_GTOPLAM, T_CREATE_USERID)"
                            " SELECT :FATURA, :APARTID, R.U, R.D, R.I, R.S, R.S - R.I, R.P, R.G, :USER"
                            " FROM JSON_TABLE(:SATIRLAR, '$[*]' COLUMNS (U INT PATH '$[0]', D INT PATH '$[1]',"
                            " I INT PATH '$[2]', S INT PATH '$[3]', P DECIMAL(18,6) PATH '$[4]', G DECIMAL(12,2) PATH '$[5]')) AS R"))
        .bind(QStringLiteral("FATURA"), invoiceId)
        .bind(kApart, apartId)
        .bind(QStringLiteral("USER"), userId)
        .bind(QStringLiteral("SATIRLAR"), list)
        .exec();
}

void ShareStore::postDebts(Transaction &tx, const Posting &p, const QList<Debt> &debts, int rowsPerInsert)
{
    if (debts.isEmpty())
        return;
    // A batch size below 1 is raised to 1 so the loop always advances.
    rowsPerInsert = std::max(1, rowsPerInsert);
    // Ids are reserved once for every debt: with 2500 debts and 1000 per insert, three statements
    // of 1000, 1000 and 500 rows use ids first to first+2499.
    const int first = Counters::takeMovementIds(tx, p.apartId, int(debts.size()));
    // The values every row shares are bound once; ids, members, flats and shares travel as
    // one bound JSON list.
    const QString sql = QStringLiteral(
        "INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY, T_TUR_DETAY_SIRA,"
        " T_ACIKLAMA, T_TUTAR, T_TARIH, T_DONEM, T_CREATEUSER, T_SK_TARIH)"
        " SELECT R.H, :APARTID, R.U, R.D, 0, :TURDETAY, :TURDETAYSIRA, :ACIKLAMA, R.T, :TARIH, :DONEM, :CREATEUSER, :SKTARIH"
        " FROM JSON_TABLE(:SATIRLAR, '$[*]' COLUMNS (H INT PATH '$[0]', U INT PATH '$[1]', D INT PATH '$[2]',"
        " T DECIMAL(12,2) PATH '$[3]')) AS R");
    for (qsizetype start = 0; start < debts.size(); start += rowsPerInsert) {
        // The last batch is cut at the list's end.
        const qsizetype end = std::min(debts.size(), start + rowsPerInsert);
        const QString list = jsonRows(debts, start, end, [first](const Debt &d, qsizetype i) {
            return QJsonArray{first + int(i), d.memberId, d.flatId, d.amount.toDecimalText()};
        });
        SqlQuery(tx.database(), sql)
            .bind(QStringLiteral("APARTID"), p.apartId)
            .bind(QStringLiteral("TURDETAY"), p.debtKind)
            .bind(QStringLiteral("TURDETAYSIRA"), p.invoiceId)
            .bind(QStringLiteral("ACIKLAMA"), p.description)
            .bind(QStringLiteral("TARIH"), p.date)
            .bind(QStringLiteral("DONEM"), p.period)
            .bind(QStringLiteral("CREATEUSER"), p.userId)
            .bind(QStringLiteral("SKTARIH"), p.due)
            .bind(QStringLiteral("SATIRLAR"), list)
            .exec();
    }
}
