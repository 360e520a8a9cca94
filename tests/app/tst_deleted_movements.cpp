// The deleted movements tab of the signed-in main window: the server's copies of what was
// deleted, with who, when, from which computer and why, for this building only.
#include "app/FrmAnaform.h"
#include "db/SqlQuery.h"
#include "common/DeletionStore.h"
#include "profile/FrmYardim.h"
#include "support/Fixture.h"
#include "support/MainWindowHarness.h"
#include "support/RecordingUi.h"
#include "support/TestDatabase.h"
#include "support/Widgets.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

const QString kPassword = QStringLiteral("Şifre 1");

struct Harness : MainWindowHarness {
    explicit Harness(TestDatabase &t) : MainWindowHarness(t)
    {
        ctx.showModal = [](QDialog *d) {
            if (!qobject_cast<TFrmYardim *>(d))
                qFatal("unexpected screen");
        };
    }
    bool signIn(const QString &email)
    {
        const bool ok = MainWindowHarness::signIn(email, kPassword);
        get<QTabWidget>("Page")->setCurrentWidget(get<QWidget>("TabSilinenHareketler"));
        return ok;
    }
    QStringList query(const QDate &from, const QDate &to)
    {
        get<QDateEdit>("DateSilBas")->setDate(from);
        get<QDateEdit>("DateSilBit")->setDate(to);
        QTest::mouseClick(get<QPushButton>("BtnSilinenler"), Qt::LeftButton);
        auto *grid = get<QTableView>("GridSilinenler");
        return grid->isVisible() ? gridRows(grid) : QStringList();
    }
};

} // namespace

