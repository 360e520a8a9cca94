// The deletion screen against a real database: what each case copies into its log table,
// what it removes, what it leaves, and what the user sees.
#include "ui/AppContext.h"
#include "ui/conventions/AmountText.h"
#include "db/SqlQuery.h"
#include "db/Transaction.h"
#include "common/FrmSil.h"
#include "support/FailingTrigger.h"
#include "support/Fixture.h"
#include "support/RecordingUi.h"
#include "support/TableSums.h"
#include "support/TestDatabase.h"
#include "support/Widgets.h"
#include "support/Typing.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Drives the deletion screen TFrmSil against a real test database and checks what it deletes,
// copies into log tables, leaves alone and shows. Each case is a Builder that seeds rows through
// Fixture and fills a Scene: the SIL record a caller would pass, the source and log table, the key
// column, the target keys, and the expected notice and refresh hooks. prepare runs a builder
// twice, once for a discarded decoy building and once for the scene's building. Harness then plays
// the caller by filling the session, opening the screen in single or group layout and recording
// messages and refreshes. The tests type a reason, press Sil, and compare rows, log rows,
// per-table checksums and hook calls, with OtherClient holding a concurrent transaction for the
// race cases. kPc is the computer name each Harness puts in the session unless a test passes
// another, so it is also the value expected in T_LOG_PC.
const QString kPc = QStringLiteral("MUHASEBE-PC");

// Member movement columns that rows() selects, both to compare A_UYE_HAREKET before and after and
// to read the copies in A_UYE_HAREKET_LOG; a column left out of this list is not checked at all.
const QStringList kMemberColumns = {
    QStringLiteral("T_HAREKETID"), QStringLiteral("T_APARTID"), QStringLiteral("T_UYEID"), QStringLiteral("T_DAIREID"),
    QStringLiteral("T_TUR"), QStringLiteral("T_TUR_DETAY"), QStringLiteral("T_TUR_DETAY_SIRA"), QStringLiteral("T_ACIKLAMA"),
    QStringLiteral("T_TARIH"), QStringLiteral("T_SK_TARIH"), QStringLiteral("T_TUTAR"), QStringLiteral("T_DONEM"),
    QStringLiteral("T_KATEGORI"), QStringLiteral("T_CREATE_TAR")};
// Building movement columns compared in A_APART_HAREKET and expected again in A_APART_HAREKET_LOG.
const QStringList kBuildingColumns = {
    QStringLiteral("T_HAREKETID"), QStringLiteral("T_APARTID"), QStringLiteral("T_TUR"), QStringLiteral("T_TUR_DETAY"),
    QStringLiteral("T_TUTAR"), QStringLiteral("T_ACIKLAMA"), QStringLiteral("T_ODEMETAR"), QStringLiteral("T_CREATETAR"),
    QStringLiteral("T_CREATEUSER")};
// Invoice columns, used for invoice deletions and also to snapshot every row of A_FATURA, so an
// invoice payment deletion can be checked for which invoices' paid marks changed.
const QStringList kInvoiceColumns = {
    QStringLiteral("T_ID"), QStringLiteral("T_APARTID"), QStringLiteral("T_TESISATNO"), QStringLiteral("T_FATURA_TUR"),
    QStringLiteral("T_FATURA_NO"), QStringLiteral("T_FATURA_TAR"), QStringLiteral("T_FATURA_STAR"),
    QStringLiteral("T_FATURA_TUTAR"), QStringLiteral("T_FATURA_ILKENDEKS"), QStringLiteral("T_FATURA_SONENDEKS"),
    QStringLiteral("T_FATURA_TUKETIM"), QStringLiteral("T_ODENDIMI"), QStringLiteral("T_ODENDIMI_HAREKETID"),
    QStringLiteral("T_YONETICI"), QStringLiteral("T_KAPICI"), QStringLiteral("T_CREATE_USERID"), QStringLiteral("T_CREATE_TAR")};
// Installation columns; an installation scene names its row by T_TESISAT_NO, so that column serves
// as the key.
const QStringList kInstallationColumns = {
    QStringLiteral("T_APARTID"), QStringLiteral("T_TESISAT_NEREDE"), QStringLiteral("T_TESISAT_TUR"),
    QStringLiteral("T_TESISAT_NO"), QStringLiteral("T_AKTIF"), QStringLiteral("T_CREATE_USERID"), QStringLiteral("T_CREATE_TAR")};

// Refresh hooks that member and building deletions must call, in this order; the tests compare the
// recorded list exactly, so order matters.
const QStringList kMainWindowHooks = {QStringLiteral("upcomingPayments"), QStringLiteral("movementHistory"),
                                      QStringLiteral("dashboard")};

// One deletion as a caller prepares it, and what it must do.
struct Scene {
    // Filled by prepare, not by a builder: the building whose session opens the screen and whose
    // rows must go.
    int building = 0;
    // User created by prepare for the building; every log row must carry this id in T_LOG_USER.
    int user = 0;
    // Copied into session.sil before the screen is built.
    SIL sil;
    // Chooses setGroup over setSingleRecord in Harness::open.
    bool group = false;
    // Used only by the single layout; the layouts test expects the caption labels to be empty in
    // the group layout.
    TFrmSil::Texts captions;
    // Five texts expected in D_1..D_5; in the group layout values[4] also becomes the description
    // column of every grid row.
    TFrmSil::Texts values;
    QList<QStringList> gridRows;     // group layout: what the caller's grid shows of each target
    QString table, logTable, key;    // source, log and the column that names a row
    QStringList columns;             // copied into the log
    QStringList targets;             // key values of the rows that go
    // Expected notice title, trailing space included, since it is compared exactly.
    QString title;
    // Expected notice lines, double spaces included.
    QStringList lines;
    // Refresh hooks expected to run after the deletion, in call order.
    QStringList hooks;
    int watchedInvoice = 0;          // invoice payments: the invoice named by the movement
    // True only when the invoice names the deleted movement as its payment; its paid flag and
    // paying movement id are then expected to be 0 afterwards.
    bool invoiceReset = false;
    int readings = 0;                // archived meter readings of the target invoice
};

// A null description is stored as NULL.
void describe(Fixture &f, int building, int movement, const QString &description, const QString &period = QString())
{
    // Matches on building and movement id, so the same id in the decoy building keeps its
    // description; the period is bound as given.
    SqlQuery(f.handle(), QStringLiteral("UPDATE A_UYE_HAREKET SET T_ACIKLAMA = :A, T_DONEM = :D"
                                        " WHERE T_APARTID = :B AND T_HAREKETID = :ID"))
        .bind(QStringLiteral("A"), description.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(description))
        .bind(QStringLiteral("D"), period)
        .bind(QStringLiteral("B"), building)
        .bind(QStringLiteral("ID"), movement)
        .exec();
}

void markPaidBy(Fixture &f, int invoice, int movement)
{
    // Sets the paid flag and the paying movement; T_ID alone picks the row.
    SqlQuery(f.handle(), QStringLiteral("UPDATE A_FATURA SET T_ODENDIMI = 1, T_ODENDIMI_HAREKETID = :M WHERE T_ID = :ID"))
        .bind(QStringLiteral("M"), movement)
        .bind(QStringLiteral("ID"), invoice)
        .exec();
}

// What a caller puts into the SIL record.
struct Chosen {
    // id goes to HAREKETID, kind to TUR, detail to TUR_DETAY and group to T_TUR_DETAY_SIRA;
    // installation goes to TESISAT.
    int id = 0, kind = 0, detail = 0, group = 0;
    QString installation = QString();
};

// Builds the SIL record: what becomes UY_AP and single becomes TEK_KAYITMI, where the cases use 0
// for one record and 1 for a group.
SIL chosen(const QString &what, int single, const Chosen &c = {})
{
    SIL sil;
    sil.UY_AP = what;
    sil.TEK_KAYITMI = single;
    sil.HAREKETID = c.id;
    sil.TUR = c.kind;
    sil.TUR_DETAY = c.detail;
    sil.T_TUR_DETAY_SIRA = c.group;
    sil.TESISAT = c.installation;
    return sil;
}

// One block with parallel lists: flats[i] and residents[i] belong together.
struct Flats {
    int block = 0;
    QList<int> flats, residents;
};

// Makes one block "A" with count flats numbered from "1", each with one resident; names has four
// entries, so count must not exceed 4.
Flats flats(Fixture &f, int b, int count)
{
    Flats r;
    r.block = f.block(b, QStringLiteral("A"));
    const QStringList names = {QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Çağrı Öztürk"), QStringLiteral("İlker Şahin"),
                               QStringLiteral("Ümit Ağar")};
    for (int i = 0; i < count; ++i) {
        r.flats << f.flat(b, r.block, QString::number(i + 1));
        r.residents << f.resident(b, r.flats.last(), names.at(i));
    }
    return r;
}

// The same rows are made in a second building first, so every id, number and group the
// deletion names also exists elsewhere and must survive there.
using Builder = void (*)(Fixture &, int building, Scene &);

