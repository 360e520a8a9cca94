/*
 * Builds each report's result set from SQL against one building, identified by apartId and bound
 * as :APARTID. The member statements share fragments from the anonymous namespace, and they must
 * be combined so that kPerson's DS alias comes from the join in kMemberMovements; bindMember fills
 * that join's parameters. Most public functions execute their query, read it into a ResultSet,
 * then add constants such as the building name. incomeExpense instead reads movements into
 * periods::Movement and files them under active periods. It then builds its result set row by row
 * and adds opening and closing cash.
 */
#include "reports/ReportStore.h"

#include "ui/conventions/AmountText.h"
#include "db/NaturalOrder.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "ledger/LateChargeRules.h"
#include "domain/PeriodRules.h"

namespace ReportStore {
namespace {

// The text the statement's member list shows (the balance in Turkish form) and the member is found again by.
const QString kChoiceText =
    QStringLiteral("CONCAT(B.T_BLOKADI, ' | ', B.T_KAPINO, ' | ', B.ADISOYADI, ' | ', FORMAT(B.KALAN, 2, 'tr_TR'), ' TL')");

// A movement's label; the first statement writes instalment and gas payments in capitals.
QString movementLabel(bool capitalPayments)
{
    // With capitals on, detail 2 and 3 rows that are payments (T_TUR 1) read in upper case, while
    // debts of the same detail stay mixed case.
    const QString taksit = capitalPayments ? QStringLiteral("CASE WHEN H.T_TUR = 1 THEN 'TAKSİT' ELSE 'Taksit' END")
                                           : QStringLiteral("'Taksit'");
    const QString gaz = capitalPayments ? QStringLiteral("CASE WHEN H.T_TUR = 1 THEN 'DOĞALGAZ' ELSE 'Doğalgaz' END")
                                        : QStringLiteral("'Doğalgaz'");
    // Detail 1 takes its label from the building's general code of type 2 whose code equals the
    // movement's category; a detail outside 1 to 7 gives NULL.
    return QStringLiteral(" CASE H.T_TUR_DETAY"
                          "   WHEN 1 THEN (SELECT K.T_KODADI FROM A_GENELKOD K"
                          "                 WHERE K.T_APARTID = H.T_APARTID AND K.T_TUR = 2 AND K.T_KOD = H.T_KATEGORI)"
                          "   WHEN 2 THEN %1 WHEN 3 THEN %2 WHEN 4 THEN 'Ödeme' WHEN 5 THEN 'Başlangınç Borcu'"
                          "   WHEN 6 THEN 'Elektirik' WHEN 7 THEN 'Su' END TURDETAY,")
        .arg(taksit, gaz);
}

// The movement's person: the flat's owner for member 0, else the member.
const QString kPerson = QStringLiteral(
    " CASE WHEN H.T_UYEID = 0 THEN DS.T_M_ADI_SOYADI"
    "      ELSE (SELECT U.T_ADISOYADI FROM A_UYE U WHERE U.T_APARTID = H.T_APARTID AND U.T_SIRA = H.T_UYEID) END ADI_SOYADI,");

// The member's movements on the member's flat of the chosen block.
const QString kMemberMovements = QStringLiteral(
    " FROM A_UYE_HAREKET H"
    " JOIN A_TANIM_DAIRE DS ON DS.T_APARTID = H.T_APARTID AND DS.T_SIRA = H.T_DAIREID AND DS.T_BLOKID = :BLOKID"
    " WHERE H.T_APARTID = :APARTID AND H.T_DAIREID = :DAIREID AND H.T_UYEID = :UYEID");

// Both constants are read with their own queries on every call, so a report with no rows still
// carries them.
void addBuildingConstants(ResultSet &rs, const QSqlDatabase &db, int apartId)
{
    rs.setConstant(QStringLiteral("T_PELKORAN_ADI"), buildingName(db, apartId));
    rs.setConstant(QStringLiteral("T_KULLANICIADI"), managerName(db, apartId));
}

// Unlike addBuildingConstants, the manager's name is not added here.
void addMemberConstants(ResultSet &rs, const QSqlDatabase &db, int apartId, const Member &member)
{
    rs.setConstant(QStringLiteral("T_PELKORAN_ADI"), buildingName(db, apartId));
    rs.setConstant(QStringLiteral("blok"), member.blockName);
    rs.setConstant(QStringLiteral("kapino"), member.door);
    // KALANTL is the balance as read when the member was chosen, formatted by formatAmount, and is
    // not recomputed from the movements.
    rs.setConstant(QStringLiteral("KALANTL"), formatAmount(member.balance));
    rs.setConstant(QStringLiteral("ADI_SOYADI"), member.name);
}

SqlQuery &bindMember(SqlQuery &q, int apartId, const Member &member)
{
    // The four names match the placeholders of kMemberMovements; BLOKID sits in the join, so
    // movements on a flat outside the member's block are left out.
    return q.bind(QStringLiteral("APARTID"), apartId)
        .bind(QStringLiteral("BLOKID"), member.blockId)
        .bind(QStringLiteral("DAIREID"), member.flatId)
        .bind(QStringLiteral("UYEID"), member.memberId);
}

} // namespace

QString buildingName(const QSqlDatabase &db, int apartId)
{
    return sqlScalar(db, QStringLiteral("SELECT T_PELKORAN_ADI FROM A_PELKORAN_TANIM WHERE T_ID = :APARTID"),
                     QStringLiteral("APARTID"), apartId)
        .toString();
}

QString managerName(const QSqlDatabase &db, int apartId)
{
    // One name even when a building has several active accounts: joining the accounts to
    // every row would print each row once per account.
    return sqlScalar(db,
                     QStringLiteral("SELECT T_KULLANICIADI FROM A_KULLANICILAR"
                                    " WHERE T_APART_ID = :APARTID AND T_AKTIF = 1 ORDER BY T_USERID LIMIT 1"),
                     QStringLiteral("APARTID"), apartId)
        .toString();
}

ResultSet memberList(const QSqlDatabase &db, int apartId)
{
    // The resident's name, phone and moving-in date appear only when the owner does not live there
    // and a member name exists. An owner-occupied flat shows the fixed owner text, and a flat with
    // no occupancy flag shows the empty-ownership text. A land share of 12 with a denominator of
    // 480 gives 12/480, and a missing denominator gives 12/?. Both joins are LEFT, so a member
    // without a matching flat record still appears, with no land share.
    SqlQuery q(db, QStringLiteral(
                       "SELECT T.KAT, T.BLOK, T.KAPINO, T.ODA, T.M2, T.MULKIYETDURUMU,"
                       "       T.MULKIYETSAHIBI_ADISOYADI, T.MULKIYETSAHIBI_TEL,"
                       "       CASE WHEN T.T_MULKIYET_SAHIBI_OTURUYOR IS NULL THEN 'Mülkiyet Boş'"
                       "            WHEN T.T_MULKIYET_SAHIBI_OTURUYOR = 1 THEN 'Mülkiyet Sahibi oturuyor'"
                       "            WHEN T.T_MULKIYET_SAHIBI_OTURUYOR = 0 AND T.UYE_ADISOYADI IS NOT NULL"
                       "            THEN T.UYE_ADISOYADI END ADI,"
                       "       CASE WHEN T.T_MULKIYET_SAHIBI_OTURUYOR = 0 AND T.UYE_ADISOYADI IS NOT NULL"
                       "            THEN T.UYE_TEL END TEL,"
                       "       CASE WHEN T.T_MULKIYET_SAHIBI_OTURUYOR = 0 AND T.UYE_ADISOYADI IS NOT NULL"
                       "            THEN T.UYE_OTURDUGUTAR END OTURDUGU_TARIH,"
                       "       CASE WHEN D.T_ARSA_PAYI IS NOT NULL"
                       "            THEN CONCAT(D.T_ARSA_PAYI, '/', NVL(P.T_ARSA_PAYDA, '?')) END AS ARSAPAYI"
                       "  FROM TUM_UYELER T"
                       "  LEFT JOIN A_TANIM_DAIRE D ON D.T_APARTID = T.APARTID AND D.T_BLOKID = T.BLOKID AND D.T_KAPINO = T.KAPINO"
                       "  LEFT JOIN A_PELKORAN_TANIM P ON P.T_ID = T.APARTID"
                       " WHERE T.APARTID = :APARTID"
                       " ORDER BY T.BLOK, ") + NaturalOrder::door(QStringLiteral("T.KAPINO")));
    q.bind(QStringLiteral("APARTID"), apartId).exec();
    ResultSet rs = ResultSet::read(q);
    addBuildingConstants(rs, db, apartId);
    return rs;
}

ResultSet balances(const QSqlDatabase &db, int apartId, bool currentOnly)
{
    // Every member or every movement of the building over years: a report's own read limit.
    const LongRead longer(db);
    // The late charges posted to each account, as a column of their own; a building that has
    // never posted one reads no movements for it.
    const int lateCategory =
        sqlScalar(db, QStringLiteral("SELECT T_KOD FROM A_GENELKOD WHERE T_APARTID = :APARTID AND T_TUR = 2"
                                     " AND T_KODADI = :ADI ORDER BY T_KOD LIMIT 1"),
                  QStringLiteral("APARTID"), apartId, QStringLiteral("ADI"), LateChargeRules::categoryName())
            .toInt();
    // A category code above zero adds a left join of each flat and member's summed late-charge
    // debts (type 0, detail 1, that category); members with none get NULL.
    const QString late = lateCategory > 0
        ? QStringLiteral("  LEFT JOIN (SELECT H.T_DAIREID, H.T_UYEID, SUM(H.T_TUTAR) GECIKME FROM A_UYE_HAREKET H"
                         "              WHERE H.T_APARTID = :APARTID AND H.T_TUR = 0 AND H.T_TUR_DETAY = 1"
                         "                AND H.T_KATEGORI = :GECIKME"
                         "              GROUP BY H.T_DAIREID, H.T_UYEID) G"
                         "    ON G.T_DAIREID = B.T_DAIREID AND G.T_UYEID = B.T_UYEID")
        : QString();
    // Without the late join, GECIKME is selected as a NULL literal so the layout still finds the
    // column. A_UYE joins only inactive rows, so T_AYRILDIGI_TARIH is filled just for members who
    // moved out.
    SqlQuery q(db, QStringLiteral(
                       "SELECT D.T_KAT, B.T_BLOKADI, B.T_KAPINO, B.ADISOYADI, B.UYEAKTIF, B.BORC, B.ODEME, B.KALAN,"
                       "       CASE WHEN B.UYEAKTIF = 0 THEN 'Ayrılış Yapıp Borcu Olan Üyeler' END DURUM,"
                       "       U.T_AYRILDIGI_TARIH,"
                       "       CASE WHEN B.KALAN < 0 THEN 'Alacaklı' END ALACAKLI, ")
                       + (lateCategory > 0 ? QStringLiteral("G.GECIKME") : QStringLiteral("NULL GECIKME"))
                       + QStringLiteral(
                       "  FROM UYE_BORCODEME B"
                       "  LEFT JOIN A_TANIM_DAIRE D ON D.T_APARTID = B.T_APARTID AND D.T_SIRA = B.T_DAIREID"
                       "  LEFT JOIN A_UYE U ON U.T_APARTID = B.T_APARTID AND U.T_SIRA = B.T_UYEID AND U.T_AKTIF = 0")
                       + late
                       + QStringLiteral(
                       " WHERE B.T_APARTID = :APARTID AND B.KALAN <> 0 AND B.UYEAKTIF >= :ENAZAKTIF"
                       " ORDER BY B.UYEAKTIF DESC, B.T_BLOKADI, ") + NaturalOrder::door(QStringLiteral("B.T_KAPINO"))
                       + QStringLiteral(", B.ADISOYADI"));
    // ENAZAKTIF 1 keeps UYEAKTIF of 1 and above; 0 also admits members with UYEAKTIF 0, whom DURUM
    // marks and the ordering puts after current ones.
    q.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("ENAZAKTIF"), currentOnly ? 1 : 0);
    // :GECIKME is bound only when the late join, its only place in the statement, is present.
    if (lateCategory > 0)
        q.bind(QStringLiteral("GECIKME"), lateCategory);
    q.exec();
    ResultSet rs = ResultSet::read(q);
    addBuildingConstants(rs, db, apartId);
    return rs;
}

