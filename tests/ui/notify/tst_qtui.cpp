// The program's Ui: real message boxes, questions and input boxes (answered by a timer that
// clicks the box's button), and the pop-up with its stay from the setting or the environment.
#include "ui/notify/QtUi.h"

#include "PopupWatcher.h"

#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

// What the dialog looked like when the timer found it.
struct SeenBox {
    QString caption;
    QString text;
    // Starts as NoIcon so an icon check passes only if the box set one.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Sorted after collection so comparisons ignore the platform's button order; Evet and Hayır
    // sort to that order.
    QStringList buttonTexts;
    QWidget *parent = nullptr;
    // Stays false when no message box appeared, as when the timer met another kind of dialog;
    // tests check it before the other fields.
    bool found = false;
};

// Once a modal dialog is up, hands it to `act`, which must close it. Anything else that turns
// up modal is rejected so a wrong dialog cannot hang the test.
void whenModal(const std::function<void(QDialog *)> &act)
{
    // The timer has no parent and deletes itself with deleteLater once it hands over a dialog. It
    // polls every 10 ms because the call under test blocks in the dialog's own event loop, which
    // keeps running this timer.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        // Before the dialog is shown there is no modal widget, and the tick simply waits for the
        // next one.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopping first means no later tick can hand the same dialog to act again.
        timer->stop();
        timer->deleteLater();
        act(dialog);
        // act returns without closing a dialog of the wrong type; rejecting it ends its exec so
        // the call under test can return.
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

// Records the next message box and clicks its `button`.
void clickInBox(SeenBox *seen, QMessageBox::StandardButton button)
{
    // Captures the SeenBox by pointer; it stays alive because the call that shows the box blocks
    // until the box closes.
    whenModal([seen, button](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return;
        seen->found = true;
        seen->caption = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        for (QAbstractButton *b : box->buttons())
            seen->buttonTexts << b->text();
        seen->buttonTexts.sort();
        seen->parent = box->parentWidget();
        // button() gives null for a standard button the box lacks, so nothing is clicked and
        // whenModal rejects the box.
        if (QAbstractButton *b = box->button(button))
            b->click();
    });
}

// Sets PELKORAN_BILDIRIM_MS for one test and puts the old state back.
class StayVariable {
public:
    // Reads the old state before changing it. A null value unsets the variable while an empty
    // non-null one sets it to empty, so the two cases stay distinct.
    explicit StayVariable(const QByteArray &value)
        : m_wasSet(qEnvironmentVariableIsSet(QtUi::StayEnvironmentVariable))
        , m_old(qgetenv(QtUi::StayEnvironmentVariable))
    {
        if (value.isNull())
            qunsetenv(QtUi::StayEnvironmentVariable);
        else
            qputenv(QtUi::StayEnvironmentVariable, value);
    }
    // m_wasSet separates a variable set to empty from one not set at all, so each is restored as
    // it was.
    ~StayVariable()
    {
        if (m_wasSet)
            qputenv(QtUi::StayEnvironmentVariable, m_old);
        else
            qunsetenv(QtUi::StayEnvironmentVariable);
    }

private:
    bool m_wasSet;
    QByteArray m_old;
};

QString missingSound()
{
    return QDir::temp().filePath(QStringLiteral("pelkoran-no-such-folder/Data/bildirim2.mp3"));
}

} // namespace

