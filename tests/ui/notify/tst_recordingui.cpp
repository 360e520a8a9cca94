// The tests' Ui: records every call in order, answers from the queue, and reports questions
// nobody queued an answer for.
#include "support/RecordingUi.h"

#include <QtTest>

using Kind = RecordingUi::Kind;

class TestRecordingUi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordsEveryCallInOrder()
    {
        // Answers are queued before the calls that consume them.
        RecordingUi ui;
        ui.answerYes();
        ui.answerInput(QStringLiteral("Çatı"));
        // Calling through the Ui reference checks that the recording overrides are what the
        // interface reaches.
        Ui &asUi = ui; // screens only see the interface
        asUi.message(QStringLiteral("Hata: 3"), QStringLiteral("Tutar giriniz."), Ui::Icon::Warning);
        asUi.question(QStringLiteral("Silinsin mi?"), QStringLiteral("Emin misiniz?"));
        asUi.inputBox(QStringLiteral("Gider"), QStringLiteral("Açıklama:"), QStringLiteral("eski"));
        // Only two line arguments are given; the recorded notice pads them to four, giving {empty,
        // Elektrik, empty, empty}.
        asUi.notify(QStringLiteral("Gider Başarılı "), QString(), QStringLiteral("Elektrik"));
        asUi.welcome(QStringLiteral("Sistem Açılışı"), QString(), QStringLiteral("Hoşgeldin"), QStringLiteral("Ayşe"));
        // Recorded as a Message with caption Hata and the Error icon, which is why Message appears
        // twice among the six kinds.
        asUi.showError(QStringLiteral("Bağlantı koptu"));

        const QList<RecordingUi::Call> &calls = ui.calls();
        QCOMPARE(calls.size(), 6);
        const QList<Kind> kinds = {Kind::Message, Kind::Question, Kind::Input, Kind::Notice, Kind::Welcome, Kind::Message};
        for (int i = 0; i < kinds.size(); ++i)
            QCOMPARE(calls.at(i).kind, kinds.at(i));

        QCOMPARE(calls.at(0).caption, QStringLiteral("Hata: 3"));
        QCOMPARE(calls.at(0).text, QStringLiteral("Tutar giriniz."));
        QCOMPARE(calls.at(0).icon, Ui::Icon::Warning);
        QCOMPARE(calls.at(1).icon, Ui::Icon::Question);
        // True comes from the queued answerYes; the recorded icon is Question.
        QCOMPARE(calls.at(1).answer, true);
        QCOMPARE(calls.at(2).text, QStringLiteral("Açıklama:"));
        QCOMPARE(calls.at(2).initial, QStringLiteral("eski"));
        QCOMPARE(calls.at(2).input, std::optional<QString>(QStringLiteral("Çatı")));

        // messages() counts both the message and the error; notices() counts notify and welcome,
        // told apart by the welcome flag.
        QCOMPARE(ui.messages().size(), 2);
        QCOMPARE(ui.lastMessage().caption, QStringLiteral("Hata"));
        QCOMPARE(ui.lastMessage().text, QStringLiteral("Bağlantı koptu"));
        QCOMPARE(ui.lastMessage().icon, Ui::Icon::Error);
        QCOMPARE(ui.questions().size(), 1);

        QCOMPARE(ui.notices().size(), 2);
        const RecordingUi::Notice notice = ui.notices().first();
        QCOMPARE(notice.title, QStringLiteral("Gider Başarılı "));
        QCOMPARE(notice.lines, (QStringList{QString(), QStringLiteral("Elektrik"), QString(), QString()}));
        QVERIFY(!notice.welcome);
        QCOMPARE(ui.lastNotice().title, QStringLiteral("Sistem Açılışı"));
        QVERIFY(ui.lastNotice().welcome);
        QCOMPARE(ui.lastNotice().lines.at(2), QStringLiteral("Ayşe"));
        // Both queued answers were used, so none is pending and no call went unanswered.
        QVERIFY(ui.unanswered().isEmpty());
        QCOMPARE(ui.pendingAnswers(), 0);
    }

    // Queued answers (y, n, t:<text>, c) against the calls made (q question, i input box):
    // what each call returns and how many went unanswered.
    void answers_data()
    {
        // A question takes a yes or no and an input box a text or cancel answer; an unmatched call
        // returns false or no value and counts as unanswered. In "input answer kept for its box"
        // the question finds no yes or no, returns false, and the text stays for the box.
        QTest::addColumn<QStringList>("queued");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QStringList>("returned");
        QTest::addColumn<int>("unanswered");
        QTest::addColumn<int>("left");
        QTest::newRow("yes") << QStringList{"y"} << "q" << QStringList{"true"} << 0 << 0;
        QTest::newRow("no") << QStringList{"n"} << "q" << QStringList{"false"} << 0 << 0;
        QTest::newRow("in order") << QStringList{"n", "y", "y"} << "qqq" << QStringList{"false", "true", "true"} << 0 << 0;
        QTest::newRow("nothing queued") << QStringList{} << "q" << QStringList{"false"} << 1 << 0;
        QTest::newRow("queue runs dry") << QStringList{"y"} << "qq" << QStringList{"true", "false"} << 1 << 0;
        QTest::newRow("input text") << QStringList{"t:12"} << "i" << QStringList{"12"} << 0 << 0;
        QTest::newRow("input cancelled") << QStringList{"c"} << "i" << QStringList{"<cancel>"} << 0 << 0;
        QTest::newRow("input with nothing queued") << QStringList{} << "i" << QStringList{"<cancel>"} << 1 << 0;
        QTest::newRow("mixed") << QStringList{"y", "t:Not", "n"} << "qiq" << QStringList{"true", "Not", "false"} << 0 << 0;
        QTest::newRow("input answer kept for its box") << QStringList{"t:Not"} << "qi" << QStringList{"false", "Not"} << 1 << 0;
        QTest::newRow("yes not taken by an input box") << QStringList{"y"} << "iq" << QStringList{"<cancel>", "true"} << 1 << 0;
        QTest::newRow("answers left over") << QStringList{"y", "n"} << "q" << QStringList{"true"} << 0 << 1;
    }
    void answers()
    {
        QFETCH(QStringList, queued);
        QFETCH(QString, asked);
        QFETCH(QStringList, returned);
        QFETCH(int, unanswered);
        QFETCH(int, left);
        RecordingUi ui;
        // Any code other than y, n or c is a text answer with its "t:" prefix removed, so "t:12"
        // queues "12".
        for (const QString &a : queued) {
            if (a == QLatin1String("y"))
                ui.answerYes();
            else if (a == QLatin1String("n"))
                ui.answerNo();
            else if (a == QLatin1String("c"))
                ui.cancelInput();
            else
                ui.answerInput(a.mid(2));
        }
        QStringList got;
        // Each character of asked is one call; anything but 'q' opens an input box.
        for (const QChar call : asked) {
            if (call == QLatin1Char('q')) {
                got << (ui.question(QStringLiteral("Soru"), QStringLiteral("Devam?")) ? QStringLiteral("true") : QStringLiteral("false"));
            } else {
                const std::optional<QString> text = ui.inputBox(QStringLiteral("Giriş"), QStringLiteral("Metin:"));
                // No value shows as <cancel>, matching the rows.
                got << (text ? *text : QStringLiteral("<cancel>"));
            }
        }
        QCOMPARE(got, returned);
        QCOMPARE(ui.unanswered().size(), unanswered);
        QCOMPARE(ui.pendingAnswers(), left);
        // Every call is recorded, answered or not.
        QCOMPARE(ui.calls().size(), asked.size());
    }

    void unansweredNamesTheQuestion()
    {
        RecordingUi ui;
        QVERIFY(!ui.question(QStringLiteral("Borç Eklensin mi?."), QStringLiteral("3 Üyeye borç eklenecek")));
        QCOMPARE(ui.unanswered().size(), 1);
        // The unanswered entry names both the caption and the question's text.
        QVERIFY(ui.unanswered().first().contains(QStringLiteral("Borç Eklensin mi?.")));
        QVERIFY(ui.unanswered().first().contains(QStringLiteral("3 Üyeye borç eklenecek")));
    }

    void emptyWhenNothingHappened()
    {
        RecordingUi ui;
        QVERIFY(ui.calls().isEmpty());
        // With no calls, lastMessage and lastNotice give empty records instead of failing.
        QVERIFY(ui.lastMessage().caption.isEmpty());
        QVERIFY(ui.lastNotice().title.isEmpty());
        QVERIFY(ui.lastNotice().lines.isEmpty());
    }

    void clearForgetsEverything()
    {
        RecordingUi ui;
        ui.answerYes();
        ui.answerNo();
        ui.notify(QStringLiteral("Kayıt Başarılı "));
        ui.inputBox(QStringLiteral("Giriş"), QStringLiteral("Metin:")); // unanswered
        // clear also drops the two queued answers, so the question below finds none, returns false
        // and is the only unanswered call.
        ui.clear();
        QVERIFY(ui.calls().isEmpty());
        QVERIFY(ui.notices().isEmpty());
        QVERIFY(ui.unanswered().isEmpty());
        QCOMPARE(ui.pendingAnswers(), 0);
        QVERIFY(!ui.question(QStringLiteral("Soru"), QStringLiteral("Devam?")));
        QCOMPARE(ui.unanswered().size(), 1);
    }
};

QTEST_MAIN(TestRecordingUi)
#include "tst_recordingui.moc"