ResultSet meeting(const QSqlDatabase &db, int apartId, const QDate &date)
{
    // The inner joins drop a flat whose building or block row is missing; every other flat of the
    // building is listed.
    SqlQuery q(db, QStringLiteral("SELECT B.T_BLOKADI, D.T_KAPINO, D.T_KAT, D.T_M_ADI_SOYADI,"
                                  "       CASE WHEN D.T_ARSA_PAYI IS NOT NULL"
                                  "            THEN CONCAT(D.T_ARSA_PAYI, '/', NVL(P.T_ARSA_PAYDA, '?')) END AS ARSAPAYI"
                                  "  FROM A_TANIM_DAIRE D"
                                  "  JOIN A_PELKORAN_TANIM P ON P.T_ID = D.T_APARTID"
                                  "  JOIN A_TANIM_BLOK B ON B.T_APARTID = D.T_APARTID AND B.T_BLOKID = D.T_BLOKID"
                                  " WHERE D.T_APARTID = :APARTID"
                                  " ORDER BY B.T_BLOKADI, ") + NaturalOrder::door(QStringLiteral("D.T_KAPINO")));
    q.bind(QStringLiteral("APARTID"), apartId).exec();
    ResultSet rs = ResultSet::read(q);
    addBuildingConstants(rs, db, apartId);
    // The meeting date travels as a constant, so it prints even when the building has no flats.
    rs.setConstant(QStringLiteral("TOPLANTITAR"), date);
    return rs;
}

