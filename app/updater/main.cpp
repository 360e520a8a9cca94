// Kyupdate: started by the client in its own folder to replace it with the published new
// version (see app/update/Updater.h), verified with the public key of its own local
// configuration; exits 0 after starting the new client.
#include "app/update/Updater.h"
#include "db/Config.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// A dialog only where someone can see it; without a display the message goes to stderr only.
bool canShowDialogs()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char *argv[])
{
    const bool gui = canShowDialogs();
    std::unique_ptr<QCoreApplication> app;
    if (gui)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kyupdate"));

    QTextStream out(stdout);
    QTextStream err(stderr);

    QString configError;
    const AppConfig config = AppConfig::load(&configError);
    UpdateResult result;
    if (!configError.isEmpty())
        result = UpdateResult{UpdateStatus::ConfigUnreadable, configError};
    else
        result = runUpdate(QCoreApplication::applicationDirPath(), config.ftp, config.update, out);

    if (result.status == UpdateStatus::Installed) {
        out << result.message << Qt::endl;
        return 0;
    }
    err << QStringLiteral("Güncelleme başarısız: ") << result.message << Qt::endl;
    if (gui)
        QMessageBox::critical(nullptr, QStringLiteral("Güncelleme"), result.message);
    return static_cast<int>(result.status);
}
