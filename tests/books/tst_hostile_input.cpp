// Hostile typed text in every screen that takes text: quotes, a backslash, LIKE's
// wildcards, a NUL, emoji, Turkish capitals and a 10,000-character text. Each value is
// either stored exactly as the field holds it or refused with the screen's own message;
// never a database error, never a crash. Search fields match the text literally.
#include "../invoices/FaturaScreen.h"

#include "db/PasswordKey.h"
#include "db/SqlQuery.h"
#include "definitions/FrmAyarlar.h"
#include "definitions/FrmBlokDaire.h"
#include "common/FrmGelirGiderTanimlama.h"
#include "definitions/FrmTesisat.h"
#include "definitions/FrmUyeGirisi.h"
#include "app/FrmAnaform.h"
#include "app/signup/SignUpPanel.h"
#include "budget/FrmIsletmeProjesi.h"
#include "ledger/FrmAidatFatura.h"
#include "ledger/FrmGelir.h"
#include "ledger/FrmGider.h"
#include "common/FrmSil.h"
#include "ui/conventions/AmountText.h"
#include "profile/FrmProfil.h"
#include "domain/MailText.h"
#include "mail/MailPage.h"
#include "sms/MailSender.h"
#include "sms/SmsPage.h"
#include "sms/SmsTexts.h"
#include "support/MainWindowHarness.h"
#include "support/MailStandIn.h"
#include "support/OutboxSender.h"
#include "support/SmsGatewayStandIn.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The one table of hostile values.
struct Hostile {
    const char *tag;
    QString text;
};

QString longText()
{
    // No blank anywhere, so a cut never ends in one.
    return QStringLiteral("Ağaç-Şekil").repeated(1000);
}

const QList<Hostile> &hostileValues()
{
    static const QList<Hostile> values = {
        {"quotes", QStringLiteral("O'Brien \"x\"")},
        {"backslash", QStringLiteral("a\\b\\\\")},
        {"wildcards", QStringLiteral("%_%")},
        {"nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"emoji", QStringLiteral("🏠💰")},
        {"turkish capitals", QStringLiteral("İĞÜŞÖÇ ıi")},
        {"10000 characters", longText()},
    };
    return values;
}

// Filtered fields (amounts, digits, phones) take fewer rows: what matters is that the
// filter keeps the text valid whatever arrives.
const QStringList kFilteredTags = {QStringLiteral("quotes"), QStringLiteral("nul"), QStringLiteral("10000 characters")};

// One row per field and hostile value; `only` narrows the values by tag.
void rows(const QStringList &fields, const QStringList &only = {})
{
    for (const QString &field : fields)
        for (const Hostile &h : hostileValues())
            if (only.isEmpty() || only.contains(QLatin1String(h.tag)))
                QTest::newRow(qPrintable(field + QLatin1Char('/') + QLatin1String(h.tag))) << field << h.text;
}
void addRows(const QStringList &fields, const QStringList &only = {})
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    rows(fields, only);
}

// Puts the text into the field the way a manager pastes it: everything selected, then Ctrl+V.
void feed(QWidget *field, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QWidget *target = field;
    if (auto *box = qobject_cast<QComboBox *>(field))
        target = box->lineEdit();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

QString heldText(const QWidget *field)
{
    // A masked field keeps its blanks in what is stored.
    if (auto *e = qobject_cast<const QLineEdit *>(field))
        return e->inputMask().isEmpty() ? e->text() : e->displayText();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(field))
        return m->toPlainText();
    if (auto *b = qobject_cast<const QComboBox *>(field))
        return b->currentText();
    qFatal("no text in %s", qPrintable(field->objectName()));
}

// The server's own error text or the program's default error box, shown for a failed statement.
bool isDatabaseError(const RecordingUi::Call &m)
{
    static const QStringList marks = {QStringLiteral("QMYSQL"), QStringLiteral("SQL"), QStringLiteral("Data too long"),
                                      QStringLiteral("Incorrect string value"), QStringLiteral("MariaDB")};
    if (m.caption == QLatin1String("Hata") && m.icon == Ui::Icon::Error)
        return true;
    for (const QString &mark : marks)
        if (m.text.contains(mark) || m.caption.contains(mark))
            return true;
    return false;
}

void expectNoDatabaseError(const RecordingUi &ui)
{
    for (const auto &m : ui.messages())
        QVERIFY2(!isDatabaseError(m), qPrintable(m.caption + QStringLiteral(": ") + m.text.left(300)));
}

// The width of a text column, in characters.
int columnWidth(const QSqlDatabase &db, const QString &table, const QString &column)
{
    return sqlScalar(db, QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS"
                                        " WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :T AND COLUMN_NAME = :C"),
                     QStringLiteral("T"), table, QStringLiteral("C"), column)
        .toInt();
}

// A field whose text a save stores.
struct Stored {
    QWidget *field = nullptr;
    std::function<void()> save;
    // The stored text now, read back with a bound query.
    std::function<QString()> read;
    // The column, for its width.
    QString table, column;
    // What the field makes of what is typed (an upper-case field, say); by default nothing.
    std::function<QString(const QString &)> shown = [](const QString &s) { return s; };
    // What the save stores for what the field holds; by default the text itself.
    std::function<QString(const QString &)> stored = [](const QString &s) { return s; };
    // The field's intended width when it is not a column's (a password's length, say).
    int width = 0;
};

// Feeds the value, saves, and checks the outcome: stored as the field holds it, or refused
// with a message of the screen and nothing written; never a database error.
void expectStoredOrRefused(const Stored &s, RecordingUi &ui, const QSqlDatabase &db, const QString &value)
{
    ui.clear();
    const QString before = s.read();
    feed(s.field, value);
    const QString held = heldText(s.field);
    const QString expectedHeld = s.shown(value);
    if (held != expectedHeld) {
        // Only a cut at the field's width, which must be the column's where there is one.
        QVERIFY2(expectedHeld.startsWith(held), qPrintable(QStringLiteral("the field holds %1").arg(held.left(80))));
        const int width = s.width ? s.width : columnWidth(db, s.table, s.column);
        if (auto *e = qobject_cast<QLineEdit *>(s.field))
            QCOMPARE(e->maxLength(), width);
        if (!s.table.isEmpty())
            QCOMPARE(width, columnWidth(db, s.table, s.column));
        // One less where the cut would have halved an emoji.
        const bool halved = expectedHeld.at(width - 1).isHighSurrogate();
        QCOMPARE(held.size(), halved ? width - 1 : width);
    }
    s.save();
    expectNoDatabaseError(ui);
    if (QTest::currentTestFailed())
        return;
    const QString after = s.read();
    if (after != before) {
        QCOMPARE(after, s.stored(held));
        return;
    }
    // Nothing written: the screen must have said why.
    QVERIFY2(!ui.messages().isEmpty(),
             qPrintable(QStringLiteral("neither stored nor refused; the column holds %1").arg(after.left(80))));
}