QStringList memberChoices(const QSqlDatabase &db, int apartId, bool movedOut)
{
    // Uses the same kChoiceText expression as findMember, so a chosen line finds its member again
    // only while the balance, which is part of the text, is unchanged.
    SqlQuery q(db, QStringLiteral("SELECT ") + kChoiceText
                       + QStringLiteral(" UYELER FROM UYE_BORCODEME B"
                                        " WHERE B.T_APARTID = :APARTID AND B.UYEAKTIF = :AKTIF"
                                        " ORDER BY B.T_BLOKADI, ") + NaturalOrder::door(QStringLiteral("B.T_KAPINO"))
                                        + QStringLiteral(", B.ADISOYADI"));
    // movedOut selects UYEAKTIF 0, otherwise UYEAKTIF 1; members with other values never appear in
    // this list.
    q.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("AKTIF"), movedOut ? 0 : 1).exec();
    QStringList r;
    while (q.next())
        r << q.text(QStringLiteral("UYELER"));
    // An empty list when the building has no member in that state.
    return r;
}

std::optional<Member> findMember(const QSqlDatabase &db, int apartId, const QString &choice)
{
    // The choice is matched against the same recomputed text instead of being split at its
    // separators; a balance changed since the list was read gives no match and std::nullopt.
    SqlQuery q(db, QStringLiteral("SELECT B.T_BLOKID, B.T_DAIREID, B.T_UYEID, B.ADISOYADI, B.T_BLOKADI, B.T_KAPINO,"
                                  "       B.KALAN"
                                  "  FROM UYE_BORCODEME B"
                                  " WHERE B.T_APARTID = :APARTID AND ")
                       + kChoiceText + QStringLiteral(" = :SECIM LIMIT 1"));
    q.bind(QStringLiteral("APARTID"), apartId).bind(QStringLiteral("SECIM"), choice).exec();
    if (!q.next())
        return std::nullopt;
    // Fields go in Member's declaration order: block, flat and member ids, then block name, door,
    // name and balance.
    return Member{q.toInt(QStringLiteral("T_BLOKID")), q.toInt(QStringLiteral("T_DAIREID")),
                  q.toInt(QStringLiteral("T_UYEID")),  q.text(QStringLiteral("T_BLOKADI")),
                  q.text(QStringLiteral("T_KAPINO")),  q.text(QStringLiteral("ADISOYADI")),
                  q.money(QStringLiteral("KALAN"))};
}

