#include "ui/Turkish.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool Turkish::loadQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void Turkish::useTurkishLocale() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

void Turkish::useInterfaceFont()
{
    QFont font = QApplication::font();
    font.setFamilies({QLatin1String(InterfaceFontFamily), QStringLiteral("DejaVu Sans")});
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);
}
