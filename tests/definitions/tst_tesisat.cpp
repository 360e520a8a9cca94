// The installations screen driven as a manager drives it, against a real database: what is
// stored, what the list shows, every message, and deletion through the confirmation screen.
#include "support/ScreenHarness.h"

#include "ui/conventions/ColourText.h"
#include "db/SqlQuery.h"
#include "definitions/FrmTesisat.h"
#include "common/FrmSil.h"
#include "support/Typing.h"
#include "support/Widgets.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {

// The building's installations as "location/kind/number/active/user" lines, by number.
QStringList stored(Fixture &f, int b)
{
    // Rows are ordered by the number as text, so "123" comes before "40012345", which comes before
    // "7001".
    SqlQuery q(f.handle(), QStringLiteral("SELECT CONCAT_WS('/', T_TESISAT_NEREDE, T_TESISAT_TUR, T_TESISAT_NO, T_AKTIF,"
                                          " T_CREATE_USERID) AS R FROM A_TESISAT WHERE T_APARTID = :B ORDER BY T_TESISAT_NO"));
    q.bind(QStringLiteral("B"), b).exec();
    QStringList r;
    while (q.next())
        r << q.text(QStringLiteral("R"));
    return r;
}

struct Screen {
    // The form is shown on construction so that visibility checks and clicks on its children work.
    explicit Screen(ScreenHarness &h) : w(h.ctx) { w.show(); }

    template <typename T = QWidget>
    T *get(const char *name) { return child<T>(&w, name); }
    QTableView *grid() { return get<QTableView>("GridTesisatListesi"); }
    QComboBox *where() { return get<QComboBox>("ComboTesisatNerede"); }
    void kind(int position)
    {
        // On the round button itself: the caption's row is wider than what takes a click.
        auto *radio = get<QRadioButton>(QStringLiteral("RadioTesisat_%1").arg(position).toLatin1().constData());
        // The click lands 8 pixels from the left edge, at mid-height.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    }
    void number(const QString &digits)
    {
        auto *edit = get<QLineEdit>("E_N_TESISAT");
        // Focus comes first so the typed keys reach this field, and clearing it means the new
        // digits replace the old ones rather than being added to them.
        edit->setFocus();
        edit->clear();
        typeText(edit, digits);
    }
    void save() { QTest::mouseClick(get<QPushButton>("BtnTesisatKaydet"), Qt::LeftButton); }
    // The steps run in the order a manager would follow: place, kind, number, then save.
    void add(const QString &location, int kindPosition, const QString &digits)
    {
        choose(where(), location);
        kind(kindPosition);
        number(digits);
        save();
    }
    // Only column 0 of the row is made current, which is enough for the menu actions that act on
    // the selected installation.
    void current(int row) { grid()->setCurrentIndex(grid()->model()->index(row, 0)); }
    // The action is looked up by its object name and triggered directly, without opening a menu.
    void menu(const char *action) { get<QAction>(action)->trigger(); }
    QColor fillOf(int row) { return paintedFill(grid(), row); }

    TFrmTesisat w;
};

QStringList entries(const QComboBox *box)
{
    QStringList r;
    for (int i = 0; i < box->count(); ++i)
        r << box->itemText(i);
    return r;
}

} // namespace

class TestTesisat : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> t;

