// The message texts word for word, with the gateway's line breaks.
#include "sms/SmsTexts.h"

#include <QtTest>

// Each SmsTexts builder is held to one exact expected string, so any change in wording, spacing,
// CRLF line breaks or number format fails a test. The data-driven slots run tables of inputs
// through amount formatting and failure lines; the other slots compare whole messages built from
// fixed names, dates and sums. Sums enter as kuruş through Money::fromKurus and dates as QDate, so
// the formatting of both is checked inside the finished text. No slot keeps state for another, so
// the slots can run in any order.
class TestSmsTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Kuruş become text with a decimal comma, two digits after it in every row and no thousands
    // separator, so 123456700 kuruş reads "1234567,00".
    void plainAmount_data()
    {
        QTest::addColumn<qint64>("kurus");
        QTest::addColumn<QString>("text");
        QTest::newRow("thousands") << qint64(125050) << QStringLiteral("1250,50");
        QTest::newRow("million") << qint64(123456700) << QStringLiteral("1234567,00");
        // Under one lira the text keeps a leading zero and pads the kuruş to two digits: 5 gives
        // "0,05".
        QTest::newRow("kurus") << qint64(5) << QStringLiteral("0,05");
    }
    void plainAmount()
    {
        QFETCH(qint64, kurus);
        QFETCH(QString, text);
        QCOMPARE(SmsTexts::plainAmount(Money::fromKurus(kurus)), text);
    }

    void debtReminder()
    {
        const QString text = SmsTexts::debtReminder(QStringLiteral("(EvSahibi)Hasan Öz"), QStringLiteral("A"),
                                                    QStringLiteral("12"), QDate(2026, 12, 5), Money::fromKurus(125050),
                                                    {QStringLiteral("Ziraat Bankası"), QStringLiteral("1200062")},
                                                    QStringLiteral("Demo Yönetici"));
        // The bank pair becomes "Ziraat Bankası TR1200062", with TR written before the given code;
        // the date reads 05.12.2026, the greeting name keeps its parenthesised prefix as passed,
        // and the sum line ends in a space before its CRLF.
        QCOMPARE(text, QStringLiteral("Sayın (EvSahibi)Hasan Öz\r\n"
                                      "A Blok 12 Nolu ikametinizde 05.12.2026 Tarihli 1250,50 TL borcunuz bulunmaktadır. \r\n"
                                      "Ödemelerinizi Ziraat Bankası TR1200062 IBAN Numarasına yapabilirsiniz.\r\n"
                                      "Yöneticiniz: Demo Yönetici\r\n"
                                      "Site-Pelkoranla ilgili mesaj almak istemiyorsanız bu mesajı “HAYIR” olarak "
                                      "cevaplayınız."));
    }

    void debtSample()
    {
        // Unlike debtReminder, the sample keeps the payment sentence on the sum's line with no
        // break, and puts underscores for name, block, flat and sum, while date, bank and manager
        // stay real.
        QCOMPARE(SmsTexts::debtSample(QDate(2026, 12, 5), {QStringLiteral("Akbank"), QStringLiteral("4600")},
                                      QStringLiteral("Ayla")),
                 QStringLiteral("Sayın _____ _____.\r\n"
                                "__ Blok __ Nolu ikametinizde 05.12.2026 Tarihli ___,__ TL borcunuz bulunmaktadır. "
                                "Ödemelerinizi Akbank TR4600 IBAN Numarasına yapabilirsiniz.\r\n"
                                "Yöneticiniz: Ayla\r\n"
                                "Site-Pelkoranla ilgili mesaj almak istemiyorsanız bu mesajı “HAYIR” olarak cevaplayınız."));
    }

    void meetingNoticeAndSample()
    {
        // Notice and sample differ only in their greeting line, so both are compared against this
        // one tail, which also checks the meeting date and the given time joined by " - ".
        const QString tail = QStringLiteral("BODRUM dairesinde BÜTÇE toplantı yapılacaktır. Toplantıya katılmanız önemle "
                                            "rica olunur. \r\n"
                                            "Toplantı Tarihi :15.01.2027 - 19:30\r\n"
                                            "Yöneticiniz: Ayla\r\n"
                                            "Site-Pelkoranla ilgili mesaj almak istemiyorsanız bu mesajı “HAYIR” olarak "
                                            "cevaplayınız.");
        QCOMPARE(SmsTexts::meetingNotice(QStringLiteral("Hasan Öz"), QStringLiteral("BODRUM"), QStringLiteral("BÜTÇE"),
                                         QDate(2027, 1, 15), QStringLiteral("19:30"), QStringLiteral("Ayla")),
                 QStringLiteral("Sayın Hasan Öz\r\n") + tail);
        QCOMPARE(SmsTexts::meetingSample(QStringLiteral("BODRUM"), QStringLiteral("BÜTÇE"), QDate(2027, 1, 15),
                                         QStringLiteral("19:30"), QStringLiteral("Ayla")),
                 QStringLiteral("Sayın _____ _____.\r\n") + tail);
    }

    // A failure reads with the member's name and number, without the gateway's address, and
    // says what to do.
    void failureLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("unknown");
        QTest::addColumn<QString>("expected");
        // The parenthesised gateway address is cut from the reason together with the space before
        // it, while "HTTP 500" stays; unknown=false gives the advice to try again later.
        QTest::newRow("gateway error with its address")
            << "Can Ak" << "SMS sunucusu hata döndürdü (http://10.0.0.5:8080/api/xml): HTTP 500" << false
            << "Can Ak (5553000003): SMS gönderilemedi (SMS sunucusu hata döndürdü: HTTP 500). Numara doğruysa biraz "
               "sonra yeniden deneyiniz; sorun sürerse SMS hizmet sağlayıcınıza haber veriniz.";
        // A trailing bare address is cut as well, and unknown=true replaces the whole sentence:
        // the message was not sent again and the person should be asked first.
        QTest::newRow("bare address") << "Can Ak" << "zaman aşımı https://sms.ornek.com.tr/gonder" << true
                                      << "Can Ak (5553000003): SMS'in ulaşıp ulaşmadığı bilinmiyor (zaman aşımı). "
                                         "Yeniden gönderilmedi; göndermeden önce kişiye mesajı alıp almadığını sorunuz.";
        // With no name the line starts at the number, and with no reason no parenthesis appears at
        // all.
        QTest::newRow("no name, no reason") << "" << "" << false
                                            << "5553000003: SMS gönderilemedi. Numara doğruysa biraz sonra yeniden "
                                               "deneyiniz; sorun sürerse SMS hizmet sağlayıcınıza haber veriniz.";
    }
    void failureLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QFETCH(bool, unknown);
        QFETCH(QString, expected);
        QCOMPARE(SmsTexts::failureLine(name, QStringLiteral("5553000003"), reason, unknown), expected);
    }
};

// No application object is created, since every test calls the text builders directly.
QTEST_APPLESS_MAIN(TestSmsTexts)
#include "tst_smstexts.moc"