// A filtered field: whatever arrives, the text stays what the filter allows, and a save
// causes no database error.
void expectFiltered(QWidget *field, const QRegularExpression &valid, RecordingUi &ui, const std::function<void()> &save,
                    const QString &value)
{
    ui.clear();
    feed(field, value);
    const QString held = heldText(field);
    // In hex: the text may hold a NUL.
    const QString shownBytes = QString::fromLatin1(held.left(80).toUtf8().toHex(' '));
    QVERIFY2(valid.match(held).hasMatch(), qPrintable(QStringLiteral("the field holds %1").arg(shownBytes)));
    save();
    expectNoDatabaseError(ui);
}

// Residents whose names hold some of the hostile values.
const QStringList kSearchedNames = {QStringLiteral("Ali O'Brien \"x\" Yılmaz"), QStringLiteral("Yüzde %_% Kaya"),
                                    QStringLiteral("Ters a\\b\\\\ Bölü"), QStringLiteral("Turna İĞÜŞÖÇ ıi")};

// A search shows only names that hold the text as typed ('%' and '_' are no wildcards, a
// backslash is itself), and every resident made with it.
void expectLiteralSearch(QWidget *field, RecordingUi &ui, const std::function<QStringList()> &listed, const QString &value)
{
    ui.clear();
    feed(field, value);
    const QString held = heldText(field);
    const QStringList shown = listed();
    expectNoDatabaseError(ui);
    for (const QString &name : shown)
        QVERIFY2(name.contains(held, Qt::CaseInsensitive), qPrintable(QStringLiteral("%1 is listed").arg(name)));
    for (const QString &name : kSearchedNames)
        if (name.contains(held))
            QVERIFY2(shown.contains(name), qPrintable(QStringLiteral("%1 is not listed").arg(name)));
}

const QRegularExpression kDigits(QStringLiteral("^[0-9]*$"));
const QRegularExpression kPhone(QStringLiteral("^\\([0-9 ]{3}\\)[0-9 ]{3}-[0-9 ]{2}-[0-9 ]{2}$"));
const QRegularExpression kAmount(QStringLiteral("^([0-9]{1,3}(\\.[0-9]{3})*,[0-9]{2})?$"));

// Types an amount key by key through the amount filter.
void typeAmount(QWidget *screen, const char *field, const QString &keys)
{
    auto *amount = child<QLineEdit>(screen, field);
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_Delete);
    QTest::keyClicks(amount, keys);
}

void click(QWidget *screen, const char *button) { QTest::mouseClick(child<QPushButton>(screen, button), Qt::LeftButton); }

// Clicks the row of a grid whose column shows the text.
void clickRow(QTableView *grid, int column, const QString &text)
{
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QModelIndex index = grid->model()->index(r, column);
        if (index.data().toString() == text) {
            grid->scrollTo(index);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
            return;
        }
    }
    qFatal("no row %s in %s", qPrintable(text), qPrintable(grid->objectName()));
}

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;
    std::unique_ptr<ScreenHarness> h;
    int building = 0;
    int tenant = 0;
    int edited = 0;

    QString text(const QString &sql, const QString &name, const QVariant &value) const
    {
        return sqlScalar(t->handle(), sql, name, value).toString();
    }
    QString latest(const QString &column, const QString &table, const QString &order) const
    {
        return text(QStringLiteral("SELECT %1 FROM %2 WHERE T_APARTID = :B ORDER BY %3 DESC LIMIT 1").arg(column, table, order),
                    QStringLiteral("B"), building);
    }

    // The description of a movement a save posts: the newest row of the building's table.
    Stored movementDescription(QWidget *screen, const char *field, const QString &table, std::function<void()> save) const
    {
        Stored f;
        f.field = child<QLineEdit>(screen, field);
        f.save = std::move(save);
        f.table = table;
        f.column = QStringLiteral("T_ACIKLAMA");
        f.read = [this, table] { return latest(QStringLiteral("NVL(T_ACIKLAMA, '')"), table, QStringLiteral("T_HAREKETID")); };
        return f;
    }

    // Screens, opened once and used for every value.
    std::unique_ptr<TFrmAyarlar> settings;
    std::unique_ptr<TFrmBlokDaire> units;
    std::unique_ptr<TFrmGelirGiderTanimlama> items;
    std::unique_ptr<TFrmTesisat> installations;
    std::unique_ptr<TFrmUyeGirisi> members;
    std::unique_ptr<TFrmAidatFatura> charges;
    std::unique_ptr<TFrmGelir> income;
    std::unique_ptr<TFrmGider> expenses;
    std::unique_ptr<TFrmIsletmeProjesi> budget;
    std::unique_ptr<Screen> invoices;
    int invoiceCount = 0;

    // The SMS page works on a building of one owner, so a run sends one message.
    SmsGatewayStandIn gateway;
    std::unique_ptr<OutboxSender> outbox;
    std::unique_ptr<ScreenHarness> smsHarness;
    std::unique_ptr<SmsPage> sms;
    int smsBuilding = 0;

    // The mail page works on a building of one debtor with an address: a run sends one mail.
    MailStandIn smtp;
    std::unique_ptr<Database> mailSenderDb;
    std::unique_ptr<MailSender> mailSender;
    std::unique_ptr<ScreenHarness> mailHarness;
    std::unique_ptr<MailPage> mail;
    int mailBuilding = 0;

    // Signed in through the main window, for the profile, the note and the sign-in.
    std::unique_ptr<MainWindowHarness> mainWindow;
    std::unique_ptr<TFrmProfil> profile;
    std::unique_ptr<MainWindowHarness> signInWindow;
    std::unique_ptr<MainWindowHarness> codeWindow;
    int manager = 0;
    int signUps = 0;

    // Server-side MD5 of a password, as the sign-in compares it.
    // The digest the server keeps of this password's key, under the salt and cost it now
    // holds for the user (the newest user when none is named).
    QString storedKeyDigest(const QString &password, int userId = 0) const
    {
        SqlQuery q(t->handle(), userId ? QStringLiteral("SELECT T_TUZ, T_OPS, T_MEM FROM A_KIMLIK WHERE T_USERID = :U")
                                       : QStringLiteral("SELECT T_TUZ, T_OPS, T_MEM FROM A_KIMLIK WHERE T_USERID > :U"
                                                        " ORDER BY T_USERID DESC LIMIT 1"));
        q.bind(QStringLiteral("U"), userId).exec();
        if (!q.next())
            return QString();
        const QString key = PasswordKey::derive(password, q.text(QStringLiteral("T_TUZ")),
                                                {q.toInt(QStringLiteral("T_OPS")), q.toInt(QStringLiteral("T_MEM"))});
        return sqlScalar(t->handle(), QStringLiteral("SELECT SHA2(:K, 256)"), QStringLiteral("K"), key).toString();
    }
    QString profilePasswordNow = QStringLiteral("gizli");
    int nextDoor = 100;

    template <typename T>
    T &open(std::unique_ptr<T> &screen)
    {
        if (!screen) {
            screen = std::make_unique<T>(h->ctx);
            screen->show();
            QApplication::setActiveWindow(screen.get());
            if (!QTest::qWaitForWindowActive(screen.get()))
                qWarning("the screen did not become active");
        }
        return *screen;
    }