private Q_SLOTS:
    // One database serves every test in this class; each test signs in through its own harness.
    void initTestCase() { t = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { t.reset(); }

    void locationsAndEmptyList()
    {
        ScreenHarness h(*t);
        h.signIn(h.f.building());
        {
            Screen s(h);
            QCOMPARE(s.w.windowTitle(), QStringLiteral("Tesisat işlemleri"));
            // A building without blocks: only the building as a whole.
            QCOMPARE(entries(s.where()), QStringList{QStringLiteral("Pelkoran Tesisatı")});
            QVERIFY(!s.grid()->isVisible());
            QCOMPARE(s.get<QLabel>("LblTesisatYok")->text(), QStringLiteral("Sistemde tanımlı tesisatınız yoktur..."));
            QVERIFY(s.get<QLabel>("LblTesisatYok")->isVisible());
        }
        ScreenHarness other(*t);
        const int b = other.signIn(other.f.building());
        // The blocks are added as Ç, D, C, so the expected C, Ç, D order can only come from
        // sorting, with Ç placed between C and D.
        other.f.block(b, QStringLiteral("Ç"));
        other.f.block(b, QStringLiteral("D"));
        other.f.block(b, QStringLiteral("C"));
        Screen s(other);
        // The blocks in Turkish order of their texts, after the building.
        QCOMPARE(entries(s.where()), (QStringList{QStringLiteral("Pelkoran Tesisatı"), QStringLiteral("C Blok"),
                                                  QStringLiteral("Ç Blok"), QStringLiteral("D Blok")}));
    }

    void adding()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int blockB = h.f.block(b, QStringLiteral("B"));
        Screen s(h);
        s.add(QStringLiteral("B Blok"), 3, QStringLiteral("40012345"));
        // A save that succeeds shows no message box, only the notice checked next.
        QVERIFY(h.ui.messages().isEmpty());
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Kayıt Ekleme Başarılı "));
        QCOMPARE(h.ui.lastNotice().lines, (QStringList{QString(), QStringLiteral(" Tesisat Numarası Eklendi"),
                                                      QStringLiteral("No:40012345"), QString()}));
        // Only the number is cleared: the next one of the same kind and place follows at once.
        QCOMPARE(s.get<QLineEdit>("E_N_TESISAT")->text(), QString());
        QVERIFY(s.get<QRadioButton>("RadioTesisat_3")->isChecked());
        QCOMPARE(s.where()->currentText(), QStringLiteral("B Blok"));
        // The kind and the place kept from the last save are reused, so typing a number and saving
        // adds a second installation of the same kind at the same place.
        s.number(QStringLiteral("7001"));
        s.save();
        s.add(QStringLiteral("Pelkoran Tesisatı"), 0, QStringLiteral("123"));

        const QString user = QString::number(h.session.girisBilgileri.USERID);
        // Stored rows hold 0 as the location for the building as a whole and the block's id
        // otherwise; radio position 3 is stored as kind 4 and position 0 as kind 1, each row is
        // active (1) and carries the signed-in user's id.
        QCOMPARE(stored(h.f, b), (QStringList{QStringLiteral("0/1/123/1/") + user,
                                              QStringLiteral("%1/4/40012345/1/").arg(blockB) + user,
                                              QStringLiteral("%1/4/7001/1/").arg(blockB) + user}));
        QVERIFY(s.grid()->isVisible());
        QCOMPARE(gridRows(s.grid()), (QStringList{QStringLiteral("Pelkoran Tesisatı|Elektirik|123"),
                                                  QStringLiteral("B Blok|Doğalgaz|40012345"),
                                                  QStringLiteral("B Blok|Doğalgaz|7001")}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("location"); // typed into the list box
        QTest::addColumn<int>("kind");          // -1: none chosen
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // Names the widget that should hold focus after the refusal; empty means focus is not
        // checked.
        QTest::addColumn<QString>("focus");
        const QString taken = QStringLiteral("Tanımlamak istediğiniz Tesisat No Daha Önceden Kaydedilmiş.Farklı Tesisat No "
                                             "Tanımlayınız. ");
        QTest::newRow("no location") << "" << 0 << "55" << "Tesisat Nerede?" << "Tesisatın olduğu yeri seçiniz... " << "";
        QTest::newRow("no kind") << "A Blok" << -1 << "55" << "Hata: 14"
                                 << "Tesiat Türünü Seçiniz.(Elektik,Su,Telefon,Doğalgaz) " << "";
        QTest::newRow("no number") << "A Blok" << 1 << "" << "Hata: 13" << "Tanımlamak istediğiniz Tesisat No Girmelisiniz. "
                                   << "E_N_TESISAT";
        // The number is the installation's key in the building, whatever its kind and place.
        QTest::newRow("taken as another kind") << "A Blok" << 1 << "9001" << "Hata: 12" << taken << "E_N_TESISAT";
        QTest::newRow("taken elsewhere") << "Pelkoran Tesisatı" << 0 << "9001" << "Hata: 12" << taken << "E_N_TESISAT";
        // A typed place that is not in the list passes the checks and fails only when the record
        // is written, which gives its own caption.
        QTest::newRow("typed place not in the list") << "Z Blok" << 1 << "56" << "Hata oluştu ve işlem geri alındı"
                                                     << "Bir hata oluştu ve Tesisat Kaydedilmedi. Tesisat Nerede? Kısmını kontol "
                                                        "ediniz. "
                                                     << "";
    }
    void refusals()
    {
        QFETCH(QString, location);
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.block(b, QStringLiteral("A"));
        // Every row meets number 9001 already stored at the building as a whole with kind 3.
        h.f.installation(b, QStringLiteral("9001"), 3, 0);
        Screen s(h);
        // The window must be active for QApplication::focusWidget to report the field that got
        // focus.
        QApplication::setActiveWindow(&s.w);
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        // The snapshot lets the test confirm that a refusal writes nothing.
        const QStringList before = stored(h.f, b);
        s.where()->setFocus();
        // The place is typed into the editable list box rather than picked, so an empty text or a
        // place missing from the list can be tried.
        s.where()->setEditText(QString());
        typeText(s.where(), location);
        if (kind >= 0)
            s.kind(kind);
        s.number(number);
        s.save();
        // Exactly one message per refusal: the first failed check stops the save.
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().caption, caption);
        QCOMPARE(h.ui.lastMessage().text, text);
        QVERIFY(h.ui.notices().isEmpty());
        QCOMPARE(stored(h.f, b), before);
        if (!focus.isEmpty())
            QCOMPARE(QApplication::focusWidget(), s.get(focus.toLatin1().constData()));
    }

    void passiveAndActive()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.installation(b, QStringLiteral("100"), 1);
        h.f.installation(b, QStringLiteral("200"), 2);
        Screen s(h);
        // The row must start with a fill different from the passive colour, or the grey check
        // below would prove nothing.
        const QColor normal = s.fillOf(1);
        QVERIFY(normal != passiveRowColour());

        s.current(1);
        s.menu("BtnTesisatPasifEt");
        // Field 3 of the stored line is the active flag.
        QCOMPARE(stored(h.f, b).at(1).section(QLatin1Char('/'), 3, 3), QStringLiteral("0"));
        // Still listed, drawn grey; the other row keeps its look.
        QCOMPARE(gridRows(s.grid()).size(), 2);
        QCOMPARE(s.fillOf(1), passiveRowColour());
        QCOMPARE(s.fillOf(0), normal);

        // Making a passive row passive again changes nothing and only shows a message; likewise
        // for an active row.
        s.current(1);
        s.menu("BtnTesisatPasifEt");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Tesisat Pasif Durumda"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Tesisat Zaten Pasif durumda "));
        s.current(0);
        s.menu("BtnTesisatAktifEt");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Tesisat Aktif Durumda"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Tesisat Zaten Aktif durumda "));
        // Two messages in total, so the first, successful change to passive showed none.
        QCOMPARE(h.ui.messages().size(), 2);

        // Another manager deleted it meanwhile.
        SqlQuery(h.f.handle(), QStringLiteral("DELETE FROM A_TESISAT WHERE T_APARTID = :B AND T_TESISAT_NO = '200'"))
            .bind(QStringLiteral("B"), b)
            .exec();
        // The grid still lists the deleted row because the screen was not reloaded; activating it
        // finds no record.
        s.current(1);
        s.menu("BtnTesisatAktifEt");
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Tesisat Yok"));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Aktif edilecek tesisat bilgisi bulunamadı "));

        // Activating does not look at invoices.
        h.f.invoice(b, QStringLiteral("100"), 1, Money::fromLira(10), QDate::currentDate(), QDate::currentDate().addDays(12));
        s.current(0);
        s.menu("BtnTesisatPasifEt");
        s.current(0);
        s.menu("BtnTesisatAktifEt");
        // Number 200 is gone and 100 is active again despite its invoice.
        QCOMPARE(stored(h.f, b), QStringList{QStringLiteral("0/1/100/1/1")});
        // Only the "Tesisat Yok" message was added; changing row 0 to passive and back to active
        // showed none.
        QCOMPARE(h.ui.messages().size(), 3);
    }

    void deletionRefusedWhileInvoicesReferToIt()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        h.f.installation(b, QStringLiteral("300"), 2);
        const QDate today = QDate::currentDate();
        h.f.invoice(b, QStringLiteral("300"), 2, Money::fromLira(40), today, today.addDays(12));
        // This invoice is over a year old and carries the extra flag, yet the message below still
        // counts 2, so both invoices block deletion.
        h.f.invoice(b, QStringLiteral("300"), 2, Money::fromLira(50), today.addDays(-400), today.addDays(-388), true);
        int shown = 0;
        // Counting the modal screens shows that the confirmation is never opened while invoices
        // exist.
        h.ctx.showModal = [&](QDialog *) { ++shown; };
        Screen s(h);
        s.current(0);
        s.menu("BtnTesisatSil");
        QCOMPARE(shown, 0);
        QCOMPARE(h.ui.lastMessage().caption, QStringLiteral("Tesisata ait fatura girişi bulundu."));
        QCOMPARE(h.ui.lastMessage().text, QStringLiteral("Silmek İstediğiniz Tesisata ait 2 Fatura girişi Bulundu. İşleme devam "
                                                         "etmek için Öncelikle bu faturaları silmeniz gerekmektedir."));
        QCOMPARE(stored(h.f, b).size(), 1);
    }

    void deletionThroughTheConfirmation()
    {
        ScreenHarness h(*t);
        const int b = h.signIn(h.f.building());
        const int block = h.f.block(b, QStringLiteral("D"));
        h.f.installation(b, QStringLiteral("400"), 3, block);
        // The computer name is set so that the log row below can be checked for it.
        h.session.girisBilgileri.PC_NAME = QStringLiteral("OFIS-PC");
        QStringList labels;
        // The modal callback acts for the user on the confirmation screen: it reads the five
        // caption and value label pairs, checks the height, types a reason and presses delete.
        h.ctx.showModal = [&](QDialog *d) {
            for (int i = 1; i <= 5; ++i) {
                const QByteArray t = "T_" + QByteArray::number(i);
                const QByteArray v = "D_" + QByteArray::number(i);
                labels << child<QLabel>(d, t.constData())->text() + QStringLiteral("=") + child<QLabel>(d, v.constData())->text();
            }
            QCOMPARE(d->height(), 320);
            typeText(child<QLineEdit>(d, "L_Aciklama"), QStringLiteral("Mükerrer Giriş"));
            QTest::mouseClick(child<QPushButton>(d, "BtnSil"), Qt::LeftButton);
        };
        Screen s(h);
        s.current(0);
        s.menu("BtnTesisatSil");
        QCOMPARE(labels.size(), 5);
        QCOMPARE(labels.mid(0, 4), (QStringList{QStringLiteral("Tesisatın Konumu=D Blok"), QStringLiteral("Tesisat Türü=Telefon"),
                                                QStringLiteral("Tesisat No=400"), QStringLiteral("Durumu=Aktif")}));
        // Only the date prefix is compared, so the label may carry more after it.
        QVERIFY(labels[4].startsWith(QStringLiteral("Ekleme Tarihi=") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
        QCOMPARE(h.session.sil.UY_AP, QStringLiteral("Tesisat"));
        QCOMPARE(h.session.sil.TESISAT, QStringLiteral("400"));
        QVERIFY(stored(h.f, b).isEmpty());
        // Deletion leaves a log row with the number, the computer name and the typed reason.
        QCOMPARE(h.f.value(QStringLiteral("SELECT CONCAT_WS('/', T_TESISAT_NO, T_LOG_PC, T_LOG_ACIKLAMA) FROM A_TESISAT_LOG"
                                          " WHERE T_APARTID = :B"),
                           QStringLiteral("B"), b)
                     .toString(),
                 QStringLiteral("400/OFIS-PC/Mükerrer Giriş"));
        // The list was reloaded by the confirmation screen.
        QVERIFY(s.get<QLabel>("LblTesisatYok")->isVisible());
        // The success notice is checked after the list has been reloaded.
        QCOMPARE(h.ui.lastNotice().title, QStringLiteral("Silme Başarılı "));
    }

    void closingTellsTheOpener()
    {
        ScreenHarness h(*t);
        h.signIn(h.f.building());
        Screen s(h);
        int closed = 0;
        // Escape closes the form, and the opener's callback must run exactly once.
        s.w.closed = [&] { ++closed; };
        QTest::keyClick(&s.w, Qt::Key_Escape);
        QCOMPARE(closed, 1);
    }
};

QTEST_MAIN(TestTesisat)
#include "tst_tesisat.moc"
