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

QTEST_MAIN(TestTurkish)
#include "tst_turkish.moc"