void memberDebt(Fixture &f, int b, Scene &s)
{
    // The target is a 150,75 debt (15075 kuruş) dated 5 March; a later debt of the same resident
    // and another flat's payment must stay.
    const Flats fl = flats(f, b, 2);
    const int target = f.debt(b, fl.flats[0], fl.residents[0], Money::fromKurus(15075), QDate(2026, 3, 5), 2);
    describe(f, b, target, QStringLiteral("Mart Aidatı"), QStringLiteral("Mart 2026"));
    f.debt(b, fl.flats[0], fl.residents[0], Money::fromLira(150), QDate(2026, 4, 5));
    f.payment(b, fl.flats[1], fl.residents[1], Money::fromLira(90));
    // Kind 0 and detail 1 match the stored debt; logCopyTakesOnlyWhatTheDeleteTakes changes them
    // to show that a mismatch deletes nothing.
    s.sil = chosen(QStringLiteral("Üye"), 0, {.id = target, .kind = 0, .detail = 1});
    s.captions = {QStringLiteral("Adı Soyadı"), QStringLiteral("İşlem Türü"), QStringLiteral("Tarih"), QStringLiteral("Tutar"),
                  QStringLiteral("Açıklama")};
    s.values = {QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Borç"), formatDate(QDate(2026, 3, 5)),
                formatAmount(Money::fromKurus(15075)), QStringLiteral("Mart Aidatı")};
    s.table = QStringLiteral("A_UYE_HAREKET");
    s.logTable = QStringLiteral("A_UYE_HAREKET_LOG");
    s.key = QStringLiteral("T_HAREKETID");
    s.columns = kMemberColumns;
    s.targets = {QString::number(target)};
    s.title = QStringLiteral("Silme Başarılı ");
    // The amount line shows 15075 kuruş as "150,75": comma decimals, as formatAmount renders it.
    s.lines = {QStringLiteral("Ayşe Yılmaz Üyenin"), QStringLiteral("150,75  Tutarındaki"), QStringLiteral("Borç  kaydı"),
               QStringLiteral("Başarıyla Silindi")};
    s.hooks = kMainWindowHooks;
}

// A payment has no due date, group or category: the NULLs travel into the log as NULLs.
void memberPayment(Fixture &f, int b, Scene &s)
{
    // A debt is made first, so the flat holds more than the payment that goes.
    const Flats fl = flats(f, b, 1);
    f.debt(b, fl.flats[0], fl.residents[0], Money::fromLira(300));
    // 123456 kuruş is shown as "1.234,56" in values and in the notice: dot for thousands, comma
    // for decimals.
    const int target = f.payment(b, fl.flats[0], fl.residents[0], Money::fromKurus(123456), QDate(2026, 2, 1));
    // Kind 1 marks a payment; when a logged row has T_TUR = 1, deletesExactlyItsRowsAndLogsThem
    // also lets A_PELKORAN_AYLIK change.
    s.sil = chosen(QStringLiteral("Üye"), 0, {.id = target, .kind = 1, .detail = 4});
    s.captions = {QStringLiteral("Adı Soyadı"), QStringLiteral("İşlem Türü"), QStringLiteral("Tarih"), QStringLiteral("Tutar"),
                  QStringLiteral("Açıklama")};
    s.values = {QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Ödeme"), QStringLiteral("01.02.2026"),
                formatAmount(Money::fromKurus(123456)), QStringLiteral("Ödeme")};
    s.table = QStringLiteral("A_UYE_HAREKET");
    s.logTable = QStringLiteral("A_UYE_HAREKET_LOG");
    s.key = QStringLiteral("T_HAREKETID");
    s.columns = kMemberColumns;
    s.targets = {QString::number(target)};
    s.title = QStringLiteral("Silme Başarılı ");
    s.lines = {QStringLiteral("Ayşe Yılmaz Üyenin"), QStringLiteral("1.234,56  Tutarındaki"), QStringLiteral("Ödeme  kaydı"),
               QStringLiteral("Başarıyla Silindi")};
    s.hooks = kMainWindowHooks;
}

// Three flats charged in group 7 go; the same group with another description, another group
// with the same description and a single-flat charge stay.
void groupWith(Fixture &f, int b, Scene &s, const QString &description)
{
    // Four flats: the first three get the targets, and the fourth and the extra charges give the
    // rows that must stay.
    const Flats fl = flats(f, b, 4);
    QStringList targets;
    int first = 0;
    for (int i = 0; i < 3; ++i) {
        // All three targets share amount, date and group 7, and then receive the same description.
        const int id = f.debt(b, fl.flats[i], fl.residents[i], Money::fromLira(500), QDate(2026, 1, 1), 1, 1, 7);
        describe(f, b, id, description, QStringLiteral("Ocak 2026"));
        targets << QString::number(id);
        // first keeps the lowest-created target id, which the caller puts in HAREKETID; all three
        // targets are still expected to go.
        if (!first)
            first = id;
    }
    // Same group 7 and date as the targets but a different description, so a match on group alone
    // would take it too.
    describe(f, b, f.debt(b, fl.flats[3], fl.residents[3], Money::fromLira(500), QDate(2026, 1, 1), 1, 1, 7),
             QStringLiteral("Ocak 2026 Ek Ödeme"));
    // Group 8 with the targets' description and a February date: a match on description alone
    // would take it.
    describe(f, b, f.debt(b, fl.flats[0], fl.residents[0], Money::fromLira(500), QDate(2026, 2, 1), 1, 1, 8), description);
    // Group 0 marks a single-flat charge carrying the same description.
    describe(f, b, f.debt(b, fl.flats[1], fl.residents[1], Money::fromLira(75), QDate(2026, 1, 1), 1, 1, 0), description);
    // TEK_KAYITMI 1 selects the group deletion.
    s.sil = chosen(QStringLiteral("Üye"), 1, {.id = first, .kind = 0, .detail = 1, .group = 7});
    s.group = true;
    // Name and amount per target; Harness::open puts the key before them and the description after
    // them.
    s.gridRows = {{QStringLiteral("Ayşe Yılmaz"), QStringLiteral("500,00")},
                  {QStringLiteral("Çağrı Öztürk"), QStringLiteral("500,00")},
                  {QStringLiteral("İlker Şahin"), QStringLiteral("500,00")}};
    // The summary shows the row count 3 and the total 3 × 500 = 1.500,00; captions stay empty in
    // this layout.
    s.values = {QStringLiteral("3"), QStringLiteral("Borç"), QStringLiteral("01.01.2026"), QStringLiteral("1.500,00"),
                description};
    s.table = QStringLiteral("A_UYE_HAREKET");
    s.logTable = QStringLiteral("A_UYE_HAREKET_LOG");
    s.key = QStringLiteral("T_HAREKETID");
    s.columns = kMemberColumns;
    s.targets = targets;
    s.title = QStringLiteral("Toplu Silme Başarılı ");
    s.lines = {QStringLiteral("3 Üyenin"), QStringLiteral("1.500,00  Tutarındaki"), QStringLiteral("Borç  kaydı"),
               QStringLiteral("Başarıyla Silindi")};
    s.hooks = kMainWindowHooks;
}

// Group case with a plain description.
void memberGroup(Fixture &f, int b, Scene &s) { groupWith(f, b, s, QStringLiteral("Ocak 2026 Aidatı")); }
// A quote in the description picks its rows and no others.
void memberGroupQuoted(Fixture &f, int b, Scene &s) { groupWith(f, b, s, QStringLiteral("Ocak 'özel' aidat' OR '1'='1")); }
// Without a description the list shows empty text; NULL rows and empty ones are told apart.
void memberGroupNull(Fixture &f, int b, Scene &s)
{
    // Targets get a NULL description; the extra group-7 row in block B, flat 9, with resident 0
    // has an empty string and must survive, because NULL and empty are different values.
    groupWith(f, b, s, QString());
    describe(f, b, f.debt(b, f.flat(b, f.block(b, QStringLiteral("B")), QStringLiteral("9")), 0, Money::fromLira(500),
                          QDate(2026, 1, 1), 1, 1, 7),
             QStringLiteral(""));
}
// Targets with an empty-string description; the rows with other descriptions or groups must still
// stay.
void memberGroupEmpty(Fixture &f, int b, Scene &s) { groupWith(f, b, s, QStringLiteral("")); }

