// The building settings screen against a real database: what it shows, the order of its
// checks, what a save writes to the building row and to the session record.
#include "ui/Turkish.h"
#include "support/ScreenHarness.h"

#include "ui/conventions/ColourText.h"
#include "db/SqlQuery.h"
#include "definitions/FrmAyarlar.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Sets columns of the building row straight in the database, as an earlier save would have.
void setRow(Fixture &f, int b, const QString &assignments)
{
    // The query runs on the fixture's connection, so the change lands in the same database the
    // screen reads.
    QSqlQuery q(f.handle());
    // The assignments are pasted into the SQL as they are and must form a valid SET list; only the
    // building id is bound.
    q.prepare(QStringLiteral("UPDATE A_PELKORAN_TANIM SET %1 WHERE T_ID = :B").arg(assignments));
    q.bindValue(QStringLiteral(":B"), b);
    // qFatal ends the whole run, so a row the test could not set up is never checked.
    if (!q.exec())
        qFatal("setRow failed: %s", qPrintable(q.lastError().text()));
}

// The columns a save writes, as one comparable line.
QString savedRow(Fixture &f, int b)
{
    // NVL writes '-' for a null column, so each column keeps its place in the '|' list. For
    // example, in "5|504|-||0|..." the bank is null while the IBAN is an empty string.
    return f.value(QStringLiteral(
                       "SELECT CONCAT_WS('|', NVL(T_IL, '-'), NVL(T_ILCE, '-'), NVL(T_IBAN_BANKA, '-'), NVL(T_IBAN_NO, '-'),"
                       " T_YON_DOGALGAZ, T_KAPICI_DOGALGAZ, T_KAPICI_VARMI, T_KAPICI_SAYISI, NVL(T_KAPICI_MAAS, '-'), T_FAIZ,"
                       " T_FAIZORAN, T_SONODEME_GUN, T_GELIRRENK, T_GIDERRENK, T_ISKAN_ELEKTRIK, T_ISKAN_SU)"
                       " FROM A_PELKORAN_TANIM WHERE T_ID = :B"),
                   QStringLiteral("B"), b)
        .toString();
}

// Wraps the real settings form, built from the harness context and shown at once, and finds its
// child widgets by object name.
struct Screen {
    explicit Screen(ScreenHarness &h) : w(h.ctx) { w.show(); }
    template <typename T>
    T *get(const char *name) { return child<T>(&w, name); }
    QComboBox *box(const char *name) { return get<QComboBox>(name); }
    QLineEdit *edit(const char *name) { return get<QLineEdit>(name); }
    // Saving goes through a real mouse click on the button, the same path a user takes.
    void save() { QTest::mouseClick(get<QPushButton>("BtnKaydet"), Qt::LeftButton); }
    TFrmAyarlar w;
};

