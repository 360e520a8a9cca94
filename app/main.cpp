#include "app/AppContext.h"
#include "app/FrmAnaform.h"
#include "app/notify/QtUi.h"
#include "db/Config.h"
#include "db/Database.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Q4T-Pelkoran"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Full hinting keeps the dots of capital Ö and Ü at small sizes.
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);

    QtUi ui;
    QString configError;
    const AppConfig config = AppConfig::load(&configError);
    if (!configError.isEmpty())
        ui.message(QStringLiteral("Yapılandırma"), configError, Ui::Icon::Error);

    Database db;
    Session session;
    AppContext ctx(db, ui, session);
    ctx.config = config;
    ctx.programDir = QCoreApplication::applicationDirPath();
    ctx.terminate = [] { QCoreApplication::exit(0); };

    TFrmAnaform window(ctx);
    if (!window.startedOk())
        return 0;
    ui.setParentWidget(&window);
    window.show();
    return app.exec();
}