void buildingWith(Fixture &f, int b, Scene &s, int kind, int detail, const QString &kindName)
{
    // This first movement has kind 0 and detail 3, the same as the income target, so kind and
    // detail alone don't single out the row.
    f.buildingMovement(b, 0, 3, Money::fromLira(1000), QDate(2026, 2, 1), QStringLiteral("Kira"));
    const int target = f.buildingMovement(b, kind, detail, Money::fromLira(2000), QDate(2026, 2, 10),
                                          QStringLiteral("Otopark 'B' alanı"));
    // Kind 1 and detail 5 are the same as the expense target's; the movement id has to decide.
    f.buildingMovement(b, 1, 5, Money::fromLira(400), QDate(2026, 2, 11), QStringLiteral("Temizlik"));
    // UY_AP "Pelkoran" puts the deletion on A_APART_HAREKET, as table and logTable record.
    s.sil = chosen(QStringLiteral("Pelkoran"), 0, {.id = target, .kind = kind, .detail = detail});
    s.captions = {QStringLiteral("Hareket Türü"), QStringLiteral("İşlem Türü"), QStringLiteral("Tarih"), QStringLiteral("Tutar"),
                  QStringLiteral("Açıklama")};
    s.values = {QStringLiteral("Pelkoran"), kindName, QStringLiteral("10.02.2026"), QStringLiteral("2.000,00"),
                QStringLiteral("Otopark 'B' alanı")};
    s.table = QStringLiteral("A_APART_HAREKET");
    s.logTable = QStringLiteral("A_APART_HAREKET_LOG");
    s.key = QStringLiteral("T_HAREKETID");
    s.columns = kBuildingColumns;
    s.targets = {QString::number(target)};
    s.title = QStringLiteral("Silme Başarılı ");
    // Building notices name the date and amount, then the kind name passed in.
    s.lines = {QStringLiteral("10.02.2026 Tarihindeki"), QStringLiteral("2.000,00  Tutarında"), kindName + QStringLiteral("  kaydı"),
               QStringLiteral("Başarıyla Silindi")};
    s.hooks = kMainWindowHooks;
}

void buildingIncome(Fixture &f, int b, Scene &s) { buildingWith(f, b, s, 0, 3, QStringLiteral("Gelir")); }
void buildingExpense(Fixture &f, int b, Scene &s) { buildingWith(f, b, s, 1, 5, QStringLiteral("Gider")); }

// An invoice payment; the invoice names this movement as its payment, or (stale) another one.
void invoicePaymentWith(Fixture &f, int b, Scene &s, bool matches)
{
    // One installation with two invoices; both payment movements are kind 2 and carry the invoice
    // id as their detail.
    f.installation(b, QStringLiteral("4400001"), 1);
    const int invoice = f.invoice(b, QStringLiteral("4400001"), 1, Money::fromKurus(84530), QDate(2026, 1, 15),
                                  QDate(2026, 1, 30));
    const int other = f.invoice(b, QStringLiteral("4400001"), 1, Money::fromLira(700), QDate(2026, 2, 15), QDate(2026, 2, 28));
    // An earlier payment of the same invoice; in the stale case the invoice names this movement,
    // so the deletion must not reset it.
    const int earlier = f.buildingMovement(b, 2, invoice, Money::fromKurus(84530), QDate(2026, 1, 20));
    const int target = f.buildingMovement(b, 2, invoice, Money::fromKurus(84530), QDate(2026, 1, 21),
                                          QStringLiteral("Fatura Seri No: AB1"));
    // matches picks which payment the invoice names: the target, giving invoiceReset, or the
    // earlier one.
    markPaidBy(f, invoice, matches ? target : earlier);
    // Another invoice naming the same movement id keeps its mark: only the movement's invoice is reset.
    markPaidBy(f, other, target);
    s.sil = chosen(QStringLiteral("Pelkoran"), 0, {.id = target, .kind = 2, .detail = invoice});
    s.captions = {QStringLiteral("Hareket Türü"), QStringLiteral("İşlem Türü"), QStringLiteral("Tarih"), QStringLiteral("Tutar"),
                  QStringLiteral("Açıklama")};
    s.values = {QStringLiteral("Pelkoran"), QStringLiteral("Fatura Ödemesi"), QStringLiteral("21.01.2026"),
                QStringLiteral("845,30"), QStringLiteral("Fatura Seri No: AB1")};
    s.table = QStringLiteral("A_APART_HAREKET");
    s.logTable = QStringLiteral("A_APART_HAREKET_LOG");
    s.key = QStringLiteral("T_HAREKETID");
    s.columns = kBuildingColumns;
    s.targets = {QString::number(target)};
    s.title = QStringLiteral("Silme Başarılı ");
    s.lines = {QStringLiteral("21.01.2026 Tarihindeki"), QStringLiteral("845,30  Tutarında"),
               QStringLiteral("Fatura Ödemesi  kaydı"), QStringLiteral("Başarıyla Silindi")};
    s.hooks = kMainWindowHooks;
    // deletesExactlyItsRowsAndLogsThem compares all invoices and expects only this one to change,
    // and only when invoiceReset.
    s.watchedInvoice = invoice;
    s.invoiceReset = matches;
}

void invoicePaymentMatching(Fixture &f, int b, Scene &s) { invoicePaymentWith(f, b, s, true); }
void invoicePaymentStale(Fixture &f, int b, Scene &s) { invoicePaymentWith(f, b, s, false); }

void invoice(Fixture &f, int b, Scene &s)
{
    f.installation(b, QStringLiteral("4400001"), 1);
    const int target = f.invoice(b, QStringLiteral("4400001"), 1, Money::fromKurus(84530), QDate(2026, 1, 15),
                                 QDate(2026, 1, 30));
    // Fills meter indexes, consumption and T_YONETICI so that the log copy carries non-default
    // values in those columns.
    SqlQuery(f.handle(), QStringLiteral("UPDATE A_FATURA SET T_FATURA_ILKENDEKS = 1200, T_FATURA_SONENDEKS = 1450,"
                                        " T_FATURA_TUKETIM = 250, T_YONETICI = 1 WHERE T_ID = :ID"))
        .bind(QStringLiteral("ID"), target)
        .exec();
    // A second invoice of the same installation must survive.
    f.invoice(b, QStringLiteral("4400001"), 1, Money::fromLira(700), QDate(2026, 2, 15), QDate(2026, 2, 28));
    // Only the id is set; kind, detail and group stay 0.
    s.sil = chosen(QStringLiteral("Fatura"), 0, {.id = target});
    s.captions = {QStringLiteral("Tesisatın Konumu"), QStringLiteral("Tesisat Türü"), QStringLiteral("Fatura Tarihi"),
                  QStringLiteral("Tutar"), QStringLiteral("Fatura Seri No")};
    s.values = {QStringLiteral("A Blok"), QStringLiteral("Elektrik"), QStringLiteral("15.01.2026"), QStringLiteral("845,30"),
                QStringLiteral("AB000001")};
    s.table = QStringLiteral("A_FATURA");
    s.logTable = QStringLiteral("A_FATURA_LOG");
    s.key = QStringLiteral("T_ID");
    s.columns = kInvoiceColumns;
    s.targets = {QString::number(target)};
    s.title = QStringLiteral("Silme Başarılı ");
    s.lines = {QStringLiteral("A Blokda Bulunan"), QStringLiteral("845,30  Tutarındaki"), QStringLiteral("Elektrik  kaydı"),
               QStringLiteral("Başarıyla Silindi")};
    // An invoice deletion refreshes a different set than member and building deletions: no
    // movement history, plus the invoice list.
    s.hooks = {QStringLiteral("upcomingPayments"), QStringLiteral("dashboard"), QStringLiteral("invoiceList")};
}

// Readings shared: its archived readings leave with it, into their own log.
void invoiceWithReadings(Fixture &f, int b, Scene &s)
{
    // Builds the invoice scene first; targets.first() is then the invoice id that the readings
    // point to.
    invoice(f, b, s);
    const Flats r = flats(f, b, 2);
    // One archived reading per flat, with values 1200+i and 1300+20*i, so flat 0 gets 1200 and
    // 1300 and flat 1 gets 1201 and 1320.
    for (int i = 0; i < r.flats.size(); ++i)
        f.reading(s.targets.first().toInt(), b, r.flats[i], r.residents[i], 1200 + i, 1300 + 20 * i);
    // The test expects A_FATURA_ISKAN to shrink by this count and A_FATURA_ISKAN_LOG to gain
    // exactly this many rows.
    s.readings = int(r.flats.size());
}

void installation(Fixture &f, int b, Scene &s)
{
    // Two installations with different numbers and types; only 5550001 is named in TESISAT and in
    // targets.
    f.installation(b, QStringLiteral("5550001"), 2, 0);
    f.installation(b, QStringLiteral("5550002"), 3, 0);
    s.sil = chosen(QStringLiteral("Tesisat"), 0, {.installation = QStringLiteral("5550001")});
    s.captions = {QStringLiteral("Tesisatın Konumu"), QStringLiteral("Tesisat Türü"), QStringLiteral("Tesisat No"),
                  QStringLiteral("Durumu"), QStringLiteral("Ekleme Tarihi")};
    s.values = {QStringLiteral("Tüm Site"), QStringLiteral("Su"), QStringLiteral("5550001"), QStringLiteral("Aktif"),
                QStringLiteral("01.01.2026")};
    s.table = QStringLiteral("A_TESISAT");
    s.logTable = QStringLiteral("A_TESISAT_LOG");
    s.key = QStringLiteral("T_TESISAT_NO");
    s.columns = kInstallationColumns;
    s.targets = {QStringLiteral("5550001")};
    s.title = QStringLiteral("Silme Başarılı ");
    s.lines = {QStringLiteral("Tüm Siteda Bulunan"), QStringLiteral("5550001  Tesisat Nolu "), QStringLiteral("Su  kaydı"),
               QStringLiteral("Başarıyla Silindi")};
    // An installation deletion refreshes only the installation list.
    s.hooks = {QStringLiteral("installationList")};
}