private Q_SLOTS:
    void initTestCase()
    {
        t = std::make_unique<TestDatabase>();
        h = std::make_unique<ScreenHarness>(*t);
        Fixture::BuildingOptions heatMeters;
        heatMeters.heatingType = 1; // heat cost allocators: the unit serial is typed
        building = h->signIn(h->f.building(heatMeters));
        h->f.templateItems(building);
        const int blockA = h->f.block(building, QStringLiteral("A"));
        const int flat1 = h->f.flat(building, blockA, QStringLiteral("1"));
        tenant = h->f.resident(building, flat1, QStringLiteral("Kiracı Bir"));
        h->f.debt(building, flat1, tenant, Money::fromLira(1000000));
        // Residents whose names hold hostile text, for the searches.
        int door = 1;
        for (const QString &name : kSearchedNames) {
            const int flat = h->f.flat(building, blockA, QString::number(++door));
            h->f.debt(building, flat, h->f.resident(building, flat, name), Money::fromLira(10));
        }
        // The member whose own fields are edited, alone in block M.
        const int blockM = h->f.block(building, QStringLiteral("M"));
        edited = h->f.resident(building, h->f.flat(building, blockM, QStringLiteral("1")), QStringLiteral("Düzenlenen Üye"));
        // Cash for the expenses.
        h->f.buildingMovement(building, 0, 1, Money::fromLira(1000000));
        h->f.installation(building, QStringLiteral("2123334455"), 3, 0);
        h->f.installation(building, QStringLiteral("9911"), 2, 0);
        h->f.installation(building, QStringLiteral("G1"), 4, 0);

        MainWindowHarness::publishThisVersion(*t);
        manager = h->f.user(building, QStringLiteral("profil@ornek.com"), QStringLiteral("gizli"));
        // The sign-in rows use a user of their own, whose password the profile rows leave alone.
        h->f.user(building, QStringLiteral("giris@ornek.com"), QStringLiteral("gizli"));
        QString error;
        QVERIFY2(gateway.start(&error), qPrintable(error));
        relaxCodeLimits(*t);
        outbox = std::make_unique<OutboxSender>(*t, gateway);
        gateway.beforeReading = [this] { outbox->drain(); };
    }
    void cleanupTestCase()
    {
        outbox.reset();
        settings.reset();
        units.reset();
        items.reset();
        installations.reset();
        members.reset();
        charges.reset();
        income.reset();
        expenses.reset();
        budget.reset();
        invoices.reset();
        sms.reset();
        smsHarness.reset();
        mail.reset();
        mailHarness.reset();
        mailSender.reset();
        mailSenderDb.reset();
        profile.reset();
        mainWindow.reset();
        signInWindow.reset();
        codeWindow.reset();
        h.reset();
        t.reset();
    }

    // The settings screen's typed fields are all filtered (digits, amounts).
    void settingsScreen_data() { addRows({"E_iban", "E_Son_Odeme_Gun", "e_kapici_sayisi", "E_kapici_maas", "EFaizOran"}, kFilteredTags); }
    void settingsScreen()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        auto &s = open(settings);
        const bool amount = field == QLatin1String("E_kapici_maas");
        expectFiltered(child<QLineEdit>(&s, qPrintable(field)), amount ? kAmount : kDigits, h->ui,
                       [&] { click(&s, "BtnKaydet"); }, value);
    }

    void blockName_data() { addRows({"E_N_BLOK"}); }
    void blockName()
    {
        QFETCH(QString, value);
        auto &s = open(units);
        Stored f;
        f.field = child<QLineEdit>(&s, "E_N_BLOK");
        f.save = [&] { click(&s, "BtnBlokKaydet"); };
        f.read = [&] { return latest(QStringLiteral("T_BLOKADI"), QStringLiteral("A_TANIM_BLOK"), QStringLiteral("T_BLOKID")); };
        f.table = QStringLiteral("A_TANIM_BLOK");
        f.column = QStringLiteral("T_BLOKADI");
        f.shown = [](const QString &typed) { return QLocale(QLocale::Turkish).toUpper(typed); };
        expectStoredOrRefused(f, h->ui, t->handle(), value);
    }

    void unitFields_data()
    {
        addRows({"E_N_D_MULK_ADISOYADI", "E_N_D_CIHAZSERINO"});
        rows({"E_N_D_MULK_TC", "E_N_D_MULK_TEL"}, kFilteredTags);
    }
    void unitFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        auto &s = open(units);
        // A complete unit; the row's field then gets the hostile value.
        if (child<QLineEdit>(&s, "E_N_D_BLOK")->text().isEmpty()) {
            QMetaObject::invokeMethod(&s, "BtnBlokGetirClick");
            clickRow(child<QTableView>(&s, "GridBlok"), 1, QStringLiteral("A"));
        }
        const int door = ++nextDoor;
        auto typeInto = [&](const char *name, const QString &text) {
            auto *e = child<QLineEdit>(&s, name);
            e->setFocus();
            e->clear();
            typeText(e, text);
        };
        typeInto("E_N_D_KAPINO", QString::number(door));
        child<QComboBox>(&s, "Combo_N_D_KAT")->setCurrentIndex(2);
        child<QComboBox>(&s, "Combo_N_D_ODA")->setCurrentIndex(2);
        typeInto("E_N_D_M2", QStringLiteral("95"));
        child<QComboBox>(&s, "Combo_N_D_KULLANIMTURU")->setCurrentIndex(0);
        typeInto("E_N_D_CIHAZSERINO", QStringLiteral("S%1").arg(door));
        typeInto("E_N_D_MULK_ADISOYADI", QStringLiteral("Sahip %1").arg(door));
        auto *phone = child<QLineEdit>(&s, "E_N_D_MULK_TEL");
        phone->setFocus();
        phone->setCursorPosition(0);
        QTest::keyClicks(phone, QStringLiteral("5321112233"));
        if (field == QLatin1String("E_N_D_MULK_TC") || field == QLatin1String("E_N_D_MULK_TEL")) {
            expectFiltered(child<QLineEdit>(&s, qPrintable(field)), field.endsWith(QLatin1String("TC")) ? kDigits : kPhone,
                           h->ui, [&] { click(&s, "BtnDaireKaydet"); }, value);
            return;
        }

        Stored f;
        f.field = child<QLineEdit>(&s, qPrintable(field));
        f.save = [&] { click(&s, "BtnDaireKaydet"); };
        f.table = QStringLiteral("A_TANIM_DAIRE");
        f.column = field == QLatin1String("E_N_D_CIHAZSERINO") ? QStringLiteral("T_CIHAZ_SERINO") : QStringLiteral("T_M_ADI_SOYADI");
        f.read = [&, column = f.column] { return latest(column, f.table, QStringLiteral("T_SIRA")); };
        expectStoredOrRefused(f, h->ui, t->handle(), value);
    }

    // The land share and its denominator take digits only; saving them stores a number or
    // refuses with the screen's own message.
    void landShareFields_data() { addRows({"E_ARSAPAYI", "E_ARSAPAYDA"}, kFilteredTags); }
    void landShareFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        auto &s = open(units);
        QMetaObject::invokeMethod(&s, "BtnblokdaireClick");
        expectFiltered(child<QLineEdit>(&s, qPrintable(field)), kDigits, h->ui, [&] { click(&s, "BtnArsaPayiKaydet"); }, value);
    }

    // The budget line's yearly amount is an amount field.
    void budgetAmount_data() { addRows({"E_Tutar"}, kFilteredTags); }
    void budgetAmount()
    {
        QFETCH(QString, value);
        auto &s = open(budget);
        choose(child<QComboBox>(&s, "Combo_Kalem"), QStringLiteral("Kırtasiye"));
        expectFiltered(child<QLineEdit>(&s, "E_Tutar"), kAmount, h->ui, [&] { click(&s, "BtnKalemEkle"); }, value);
        // Each row its own line: the one just added goes again.
        SqlQuery(t->handle(), QStringLiteral("DELETE FROM A_BUTCE_KALEM WHERE T_APARTID = :B")).bind(QStringLiteral("B"), building).exec();
    }

    void itemName_data() { addRows({"ETanimlama"}); }
    void itemName()
    {
        QFETCH(QString, value);
        auto &s = open(items);
        Stored f;
        f.field = child<QLineEdit>(&s, "ETanimlama");
        f.save = [&] { click(&s, "BtnGGKaydet"); };
        // The screen opens on income items; codes count up per kind.
        f.read = [&] {
            return text(QStringLiteral("SELECT T_KODADI FROM A_GENELKOD WHERE T_APARTID = :B AND T_TUR = 0 ORDER BY T_KOD DESC LIMIT 1"),
                        QStringLiteral("B"), building);
        };
        f.table = QStringLiteral("A_GENELKOD");
        f.column = QStringLiteral("T_KODADI");
        expectStoredOrRefused(f, h->ui, t->handle(), value);
    }

    // The place box takes typing; the save accepts only a place of its list.
    void installationFields_data() { addRows({"ComboTesisatNerede"}); }
    void installationFields()
    {
        QFETCH(QString, value);
        auto &s = open(installations);
        auto *number = child<QLineEdit>(&s, "E_N_TESISAT");
        number->setFocus();
        number->clear();
        typeText(number, QStringLiteral("4001"));
        Stored f;
        f.field = child<QComboBox>(&s, "ComboTesisatNerede");
        f.save = [&] { click(&s, "BtnTesisatKaydet"); };
        // The place is stored as a block id: typed text can only be refused.
        f.read = [&] { return text(QStringLiteral("SELECT COUNT(*) FROM A_TESISAT WHERE T_APARTID = :B"), QStringLiteral("B"), building); };
        expectStoredOrRefused(f, h->ui, t->handle(), value);
    }
    void installationNumber_data() { addRows({"E_N_TESISAT"}, kFilteredTags); }
    void installationNumber()
    {
        QFETCH(QString, value);
        auto &s = open(installations);
        choose(child<QComboBox>(&s, "ComboTesisatNerede"), QStringLiteral("Pelkoran Tesisatı"));
        expectFiltered(child<QLineEdit>(&s, "E_N_TESISAT"), kDigits, h->ui, [&] { click(&s, "BtnTesisatKaydet"); }, value);
    }
    // The searches come before anything is put into the charge basket, which hides flats from both lists.
    void incomeSearch_data() { addRows({"E_ARA"}); }
    void incomeSearch()
    {
        QFETCH(QString, value);
        auto &s = open(income);
        auto *all = child<QCheckBox>(&s, "CheckTumUyeleriGetir");
        if (!all->isChecked())
            QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(all->height() / 2, all->height() / 2));
        expectLiteralSearch(child<QLineEdit>(&s, "E_ARA"), h->ui, [&] {
            QStringList names;
            for (const QString &row : gridRows(child<QTableView>(&s, "DBGridTumUye")))
                names << row.section(QLatin1Char('|'), 2, 2);
            return names;
        }, value);
    }

    // A click on a column title asks for a value and moves to the first row that starts with it.
    void incomeColumnSearch_data() { addRows({"Değer Arama"}); }
    void incomeColumnSearch()
    {
        QFETCH(QString, value);
        auto &s = open(income);
        QTableView *grid = child<QTableView>(&s, "DBGridTumUye");
        grid->setCurrentIndex(QModelIndex());
        h->ui.clear();
        h->ui.answerInput(value);
        Q_EMIT grid->horizontalHeader()->sectionClicked(6);
        QCOMPARE(h->ui.pendingAnswers(), 0);
        expectNoDatabaseError(h->ui);
        // No name starts with a hostile value: nothing is chosen.
        QVERIFY(!grid->currentIndex().isValid());
    }

    void chargeSearch_data() { addRows({"E_Ara"}); }
    void chargeSearch()
    {
        QFETCH(QString, value);
        auto &s = open(charges);
        expectLiteralSearch(child<QLineEdit>(&s, "E_Ara"), h->ui, [&] {
            QStringList names;
            QTableView *grid = child<QTableView>(&s, "DBGridTumUye");
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                names << grid->model()->index(r, 4).data().toString(); // the resident's name
            return names;
        }, value);
        child<QLineEdit>(&s, "E_Ara")->clear();
    }

    // A member's own fields, edited on the member in flat M-1.
    void memberFields_data()
    {
        addRows({"E_KiracininAdiSoyadi", "E_KiraciPlaka", "E_KiracininEmail"});
        rows({"E_KiraciTC", "E_KiraciTel"}, kFilteredTags);
    }
    void memberFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        auto &s = open(members);
        clickRow(child<QTableView>(&s, "Grid_blokdaire"), 0, QStringLiteral("M"));
        click(&s, "BtnDuzenle");
        if (field == QLatin1String("E_KiraciTel") || field == QLatin1String("E_KiraciTC")) {
            expectFiltered(child<QLineEdit>(&s, qPrintable(field)), field.endsWith(QLatin1String("TC")) ? kDigits : kPhone,
                           h->ui, [&] { click(&s, "BtnUyeKaydet"); }, value);
            if (child<QPushButton>(&s, "BtnVazgec")->isEnabled())
                click(&s, "BtnVazgec");
            return;
        }
        const QMap<QString, QString> columns = {{QStringLiteral("E_KiracininAdiSoyadi"), QStringLiteral("T_ADISOYADI")},
                                               {QStringLiteral("E_KiraciTC"), QStringLiteral("T_TC")},
                                               {QStringLiteral("E_KiraciPlaka"), QStringLiteral("T_ARAC_PLAKA")},
                                               {QStringLiteral("E_KiracininEmail"), QStringLiteral("T_EMAIL")}};
        Stored f;
        f.field = child<QLineEdit>(&s, qPrintable(field));
        f.save = [&] { click(&s, "BtnUyeKaydet"); };
        f.table = QStringLiteral("A_UYE");
        f.column = columns.value(field);
        f.read = [&, column = f.column] {
            return text(QStringLiteral("SELECT NVL(%1, '') FROM A_UYE WHERE T_APARTID = :B AND T_SIRA = %2").arg(column).arg(edited),
                        QStringLiteral("B"), building);
        };
        // Plates are upper case by Turkish rules, e-mail addresses lower case.
        if (field == QLatin1String("E_KiraciPlaka"))
            f.shown = [](const QString &typed) { return QLocale(QLocale::Turkish).toUpper(typed); };
        if (field == QLatin1String("E_KiracininEmail"))
            f.shown = [](const QString &typed) { return typed.toLower(); };
        expectStoredOrRefused(f, h->ui, t->handle(), value);
        // A refused edit is left for the next row to start again.
        if (child<QPushButton>(&s, "BtnVazgec")->isEnabled())
            click(&s, "BtnVazgec");
    }

    void chargeDescription_data() { addRows({"E_AidatAciklama"}); }
    void chargeDescription()
    {
        QFETCH(QString, value);
        auto &s = open(charges);
        child<QLineEdit>(&s, "E_Ara")->clear();
        QTest::mouseClick(child<QToolButton>(&s, "BtnTumunuEkle"), Qt::LeftButton);
        typeAmount(&s, "E_AIDATTUTAR", QStringLiteral("10"));
        choose(child<QComboBox>(&s, "Combo_Kategori"), QStringLiteral("Aidat"));
        expectStoredOrRefused(movementDescription(&s, "E_AidatAciklama", QStringLiteral("A_UYE_HAREKET"), [&] {
            h->ui.answerYes();
            click(&s, "BtnUyelereBorcEkle");
        }), h->ui, t->handle(), value);
        // Whatever is left in the basket goes back.
        QTest::mouseClick(child<QToolButton>(&s, "BtnTumunuCikart"), Qt::LeftButton);
    }
    void chargeAmount_data() { addRows({"E_AIDATTUTAR"}, kFilteredTags); }
    void chargeAmount()
    {
        QFETCH(QString, value);
        auto &s = open(charges);
        QTest::mouseClick(child<QToolButton>(&s, "BtnTumunuEkle"), Qt::LeftButton);
        choose(child<QComboBox>(&s, "Combo_Kategori"), QStringLiteral("Aidat"));
        expectFiltered(child<QLineEdit>(&s, "E_AIDATTUTAR"), kAmount, h->ui, [&] {
            h->ui.answerYes();
            click(&s, "BtnUyelereBorcEkle");
        }, value);
        QTest::mouseClick(child<QToolButton>(&s, "BtnTumunuCikart"), Qt::LeftButton);
    }

    void paymentFields_data() { addRows({"E_Aciklama"}); }
    void paymentFields()
    {
        QFETCH(QString, value);
        auto &s = open(income);
        child<QTabWidget>(&s, "PageGelir")->setCurrentIndex(0);
        child<QLineEdit>(&s, "E_ARA")->clear();
        clickRow(child<QTableView>(&s, "DBGridTumUye"), 6, QStringLiteral("Kiracı Bir"));
        typeAmount(&s, "E_OdemeTutari", QStringLiteral("1"));
        expectStoredOrRefused(movementDescription(&s, "E_Aciklama", QStringLiteral("A_UYE_HAREKET"), [&] { click(&s, "BtnOdemeKaydet"); }),
                              h->ui, t->handle(), value);
    }
    void incomeFields_data() { addRows({"EApartAciklama"}); }
    void incomeFields()
    {
        QFETCH(QString, value);
        auto &s = open(income);
        child<QTabWidget>(&s, "PageGelir")->setCurrentIndex(1);
        auto *kind = child<QComboBox>(&s, "ComboApartGelir");
        choose(kind, kind->itemText(0));
        typeAmount(&s, "EApartOdemeTutar", QStringLiteral("1"));
        expectStoredOrRefused(movementDescription(&s, "EApartAciklama", QStringLiteral("A_APART_HAREKET"), [&] { click(&s, "BtnGelirKaydet"); }),
                              h->ui, t->handle(), value);
    }
    void incomeAmounts_data() { addRows({"E_OdemeTutari", "EApartOdemeTutar"}, kFilteredTags); }
    void incomeAmounts()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        auto &s = open(income);
        const bool member = field == QLatin1String("E_OdemeTutari");
        child<QTabWidget>(&s, "PageGelir")->setCurrentIndex(member ? 0 : 1);
        if (member) {
            clickRow(child<QTableView>(&s, "DBGridTumUye"), 6, QStringLiteral("Kiracı Bir"));
        } else {
            auto *kind = child<QComboBox>(&s, "ComboApartGelir");
            choose(kind, kind->itemText(0));
        }
        expectFiltered(child<QLineEdit>(&s, qPrintable(field)), kAmount, h->ui,
                       [&] { click(&s, member ? "BtnOdemeKaydet" : "BtnGelirKaydet"); }, value);
    }

    void expenseFields_data() { addRows({"EGiderAciklama"}); }
    void expenseFields()
    {
        QFETCH(QString, value);
        auto &s = open(expenses);
        auto *kind = child<QComboBox>(&s, "ComboGiderAdi");
        choose(kind, kind->itemText(0));
        typeAmount(&s, "EGiderTutar", QStringLiteral("1"));
        expectStoredOrRefused(movementDescription(&s, "EGiderAciklama", QStringLiteral("A_APART_HAREKET"), [&] { click(&s, "BtnGiderKaydet"); }),
                              h->ui, t->handle(), value);
    }
    void expenseAmount_data() { addRows({"EGiderTutar"}, kFilteredTags); }
    void expenseAmount()
    {
        QFETCH(QString, value);
        auto &s = open(expenses);
        auto *kind = child<QComboBox>(&s, "ComboGiderAdi");
        choose(kind, kind->itemText(0));
        expectFiltered(child<QLineEdit>(&s, "EGiderTutar"), kAmount, h->ui, [&] { click(&s, "BtnGiderKaydet"); }, value);
    }

    // The reason of a deletion goes into the log with the deleted row.
    void deletionReason_data() { addRows({"L_Aciklama"}); }
    void deletionReason()
    {
        QFETCH(QString, value);
        const int target = h->f.buildingMovement(building, 0, 1, Money::fromLira(5), QDate::currentDate(), QStringLiteral("Silinecek"));
        SIL sil;
        sil.UY_AP = QStringLiteral("Pelkoran");
        sil.HAREKETID = target;
        sil.TUR = 0;
        sil.TUR_DETAY = 1;
        h->session.sil = sil;
        TFrmSil s(h->ctx);
        s.setSingleRecord({QStringLiteral("Hareket Türü"), QStringLiteral("İşlem Türü"), QStringLiteral("Tarih"),
                           QStringLiteral("Tutar"), QStringLiteral("Açıklama")},
                          {QStringLiteral("Pelkoran"), QStringLiteral("Gelir"), formatDate(QDate::currentDate()),
                           QStringLiteral("5,00"), QStringLiteral("Silinecek")});
        s.show();
        Stored f;
        f.field = child<QLineEdit>(&s, "L_Aciklama");
        f.save = [&] { click(&s, "BtnSil"); };
        f.table = QStringLiteral("A_APART_HAREKET_LOG");
        f.column = QStringLiteral("T_LOG_ACIKLAMA");
        f.read = [&] { return latest(QStringLiteral("NVL(T_LOG_ACIKLAMA, '')"), f.table, QStringLiteral("T_LOG_SIRA")); };
        expectStoredOrRefused(f, h->ui, t->handle(), value);
    }
    // The serial of an invoice; its amount and meter fields are filtered.
    void invoiceSerial_data() { addRows({"EY_SeriSiraNo"}); }
    void invoiceSerial()
    {
        QFETCH(QString, value);
        if (!invoices)
            invoices = std::make_unique<Screen>(*h);
        Screen &s = *invoices;
        s.click("BtnTelefon");
        s.pick(QStringLiteral("2123334455"));
        s.amount(QStringLiteral("10"));
        Stored f;
        f.field = s.edit("EY_SeriSiraNo");
        f.save = [&] { s.click("BtnYeniFaturaKaydetTelefon"); };
        f.table = QStringLiteral("A_FATURA");
        f.column = QStringLiteral("T_FATURA_NO");
        f.read = [&] { return latest(QStringLiteral("NVL(T_FATURA_NO, '')"), f.table, QStringLiteral("T_ID")); };
        expectStoredOrRefused(f, h->ui, t->handle(), value);
    }
    void invoiceFiltered_data() { addRows({"EY_Tutar", "EY_SonEndeks", "M_Tutar"}, kFilteredTags); }
    void invoiceFiltered()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        if (!invoices)
            invoices = std::make_unique<Screen>(*h);
        Screen &s = *invoices;
        const QString serial = QStringLiteral("F-%1").arg(++invoiceCount);
        if (field == QLatin1String("M_Tutar")) {
            // Heat cost allocators: the amounts per flat are typed on the sharing page.
            s.click("BtnDogalgaz");
            s.pick(QStringLiteral("G1"));
            s.fill(serial, QStringLiteral("500"));
            auto *manual = s.get<QCheckBox>("CheckManuelBorcGir");
            if (!manual->isChecked())
                QTest::mouseClick(manual, Qt::LeftButton, {}, QPoint(6, manual->height() / 2));
            expectFiltered(s.edit("M_Tutar"), kAmount, h->ui, [&] { QTest::keyClick(s.edit("M_Tutar"), Qt::Key_Return); }, value);
            QTest::mouseClick(manual, Qt::LeftButton, {}, QPoint(6, manual->height() / 2));
            return;
        }
        const bool meter = field == QLatin1String("EY_SonEndeks");
        s.click(meter ? "BtnSu" : "BtnTelefon");
        s.pick(meter ? QStringLiteral("9911") : QStringLiteral("2123334455"));
        if (meter)
            s.fill(serial, QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("150"), QStringLiteral("50"));
        else
            s.type("EY_SeriSiraNo", serial);
        expectFiltered(s.edit(qPrintable(field)), meter ? kDigits : kAmount, h->ui,
                       [&] { s.click(meter ? "BtnYeniFaturaKaydet" : "BtnYeniFaturaKaydetTelefon"); }, value);
    }

    // The meeting's place and subject go into the message each owner gets, and so into the SMS log.
    void meetingFields_data()
    {
        addRows({"E_ToplantiYeri", "E_ToplantiKonusu"});
        rows({"E_ToplantiTime"}, kFilteredTags);
    }
    void meetingFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        if (!sms) {
            smsHarness = std::make_unique<ScreenHarness>(*t);
            smsBuilding = smsHarness->signIn(smsHarness->f.building());
            Fixture::FlatOptions o;
            o.owner = QStringLiteral("Hasan Öz");
            o.ownerPhone = QStringLiteral("(532)200-00-02");
            smsHarness->f.flat(smsBuilding, smsHarness->f.block(smsBuilding, QStringLiteral("A")), QStringLiteral("1"), o);
            sms = std::make_unique<SmsPage>(smsHarness->ctx);
            sms->show();
            QTest::mouseClick(child<QRadioButton>(sms.get(), "RadioMesajTuruToplanti"), Qt::LeftButton);
        }
        auto *place = child<QLineEdit>(sms.get(), "E_ToplantiYeri");
        auto *subject = child<QLineEdit>(sms.get(), "E_ToplantiKonusu");
        QLineEdit *other = field == QLatin1String("E_ToplantiYeri") ? subject : place;
        other->clear();
        typeText(other, QStringLiteral("BODRUM"));
        const QDate day(2027, 1, 15);
        child<QDateEdit>(sms.get(), "E_ToplantiDate")->setDate(day);
        auto *time = child<QLineEdit>(sms.get(), "E_ToplantiTime");
        time->setFocus();
        QTest::keyClick(time, Qt::Key_Home);
        QTest::keyClicks(time, QStringLiteral("1930"));
        if (field == QLatin1String("E_ToplantiTime")) {
            expectFiltered(time, QRegularExpression(QStringLiteral("^[0-9 ]{0,2}:[0-9 ]{0,2}$")), smsHarness->ui, [&] {
                smsHarness->ui.answerYes();
                QTest::mouseClick(child<QPushButton>(sms.get(), "BtnSMSGonderMulkiyetSahibi"), Qt::LeftButton);
            }, value);
            return;
        }
        Stored f;
        f.field = child<QLineEdit>(sms.get(), qPrintable(field));
        f.save = [&] {
            smsHarness->ui.answerYes();
            QTest::mouseClick(child<QPushButton>(sms.get(), "BtnSMSGonderMulkiyetSahibi"), Qt::LeftButton);
        };
        f.read = [&] {
            // The page queued it; the sender sends and logs it.
            outbox->drain();
            sms->followCampaign();
            return text(QStringLiteral("SELECT NVL(T_MESAJ, '') FROM SMS_LOG WHERE T_ORTAKID = :B ORDER BY T_SIRA DESC LIMIT 1"),
                        QStringLiteral("B"), smsBuilding);
        };
        // Typed in upper case by Turkish rules, 20 characters at most.
        f.shown = [](const QString &typed) { return QLocale(QLocale::Turkish).toUpper(typed); };
        f.width = 20;
        f.stored = [&, day](const QString &) {
            return SmsTexts::meetingNotice(QStringLiteral("Hasan Öz"), place->text(), subject->text(), day,
                                           QStringLiteral("19:30"), smsHarness->session.girisBilgileri.KULLANICIADI);
        };
        expectStoredOrRefused(f, smsHarness->ui, t->handle(), value);
    }

    // A mail's subject and text go into the outbox as they are held; the subject on one line
    // (a header cannot hold a line break or a control character).
    void mailFields_data() { addRows({"E_MailKonu", "MemoMailMetin"}); }
    void mailFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        if (!mail) {
            QString error;
            QVERIFY2(smtp.start(&error), qPrintable(error));
            mailSenderDb = std::make_unique<Database>(QStringLiteral("hostile_mail_sender"));
            QVERIFY(mailSenderDb->open(t->senderSettings()));
            MailSender::Options o;
            o.name = QStringLiteral("hostile");
            mailSender = std::make_unique<MailSender>(mailSenderDb->handle(), smtp.settings(), o);
            mailHarness = std::make_unique<ScreenHarness>(*t);
            mailBuilding = mailHarness->signIn(mailHarness->f.building());
            const int flat = mailHarness->f.flat(mailBuilding, mailHarness->f.block(mailBuilding, QStringLiteral("A")),
                                                 QStringLiteral("1"));
            Fixture::ResidentOptions r;
            r.email = QStringLiteral("hasan@ornek.com");
            mailHarness->f.templateItems(mailBuilding);
            mailHarness->f.debt(mailBuilding, flat, mailHarness->f.resident(mailBuilding, flat, QStringLiteral("Hasan Öz"), r),
                                Money::fromLira(100));
            mail = std::make_unique<MailPage>(mailHarness->ctx);
            mail->show();
        }
        const bool subject = field == QLatin1String("E_MailKonu");
        Stored f;
        f.field = subject ? static_cast<QWidget *>(child<QLineEdit>(mail.get(), "E_MailKonu"))
                          : child<QPlainTextEdit>(mail.get(), "MemoMailMetin");
        f.save = [&] {
            mailHarness->ui.answerYes();
            QTest::mouseClick(child<QPushButton>(mail.get(), "BtnMailHepsine"), Qt::LeftButton);
            // Sent before the next run, so the page is free for it.
            mailSender->drain();
            mail->followCampaign();
        };
        f.table = QStringLiteral("MAIL_GIDEN");
        f.column = subject ? QStringLiteral("T_KONU") : QStringLiteral("T_METIN");
        f.read = [&, column = f.column] {
            return text(QStringLiteral("SELECT NVL(%1, '') FROM MAIL_GIDEN WHERE T_ORTAKID = :B ORDER BY T_SIRA DESC LIMIT 1").arg(column),
                        QStringLiteral("B"), mailBuilding);
        };
        if (subject)
            f.stored = [](const QString &held) { return MailText::oneLine(held); };
        expectStoredOrRefused(f, mailHarness->ui, t->handle(), value);
    }

    // A new password, typed twice after the current one, is stored as its key's digest; the
    // field takes what a line edit holds, as sign-up does.
    void profilePassword_data() { addRows({"E_YeniSifre"}); }
    void profilePassword()
    {
        QFETCH(QString, value);
        if (!profile) {
            mainWindow = std::make_unique<MainWindowHarness>(*t);
            QVERIFY2(mainWindow->signIn(QStringLiteral("profil@ornek.com"), QStringLiteral("gizli")),
                     qPrintable(mainWindow->ui.lastMessage().text));
            profile = std::make_unique<TFrmProfil>(mainWindow->ctx);
            profile->show();
            QTest::mouseClick(child<QWidget>(profile.get(), "Label3"), Qt::LeftButton);
        }
        auto *current = child<QLineEdit>(profile.get(), "E_MevcutSifre");
        auto *first = child<QLineEdit>(profile.get(), "E_YeniSifre");
        auto *second = child<QLineEdit>(profile.get(), "E_YeniSifre2");
        Stored f;
        f.field = first;
        f.save = [&] {
            feed(current, profilePasswordNow);
            feed(second, first->text());
            const auto notices = mainWindow->ui.notices().size();
            click(profile.get(), "BtnSifreKaydet");
            if (mainWindow->ui.notices().size() > notices)
                profilePasswordNow = first->text();
        };
        f.read = [&] {
            return text(QStringLiteral("SELECT T_DOGRULAMA FROM A_KIMLIK WHERE T_USERID = :U"), QStringLiteral("U"), manager);
        };
        f.width = TFrmProfil::kMaxPasswordLength;
        f.stored = [&](const QString &held) { return storedKeyDigest(held, manager); };
        expectStoredOrRefused(f, mainWindow->ui, t->handle(), value);
    }

    // The dashboard's note is saved as it is typed, 250 characters at most.
    void dashboardNote_data() { addRows({"MemoNot"}); }
    void dashboardNote()
    {
        QFETCH(QString, value);
        if (!mainWindow) {
            mainWindow = std::make_unique<MainWindowHarness>(*t);
            QVERIFY(mainWindow->signIn(QStringLiteral("profil@ornek.com"), QStringLiteral("gizli")));
        }
        Stored f;
        f.field = mainWindow->get<QPlainTextEdit>("MemoNot");
        f.save = [] {};
        f.read = [&] {
            return text(QStringLiteral("SELECT NVL(T_NOT, '') FROM A_KULLANICILAR WHERE T_USERID = :U"), QStringLiteral("U"), manager);
        };
        f.table = QStringLiteral("A_KULLANICILAR");
        f.column = QStringLiteral("T_NOT");
        f.width = 250;
        expectStoredOrRefused(f, mainWindow->ui, t->handle(), value);
    }

    // The sign-in only looks up: every hostile text is turned away with the screen's message.
    void signInFields_data() { addRows({"EKullaniciKodu", "ESifre"}); }
    void signInFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        if (!signInWindow) {
            signInWindow = std::make_unique<MainWindowHarness>(*t);
            signInWindow->window = signInWindow->start();
        }
        MainWindowHarness &m = *signInWindow;
        // Each row is one attempt: the wrong passwords of the rows before do not block it.
        SqlQuery(t->handle(), QStringLiteral("DELETE FROM A_GIRIS_DENEME")).exec();
        MainWindowHarness::type(m.window.get(), QStringLiteral("giris@ornek.com"), QStringLiteral("gizli"));
        m.ui.clear();
        feed(MainWindowHarness::field(m.window.get(), qPrintable(field)), value);
        m.window->signInPanel().BtnDevamClick();
        expectNoDatabaseError(m.ui);
        QVERIFY(!m.session.signedIn());
        QCOMPARE(m.ui.messages().size(), 1);
        QCOMPARE(m.ui.lastMessage().text, QStringLiteral("Giriş Bilgileriniz Hatalıdır "));
    }

    // Signing up writes the building and its manager; each row is one complete sign-up.
    void signUpFields_data()
    {
        addRows({"E_ApartAdi", "E_ApartAdres", "E_YonAdi", "E_YonMail", "E_YonSifre"});
        rows({"E_ApartM2", "E_YonTel"}, kFilteredTags);
    }
    void signUpFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        MainWindowHarness m(*t);
        m.ctx.config.vendor.web = QStringLiteral("http://pelkoran.local");
        auto w = m.start();
        auto *panel = w->findChild<SignUpPanel *>(QStringLiteral("PYeniKullanici"));
        QVERIFY(panel);
        w->signInPanel().BtnYeniKullaniciClick();
        auto typeInto = [&](const char *name, const QString &typed) { typeText(child<QLineEdit>(w.get(), name), typed); };
        typeInto("E_ApartAdi", QStringLiteral("Çınar Sitesi"));
        typeInto("E_ApartAdres", QStringLiteral("Bağdat Cad. No: 5"));
        w->findChild<QComboBox *>(QStringLiteral("ComboIsınma"))->setCurrentIndex(0);
        typeInto("E_ApartM2", QStringLiteral("1250"));
        typeInto("E_YonAdi", QStringLiteral("Ayşe Öztürk"));
        typeInto("E_YonMail", QStringLiteral("kayit%1@ornek.com").arg(++signUps));
        typeInto("E_YonSifre", QStringLiteral("Gizli123"));
        typeInto("E_YonSifre2", QStringLiteral("Gizli123"));
        auto *phone = child<QLineEdit>(w.get(), "E_YonTel");
        phone->setCursorPosition(0);
        QTest::keyClicks(phone, QStringLiteral("5321112233"));
        child<QCheckBox>(w.get(), "CheckOnay")->setChecked(true);
        auto signUp = [&] {
            m.ui.answerYes();
            panel->BtnYeniKullaniciKaydetClick();
            if (!child<QWidget>(w.get(), "G_SmsOnay")->isVisible())
                return;
            typeText(child<QLineEdit>(w.get(), "E_SmsOnayGir"), gateway.lastSignUpCode());
            panel->BtnUyeligiTamamlaClick();
        };
        if (field == QLatin1String("E_ApartM2") || field == QLatin1String("E_YonTel")) {
            expectFiltered(child<QLineEdit>(w.get(), qPrintable(field)), field == QLatin1String("E_YonTel") ? kPhone : kDigits,
                           m.ui, signUp, value);
            return;
        }

        const QMap<QString, QString> columns = {
            {QStringLiteral("E_ApartAdi"), QStringLiteral("A_PELKORAN_TANIM.T_PELKORAN_ADI")},
            {QStringLiteral("E_ApartAdres"), QStringLiteral("A_PELKORAN_TANIM.T_ADRES")},
            {QStringLiteral("E_YonAdi"), QStringLiteral("A_KULLANICILAR.T_KULLANICIADI")},
            {QStringLiteral("E_YonMail"), QStringLiteral("A_KULLANICILAR.T_MAILADRES")},
            {QStringLiteral("E_YonSifre"), QStringLiteral("A_KIMLIK.T_DOGRULAMA")}};
        const QString where = columns.value(field);
        Stored f;
        f.field = child<QLineEdit>(w.get(), qPrintable(field));
        f.table = where.section(QLatin1Char('.'), 0, 0);
        f.column = where.section(QLatin1Char('.'), 1, 1);
        f.read = [&] {
            const QString key = f.table == QLatin1String("A_PELKORAN_TANIM") ? QStringLiteral("T_ID") : QStringLiteral("T_USERID");
            return sqlScalar(t->handle(), QStringLiteral("SELECT NVL(%1, '') FROM %2 ORDER BY %3 DESC LIMIT 1").arg(f.column, f.table, key))
                .toString();
        };
        f.save = [&] {
            if (field == QLatin1String("E_YonSifre"))
                feed(child<QLineEdit>(w.get(), "E_YonSifre2"), f.field->property("text").toString());
            signUp();
        };
        // The address is typed in lower case and stored so.
        if (field == QLatin1String("E_YonMail"))
            f.shown = [](const QString &typed) { return typed.toLower(); };
        if (field == QLatin1String("E_YonSifre"))
            f.stored = [&](const QString &held) { return storedKeyDigest(held); };
        expectStoredOrRefused(f, m.ui, t->handle(), value);
    }
    // The texted code is only compared: any hostile text is refused and makes no building.
    void signUpCode_data() { addRows({"E_SmsOnayGir"}); }
    void signUpCode()
    {
        QFETCH(QString, value);
        if (!codeWindow) {
            codeWindow = std::make_unique<MainWindowHarness>(*t);
            MainWindowHarness &m = *codeWindow;
                m.window = m.start();
            auto *panel = m.window->findChild<SignUpPanel *>(QStringLiteral("PYeniKullanici"));
            QVERIFY(panel);
            m.window->signInPanel().BtnYeniKullaniciClick();
            auto typeInto = [&](const char *name, const QString &typed) { typeText(m.get<QLineEdit>(name), typed); };
            typeInto("E_ApartAdi", QStringLiteral("Kod Sitesi"));
            typeInto("E_ApartAdres", QStringLiteral("Adres"));
            m.window->findChild<QComboBox *>(QStringLiteral("ComboIsınma"))->setCurrentIndex(0);
            typeInto("E_ApartM2", QStringLiteral("100"));
            typeInto("E_YonAdi", QStringLiteral("Kod Bekleyen"));
            typeInto("E_YonMail", QStringLiteral("kod@ornek.com"));
            typeInto("E_YonSifre", QStringLiteral("Gizli123"));
            typeInto("E_YonSifre2", QStringLiteral("Gizli123"));
            m.get<QLineEdit>("E_YonTel")->setCursorPosition(0);
            QTest::keyClicks(m.get<QLineEdit>("E_YonTel"), QStringLiteral("5321112233"));
            m.get<QCheckBox>("CheckOnay")->setChecked(true);
            m.ui.answerYes();
            panel->BtnYeniKullaniciKaydetClick();
            QVERIFY(m.get<QWidget>("G_SmsOnay")->isVisible());
        }
        MainWindowHarness &m = *codeWindow;
        const QVariant buildings = sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_PELKORAN_TANIM"));
        m.ui.clear();
        feed(m.get<QLineEdit>("E_SmsOnayGir"), value);
        m.window->findChild<SignUpPanel *>(QStringLiteral("PYeniKullanici"))->BtnUyeligiTamamlaClick();
        expectNoDatabaseError(m.ui);
        QCOMPARE(m.ui.messages().size(), 1);
        // After five wrong tries the server takes the code back: then it has expired.
        QVERIFY(m.ui.lastMessage().text == QLatin1String("Onay Kodunu eksik girdiniz.")
                || m.ui.lastMessage().text == QLatin1String("Hatalı SMS Kodu Girdiniz.")
                || m.ui.lastMessage().caption == QLatin1String("Süre Doldu"));
        QCOMPARE(sqlScalar(t->handle(), QStringLiteral("SELECT COUNT(*) FROM A_PELKORAN_TANIM")), buildings);
    }
};

QTEST_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"
