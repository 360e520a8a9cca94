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
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const QHash<QByteArray, QString> texts = {
            {"Folder", QStringLiteral("Klasör")},     {"File Folder", QStringLiteral("Dosya Klasörü")},
            {"Drive", QStringLiteral("Sürücü")},      {"Shortcut", QStringLiteral("Kısayol")},
            {"Alias", QStringLiteral("Takma Ad")},    {"Unknown", QStringLiteral("Bilinmeyen")},
        };
        return texts.value(QByteArray(sourceText));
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

void Turkish::useInterfaceFont()
{
    QFont font = QApplication::font();
    font.setFamilies({QLatin1String(InterfaceFontFamily), QStringLiteral("DejaVu Sans")});
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);
}