// Deletes one character at a time with Backspace from the end, so the field's own key handling
// runs, unlike QLineEdit::clear().
void clearByKeys(QLineEdit *edit)
{
    edit->setFocus();
    edit->end(false);
    while (!edit->text().isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

private Q_SLOTS:
    // One database serves every test; each test builds its own harness and building row.
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    void showsTheStoredSettings()
    {
        ScreenHarness h(*t);
        // signIn returns the building id, which is used below to read and set that row.
        const int b = h.signIn(h.f.building({.name = QStringLiteral("Güneş Apartmanı"), .heatingType = 2,
                                             .managerPaysGas = false, .doormanPaysGas = true,
                                             .incomeColour = QStringLiteral("clAqua"), .expenseColour = QStringLiteral("$000080FF")}));
        // Sets columns the fixture's building() does not take. The next signIn makes the screen
        // open on the changed row.
        setRow(h.f, b, QStringLiteral("T_IBAN_BANKA = 'Akbank', T_IBAN_NO = '120006200000000012345678', T_KAPICI_VARMI = 1,"
                                      " T_KAPICI_SAYISI = 2, T_KAPICI_MAAS = '17002.12', T_FAIZ = 1, T_FAIZORAN = 5,"
                                      " T_SONODEME_GUN = 12, T_ISKAN_ELEKTRIK = 0, T_ISKAN_SU = 1, T_M2 = 1450"));
        h.signIn(b);
        Screen s(h);

        QCOMPARE(s.w.windowTitle(), QStringLiteral("Pelkoran Genel Ayarları"));
        QCOMPARE(s.edit("E_apart_id")->text(), QStringLiteral("Güneş Apartmanı"));
        QCOMPARE(s.edit("E_APART_M2")->text(), QStringLiteral("1450"));
        // A stored heating type of 2 shows as "Merkezi".
        QCOMPARE(s.box("Combo_isinmaturu")->currentText(), QStringLiteral("Merkezi"));
        QCOMPARE(s.box("C_apart_il")->currentText(), QStringLiteral("İstanbul"));
        QCOMPARE(s.box("C_apart_ilce")->currentText(), QStringLiteral("Adalar"));
        // The district box lists only the chosen province's districts, so Kadıköy is there next to
        // Adalar.
        QVERIFY(s.box("C_apart_ilce")->findText(QStringLiteral("Kadıköy")) >= 0);
        QCOMPARE(s.box("Combo_banka")->currentText(), QStringLiteral("Akbank"));
        QCOMPARE(s.edit("E_iban")->text(), QStringLiteral("120006200000000012345678"));
        QCOMPARE(s.box("Combo_yonetici_lpg_odemesi")->currentText(), QStringLiteral("Hayır"));
        QCOMPARE(s.box("Combo_kapici__lpg_odemesi")->currentText(), QStringLiteral("Evet"));
        QVERIFY(s.box("Combo_yonetici_lpg_odemesi")->isEnabled());
        QCOMPARE(s.box("Combo_kapici_varmi")->currentText(), QStringLiteral("Evet"));
        QCOMPARE(s.edit("e_kapici_sayisi")->text(), QStringLiteral("2"));
        // The stored '17002.12' shows in Turkish form, with a point between thousands and a comma
        // before the decimals.
        QCOMPARE(s.edit("E_kapici_maas")->text(), QStringLiteral("17.002,12"));
        QCOMPARE(s.box("Combo_Faiz")->currentText(), QStringLiteral("Evet"));
        QCOMPARE(s.edit("EFaizOran")->text(), QStringLiteral("5"));
        QCOMPARE(s.edit("E_Son_Odeme_Gun")->text(), QStringLiteral("12"));
        QCOMPARE(s.box("ComboIskanElektrik")->currentText(), QStringLiteral("Hayır"));
        QCOMPARE(s.box("ComboIskanSu")->currentText(), QStringLiteral("Evet"));
        QCOMPARE(s.box("Combo_sms")->currentText(), QStringLiteral("Evet"));
        // Colours read by their Turkish names and are kept by their stored ones.
        QCOMPARE(s.box("ColorGelir")->currentText(), QStringLiteral("Turkuaz"));
        // The item's data keeps the stored name clAqua while the box shows Turkuaz; a value with
        // no name, like "$000080FF", shows as its stored text.
        QCOMPARE(s.box("ColorGelir")->currentData().toString(), QStringLiteral("clAqua"));
        QCOMPARE(s.box("ColorGider")->currentText(), QStringLiteral("$000080FF"));

        // Every panel's title and explanation, as the manager reads them.
        QStringList texts;
        // Gathers the text of every label on the form, so each expected text only needs to appear
        // somewhere.
        for (const QLabel *label : s.w.findChildren<QLabel *>())
            texts << label->text();
        // QVERIFY2 prints the expected text that is missing, so a failure names the label.
        for (const QString &expected : {
                 QStringLiteral("Kapıcı Yakıt Ödüyor Mu? "),
                 QStringLiteral("*HAYIR'ı işaretlerseniz, Kapıcının fatura payını diğer site sakinlerine bölüştürülecektir."),
                 QStringLiteral("Yönetici Yakıt Ödüyor Mu? "),
                 QStringLiteral("*HAYIR'ı işaretlerseniz, Yöneticinin fatura payını diğer site sakinlerine bölüştürülecektir."),
                 QStringLiteral("Son Ödeme Günü"), QStringLiteral("Son Ödeme Tarihi: Ödeme Tarihinden Kaç Gün Sonra olsun? "),
                 QStringLiteral("Kapıcı Bulunuyor mu?"), QStringLiteral("Varsa Sayısı"), QStringLiteral("Maaşı (Brüt)"),
                 QStringLiteral("Renklendirme"), QStringLiteral("Ekranlarda Gelir ve Giderlerin hangi renkte gözüksün?"),
                 QStringLiteral("Gecikme Tazminatı İşlensin mi? (Aylık %)"),
                 QStringLiteral("Son ödeme tarihi geçen borçlara, geciken her gün için aylık orandan gecikme tazminatı "
                                "hesaplanır (Gecikme Tazminatı ekranı). Kanuna göre oran aylık en çok %5'tir; daha yüksek "
                                "bir oran %5 olarak uygulanır."),
                 QStringLiteral("SMS Aktif Mi?"), QStringLiteral("İskan Alındı Mı?"),
                 QStringLiteral("*HAYIR'ı işaretlerseniz fatura girişinde dairelerin ilk ve son endeksleri sorulur; fatura "
                                "tutarı bunlara göre bölüştürülüp üyelere borç olarak eklenir."),
                 QStringLiteral("* Üyelere SMS atabilmek için Pelkoranın İban Bilgilerini girmek zorundasınız.")})
            QVERIFY2(texts.contains(expected), qPrintable(expected));

        // These fields are shown only and stay disabled; with late charges stored as on, the
        // choice and its rate can both be edited.
        for (const char *shownOnly : {"E_apart_id", "E_Apart_Adres", "E_APART_M2", "Combo_isinmaturu", "ComboIskanSu",
                                      "Combo_sms"})
            QVERIFY2(!s.get<QWidget>(shownOnly)->isEnabled(), shownOnly);
        for (const char *editable : {"Combo_Faiz", "EFaizOran"})
            QVERIFY2(s.get<QWidget>(editable)->isEnabled(), editable);

        // Entry rules: digits only, and no more than each field holds.
        const struct { const char *field; QString typed; QString kept; } digits[] = {
            {"E_iban", QStringLiteral("12a3-4 5"), QStringLiteral("12345")},
            {"E_iban", QString(30, QLatin1Char('7')), QString(24, QLatin1Char('7'))},
            {"E_Son_Odeme_Gun", QStringLiteral("1x234"), QStringLiteral("12")},
            {"e_kapici_sayisi", QStringLiteral("34"), QStringLiteral("3")},
        };
        // Each row clears the field and types into it. "12a3-4 5" keeps 12345; thirty sevens keep
        // twenty-four, which is how much the IBAN field holds. "1x234" keeps "12", so the payment
        // day holds two digits, and the doorman count holds one.
        for (const auto &d : digits) {
            QLineEdit *e = s.edit(d.field);
            e->clear();
            typeText(e, d.typed);
            QCOMPARE(e->text(), d.kept);
        }
        // List boxes take no typed keys.
        QComboBox *bank = s.box("Combo_banka");
        bank->setFocus();
        // Typing a bank name into the list box leaves its selection unchanged.
        typeText(bank, QStringLiteral("Ziraat"));
        QCOMPARE(bank->currentText(), QStringLiteral("Akbank"));
    }

    // Every check refuses in turn, in its order, writing nothing, until all pass.
    // At the screen's own size, as it opens over a 1280x720 desktop, every wrapped note shows
    // to its last word (the İskan note lost "olarak ekler.").
    void notesShowWhole()
    {
        // As the program draws it: its interface font, the screen's own size.
        const QFont before = QApplication::font();
        // The program's interface font changes text widths; the scope guard puts the old
        // application font back even if a check fails, so the tests that follow keep their font.
        Turkish::useInterfaceFont();
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        ScreenHarness h(*t);
        h.signIn(h.f.building());
        Screen s(h);
        // 980x640 is the size the screen is checked at.
        s.w.resize(980, 640);
        QVERIFY(QTest::qWaitForWindowExposed(&s.w));
        // Pending events run before any label is measured, so the layout has settled.
        QCoreApplication::processEvents();
        for (QLabel *label : s.w.findChildren<QLabel *>()) {
            // Only visible, wrapping, non-empty labels can lose words to a short height.
            if (!label->wordWrap() || !label->isVisible() || label->text().isEmpty())
                continue;
            // heightForWidth at the label's current width is the height its whole text needs; if
            // it is taller than the label, the last words are cut off. The message gives the first
            // 40 characters, the height needed and the height shown.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(QStringLiteral("%1: %2 needed, %3 shown")
                                    .arg(label->text().left(40))
                                    .arg(label->heightForWidth(label->width()))
                                    .arg(label->height())));
        }
    }

    void saveChecksInOrder()
    {
        ScreenHarness h(*t);
        // Central heating (2) keeps both fuel boxes enabled, so their checks can be passed through
        // the boxes.
        const int b = h.f.building({.heatingType = 2});
        // Flags the boxes cannot show, and no address: every box starts empty.
        setRow(h.f, b, QStringLiteral("T_IL = NULL, T_ILCE = NULL, T_YON_DOGALGAZ = 2, T_KAPICI_DOGALGAZ = 2,"
                                      " T_KAPICI_VARMI = 2, T_ISKAN_ELEKTRIK = 2, T_ISKAN_SU = 2, T_FAIZ = 0"));
        h.signIn(b);
        Screen s(h);
        // A snapshot of the saved columns; each refused save must leave the row equal to it.
        const QString before = savedRow(h.f, b);
        // An empty payment day sets off its own check later in the sequence.
        clearByKeys(s.edit("E_Son_Odeme_Gun"));

        // Expected caption and text of one refusal, the widget that must then hold focus (nullptr
        // when focus is not checked), and the change that lets this check pass.
        struct Step {
            QString caption, text;
            const char *focus;
            std::function<void()> mend;
        };
        // The list order is the order of the checks: manager gas, doorman present, doorman gas,
        // province, district, payment day, electricity, water. Each step mends only its own check,
        // so the next save stops at the next one.
        const QList<Step> steps = {
            {QStringLiteral("Hata: 31"), QStringLiteral("Eksik Bilgi.(Yönetici Doğalgaz Ödemesi Yapıyor mu?) "), nullptr,
             [&] { choose(s.box("Combo_yonetici_lpg_odemesi"), QStringLiteral("Hayır")); }},
            {QStringLiteral("Hata: 32"), QStringLiteral("Eksik Bilgi.(Kapıcı bulunuyor mu?) "), nullptr,
             [&] { choose(s.box("Combo_kapici_varmi"), QStringLiteral("Evet")); }},
            {QStringLiteral("Hata: 33"), QStringLiteral("Eksik Bilgi.(Kapıcı Doğalgaz Ödemesi Yapıyor mu?) "), nullptr,
             [&] { choose(s.box("Combo_kapici__lpg_odemesi"), QStringLiteral("Evet")); }},
            {QStringLiteral("Adres İl"), QStringLiteral("İl seçimi Yapınız "), "C_apart_il",
             [&] { choose(s.box("C_apart_il"), QStringLiteral("Amasya")); }},
            {QStringLiteral("Adres İlçe"), QStringLiteral("İlçe seçimi Yapınız "), "C_apart_ilce",
             [&] { choose(s.box("C_apart_ilce"), QStringLiteral("Merkez")); }},
            {QStringLiteral("Eksik Bilgi"), QStringLiteral("Eksik Bilgi.(Son Ödeme Günü Boş Olamaz)"), "E_Son_Odeme_Gun",
             [&] { typeText(s.edit("E_Son_Odeme_Gun"), QStringLiteral("15")); }},
            {QStringLiteral("Eksik Bilgi"), QStringLiteral("Eksik Bilgi.(Elektrik İskanı Alındı Mı?)"), "ComboIskanElektrik",
             [&] { choose(s.box("ComboIskanElektrik"), QStringLiteral("Evet")); }},
            // The water box is shown only; a stored value it cannot show stays a refusal
            // until the row is mended, here by hand.
            {QStringLiteral("Eksik Bilgi"), QStringLiteral("Eksik Bilgi.(Su İskanı Alındı Mı?)"), nullptr,
             [&] { s.box("ComboIskanSu")->setCurrentIndex(0); }},
        };
        // Each pass clears the recorder, saves, and expects exactly one recorded call, which is
        // the refusal, with its caption, text and focus. The row must be unchanged before the step
        // is mended.
        for (const Step &step : steps) {
            h.ui.clear();
            s.save();
            QCOMPARE(h.ui.calls().size(), 1);
            QCOMPARE(h.ui.lastMessage().caption, step.caption);
            QCOMPARE(h.ui.lastMessage().text, step.text);
            if (step.focus)
                QCOMPARE(s.w.focusWidget(), s.get<QWidget>(step.focus));
            QCOMPARE(savedRow(h.f, b), before);
            step.mend();
        }
        h.ui.clear();
        s.save();
        // Once every check is mended, the save shows no message.
        QVERIFY(h.ui.messages().isEmpty());
        // Amasya's "Merkez", not the first "Merkez" of the list of all districts.
        QCOMPARE(savedRow(h.f, b), QStringLiteral("5|504|-||0|1|1|0|0.00|0|0|15|clLime|clRed|1|0"));
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Kayıt Düzenleme Başarılı "));
        // The success notice has a blank first and last line around its two text lines.
        QCOMPARE(h.ui.lastNotice().lines, (QStringList{QString(), QStringLiteral(" Pelkoran Bilgileri Güncellendi"),
                                                        QStringLiteral("Ayarlar şuan aktif"), QString()}));
        // The session record takes the province and district by name, along with the new payment
        // day, as soon as the save is done.
        QCOMPARE(h.session.pelkoranBilgi.APART_IL, QStringLiteral("Amasya"));
        QCOMPARE(h.session.pelkoranBilgi.APART_ILCE, QStringLiteral("Merkez"));
        QCOMPARE(h.session.pelkoranBilgi.APART_SONODEME_GUN, 15);
    }

    void fuelFlags_data()
    {
        // Heating 0 and 1 are not central: the saved flags are always 1 and the boxes are
        // disabled. With central heating (2), the stored choice is kept and the boxes are enabled.
        QTest::addColumn<int>("heating");
        QTest::addColumn<bool>("storedPays");
        QTest::addColumn<int>("savedFlags");
        QTest::addColumn<bool>("boxesEnabled");
        QTest::newRow("individual, stored no") << 0 << false << 1 << false;
        QTest::newRow("allocators, stored no") << 1 << false << 1 << false;
        QTest::newRow("individual, stored yes") << 0 << true << 1 << false;
        QTest::newRow("central, stored no") << 2 << false << 0 << true;
        QTest::newRow("central, stored yes") << 2 << true << 1 << true;
    }

    // Without central heating both fuel flags are 1, in the session at once and in the row
    // after a save, whatever was stored.
    void fuelFlags()
    {
        QFETCH(int, heating);
        QFETCH(bool, storedPays);
        QFETCH(int, savedFlags);
        QFETCH(bool, boxesEnabled);
        ScreenHarness h(*t);
        // Both fuel flags are stored with the same value, so one expected value covers both boxes.
        const int b = h.signIn(h.f.building({.heatingType = heating, .managerPaysGas = storedPays, .doormanPaysGas = storedPays}));
        Screen s(h);
        const QString shown = savedFlags ? QStringLiteral("Evet") : QStringLiteral("Hayır");
        for (const char *name : {"Combo_yonetici_lpg_odemesi", "Combo_kapici__lpg_odemesi"}) {
            QCOMPARE(s.box(name)->currentText(), shown);
            QCOMPARE(s.box(name)->isEnabled(), boxesEnabled);
        }
        // The titles and notes of both fuel panels are enabled or disabled together with their
        // boxes.
        for (const char *name : {"LYoneticiYakit", "LKapiciYakit", "LYoneticiYakitAciklama", "LKapiciYakitAciklama"})
            QCOMPARE(s.get<QLabel>(name)->isEnabled(), boxesEnabled);
        // The forced flags are already in the session record as soon as the screen is open, before
        // any save.
        QCOMPARE(h.session.pelkoranBilgi.APART_YON_DOGALGAZ, savedFlags);
        QCOMPARE(h.session.pelkoranBilgi.APART_KAPICI_DOGALGAZ, savedFlags);

        s.save();
        QVERIFY(h.ui.messages().isEmpty());
        // CONCAT joins the two flags, so savedFlags 1 must read "11" and savedFlags 0 "00".
        QCOMPARE(h.f.value(QStringLiteral("SELECT CONCAT(T_YON_DOGALGAZ, T_KAPICI_DOGALGAZ) FROM A_PELKORAN_TANIM WHERE T_ID = :B"),
                           QStringLiteral("B"), b)
                     .toString(),
                 QString::number(savedFlags).repeated(2));
    }

    // The salary typed as 12.500,00 is stored with a point and shown again in Turkish form;
    // an emptied doorman count is stored and shown as 0.
    void salaryAndDoormanCount()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        // A doorman count of 3 and a null salary; the null salary shows as an empty field.
        setRow(h.f, b, QStringLiteral("T_KAPICI_SAYISI = 3, T_KAPICI_MAAS = NULL"));
        h.signIn(b);
        {
            Screen s(h);
            QLineEdit *salary = s.edit("E_kapici_maas");
            QCOMPARE(salary->text(), QString());
            salary->setFocus();
            // Digits are typed one key at a time, and the field formats them as it goes: 1, 2, 5,
            // 0, 0 end up as "12.500,00".
            for (const char *digit : {"1", "2", "5", "0", "0"})
                QTest::keyClicks(salary, QLatin1String(digit));
            QCOMPARE(salary->text(), QStringLiteral("12.500,00"));
            // Emptying the count by keys is stored as 0 rather than being refused.
            clearByKeys(s.edit("e_kapici_sayisi"));
            s.save();
            QVERIFY(h.ui.messages().isEmpty());
        }
        // The row keeps the salary with a decimal point and no grouping.
        QCOMPARE(h.f.value(QStringLiteral("SELECT T_KAPICI_MAAS FROM A_PELKORAN_TANIM WHERE T_ID = :B"), QStringLiteral("B"), b)
                     .toString(),
                 QStringLiteral("12500.00"));
        QCOMPARE(h.f.value(QStringLiteral("SELECT T_KAPICI_SAYISI FROM A_PELKORAN_TANIM WHERE T_ID = :B"), QStringLiteral("B"), b)
                     .toInt(),
                 0);
        // The session record keeps the salary with a decimal comma and no thousands point, unlike
        // both the row and the field.
        QCOMPARE(h.session.pelkoranBilgi.APART_KAPICI_MAAS, QStringLiteral("12500,00"));
        QCOMPARE(h.session.pelkoranBilgi.APART_KAPICI_SAYISI, 0);

        // Opened again in the same session, and after a new sign-in.
        for (int round = 0; round < 2; ++round) {
            if (round == 1)
                h.signIn(b);
            Screen again(h);
            QCOMPARE(again.edit("E_kapici_maas")->text(), QStringLiteral("12.500,00"));
            QCOMPARE(again.edit("e_kapici_sayisi")->text(), QStringLiteral("0"));
        }
    }

    // Late charges are switched on and off here: the manager's choice and rate are saved; the
    // rate field follows the choice.
    void lateChargesSwitchOnAndOff()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        // Late charges start switched off, with a rate of 0.
        setRow(h.f, b, QStringLiteral("T_FAIZ = 0, T_FAIZORAN = 0"));
        h.signIn(b);
        // Reads the row as "choice/rate", for example "1/3".
        const auto stored = [&] {
            return h.f.value(QStringLiteral("SELECT CONCAT(T_FAIZ, '/', T_FAIZORAN) FROM A_PELKORAN_TANIM WHERE T_ID = :B"),
                             QStringLiteral("B"), b)
                .toString();
        };
        {
            Screen s(h);
            // The rate field is disabled while the choice is Hayır and becomes enabled as soon as
            // Evet is chosen.
            QVERIFY(!s.edit("EFaizOran")->isEnabled());
            choose(s.box("Combo_Faiz"), QStringLiteral("Evet"));
            QVERIFY(s.edit("EFaizOran")->isEnabled());
            typeText(s.edit("EFaizOran"), QStringLiteral("3"));
            s.save();
            // On failure, the text of the refusal is printed.
            QVERIFY2(h.ui.messages().isEmpty(), qPrintable(h.ui.lastMessage().text));
        }
        QCOMPARE(stored(), QStringLiteral("1/3"));
        // A new sign-in makes the screen read the choice and rate back from the row.
        h.signIn(b);
        Screen s(h);
        QCOMPARE(s.box("Combo_Faiz")->currentText(), QStringLiteral("Evet"));
        QCOMPARE(s.edit("EFaizOran")->text(), QStringLiteral("3"));
        choose(s.box("Combo_Faiz"), QStringLiteral("Hayır"));
        QVERIFY(!s.edit("EFaizOran")->isEnabled());
        s.save();
        // Switching the choice off keeps the stored rate: the row reads "0/3", not "0/0".
        QCOMPARE(stored(), QStringLiteral("0/3"));
    }

    // A save writes a stored rate back as it is; a stored "Evet" without a rate cannot be saved.
    void interestPanel()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        // A rate of 7 is above the 5 that the screen's note names, yet the save writes it back
        // unchanged as 7.
        setRow(h.f, b, QStringLiteral("T_FAIZ = 1, T_FAIZORAN = 7"));
        h.signIn(b);
        {
            Screen s(h);
            s.save();
            QVERIFY(h.ui.messages().isEmpty());
        }
        QCOMPARE(h.f.value(QStringLiteral("SELECT CONCAT(T_FAIZ, '/', T_FAIZORAN) FROM A_PELKORAN_TANIM WHERE T_ID = :B"),
                           QStringLiteral("B"), b)
                     .toString(),
                 QStringLiteral("1/7"));

        // A stored rate of 0 shows as an empty rate field, while the choice stays Evet.
        setRow(h.f, b, QStringLiteral("T_FAIZORAN = 0"));
        h.signIn(b);
        h.ui.clear();
        Screen s(h);
        QCOMPARE(s.edit("EFaizOran")->text(), QString());
        const QString before = savedRow(h.f, b);
        // The payment day is set straight into the field, without keys.
        s.edit("E_Son_Odeme_Gun")->setText(QStringLiteral("20"));
        s.save();
        // The refusal names the empty rate. The row is unchanged and no success notice is shown.
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Faiz Oran"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Faiz işlensin mi kısmına EVET seçildiğinden Faiz oranı boş bırakılamaz"));
        QCOMPARE(savedRow(h.f, b), before);
        QVERIFY(h.ui.notices().isEmpty());
    }

    void provinceChangeEmptiesDistrict()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        Screen s(h);
        QCOMPARE(s.box("C_apart_ilce")->currentText(), QStringLiteral("Adalar"));
        // Choosing another province empties the district box (index -1) and fills it with that
        // province's districts only.
        choose(s.box("C_apart_il"), QStringLiteral("Ankara"));
        QCOMPARE(s.box("C_apart_ilce")->currentIndex(), -1);
        QVERIFY(s.box("C_apart_ilce")->findText(QStringLiteral("Çankaya")) >= 0);
        QCOMPARE(s.box("C_apart_ilce")->findText(QStringLiteral("Adalar")), -1);
        // The save is refused at the district check, and the province column still reads 34, so
        // the new province is not written.
        s.save();
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Adres İlçe"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("İlçe seçimi Yapınız "));
        QCOMPARE(h.f.value(QStringLiteral("SELECT T_IL FROM A_PELKORAN_TANIM WHERE T_ID = :B"), QStringLiteral("B"), b).toInt(), 34);

        // Once a district of Ankara is chosen, the save passes and writes both the province and
        // the district.
        choose(s.box("C_apart_ilce"), QStringLiteral("Çankaya"));
        h.ui.clear();
        s.save();
        QVERIFY(h.ui.messages().isEmpty());
        QCOMPARE(h.f.value(QStringLiteral("SELECT CONCAT(T_IL, '/', T_ILCE) FROM A_PELKORAN_TANIM WHERE T_ID = :B"),
                           QStringLiteral("B"), b)
                     .toString(),
                 QStringLiteral("6/607"));
    }

    // Colours are stored in their settings notation and reach the session record at once, so the
    // next painted grid already uses them.
    void coloursReachTheSession()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        Screen s(h);
        // The fixture's income colour shows as "Açık Yeşil"; choosing Mavi is saved as clBlue.
        QCOMPARE(s.box("ColorGelir")->currentText(), QStringLiteral("Açık Yeşil"));
        choose(s.box("ColorGelir"), QStringLiteral("Mavi"));
        // A colour of one's own comes from the colour dialog; a cancelled dialog keeps the old one.
        h.ui.answerColour(QColor(0x12, 0x34, 0x56));
        choose(s.box("ColorGider"), QStringLiteral("Özel Renk..."));
        // QColor(0x12, 0x34, 0x56) is written as $00563412, blue byte first; colourFromText below
        // reads it back to the same colour.
        QCOMPARE(s.box("ColorGider")->currentText(), QStringLiteral("$00563412"));
        choose(s.box("ColorGider"), QStringLiteral("Özel Renk..."));
        QCOMPARE(s.box("ColorGider")->currentText(), QStringLiteral("$00563412"));
        // Only the two colour dialogs are recorded before the save.
        QCOMPARE(h.ui.calls().size(), 2);
        QCOMPARE(h.ui.calls().first().kind, RecordingUi::Kind::Colour);
        QVERIFY(!h.ui.calls().last().colour.has_value());
        s.save();

        QCOMPARE(h.session.pelkoranBilgi.APART_GELIRRENK, QStringLiteral("clBlue"));
        QCOMPARE(h.session.pelkoranBilgi.APART_GIDERRENK, QStringLiteral("$00563412"));
        QCOMPARE(colourFromText(h.session.pelkoranBilgi.APART_GIDERRENK), QColor(0x12, 0x34, 0x56));
        QCOMPARE(h.f.value(QStringLiteral("SELECT CONCAT(T_GELIRRENK, '/', T_GIDERRENK) FROM A_PELKORAN_TANIM WHERE T_ID = :B"),
                           QStringLiteral("B"), b)
                     .toString(),
                 QStringLiteral("clBlue/$00563412"));
        // The screen shows the saved values again after the pop-up.
        QCOMPARE(s.box("ColorGider")->currentText(), QStringLiteral("$00563412"));
    }

    void escapeCloses()
    {
        ScreenHarness h(*t);
        h.signIn(h.f.building());
        Screen s(h);
        QVERIFY(s.w.isVisible());
        // Escape pressed in any field, here the IBAN field, hides the screen.
        QTest::keyClick(s.edit("E_iban"), Qt::Key_Escape);
        QVERIFY(!s.w.isVisible());
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