const QList<QPair<const char *, Builder>> &cases()
{
    // The names are both QTest row names and keys for builderNamed; the failure and race tables
    // refer to them by string, so renaming one breaks those rows.
    static const QList<QPair<const char *, Builder>> all = {
        {"member debt", memberDebt},
        {"member payment", memberPayment},
        {"member group", memberGroup},
        {"member group, quoted description", memberGroupQuoted},
        {"member group, NULL description", memberGroupNull},
        {"member group, empty description", memberGroupEmpty},
        {"building income", buildingIncome},
        {"building expense", buildingExpense},
        {"invoice payment, invoice names it", invoicePaymentMatching},
        {"invoice payment, invoice names another", invoicePaymentStale},
        {"invoice", invoice},
        {"invoice with readings", invoiceWithReadings},
        {"installation", installation},
    };
    return all;
}

// Linear search over cases(); an unknown name stops the whole run through qFatal instead of
// returning a null Builder.
Builder builderNamed(const QString &name)
{
    for (const auto &c : cases())
        if (name == QLatin1String(c.first))
            return c.second;
    qFatal("no case %s", qPrintable(name));
}

Scene prepare(TestDatabase &t, Builder build)
{
    // Fixture writes through the test's main connection.
    Fixture f(t.handle());
    Scene decoy;
    // The decoy building runs the same builder first, and its Scene is discarded; only its rows
    // matter, as ones that must survive.
    const int other = f.building({.name = QStringLiteral("Komşu Site")});
    build(f, other, decoy);
    Scene s;
    // The scene's own building comes from a default f.building() call, and its user's login name
    // is built from that building id.
    s.building = f.building();
    s.user = f.user(s.building, QStringLiteral("yonetici%1@ornek.com").arg(s.building), QStringLiteral("x"));
    // The builder fills everything else in s; building and user are already set, so a builder may
    // read them.
    build(f, s.building, s);
    return s;
}

QString cell(const QVariant &v)
{
    // NULL is shown as "<NULL>" so that NULL and an empty string compare as different, which the
    // NULL and empty group cases rely on.
    return v.isNull() ? QStringLiteral("<NULL>") : v.toString();
}

// A table's rows in key order, each with its key ("building/key") and the given columns as text.
using Rows = QList<QPair<QString, QStringList>>;

// Reads columns as text in building-then-key order, keyed as "building/key", for example "5/42"; a
// condition must use :AFTER, since after is bound exactly when a condition is given.
Rows rows(const QSqlDatabase &db, const QString &table, const QStringList &columns, const QString &key,
          const QString &condition = QString(), qint64 after = 0)
{
    SqlQuery q(db, QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY T_APARTID, %4")
                       .arg(columns.join(QLatin1Char(',')), table, condition, key)
                   + (condition.isEmpty() ? QString() : QStringLiteral(", T_LOG_SIRA")));
    if (!condition.isEmpty())
        q.bind(QStringLiteral("AFTER"), after);
    q.exec();
    Rows result;
    while (q.next()) {
        QStringList values;
        for (const QString &c : columns)
            values << cell(q.value(c));
        result.append({cell(q.value(QStringLiteral("T_APARTID"))) + QLatin1Char('/') + cell(q.value(key)), values});
    }
    return result;
}

qint64 lastLog(const QSqlDatabase &db, const QString &logTable)
{
    // Highest log sequence so far, or 0 for an empty table; the database is shared by all tests,
    // so later reads with T_LOG_SIRA above this mark see only this test's copies.
    return sqlScalar(db, QStringLiteral("SELECT NVL(MAX(T_LOG_SIRA), 0) FROM %1").arg(logTable)).toLongLong();
}

// Rows as lines of text, so a difference shows which row and which value.
QStringList asText(const Rows &rows)
{
    QStringList lines;
    for (const auto &row : rows)
        lines << row.first + QStringLiteral(": ") + row.second.join(QStringLiteral(" | "));
    return lines;
}

// A caller of the screen: the session of the scene's building, recorded messages and refreshes.
struct Harness {
    // ctx takes ui and session by reference; they are declared before ctx, so they are built
    // first, and moving ctx above them would hand it unbuilt objects.
    Harness(TestDatabase &t, const Scene &s, const QString &pc = kPc) : ctx(t.db(), ui, session)
    {
        // The session carries the scene's user, building and computer name, which the log rows are
        // expected to carry too.
        session.girisBilgileri.USERID = s.user;
        session.girisBilgileri.APART_ID = s.building;
        session.girisBilgileri.PC_NAME = pc;
        // The building id also goes into pelkoranBilgi.APART_ID.
        session.pelkoranBilgi.APART_ID = s.building;
    }
    TFrmSil::RefreshHooks recordingHooks()
    {
        // Each hook appends its own name, so refreshed lists the calls in the order the screen
        // made them; the hooks capture this, so the Harness must outlive the screen.
        auto record = [this](const char *name) { return [this, name] { refreshed << QLatin1String(name); }; };
        return {record("upcomingPayments"), record("movementHistory"), record("dashboard"), record("invoiceList"),
                record("installationList")};
    }
    // Fills the record and the layout as the scene's caller does and shows the screen.
    std::unique_ptr<TFrmSil> open(const Scene &s)
    {
        // The record is in the session before the screen exists, as a caller fills it before
        // creating the screen.
        session.sil = s.sil;
        auto w = std::make_unique<TFrmSil>(ctx);
        if (s.group) {
            // As the history gives them: the movement id, what is shown, the description last.
            grid.clear();
            for (qsizetype r = 0; r < s.gridRows.size(); ++r) {
                // Column 0 holds the target's key; the model takes ownership of the items.
                QList<QStandardItem *> items{new QStandardItem(s.targets.at(r))};
                for (const QString &text : s.gridRows.at(r))
                    items << new QStandardItem(text);
                // Every row gets the scene's description in its last column.
                items << new QStandardItem(s.values[4]);
                grid.appendRow(items);
            }
            // Column map: movement id in column 0 and description after the shown texts, so two
            // texts put the description in column 3.
            w->setGroup(&grid, s.values, {.movementId = 0, .description = int(s.gridRows.first().size()) + 1});
        } else {
            w->setSingleRecord(s.captions, s.values);
        }
        w->setRefreshHooks(recordingHooks());
        // Hooks are set before showing, so any deletion from here on records its refreshes.
        w->show();
        return w;
    }

    // Lives as long as the Harness; the screen only receives a pointer to it in group layout.
    QStandardItemModel grid;
    RecordingUi ui;
    Session session;
    AppContext ctx;
    QStringList refreshed;
};

void giveReason(QWidget *w, const QString &reason)
{
    // Types the reason into L_Aciklama as a user would, through typeText.
    typeText(child<QLineEdit>(w, "L_Aciklama"), reason);
}

void clickSil(QWidget *w)
{
    // Presses BtnSil with a real mouse click, so a disabled or hidden button takes no click.
    QTest::mouseClick(child<QPushButton>(w, "BtnSil"), Qt::LeftButton);
}