ResultSet statement(const QSqlDatabase &db, int apartId, const Member &member)
{
    // Only debts (T_TUR 0) and payments (T_TUR 1) are read; each amount goes to BORC or ODEME by
    // type, with 0 in the other column. kPerson reads DS, which only the join in kMemberMovements
    // supplies.
    SqlQuery q(db, QStringLiteral("SELECT H.T_HAREKETID, H.T_TUR TURID,"
                                  "       CASE WHEN H.T_TUR = 0 THEN 'Borç' ELSE 'Ödeme' END TURADI,")
                       + movementLabel(true) + kPerson
                       + QStringLiteral(" CASE WHEN H.T_TUR = 0 THEN H.T_TUTAR ELSE 0 END BORC,"
                                        " CASE WHEN H.T_TUR = 1 THEN H.T_TUTAR ELSE 0 END ODEME,"
                                        " H.T_ACIKLAMA, H.T_TARIH TARIH")
                       + kMemberMovements + QStringLiteral(" AND H.T_TUR IN (0, 1)"
                                                           " ORDER BY H.T_TARIH DESC, H.T_HAREKETID DESC"));
    bindMember(q, apartId, member).exec();
    ResultSet rs = ResultSet::read(q);
    addMemberConstants(rs, db, apartId, member);
    return rs;
}

