#include "app/StartWindow.h"
#include "db/Config.h"
#include "db/Database.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Q4T-Pelkoran"));
    // Full hinting keeps the dots of capital Ö and Ü at small sizes.
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);

    QString configError;
    const AppConfig config = AppConfig::load(&configError);

    Database db;
    StartWindow window(db);
    if (!configError.isEmpty()) {
        window.showConnectionState(false, configError);
    } else {
        const bool connected = db.open(config.db);
        window.showConnectionState(connected, db.lastError());
    }
    window.show();
    return app.exec();
}
