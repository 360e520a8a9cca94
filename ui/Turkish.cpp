#include "ui/Turkish.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's texts that Debian's Turkish translation file lacks: the kinds of entry in a file
// dialog's list ("Folder" stood in English beside every folder).
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const QHash<QByteArray, QString> files = {
            {"Folder", QStringLiteral("Klasör")},     {"File Folder", QStringLiteral("Dosya Klasörü")},
            {"Drive", QStringLiteral("Sürücü")},      {"Shortcut", QStringLiteral("Kısayol")},
            {"Alias", QStringLiteral("Takma Ad")},    {"Unknown", QStringLiteral("Bilinmeyen")},
        };
        // The colour dialog's brightness field, which stood in English ("Val:") beside Turkish ones.
        static const QHash<QByteArray, QString> colours = {{"&Val:", QStringLiteral("&Parlaklık:")}};
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            return files.value(QByteArray(sourceText));
        if (qstrcmp(context, "QColorDialog") == 0)
            return colours.value(QByteArray(sourceText));
        return QString();
    }
};

} // namespace

bool Turkish::loadQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator)
        && QCoreApplication::installTranslator(new MissingQtTexts(&app));
}

void Turkish::useTurkishLocale() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

void Turkish::useTurkishSystemLocale()
{
    // LC_ALL would win over everything below; what it said stays for numbers and characters.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        for (const char *category : {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY"})
            if (!qEnvironmentVariableIsSet(category))
                qputenv(category, all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "tr_TR.UTF-8");
    qputenv("LC_MESSAGES", "tr_TR.UTF-8");
}

void Turkish::useInterfaceFont()
{
    QFont font = QApplication::font();
    font.setFamilies({QLatin1String(InterfaceFontFamily), QStringLiteral("DejaVu Sans")});
    // Vertical hinting keeps the dots of İ, Ö and Ü apart at 9 pt, as full hinting does, without
    // rounding each letter's width to whole pixels, which spaced bold captions unevenly
    // ("BLO KLAR", "Hare ket").
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
}