// Another client's change, made on its own connection in one transaction that stays open a
// moment after the constructor returns: a deletion started meanwhile has to wait for it and
// then see it.
class OtherClient {
public:
    using Change = std::function<void(const QSqlDatabase &)>;
    // Blocks until the change has run inside the still-open transaction, or has failed; the commit
    // follows about 400 ms later on the thread. t is captured by reference, so the TestDatabase
    // must outlive this object.
    OtherClient(const TestDatabase &t, Change change)
    {
        // The counter gives each connection a new name, so a second OtherClient doesn't reuse an
        // earlier connection name.
        static std::atomic<int> clients{0};
        const QString name = QStringLiteral("other_client_%1").arg(++clients);
        m_thread = std::thread([this, &t, name, change = std::move(change)] {
            auto db = t.connect(name);
            try {
                Transaction tx(db->handle());
                change(db->handle());
                // Set before the pause, so the constructor returns while the transaction still
                // holds its locks.
                m_ready = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                tx.commit();
            } catch (const DbError &e) {
                // On a database error the text is kept for finish(); the ready flag below is then
                // still set, so the constructor can't spin forever.
                m_error = e.text();
            }
            m_ready = true;
        });
        // Polls every 5 ms until the thread reports the change applied or failed.
        while (!m_ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Joins the thread, so destruction waits for the commit or the failure.
    ~OtherClient() { finish(); }
    // Waits for the commit; returns the error text, empty when the change went through.
    QString finish()
    {
        // Joining first makes m_error, written on the thread, safe to read here.
        if (m_thread.joinable())
            m_thread.join();
        return m_error;
    }

private:
    std::thread m_thread;
    // Atomic, because the thread writes it while the constructor reads it.
    std::atomic<bool> m_ready{false};
    QString m_error;
};

void run(const QSqlDatabase &db, const QString &sql, const QList<QPair<QString, QVariant>> &binds)
{
    // Binds each name and value in turn, then executes.
    SqlQuery q(db, sql);
    for (const auto &b : binds)
        q.bind(b.first, b.second);
    q.exec();
}

// What another client does to the record between the caller's look and "Sil".
OtherClient::Change changeOf(const QString &what, const Scene &s)
{
    const QString b = QStringLiteral("B");
    if (what == QLatin1String("delete")) {
        // Deletes each target of the scene's building on the other connection.
        return [s, b](const QSqlDatabase &db) {
            for (const QString &key : s.targets)
                run(db, QStringLiteral("DELETE FROM %1 WHERE T_APARTID = :B AND %2 = :K").arg(s.table, s.key),
                    {{b, s.building}, {QStringLiteral("K"), key}});
        };
    }
    if (what == QLatin1String("describe")) {
        return [s, b](const QSqlDatabase &db) {
            // Rewrites the description of every group-7 row in the building, so the group the
            // caller saw no longer matches.
            run(db, QStringLiteral("UPDATE A_UYE_HAREKET SET T_ACIKLAMA = :A WHERE T_APARTID = :B AND T_TUR_DETAY_SIRA = 7"),
                {{b, s.building}, {QStringLiteral("A"), QStringLiteral("Ocak 2026 Aidatı (düzeltildi)")}});
        };
    }
    if (what == QLatin1String("pay")) {
        return [s, b](const QSqlDatabase &db) {
            // Marks the target invoice paid by movement 99.
            run(db, QStringLiteral("UPDATE A_FATURA SET T_ODENDIMI = 1, T_ODENDIMI_HAREKETID = 99 WHERE T_APARTID = :B AND T_ID = :F"),
                {{b, s.building}, {QStringLiteral("F"), s.targets.first()}});
        };
    }
    if (what == QLatin1String("share")) {
        return [s, b](const QSqlDatabase &db) {
            // Adds a member movement with detail 6 whose group column holds the target invoice id.
            run(db, QStringLiteral("INSERT INTO A_UYE_HAREKET (T_HAREKETID, T_APARTID, T_UYEID, T_DAIREID, T_TUR, T_TUR_DETAY,"
                                   " T_TUR_DETAY_SIRA, T_ACIKLAMA, T_TUTAR, T_TARIH)"
                                   " VALUES (9001, :B, 0, 1, 0, 6, :F, 'Elektrik payı', 100, CURDATE())"),
                {{b, s.building}, {QStringLiteral("F"), s.targets.first()}});
        };
    }
    if (what == QLatin1String("invoice")) {
        return [s, b](const QSqlDatabase &db) {
            // Adds an invoice for the installation number in targets.first(); the id 900000 plus
            // the building id is different for each building.
            run(db, QStringLiteral("INSERT INTO A_FATURA (T_ID, T_APARTID, T_TESISATNO, T_FATURA_TUR, T_FATURA_TAR, T_FATURA_TUTAR)"
                                   " VALUES (:ID, :B, :NO, 2, CURDATE(), 100)"),
                {{QStringLiteral("ID"), 900000 + s.building}, {b, s.building}, {QStringLiteral("NO"), s.targets.first()}});
        };
    }
    // An unknown change name stops the run.
    qFatal("no change %s", qPrintable(what));
}

// Caption and text expected when nothing matched what the caller saw.
const QString kGoneCaption = QStringLiteral("Kayıt Silinmedi");
const QString kGoneText = QStringLiteral("Hiçbir kayıt silinmedi. Silinecek kayıt bu arada başka bir kullanıcı tarafından silinmiş"
                                         " ya da değiştirilmiş. Liste yenilendi, lütfen kontrol ediniz.");

} // namespace

// One TestDatabase serves every test; each prepare makes new buildings, so tests tell their rows
// apart by building and log sequence instead of emptying tables.
class TestDeletion : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