// Unlike statement, every movement type is read, and BORC carries the raw amount whatever the
// type. DSFSDF holds the running balance: debts add, payments subtract, other types add nothing.
// Debts of 100 and then a payment of 40 give 100 and 60, listed newest first as 60, 100.
ResultSet runningStatement(const QSqlDatabase &db, int apartId, const Member &member)
{
    // The balance after each movement, in the order date then movement id: a window sum
    // reads the member's movements once instead of once per row.
    SqlQuery q(db, QStringLiteral("SELECT H.T_HAREKETID, H.T_TUR TURID,"
                                  "       CASE WHEN H.T_TUR = 0 THEN 'Borç' ELSE 'Ödeme' END TURADI,")
                       + movementLabel(false) + kPerson
                       + QStringLiteral(" H.T_TUTAR BORC, H.T_ACIKLAMA, H.T_TARIH TARIH,"
                                        " SUM(CASE WHEN H.T_TUR = 0 THEN H.T_TUTAR WHEN H.T_TUR = 1 THEN -H.T_TUTAR"
                                        "          ELSE 0 END)"
                                        "   OVER (ORDER BY H.T_TARIH, H.T_HAREKETID ROWS UNBOUNDED PRECEDING) DSFSDF")
                       + kMemberMovements + QStringLiteral(" ORDER BY H.T_TARIH DESC, H.T_HAREKETID DESC"));
    bindMember(q, apartId, member).exec();
    ResultSet rs = ResultSet::read(q);
    addMemberConstants(rs, db, apartId, member);
    return rs;
}