class TestQtUi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void message_data()
    {
        QTest::addColumn<Ui::Icon>("icon");
        QTest::addColumn<QMessageBox::Icon>("shown");
        QTest::newRow("none") << Ui::Icon::None << QMessageBox::NoIcon;
        QTest::newRow("information") << Ui::Icon::Information << QMessageBox::Information;
        QTest::newRow("warning") << Ui::Icon::Warning << QMessageBox::Warning;
        // Ui::Icon::Error appears as QMessageBox::Critical; the other kinds map to the QMessageBox
        // icon of the same name.
        QTest::newRow("error") << Ui::Icon::Error << QMessageBox::Critical;
        QTest::newRow("question") << Ui::Icon::Question << QMessageBox::Question;
    }
    void message()
    {
        QFETCH(Ui::Icon, icon);
        QFETCH(QMessageBox::Icon, shown);
        QWidget screen;
        screen.show();
        QtUi ui(&screen);
        SeenBox seen;
        // Armed before the call, because message does not return until the box is closed.
        clickInBox(&seen, QMessageBox::Ok);
        ui.message(QStringLiteral("Hata: 12"), QStringLiteral("Blok adı boş olamaz."), icon);
        QVERIFY(seen.found);
        QCOMPARE(seen.caption, QStringLiteral("Hata: 12"));
        QCOMPARE(seen.text, QStringLiteral("Blok adı boş olamaz."));
        QCOMPARE(seen.icon, shown);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The box's only button carries the text Tamam.
        QCOMPARE(seen.buttonTexts, QStringList{QStringLiteral("Tamam")});
        QCOMPARE(seen.parent, &screen);
    }

    void showErrorIsAnErrorBox()
    {
        // No parent is given and no window is shown, so only the box's content is checked.
        QtUi ui;
        SeenBox seen;
        clickInBox(&seen, QMessageBox::Ok);
        ui.showError(QStringLiteral("Lost connection to server during query"));
        QVERIFY(seen.found);
        QCOMPARE(seen.caption, QStringLiteral("Hata"));
        QCOMPARE(seen.text, QStringLiteral("Lost connection to server during query"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }

    void question_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("click");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << QMessageBox::Yes << true;
        QTest::newRow("no") << QMessageBox::No << false;
        QTest::newRow("closed without choosing") << QMessageBox::Cancel << false;
    }
    void question()
    {
        QFETCH(QMessageBox::StandardButton, click);
        QFETCH(bool, answer);
        QtUi ui;
        SeenBox seen;
        clickInBox(&seen, click); // Cancel is no button of the box: the helper rejects it
        // Yes gives true; No and a rejected box both give false.
        const bool result = ui.question(QStringLiteral("Borç Eklensin mi?."), QStringLiteral("Devam Etmek İstiyor musunuz?"));
        QVERIFY(seen.found);
        QCOMPARE(result, answer);
        QCOMPARE(seen.caption, QStringLiteral("Borç Eklensin mi?."));
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.buttonTexts, (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    }

    // Without a parent of its own the box belongs to the active window.
    void parentDefaultsToActiveWindow()
    {
        QWidget screen;
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QtUi ui;
        SeenBox seen;
        clickInBox(&seen, QMessageBox::Yes);
        QVERIFY(ui.question(QStringLiteral("Soru"), QStringLiteral("Emin misiniz?")));
        QCOMPARE(seen.parent, &screen);
    }

    void inputBox_data()
    {
        QTest::addColumn<bool>("accept");
        // A null string leaves the offered text; an empty one clears it and is still an answer,
        // unlike cancelling, which gives no value.
        QTest::addColumn<QString>("typed"); // null: leave the offered text
        QTest::addColumn<std::optional<QString>>("result");
        QTest::newRow("typed and accepted") << true << QStringLiteral("Çatı tamiri") << std::optional<QString>(QStringLiteral("Çatı tamiri"));
        QTest::newRow("offered text accepted") << true << QString() << std::optional<QString>(QStringLiteral("Aidat"));
        QTest::newRow("emptied and accepted") << true << QStringLiteral("") << std::optional<QString>(QStringLiteral(""));
        QTest::newRow("cancelled") << false << QStringLiteral("Çatı tamiri") << std::optional<QString>();
    }
    void inputBox()
    {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, result);
        QtUi ui;
        QString caption, label, offered, cancelText;
        whenModal([&](QDialog *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            if (!input)
                return;
            caption = input->windowTitle();
            label = input->labelText();
            offered = input->textValue();
            cancelText = input->cancelButtonText();
            // Setting the dialog's line edit takes the place of the user's typing.
            if (!typed.isNull())
                input->findChild<QLineEdit *>()->setText(typed);
            if (accept)
                input->accept();
            else
                input->reject();
        });
        // The third argument is the offered text; an accepted box yields its text, a cancelled one
        // no value.
        const std::optional<QString> answer = ui.inputBox(QStringLiteral("Gider Tanımı"), QStringLiteral("Açıklama:"), QStringLiteral("Aidat"));
        QCOMPARE(caption, QStringLiteral("Gider Tanımı"));
        QCOMPARE(label, QStringLiteral("Açıklama:"));
        QCOMPARE(offered, QStringLiteral("Aidat"));
        // The cancel button is labelled İptal.
        QCOMPARE(cancelText, QStringLiteral("İptal"));
        QCOMPARE(answer, result);
    }

    // An environment value wins over the setting only when it is a whole number of 0 or more;
    // text, a negative number or an empty value fall back to the setting.
    void stay_data()
    {
        QTest::addColumn<QByteArray>("environment"); // null: unset
        QTest::addColumn<int>("configured");
        QTest::addColumn<int>("effective");
        QTest::newRow("setting") << QByteArray() << 1000 << 1000;
        QTest::newRow("setting of 0") << QByteArray() << 0 << 0;
        QTest::newRow("environment 0 wins") << QByteArray("0") << 1000 << 0;
        QTest::newRow("environment 250 wins") << QByteArray("250") << 1000 << 250;
        QTest::newRow("not a number ignored") << QByteArray("kısa") << 1000 << 1000;
        QTest::newRow("negative ignored") << QByteArray("-5") << 1000 << 1000;
        QTest::newRow("empty ignored") << QByteArray("") << 700 << 700;
    }
    void stay()
    {
        QFETCH(QByteArray, environment);
        QFETCH(int, configured);
        QFETCH(int, effective);
        StayVariable variable(environment);
        // The second constructor argument is the configured stay in ms.
        QtUi ui(nullptr, configured);
        QCOMPARE(ui.stayMs(), effective);
    }

    void defaultStayIsOneSecond()
    {
        // A null array unsets the variable, so the built-in default of 1000 ms shows.
        StayVariable variable(QByteArray{});
        QCOMPARE(QtUi().stayMs(), 1000);
    }

    // notify() shows the pop-up on the Ui's window, stays as the environment says, frees it.
    void notifyUsesThePopUp()
    {
        // The string converts to a non-null array, so the variable is set and the pop-up must
        // stand fully in for at least 150 ms.
        StayVariable variable("150");
        QWidget screen;
        screen.show();
        QtUi ui(&screen);
        ui.setSoundFile(missingSound());
        PopupWatcher watch;
        ui.notify(QStringLiteral("Gider Başarılı "), QStringLiteral("1.250,50TL tutarında"), QStringLiteral("Elektrik"),
                  QStringLiteral("Gider Olarak Eklendi."));
        QCOMPARE(watch.seen().size(), 1);
        const PopupWatcher::Seen &seen = watch.seen().first();
        QVERIFY(seen.window.isNull());
        QCOMPARE(seen.owner, &screen);
        QCOMPARE(seen.title, QStringLiteral("Gider Başarılı "));
        // notify got a title and three lines; the pop-up received a fourth, null line.
        QCOMPARE(seen.lines, (QStringList{QStringLiteral("1.250,50TL tutarında"), QStringLiteral("Elektrik"),
                                          QStringLiteral("Gider Olarak Eklendi."), QString()}));
        QVERIFY(seen.hiddenAt - seen.fullAt >= 150);
        // The sound path names no file, so no playback is tried.
        QVERIFY(!seen.soundStarted);
    }

    // welcome() slides in and out, whatever the stay.
    void welcomeSlidesInAndOut()
    {
        // A 5000 ms stay would make the call last at least that long if the welcome used it; the
        // check below needs it shorter.
        StayVariable variable("5000");
        QtUi ui;
        ui.setSoundFile(missingSound());
        PopupWatcher watch;
        QElapsedTimer clock;
        clock.start();
        // The title comes first, then the lines, so the third line is Ayşe Çelik.
        ui.welcome(QStringLiteral("Sistem Açılışı"), QString(), QStringLiteral("Hoşgeldin"), QStringLiteral("Ayşe Çelik"));
        QVERIFY2(clock.elapsed() < 5000, "the welcome does not stay");
        QCOMPARE(watch.seen().size(), 1);
        const PopupWatcher::Seen &seen = watch.seen().first();
        QVERIFY(seen.window.isNull());
        QCOMPARE(seen.lines.at(2), QStringLiteral("Ayşe Çelik"));
        const QList<int> heights = PopupWatcher::heights(seen);
        // Passing through 101 proves it reached full height before sliding back to 0.
        QVERIFY(heights.contains(101));
        QCOMPARE(heights.last(), 0);
    }
};

QTEST_MAIN(TestQtUi)
#include "tst_qtui.moc"