class TestDeletedMovements : public SignInTestCase {
    Q_OBJECT

private Q_SLOTS:
    // The manager's own deletions name the manager (whatever user id the client claims), the
    // computer and the reason; an operator's deletion on the server names no user; the
    // neighbour's deletions and those outside the range stay out; the latest comes first.
    void listsWhoWhenWhy()
    {
        Fixture f(t->handle());
        const QDate today = QDate::currentDate();
        const int neighbour = f.building({.name = QStringLiteral("Komşu Site")});
        const int nFlat = f.flat(neighbour, f.block(neighbour, QStringLiteral("A")), QStringLiteral("1"));
        const int nDebt = f.debt(neighbour, nFlat, f.resident(neighbour, nFlat, QStringLiteral("Komşu Üye")),
                                 Money::fromLira(10), today, 1, 2);
        f.user(neighbour, QStringLiteral("komsu@ornek.com"), kPassword);

        const int b = f.building();
        f.user(b, QStringLiteral("yonetici@ornek.com"), kPassword, true, QStringLiteral("Şükrü Yönetici"));
        const int flat = f.flat(b, f.block(b, QStringLiteral("A")), QStringLiteral("1"),
                                {.owner = QStringLiteral("Hasan Mülk")});
        const int resident = f.resident(b, flat, QStringLiteral("Çağrı Öztürk"));
        const int debt = f.debt(b, flat, resident, Money::fromKurus(123450), QDate(2026, 3, 2), 1, 2);
        const int ownerPayment = f.payment(b, flat, 0, Money::fromLira(90), QDate(2026, 3, 5));
        const int expense = f.buildingMovement(b, 1, 4, Money::fromKurus(35025), QDate(2026, 3, 7), QStringLiteral("Bakım"));
        const int old = f.buildingMovement(b, 0, 1, Money::fromLira(5), QDate(2026, 1, 7), QStringLiteral("Eski"));

        Harness h(*t);
        QVERIFY2(h.signIn(QStringLiteral("yonetici@ornek.com")), qPrintable(h.ui.lastMessage().text));
        // Empty before anything was deleted.
        QCOMPARE(h.query(today.addDays(-7), today), QStringList());
        QVERIFY(h.get<QLabel>("LblSilinenYok")->isVisible());
        QVERIFY(h.get<QLabel>("LblSilinenYok")->text().endsWith(QStringLiteral("Tarihler arasında silinen kayıt bulunamadı.")));

        // The building's user deletes through the program's connection, claiming another user.
        DeletionStore mine(h.own.handle());
        const DeletionStamp forged{b, 424242, QStringLiteral("MUHASEBE-PC"), QStringLiteral("Yanlış 'daire'")};
        QVERIFY(mine.memberMovement(forged, debt, 0, 2).done());
        QVERIFY(mine.buildingMovement(forged, expense, 1, 4).done());
        // An operator on the server, and a deletion long ago.
        DeletionStore operatorStore(t->handle());
        QVERIFY(operatorStore.memberMovement({b, 0, QStringLiteral("SUNUCU"), QStringLiteral("Mükerrer")}, ownerPayment, 1, 4)
                    .done());
        QVERIFY(operatorStore.buildingMovement({b, 0, QStringLiteral("SUNUCU"), QStringLiteral("Eski silme")}, old, 0, 1).done());
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_APART_HAREKET_LOG SET T_LOG_TAR = T_LOG_TAR - INTERVAL 40 DAY"
                                             " WHERE T_APARTID = :B AND T_HAREKETID = :H"))
            .bind(QStringLiteral("B"), b)
            .bind(QStringLiteral("H"), old)
            .exec();
        QVERIFY(operatorStore.memberMovement({neighbour, 0, QStringLiteral("X"), QStringLiteral("Komşu")}, nDebt, 0, 2).done());
        // The same second for three of them: newest movement id first within it.
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_UYE_HAREKET_LOG SET T_LOG_TAR = :T WHERE T_APARTID = :B"))
            .bind(QStringLiteral("T"), QDateTime(today, QTime(9, 0, 0)))
            .bind(QStringLiteral("B"), b)
            .exec();
        SqlQuery(t->handle(), QStringLiteral("UPDATE A_APART_HAREKET_LOG SET T_LOG_TAR = :T WHERE T_APARTID = :B AND T_HAREKETID = :H"))
            .bind(QStringLiteral("T"), QDateTime(today, QTime(9, 0, 0)))
            .bind(QStringLiteral("B"), b)
            .bind(QStringLiteral("H"), expense)
            .exec();
        QVERIFY(expense > debt && ownerPayment > debt && expense > ownerPayment);

        const QString at = today.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 09:00");
        const QStringList expected = {
            at + QStringLiteral("|Şükrü Yönetici|Yanlış 'daire'|MUHASEBE-PC|Pelkoran|Gider|||350,25|Bakım|07.03.2026"),
            at + QStringLiteral("|Sunucu yöneticisi|Mükerrer|SUNUCU|Üye|Ödeme|Ödeme|Hasan Mülk|90,00|Ödeme|05.03.2026"),
            at + QStringLiteral("|Şükrü Yönetici|Yanlış 'daire'|MUHASEBE-PC|Üye|Borç Girme|Taksit|Çağrı Öztürk|1.234,50|Aidat|02.03.2026"),
        };
        const QStringList shown = h.query(today.addDays(-7), today);
        // Item names come from the building's codes; the fixture made none for the expense.
        QCOMPARE(shown, expected);
        QCOMPARE(h.query(today.addDays(-45), today.addDays(-30)).size(), 1);
        QVERIFY(h.query(today.addDays(-45), today.addDays(-30)).first().contains(QStringLiteral("Eski silme")));
        QVERIFY(h.ui.messages().isEmpty());
    }

    // A reversed or too long range is refused with a message, and the list is not read.
    void rangeChecks_data()
    {
        QTest::addColumn<int>("fromDays");
        QTest::addColumn<int>("toDays");
        QTest::addColumn<QString>("message");
        QTest::newRow("reversed") << 0 << -1 << "Başlangıç tarihi bitiş tarihinden sonra olamaz.";
        QTest::newRow("over a year") << -400 << 0 << "En fazla 1 Yıl Sorgulatabilirsiniz.";
    }
    void rangeChecks()
    {
        QFETCH(int, fromDays);
        QFETCH(int, toDays);
        QFETCH(QString, message);
        Fixture f(t->handle());
        const int b = f.building();
        f.user(b, QStringLiteral("aralik%1@ornek.com").arg(fromDays), kPassword);
        Harness h(*t);
        QVERIFY2(h.signIn(QStringLiteral("aralik%1@ornek.com").arg(fromDays)), qPrintable(h.ui.lastMessage().text));
        const QDate today = QDate::currentDate();
        h.query(today.addDays(fromDays), today.addDays(toDays));
        QCOMPARE(h.ui.messages().size(), 1);
        QCOMPARE(h.ui.lastMessage().text, message);
    }
};

QTEST_MAIN(TestDeletedMovements)
#include "tst_deleted_movements.moc"
