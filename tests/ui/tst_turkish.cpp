// What the program sets up before its first window so that it speaks Turkish: Qt's own
// texts, the locale, and a font that draws every Turkish letter.
#include "ui/Turkish.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

class TestTurkish : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(Turkish::loadQtTranslations(*qApp), "Qt's Turkish translations are not installed");
        Turkish::useTurkishLocale();
        Turkish::useInterfaceFont();
    }

    // The dialogs and menus Qt draws itself.
    void qtTexts_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("turkish");
        QTest::newRow("file dialog") << "QFileDialog" << "Look in:" << "Arama konumu:";
        QTest::newRow("file name") << "QFileDialog" << "File &name:" << "Dosya a&dı:";
        QTest::newRow("save") << "QPlatformTheme" << "Save" << "Kaydet";
        QTest::newRow("cancel") << "QPlatformTheme" << "Cancel" << "İptal";
        QTest::newRow("print") << "QPrintDialog" << "Print" << "Yazdır";
        QTest::newRow("colour picker") << "QColorDialog" << "Select Color" << "Renk Seç";
        QTest::newRow("colour value") << "QColorDialog" << "&Val:" << "&Parlaklık:";
        QTest::newRow("colour hue") << "QColorDialog" << "Hu&e:" << "T&on:";
        QTest::newRow("colour saturation") << "QColorDialog" << "&Sat:" << "&Doyg:";
        // Missing from the Turkish file under Qt 6's context; the program brings them.
        QTest::newRow("a folder in the file list") << "QAbstractFileIconProvider" << "Folder" << "Klasör";
        QTest::newRow("a link in the file list") << "QAbstractFileIconProvider" << "Shortcut" << "Kısayol";
        QTest::newRow("a drive in the file list") << "QAbstractFileIconProvider" << "Drive" << "Sürücü";
    }
    void qtTexts()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QTEST(QCoreApplication::translate(context.toLatin1().constData(), english.toLatin1().constData()), "turkish");
    }

    // A text field's right-click menu.
    void textFieldMenu()
    {
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction *a : menu->actions())
            if (!a->isSeparator())
                texts << a->text().section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(texts.first(), QStringLiteral("&Geri al"));
        QCOMPARE(texts.last(), QStringLiteral("Tümünü Seç"));
    }

    // Qt's own dialogs take their dates from the system locale: Turkish, though this test
    // runs in a C session (LC_ALL=C), as the program is started in one.
    void systemLocale()
    {
        QCOMPARE(QLocale::system().toString(QDate(2026, 12, 13), QStringLiteral("d MMM yyyy")),
                 QStringLiteral("13 Ara 2026"));
        QCOMPARE(QLocale::system().toString(QDate(2026, 12, 13), QLocale::ShortFormat), QStringLiteral("13.12.2026"));
        // Numbers stay the session's.
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral("."));
    }

    // Bold captions are spaced evenly: a letter keeps its designed width instead of one rounded
    // to whole pixels, which put gaps inside words ("BLO KLAR", "Hare ket").
    void lettersKeepTheirWidths()
    {
        for (const bool bold : {false, true}) {
            QFont font = QApplication::font();
            font.setPointSize(9);
            font.setBold(bold);
            const QFontMetricsF metrics(font);
            int fractional = 0;
            for (const QChar c : QStringLiteral("BLOKARHeket"))
                if (metrics.horizontalAdvance(c) != std::round(metrics.horizontalAdvance(c)))
                    ++fractional;
            QVERIFY2(fractional > 0, bold ? "bold" : "regular");
        }
    }

    // Calendars and dates follow the Turkish locale.
    void locale()
    {
        QCOMPARE(QLocale().monthName(11), QStringLiteral("Kasım"));
        QCOMPARE(QLocale().standaloneDayName(1, QLocale::ShortFormat), QStringLiteral("Pzt"));
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    }

    // The interface font is the one chosen (its package is installed), not a stand-in, and it
    // has every Turkish letter.
    void interfaceFont()
    {
        const QFont font = QApplication::font();
        QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(Turkish::InterfaceFontFamily));
        const QFontMetrics metrics(font);
        for (const QChar c : QStringLiteral("İıŞşĞğÇçÖöÜü"))
            QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
    }
};

// As the program's main: the system locale is set before the application exists.
int main(int argc, char *argv[])
{
    Turkish::useTurkishSystemLocale();
    QApplication app(argc, argv);
    TestTurkish test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_turkish.moc"
