#include "ui/AppContext.h"
#include "ui/WindowWait.h"
#include "app/ScreenLinks.h"
#include "app/AppVersion.h"
#include "app/FrmAnaform.h"
#include "app/SignInStore.h"
#include "ui/Turkish.h"
#include "ui/conventions/FocusFrame.h"
#include "ui/conventions/ScreenFit.h"
#include "ui/notify/QtUi.h"
#include "app/update/UpdateFiles.h"
#include "db/Config.h"
#include "db/Database.h"
#include "db/DbError.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

namespace {

// A package install cannot write beside the program (it belongs to root): the user's own
// files go to the user's data folder instead.
QString userDataDir()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    const QString dir = QDir(base).filePath(QStringLiteral("q4t-pelkoran"));
    QDir().mkpath(dir);
    return dir;
}

// --self-check, for operators after an install and for the package check: the main window
// comes up and the configured database answers. The result goes to stdout; 0 is success.
int selfCheck(const TFrmAnaform &window, Database &db, const AppConfig &config)
{
    QTextStream out(stdout);
    const auto exposed = [&] { return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed(); };
    // The window system shows the window a little after show().
    const QDeadlineTimer deadline(10000);
    while (!exposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!exposed()) {
        out << QStringLiteral("Ana pencere açılamadı.") << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Ana pencere açıldı: %1").arg(window.windowTitle()) << Qt::endl;
    if (!db.open(config.db)) {
        out << QStringLiteral("Veritabanına bağlanılamadı: %1").arg(db.lastError()) << Qt::endl;
        return 3;
    }
    try {
        const PublishedVersion published = SignInStore::publishedVersion(db.handle());
        out << QStringLiteral("Veritabanı bağlantısı kuruldu; yayımlanan sürüm: \"%1\", bu program: \"%2\"")
                   .arg(published.version, appVersionText())
            << Qt::endl;
    } catch (const DbError &e) {
        out << QStringLiteral("Veritabanı okunamadı: %1").arg(e.text()) << Qt::endl;
        return 3;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    Turkish::useTurkishSystemLocale();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Q4T-Pelkoran"));
    useProgramStyle();
    // The desktop entry and the icon theme know the program by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("tr.com.q4t.Pelkoran"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    const bool checkOnly = QCoreApplication::arguments().contains(QStringLiteral("--self-check"));
    Turkish::useInterfaceFont();
    Turkish::useTurkishLocale();
    Turkish::loadQtTranslations(app);
    // The window keeps painting, and the user can give up, while the server is slow.
    WindowWait::install();

    QtUi ui;
    QString configError;
    const AppConfig config = AppConfig::load(&configError);
    if (!configError.isEmpty() && checkOnly) {
        QTextStream(stderr) << configError << Qt::endl;
        return 2;
    }
    if (!configError.isEmpty())
        ui.message(QStringLiteral("Yapılandırma"), configError, Ui::Icon::Error);

    Database db;
    Session session;
    AppContext ctx(db, ui, session);
    ctx.config = config;
    ctx.packageInstall = isPackageInstall(QCoreApplication::applicationDirPath());
    ctx.programDir = ctx.packageInstall ? userDataDir() : QCoreApplication::applicationDirPath();
    ctx.userConfigDir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                            .filePath(QStringLiteral("q4t-pelkoran"));
    ctx.terminate = [] { QCoreApplication::exit(0); };
    linkScreens(ctx);

    TFrmAnaform window(ctx);
    if (!window.startedOk())
        return 0;
    ui.setParentWidget(&window);
    ScreenFit::fit(&window);
    // A manager works in the whole screen; the window manager restores it to the fitted size.
    window.showMaximized();
    if (checkOnly)
        QTimer::singleShot(0, &app, [&] { QCoreApplication::exit(selfCheck(window, db, config)); });
    return app.exec();
}