    // Adds a "kase" column with one row per entry of cases().
    void addCaseRows()
    {
        QTest::addColumn<QString>("kase");
        for (const auto &c : cases())
            QTest::newRow(c.first) << QString::fromLatin1(c.first);
    }

private Q_SLOTS:
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    void deletesExactlyItsRowsAndLogsThem_data() { addCaseRows(); }
    void deletesExactlyItsRowsAndLogsThem()
    {
        QFETCH(QString, kase);
        // The scene is built first, so every snapshot below already includes its rows.
        const Scene s = prepare(*t, builderNamed(kase));
        const QSqlDatabase db = t->handle();
        const Rows before = rows(db, s.table, s.columns, s.key);
        const Rows invoicesBefore = rows(db, QStringLiteral("A_FATURA"), kInvoiceColumns, QStringLiteral("T_ID"));
        // Marks taken before the deletion let the later queries see only the copies it makes.
        const qint64 logMark = lastLog(db, s.logTable);
        // The readings log is the server's own: only the privileged account reads it.
        const QSqlDatabase admin = t->adminHandle();
        // Marks the readings log through the admin connection, as the comment above requires.
        const qint64 readingsLogMark = lastLog(admin, QStringLiteral("A_FATURA_ISKAN_LOG"));
        // Count of all archived readings, used below to expect exactly the readings count to go.
        const int archived = sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_FATURA_ISKAN")).toInt();
        // Per-table checksums before the deletion, used at the end to find which tables changed.
        const auto sumsBefore = checksums(admin);
        const QString reason = QStringLiteral("Yanlış kayıt girildi");

        Harness h(*t, s);
        auto w = h.open(s);
        giveReason(w.get(), reason);
        clickSil(w.get());

        // The deletion must show no message; on failure the last message text is printed.
        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(h.ui.notices().size(), 1);
        QCOMPARE(h.ui.lastNotice().title, s.title);
        QCOMPARE(h.ui.lastNotice().lines, s.lines);
        QCOMPARE(h.refreshed, s.hooks);
        // After a success the button is disabled and the screen hidden.
        QVERIFY(!child<QPushButton>(w.get(), "BtnSil")->isEnabled());
        QVERIFY(!w->isVisible());

        // The source loses exactly the targets of this building; the log gains exactly their copies.
        const QString mine = QString::number(s.building) + QLatin1Char('/');
        Rows remaining, expectedLog;
        for (const auto &row : before) {
            // A target's expected copy is its old row plus user, computer and reason, matching the
            // three log columns added to the query below.
            if (row.first.startsWith(mine) && s.targets.contains(row.first.mid(mine.size())))
                expectedLog.append({row.first, row.second + QStringList{QString::number(s.user), kPc, reason}});
            else
                remaining.append(row);
        }
        // Every target existed before the deletion, so a wrong target list fails here and not
        // silently.
        QCOMPARE(expectedLog.size(), s.targets.size());
        QCOMPARE(asText(rows(db, s.table, s.columns, s.key)), asText(remaining));
        QCOMPARE(asText(rows(db, s.logTable,
                             s.columns + QStringList{QStringLiteral("T_LOG_USER"), QStringLiteral("T_LOG_PC"),
                                                     QStringLiteral("T_LOG_ACIKLAMA")},
                             s.key, QStringLiteral("WHERE T_LOG_SIRA > :AFTER"), logMark)),
                 asText(expectedLog));

        // No other table changes, except the invoice an invoice payment marked as paid and
        // the running totals, which follow their rows: the months' cash when cash moved (a
        // member's payment, a building movement), the building's unpaid invoices when one
        // went or became unpaid again.
        QStringList allowed = {s.table, s.logTable};
        // True when any new log row of this deletion matches the extra condition; it reads through
        // the admin connection.
        const auto logged = [&](const QString &condition) {
            return sqlScalar(admin, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE T_LOG_SIRA > :AFTER AND %2").arg(s.logTable, condition),
                             QStringLiteral("AFTER"), logMark)
                       .toInt()
                   > 0;
        };
        // Monthly totals may change for building movements and for member payments, recognised by
        // a logged T_TUR = 1.
        if (s.table == QLatin1String("A_APART_HAREKET")
            || (s.table == QLatin1String("A_UYE_HAREKET") && logged(QStringLiteral("T_TUR = 1"))))
            allowed << QStringLiteral("A_PELKORAN_AYLIK");
        // The summary may change when an invoice became unpaid again or when a deleted invoice was
        // unpaid.
        if (s.invoiceReset || (s.table == QLatin1String("A_FATURA") && logged(QStringLiteral("T_ODENDIMI = 0"))))
            allowed << QStringLiteral("A_PELKORAN_OZET");
        if (s.invoiceReset)
            allowed << QStringLiteral("A_FATURA");
        // A member movement deletion may change A_UYE_BAKIYE.
        if (s.table == QLatin1String("A_UYE_HAREKET"))
            allowed << QStringLiteral("A_UYE_BAKIYE");
        if (s.readings > 0) {
            allowed << QStringLiteral("A_FATURA_ISKAN") << QStringLiteral("A_FATURA_ISKAN_LOG");
            // Only this invoice's readings go, each logged with the same user, computer and reason.
            QCOMPARE(sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM A_FATURA_ISKAN")).toInt(), archived - s.readings);
            // When MIN and MAX of the concatenated fields both equal the expected text, every new
            // readings log row carries the same building, invoice, user, computer and reason.
            SqlQuery q(admin, QStringLiteral("SELECT COUNT(*) AS N, MIN(CONCAT_WS('|', T_APARTID, T_ID, T_LOG_USER, T_LOG_PC,"
                                          " T_LOG_ACIKLAMA)) AS FIRST, MAX(CONCAT_WS('|', T_APARTID, T_ID, T_LOG_USER,"
                                          " T_LOG_PC, T_LOG_ACIKLAMA)) AS LAST FROM A_FATURA_ISKAN_LOG WHERE T_LOG_SIRA > :AFTER"));
            q.bind(QStringLiteral("AFTER"), readingsLogMark).exec();
            QVERIFY(q.next());
            const QString expected = QStringList{QString::number(s.building), s.targets.first(), QString::number(s.user), kPc,
                                                 reason}.join(QLatin1Char('|'));
            QCOMPARE(q.toInt(QStringLiteral("N")), s.readings);
            QCOMPARE(q.text(QStringLiteral("FIRST")), expected);
            QCOMPARE(q.text(QStringLiteral("LAST")), expected);
        }
        // Both lists are sorted, so only the set of changed tables is compared.
        QStringList changed = changedTables(sumsBefore, checksums(admin));
        changed.sort();
        allowed.sort();
        QCOMPARE(changed, allowed);
        // Expected invoices are the snapshot; the watched invoice must have been paid before, and
        // is set to unpaid with paying movement 0 only when invoiceReset, while the other invoice
        // naming the same movement keeps its mark.
        if (s.watchedInvoice) {
            Rows expected = invoicesBefore;
            const int paid = kInvoiceColumns.indexOf(QStringLiteral("T_ODENDIMI"));
            const int paidBy = kInvoiceColumns.indexOf(QStringLiteral("T_ODENDIMI_HAREKETID"));
            for (auto &row : expected) {
                if (row.first == mine + QString::number(s.watchedInvoice)) {
                    QCOMPARE(row.second[paid], QStringLiteral("1"));
                    if (s.invoiceReset) {
                        row.second[paid] = QStringLiteral("0");
                        row.second[paidBy] = QStringLiteral("0");
                    }
                }
            }
            QCOMPARE(asText(rows(db, QStringLiteral("A_FATURA"), kInvoiceColumns, QStringLiteral("T_ID"))), asText(expected));
        }

        // Closed, not freed: the caller owns the screen and frees it now.
        QPointer<TFrmSil> guard(w.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard);
        w.reset();
        QVERIFY(!guard);
    }

    void layouts_data() { addCaseRows(); }
    void layouts()
    {
        QFETCH(QString, kase);
        // Every case is checked for its layout, single or group.
        const Scene s = prepare(*t, builderNamed(kase));
        Harness h(*t, s);
        auto w = h.open(s);
        QCOMPARE(w->windowTitle(), QStringLiteral("Onay Ekranı"));
        // The screen height is compared exactly.
        QCOMPARE(w->height(), 320);
        auto *single = child<QGroupBox>(w.get(), "G_tek");
        auto *group = child<QGroupBox>(w.get(), "G_Cift");
        QCOMPARE(single->isVisible(), !s.group);
        QCOMPARE(group->isVisible(), s.group);
        QCOMPARE(single->title(), QStringLiteral("Silinecek Kaydın Bilgileri"));
        QCOMPARE(group->title(), QStringLiteral("Silinecek Kayıtların Bilgileri"));
        for (int i = 0; i < 5; ++i) {
            const QByteArray caption = "T_" + QByteArray::number(i + 1), value = "D_" + QByteArray::number(i + 1);
            // In the group layout T_1..T_5 are empty; in the single layout they show the scene's
            // captions.
            QCOMPARE(child<QLabel>(w.get(), caption.constData())->text(), s.group ? QString() : s.captions[i]);
            QCOMPARE(child<QLabel>(w.get(), value.constData())->text(), s.values[i]);
        }
        auto *grid = child<QTableView>(w.get(), "GridSil");
        if (s.group) {
            QCOMPARE(grid->model()->rowCount(), int(s.gridRows.size()));
            // Cell (1,1) is the second row's first shown text, because column 0 holds the id.
            QCOMPARE(grid->model()->index(1, 1).data().toString(), s.gridRows[1][0]);
            // The first grid row is current when the screen opens.
            QCOMPARE(grid->currentIndex().row(), 0);
        }
        QCOMPARE(child<QLineEdit>(w.get(), "L_Aciklama")->toolTip(), QStringLiteral("Açıklama Zorunludur..."));
        QCOMPARE(child<QPushButton>(w.get(), "BtnSil")->text(), QStringLiteral("Sil"));
    }

    void suggestionsSetTheReason_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label3") << "Label3" << "Hatalı İşlem";
        QTest::newRow("Label7") << "Label7" << "Mükerrer Giriş";
        QTest::newRow("Label5") << "Label5" << "İşlemden Vazgeçildi";
    }
    void suggestionsSetTheReason()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        const Scene s = prepare(*t, memberDebt);
        const qint64 logMark = lastLog(t->handle(), s.logTable);
        Harness h(*t, s);
        auto w = h.open(s);
        // Text typed first must be replaced, not extended, by the label click.
        giveReason(w.get(), QStringLiteral("önceden yazılan"));
        QTest::mouseClick(child<QLabel>(w.get(), label.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(w.get(), "L_Aciklama")->text(), text);
        clickSil(w.get());
        // GROUP_CONCAT over the new log rows must equal the label text, so a single copy carries
        // the suggested reason.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT GROUP_CONCAT(T_LOG_ACIKLAMA) FROM A_UYE_HAREKET_LOG"
                                                       " WHERE T_LOG_SIRA > :AFTER"),
                           QStringLiteral("AFTER"), logMark)
                     .toString(),
                 text);
    }

    void emptyReasonWritesNothing_data() { addCaseRows(); }
    void emptyReasonWritesNothing()
    {
        QFETCH(QString, kase);
        const Scene s = prepare(*t, builderNamed(kase));
        const auto sumsBefore = checksums(t->handle());
        Harness h(*t, s);
        auto w = h.open(s);
        // The window is activated so that the focus check below reflects what the screen does.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        clickSil(w.get());

        // Without a reason exactly one message appears, focus returns to the reason field, and
        // nothing changes, closes or refreshes.
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Eksik Bilgi"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Neden siliyorsunuz. Lütfen Açıklama Giriniz. "));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w.get(), "L_Aciklama"));
        QVERIFY(h.ui.notices().isEmpty());
        QVERIFY(h.refreshed.isEmpty());
        QVERIFY(w->isVisible());
        QVERIFY(child<QPushButton>(w.get(), "BtnSil")->isEnabled());
        QCOMPARE(changedTables(sumsBefore, checksums(t->handle())), QStringList());
    }

    void oneRowOfAGroupDeletedAloneLeavesTheRest()
    {
        Scene s = prepare(*t, memberGroup);
        // The second target, picked alone by the single-record path while it still carries group
        // 7.
        const int picked = s.targets[1].toInt();
        // Group-7 rows before: the three targets plus the row with another description, so 4.
        const int groupRows = sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :B"
                                                                    " AND T_TUR_DETAY_SIRA = 7"),
                                        QStringLiteral("B"), s.building)
                                  .toInt();
        // TEK_KAYITMI 0 with group 7 still set: only HAREKETID may decide.
        s.sil = chosen(QStringLiteral("Üye"), 0, {.id = picked, .kind = 0, .detail = 1, .group = 7});
        // Single layout with the scene's empty captions, since the group builder sets none.
        s.group = false;
        Harness h(*t, s);
        auto w = h.open(s);
        giveReason(w.get(), QStringLiteral("Tek satır"));
        clickSil(w.get());

        QVERIFY(h.ui.messages().isEmpty());
        // Splitting the remaining ids on commas counts them: 4 rows before leave 3.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT GROUP_CONCAT(T_HAREKETID ORDER BY T_HAREKETID)"
                                                       " FROM A_UYE_HAREKET WHERE T_APARTID = :B AND T_TUR_DETAY_SIRA = 7"),
                           QStringLiteral("B"), s.building)
                     .toString()
                     .split(QLatin1Char(','))
                     .size(),
                 groupRows - 1);
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET WHERE T_APARTID = :B AND T_HAREKETID = :ID"),
                           QStringLiteral("B"), s.building, QStringLiteral("ID"), picked)
                     .toInt(),
                 0);
        // This building's log holds only the picked id.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT GROUP_CONCAT(T_HAREKETID) FROM A_UYE_HAREKET_LOG WHERE T_APARTID = :B"),
                           QStringLiteral("B"), s.building)
                     .toString(),
                 QString::number(picked));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Silme Başarılı "));
    }

    void textIsStoredAsTyped_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("pc");
        // Reasons and computer names with quotes, Turkish letters, statement text and backslashes
        // must reach the log unchanged.
        QTest::newRow("quotes") << "Yanlış 'daire' seçildi" << "MUHASEBE'PC";
        QTest::newRow("Turkish letters") << "Çift kayıt: ĞÜŞİÖÇ ğüşıöç" << "YÖNETİM-BİLGİSAYARI";
        QTest::newRow("statement text") << "x'); DELETE FROM A_UYE_HAREKET; --" << "PC'; DROP TABLE A_FATURA; --";
        QTest::newRow("backslashes") << "C:\\yol\\ ve \\' işareti" << "PC\\1";
    }
    void textIsStoredAsTyped()
    {
        QFETCH(QString, reason);
        QFETCH(QString, pc);
        const Scene s = prepare(*t, memberDebt);
        // Counted across all buildings, so a statement text that removed more rows would show
        // below.
        const int othersBefore = sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET")).toInt();
        Harness h(*t, s, pc);
        auto w = h.open(s);
        giveReason(w.get(), reason);
        QCOMPARE(child<QLineEdit>(w.get(), "L_Aciklama")->text(), reason);
        clickSil(w.get());

        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        SqlQuery log(t->handle(), QStringLiteral("SELECT T_LOG_PC, T_LOG_ACIKLAMA, T_LOG_USER FROM A_UYE_HAREKET_LOG"
                                                 " WHERE T_APARTID = :B"));
        log.bind(QStringLiteral("B"), s.building).exec();
        // Exactly one log row exists for the building, with the typed reason, the computer name
        // and the user.
        QVERIFY(log.next());
        QCOMPARE(log.text(QStringLiteral("T_LOG_ACIKLAMA")), reason);
        QCOMPARE(log.text(QStringLiteral("T_LOG_PC")), pc);
        QCOMPARE(log.toInt(QStringLiteral("T_LOG_USER")), s.user);
        QVERIFY(!log.next());
        // Exactly one row left the table across all buildings.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET")).toInt(), othersBefore - 1);
        // A_FATURA still exists after the statement-text row.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES"
                                                       " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'A_FATURA'"))
                     .toInt(),
                 1);
    }

    void failureInTheMiddleLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("kase");
        QTest::addColumn<QString>("timing");
        QTest::addColumn<QString>("table");
        QTest::newRow("member delete fails") << "member debt" << "BEFORE DELETE" << "A_UYE_HAREKET";
        QTest::newRow("group delete fails") << "member group" << "BEFORE DELETE" << "A_UYE_HAREKET";
        QTest::newRow("invoice reset fails") << "invoice payment, invoice names it" << "BEFORE UPDATE" << "A_FATURA";
        // The trigger fires after the row is gone, so the row must come back with everything else.
        QTest::newRow("invoice delete fails after the row went") << "invoice" << "AFTER DELETE" << "A_FATURA";
        QTest::newRow("log copy fails") << "installation" << "BEFORE INSERT" << "A_TESISAT_LOG";
        QTest::newRow("readings log copy fails") << "invoice with readings" << "BEFORE INSERT" << "A_FATURA_ISKAN_LOG";
        QTest::newRow("readings delete fails") << "invoice with readings" << "BEFORE DELETE" << "A_FATURA_ISKAN";
    }
    void failureInTheMiddleLeavesEverythingAsItWas()
    {
        QFETCH(QString, kase);
        QFETCH(QString, timing);
        QFETCH(QString, table);
        const Scene s = prepare(*t, builderNamed(kase));
        // Installs a trigger for the given timing and table before the screen opens; the expected
        // error text is the one the test's trigger raises.
        FailingTrigger trigger(*t, timing, table);
        // Snapshot taken after the trigger is in place.
        const auto sumsBefore = checksums(t->handle());
        Harness h(*t, s);
        auto w = h.open(s);
        giveReason(w.get(), QStringLiteral("Hatalı İşlem"));
        clickSil(w.get());

        // One error message containing the trigger's text; afterwards no table differs, no notice
        // or hook runs, and the screen stays open for another try.
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Hata"));
        QCOMPARE(h.ui.lastMessage().icon, Ui::Icon::Error);
        QVERIFY2(h.ui.lastMessage().text.contains(QStringLiteral("deneme: islem engellendi")),
                 qPrintable(h.ui.lastMessage().text));
        QCOMPARE(changedTables(sumsBefore, checksums(t->handle())), QStringList());
        QVERIFY(h.ui.notices().isEmpty());
        QVERIFY(h.refreshed.isEmpty());
        QVERIFY(w->isVisible());
        QVERIFY(child<QPushButton>(w.get(), "BtnSil")->isEnabled());
    }

    void otherCombinationsDoNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("single");
        // TEK_KAYITMI values other than 0 and 1, unknown UY_AP values, an empty one, and a
        // lower-case variant.
        QTest::newRow("member, neither one nor group") << "Üye" << 2;
        QTest::newRow("unknown kind") << "Kasa" << 0;
        QTest::newRow("nothing chosen") << "" << 0;
        QTest::newRow("lower case") << "üye" << 0;
    }
    void otherCombinationsDoNothing()
    {
        QFETCH(QString, what);
        QFETCH(int, single);
        Scene s = prepare(*t, memberDebt);
        s.sil.UY_AP = what;
        s.sil.TEK_KAYITMI = single;
        const auto sumsBefore = checksums(t->handle());
        Harness h(*t, s);
        auto w = h.open(s);
        giveReason(w.get(), QStringLiteral("Hatalı İşlem"));
        clickSil(w.get());
        // Such records produce no ui call at all, no refresh and no change, and the screen stays
        // open.
        QVERIFY(h.ui.calls().isEmpty());
        QVERIFY(h.refreshed.isEmpty());
        QVERIFY(w->isVisible());
        QVERIFY(child<QPushButton>(w.get(), "BtnSil")->isEnabled());
        QCOMPARE(changedTables(sumsBefore, checksums(t->handle())), QStringList());
    }

    void logCopyTakesOnlyWhatTheDeleteTakes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("detail");
        QTest::newRow("another kind") << 1 << 1;
        QTest::newRow("another detail") << 0 << 4;
    }

    // A record that no longer matches what the caller saw is neither deleted nor logged.
    void logCopyTakesOnlyWhatTheDeleteTakes()
    {
        QFETCH(int, kind);
        QFETCH(int, detail);
        Scene s = prepare(*t, memberDebt);
        // Kind or detail no longer match the stored debt, so nothing may be copied or deleted;
        // only the "not deleted" message appears.
        s.sil.TUR = kind;
        s.sil.TUR_DETAY = detail;
        const auto sumsBefore = checksums(t->handle());
        Harness h(*t, s);
        auto w = h.open(s);
        giveReason(w.get(), QStringLiteral("Hatalı İşlem"));
        clickSil(w.get());
        QCOMPARE(changedTables(sumsBefore, checksums(t->handle())), QStringList());
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, kGoneCaption);
        QCOMPARE(h.ui.lastMessage().text, kGoneText);
        QVERIFY(h.ui.notices().isEmpty());
    }

    // What another client did between the caller's look and "Sil" (still committing while the
    // deletion starts) wins: nothing is deleted or logged, the user is told why, the callers'
    // lists are reloaded and the screen closes.
    void nothingDeletedIsSaidAndRefreshed_data()
    {
        QTest::addColumn<QString>("kase");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // Expected when the invoice became paid meanwhile.
        const QString paid = QStringLiteral(
            "Silinecek Faturanın Ödemesi Yapıldığından Silinemez. Öncelikle Ana ekrandaki \"İki Tarih Arası Hareket"
            " Sorgulama\" panelinden ödemeyi silmeniz gerekmektedir. ");
        // Expected when the invoice's amount was shared out to members meanwhile.
        const QString shared = QStringLiteral(
            "Silinecek Faturanın tutarı Üyelere Bölüştürülmüş. Öncelikle Ana ekrandaki \"İki Tarih Arası Hareket"
            " Sorgulama\" panelinden Üyelerin borçlarını silmeniz gerekmektedir. ");
        QTest::newRow("member debt deleted") << "member debt" << "delete" << kGoneCaption << kGoneText;
        QTest::newRow("group deleted") << "member group" << "delete" << kGoneCaption << kGoneText;
        QTest::newRow("group described anew") << "member group" << "describe" << kGoneCaption << kGoneText;
        QTest::newRow("NULL group deleted") << "member group, NULL description" << "delete" << kGoneCaption << kGoneText;
        QTest::newRow("building income deleted") << "building income" << "delete" << kGoneCaption << kGoneText;
        QTest::newRow("invoice payment deleted") << "invoice payment, invoice names it" << "delete" << kGoneCaption << kGoneText;
        QTest::newRow("invoice deleted") << "invoice" << "delete" << kGoneCaption << kGoneText;
        QTest::newRow("invoice paid") << "invoice" << "pay" << QStringLiteral("Faturanın Ödemesi Yapılmış") << paid;
        QTest::newRow("invoice shared") << "invoice" << "share" << QStringLiteral("Fatura Üyelere Bölüştürülmüş") << shared;
        QTest::newRow("installation deleted") << "installation" << "delete" << kGoneCaption << kGoneText;
        // The count in the text is 1 because changeOf inserts one invoice for the installation.
        QTest::newRow("installation got an invoice")
            << "installation" << "invoice" << QStringLiteral("Tesisata ait fatura girişi bulundu.")
            << QStringLiteral("Silmek İstediğiniz Tesisata ait 1 Fatura girişi Bulundu. İşleme devam etmek için Öncelikle bu"
                              " faturaları silmeniz gerekmektedir.");
    }
    void nothingDeletedIsSaidAndRefreshed()
    {
        QFETCH(QString, kase);
        QFETCH(QString, change);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        const Scene s = prepare(*t, builderNamed(kase));
        const QSqlDatabase db = t->handle();
        const qint64 logMark = lastLog(db, s.logTable);
        Harness h(*t, s);
        auto w = h.open(s);
        // The reason is typed before the other client starts, so the click follows the change as
        // closely as possible.
        giveReason(w.get(), QStringLiteral("Hatalı İşlem"));

        // On return the change is applied but not committed; the deletion started next has to wait
        // for it.
        OtherClient other(*t, changeOf(change, s));
        // Read while the other transaction is still open, so it holds A_FATURA as committed before
        // the change.
        const auto invoicesBefore = asText(rows(db, QStringLiteral("A_FATURA"), kInvoiceColumns, QStringLiteral("T_ID")));
        clickSil(w.get());
        // Joins the other client; an empty text means its change committed.
        QCOMPARE(other.finish(), QString());

        // One message with the case's caption and text, no notice, the usual refreshes, and the
        // screen closed.
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, caption);
        QCOMPARE(h.ui.lastMessage().text, text);
        QVERIFY(h.ui.notices().isEmpty());
        QCOMPARE(h.refreshed, s.hooks);
        QVERIFY(!w->isVisible());
        // The other client's deletion has its own copy; this screen's attempt left none.
        QCOMPARE(sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE T_LOG_SIRA > :MARK AND T_LOG_ACIKLAMA = 'Hatalı İşlem'")
                                   .arg(s.logTable),
                           QStringLiteral("MARK"), logMark)
                     .toInt(),
                 0);
        // Counts targets still present in the building: none when the other client deleted them,
        // all of them after any other change.
        int left = 0;
        for (const QString &key : s.targets)
            left += sqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE T_APARTID = :B AND %2 = :K").arg(s.table, s.key),
                              QStringLiteral("B"), s.building, QStringLiteral("K"), key)
                        .toInt();
        QCOMPARE(left, change == QLatin1String("delete") ? 0 : int(s.targets.size()));
        // An invoice payment deleted by the other client leaves the invoice as that client left it.
        if (change == QLatin1String("delete") && s.watchedInvoice)
            QCOMPARE(asText(rows(db, QStringLiteral("A_FATURA"), kInvoiceColumns, QStringLiteral("T_ID"))), invoicesBefore);
    }

    // The grid row current when "Sil" is pressed picks the description: here the group's
    // fourth row, whose description differs from the first's.
    void groupDescriptionFromTheCurrentRow()
    {
        const Scene s = prepare(*t, memberGroup);
        const QSqlDatabase db = t->handle();
        // The group-7 row with the other description, which groupWith made for the fourth flat.
        const int other = sqlScalar(db, QStringLiteral("SELECT T_HAREKETID FROM A_UYE_HAREKET WHERE T_APARTID = :B"
                                                       " AND T_TUR_DETAY_SIRA = 7 AND T_ACIKLAMA = :A"),
                                    QStringLiteral("B"), s.building, QStringLiteral("A"), QStringLiteral("Ocak 2026 Ek Ödeme"))
                              .toInt();
        QVERIFY(other > 0);
        Harness h(*t, s);
        auto w = h.open(s);
        // Appended after the screen opens; the view shares the model, so it gains a fourth row.
        h.grid.appendRow({new QStandardItem(QString::number(other)), new QStandardItem(QStringLiteral("Ümit Ağar")),
                          new QStandardItem(QStringLiteral("500,00")), new QStandardItem(QStringLiteral("Ocak 2026 Ek Ödeme"))});
        auto *grid = child<QTableView>(w.get(), "GridSil");
        // Makes the fourth row current; column 1 holds a shown name.
        grid->setCurrentIndex(grid->model()->index(3, 1));
        giveReason(w.get(), QStringLiteral("Mükerrer Giriş"));
        clickSil(w.get());

        QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Toplu Silme Başarılı "));
        // Only that row is logged, and the three targets remain in group 7.
        QCOMPARE(sqlScalar(db, QStringLiteral("SELECT GROUP_CONCAT(T_HAREKETID) FROM A_UYE_HAREKET_LOG WHERE T_APARTID = :B"),
                           QStringLiteral("B"), s.building)
                     .toString(),
                 QString::number(other));
        QCOMPARE(sqlScalar(db, QStringLiteral("SELECT GROUP_CONCAT(T_HAREKETID ORDER BY T_HAREKETID) FROM A_UYE_HAREKET"
                                              " WHERE T_APARTID = :B AND T_TUR_DETAY_SIRA = 7"),
                           QStringLiteral("B"), s.building)
                     .toString(),
                 s.targets.join(QLatin1Char(',')));
    }

    void groupDeletionHidesTheButtonAndClearsTheValues()
    {
        const Scene s = prepare(*t, memberGroup);
        Harness h(*t, s);
        auto w = h.open(s);
        giveReason(w.get(), QStringLiteral("Toplu hata"));
        clickSil(w.get());
        // The first notice line counts the group's rows: "3 Üyenin".
        QCOMPARE(h.ui.lastNotice().lines.first(), QStringLiteral("3 Üyenin"));
        // A group deletion hides the button, not just disables it, and clears D_1..D_5.
        QVERIFY(child<QPushButton>(w.get(), "BtnSil")->isHidden());
        for (const char *d : {"D_1", "D_2", "D_3", "D_4", "D_5"})
            QVERIFY2(child<QLabel>(w.get(), d)->text().isEmpty(), d);
    }

    void enterInTheReasonGoesToTheButton()
    {
        const Scene s = prepare(*t, memberDebt);
        Harness h(*t, s);
        auto w = h.open(s);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto *reason = child<QLineEdit>(w.get(), "L_Aciklama");
        // The reason field has focus when the screen opens.
        QCOMPARE(QApplication::focusWidget(), reason);
        typeText(reason, QStringLiteral("Hatalı tutar"));
        // The first Return only moves focus to the button: nothing is called and the screen stays
        // open.
        QTest::keyClick(reason, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w.get(), "BtnSil"));
        QVERIFY(h.ui.calls().isEmpty());
        QVERIFY(w->isVisible());
        // The focused button takes the next Enter.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Silme Başarılı "));
        QVERIFY(!w->isVisible());
    }

    void escClosesWithoutDeleting()
    {
        const Scene s = prepare(*t, memberDebt);
        const auto sumsBefore = checksums(t->handle());
        Harness h(*t, s);
        auto w = h.open(s);
        auto *reason = child<QLineEdit>(w.get(), "L_Aciklama");
        typeText(reason, QStringLiteral("Vazgeç"));
        // Escape closes the screen with no call, no refresh and no change.
        QTest::keyClick(reason, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QVERIFY(h.ui.calls().isEmpty());
        QVERIFY(h.refreshed.isEmpty());
        QCOMPARE(changedTables(sumsBefore, checksums(t->handle())), QStringList());
    }

    void unsetHooksAreSkipped()
    {
        const Scene s = prepare(*t, memberDebt);
        Harness h(*t, s);
        auto w = h.open(s);
        // Only dashboard is set; the empty hooks must be skipped, and the screen still closes.
        TFrmSil::RefreshHooks only;
        only.dashboard = [&h] { h.refreshed << QStringLiteral("dashboard"); };
        w->setRefreshHooks(only);
        giveReason(w.get(), QStringLiteral("Hatalı İşlem"));
        clickSil(w.get());
        QCOMPARE(h.refreshed, QStringList{QStringLiteral("dashboard")});
        QVERIFY(!w->isVisible());
    }

    // A caller's reload may free the screen; the remaining reloads still run.
    void aHookMayFreeTheScreen()
    {
        const Scene s = prepare(*t, memberDebt);
        Harness h(*t, s);
        // Ownership moves to the QPointer, so the hook's delete is the only free and w turns null
        // once it runs.
        QPointer<TFrmSil> w = h.open(s).release();
        TFrmSil::RefreshHooks hooks = h.recordingHooks();
        // The first hook frees the screen; the later hooks must still run, as refreshed then
        // equals kMainWindowHooks.
        hooks.upcomingPayments = [&] {
            h.refreshed << QStringLiteral("upcomingPayments");
            delete w.data();
        };
        w->setRefreshHooks(hooks);
        giveReason(w, QStringLiteral("Hatalı İşlem"));
        child<QPushButton>(w, "BtnSil")->click();
        QVERIFY(w.isNull());
        QCOMPARE(h.refreshed, kMainWindowHooks);
        // The deletion itself completed: one log row for the building.
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_UYE_HAREKET_LOG WHERE T_APARTID = :B"),
                           QStringLiteral("B"), s.building)
                     .toInt(),
                 1);
    }
};

// Creates the application object and runs each private slot, feeding the _data rows to their
// tests.
QTEST_MAIN(TestDeletion)
#include "tst_deletion.moc"