ResultSet incomeExpense(const QSqlDatabase &db, int apartId, IncomeExpenseForm form, bool dated, const QDate &from,
                        const QDate &to)
{
    // Every member or every movement of the building over years: a report's own read limit.
    const LongRead longer(db);
    // UNION ALL merges three sources under the first branch's column names. The building's income
    // and expense movements (type 0 and 1) are named by their general code, its invoice payments
    // (type 2) appear as expenses named by installation kind and number, and members' payments
    // appear as income named owner or tenant. TARIHLI 0 ignores both dates; otherwise both bounds
    // are inclusive.
    SqlQuery q(db, QStringLiteral(
                       "SELECT KURV.* FROM ("
                       "  SELECT 'Pelkoran' APUYE, AH.T_TUR TUR,"
                       "         CASE WHEN AH.T_TUR = 0 THEN 'Gelir' ELSE 'Gider' END TURADI, G.T_KODADI,"
                       "         CASE WHEN AH.T_TUR = 0 THEN AH.T_TUTAR ELSE 0 END GELIR_TOPLAM,"
                       "         CASE WHEN AH.T_TUR = 1 THEN AH.T_TUTAR ELSE 0 END GIDER_TOPLAM,"
                       "         AH.T_ACIKLAMA, AH.T_ODEMETAR TARIH"
                       "    FROM A_APART_HAREKET AH"
                       "    LEFT JOIN A_GENELKOD G ON G.T_APARTID = AH.T_APARTID AND G.T_TUR = AH.T_TUR"
                       "                          AND G.T_KOD = AH.T_TUR_DETAY"
                       "   WHERE AH.T_APARTID = :APARTID AND AH.T_TUR IN (0, 1)"
                       "  UNION ALL"
                       "  SELECT 'Pelkoran', 1, 'Gider Fatura',"
                       "         CASE T.T_TESISAT_TUR WHEN 1 THEN CONCAT('Elektirik - TesNo: ', T.T_TESISAT_NO)"
                       "              WHEN 2 THEN CONCAT('Su - TesNo: ', T.T_TESISAT_NO)"
                       "              WHEN 3 THEN CONCAT('Telefon - TesNo: ', T.T_TESISAT_NO)"
                       "              WHEN 4 THEN CONCAT('Doğalgaz - TesNo: ', T.T_TESISAT_NO) END,"
                       "         0, AH.T_TUTAR, AH.T_ACIKLAMA, AH.T_ODEMETAR"
                       "    FROM A_APART_HAREKET AH"
                       "    LEFT JOIN A_FATURA F ON F.T_APARTID = AH.T_APARTID AND F.T_ID = AH.T_TUR_DETAY"
                       "    LEFT JOIN A_TESISAT T ON T.T_APARTID = F.T_APARTID AND T.T_TESISAT_NO = F.T_TESISATNO"
                       "   WHERE AH.T_APARTID = :APARTID AND AH.T_TUR = 2"
                       "  UNION ALL"
                       "  SELECT 'Üye', 0, 'Gelir',"
                       "         CASE WHEN H.T_UYEID = 0 THEN"
                       "              (SELECT CONCAT('Mülkiyet Saihibi - ', D.T_M_ADI_SOYADI) FROM A_TANIM_DAIRE D"
                       "                WHERE D.T_APARTID = H.T_APARTID AND D.T_SIRA = H.T_DAIREID)"
                       "         ELSE (SELECT CASE WHEN U.T_MULKIYET_SAHIBI_OTURUYOR = 1"
                       "                           THEN CONCAT('Mülkiyet Sahibi - ', U.T_ADISOYADI)"
                       "                           ELSE CONCAT('Kiraci - ', U.T_ADISOYADI) END"
                       "                 FROM A_UYE U WHERE U.T_APARTID = H.T_APARTID AND U.T_SIRA = H.T_UYEID) END,"
                       "         H.T_TUTAR, 0, H.T_ACIKLAMA, H.T_TARIH"
                       "    FROM A_UYE_HAREKET H"
                       "   WHERE H.T_APARTID = :APARTID AND H.T_TUR = 1"
                       ") KURV"
                       " WHERE :TARIHLI = 0 OR (KURV.TARIH >= :BASTAR AND KURV.TARIH <= :BITTAR)"));
    // The same from and to are bound even when dated is false; the query then ignores them.
    q.bind(QStringLiteral("APARTID"), apartId)
        .bind(QStringLiteral("TARIHLI"), dated ? 1 : 0)
        .bind(QStringLiteral("BASTAR"), from)
        .bind(QStringLiteral("BITTAR"), to)
        .exec();
    // Every movement read is kept here, since the closing cash below is summed from this list and
    // not from the filed rows.
    QList<periods::Movement> movements;
    while (q.next())
        movements.append(periods::Movement{q.text(QStringLiteral("APUYE")), q.toInt(QStringLiteral("TUR")),
                                           q.text(QStringLiteral("TURADI")), q.text(QStringLiteral("T_KODADI")),
                                           q.money(QStringLiteral("GELIR_TOPLAM")), q.money(QStringLiteral("GIDER_TOPLAM")),
                                           q.text(QStringLiteral("T_ACIKLAMA")), q.date(QStringLiteral("TARIH"))});

    // The active periods of type 1, ordered by start date, are what the movements are filed under.
    SqlQuery p(db, QStringLiteral("SELECT T_ADI, T_BASTAR, T_BITTAR FROM A_DONEM"
                                  " WHERE T_TUR = 1 AND T_AKTIF = 1 ORDER BY T_BASTAR"));
    p.exec();
    QList<periods::Period> list;
    while (p.next())
        list.append(periods::Period{p.text(QStringLiteral("T_ADI")), p.date(QStringLiteral("T_BASTAR")),
                                    p.date(QStringLiteral("T_BITTAR"))});

    // The cash-book form passes true to periods::file; the other two forms pass false.
    const QList<periods::Filed> filed = periods::file(movements, list, form == IncomeExpenseForm::CashBook);
    ResultSet rs;
    // Totals gets eight columns from periods::totals; the other forms add a date and a description
    // per movement, with the movement's code name as TUR_DETAY.
    if (form == IncomeExpenseForm::Totals) {
        rs = ResultSet({QStringLiteral("APUYE"), QStringLiteral("TUR"), QStringLiteral("TURADI"),
                        QStringLiteral("TUR_DETAY"), QStringLiteral("GELIRTUTAR"), QStringLiteral("GIDERTUTAR"),
                        QStringLiteral("DONEM"), QStringLiteral("DONEMSIRA")});
        for (const periods::Total &t : periods::totals(filed))
            rs.appendRow({t.apUye, t.tur, t.turAdi, t.turDetay, t.gelir.toDecimalText(), t.gider.toDecimalText(),
                          t.donem, t.donemSira});
    } else {
        rs = ResultSet({QStringLiteral("APUYE"), QStringLiteral("TUR"), QStringLiteral("TURADI"),
                        QStringLiteral("TUR_DETAY"), QStringLiteral("GELIRTUTAR"), QStringLiteral("GIDERTUTAR"),
                        QStringLiteral("DONEM"), QStringLiteral("DONEMSIRA"), QStringLiteral("TARIH"),
                        QStringLiteral("T_ACIKLAMA")});
        // Each filed movement carries the donem and donemSira that periods::file assigned to it.
        for (const periods::Filed &f : filed)
            rs.appendRow({f.m.apUye, f.m.tur, f.m.turAdi, f.m.kodAdi, f.m.gelir.toDecimalText(),
                          f.m.gider.toDecimalText(), f.donem, f.donemSira, f.m.tarih, f.m.aciklama});
    }
    // The cash at the start is everything that came in and went out before the first day;
    // the cash at the end adds what the report lists.
    Money opening;
    // When undated, opening stays a default Money. When dated, building type 0 adds, every other
    // building type subtracts and members' payments add, all strictly before from.
    if (dated)
        opening = Money::fromVariant(
                      sqlScalar(db,
                                QStringLiteral("SELECT (SELECT NVL(SUM(CASE WHEN A.T_TUR = 0 THEN A.T_TUTAR ELSE -A.T_TUTAR END), 0)"
                                               "          FROM A_APART_HAREKET A WHERE A.T_APARTID = :APARTID AND A.T_ODEMETAR < :BASTAR)"
                                               "     + (SELECT NVL(SUM(H.T_TUTAR), 0) FROM A_UYE_HAREKET H"
                                               "         WHERE H.T_APARTID = :APARTID AND H.T_TUR = 1 AND H.T_TARIH < :BASTAR)"),
                                QStringLiteral("APARTID"), apartId, QStringLiteral("BASTAR"), from));
    // Example: an opening of 1000 with listed income of 300 and expense of 120 gives a closing of
    // 1180.
    Money closing = opening;
    for (const periods::Movement &m : movements)
        closing += m.gelir - m.gider;
    // The chosen dates are set as constants even when undated, and TARIHLI_SORGU tells the layout
    // which case applies.
    rs.setConstant(QStringLiteral("BASTAR"), from);
    rs.setConstant(QStringLiteral("BITTAR"), to);
    rs.setConstant(QStringLiteral("PELKORAN"), buildingName(db, apartId));
    rs.setConstant(QStringLiteral("TARIHLI_SORGU"), dated ? 1 : 0);
    // Cash amounts are stored as decimal text, like the row amounts above.
    rs.setConstant(QStringLiteral("ACILIS_KASA"), opening.toDecimalText());
    rs.setConstant(QStringLiteral("KAPANIS_KASA"), closing.toDecimalText());
    return rs;
}

} // namespace ReportStore
