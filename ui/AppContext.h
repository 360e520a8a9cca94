#pragma once

#include "ui/Session.h"
#include "db/Config.h"
#include "db/Identity.h"

#include <QString>
#include <functional>

class Database;
class QDialog;
class QWidget;
class Ui;

// What every screen is given: the one connection, the message interface, the session
// records and the few machine hooks tests replace (online state, ending the program,
// showing a screen modally).
struct AppContext {
    Database &db;
    Ui &ui;
    Session &session;
    AppConfig config;
    // The signed-in user's own database identity (config.db is the sign-in account).
    BuildingIdentity identity;
    // Where "update.ini" and the fetched updater live: beside the program for a copy in the
    // user's own folder, the user's data folder for a package install.
    QString programDir;
    // The user's own configuration folder (~/.config/q4t-pelkoran), where what one user's
    // sign-in remembers ("system.ini", the last e-mail) stays out of other users' sight.
    QString userConfigDir;
    // Installed from the package: its files belong to the package manager, so a new version
    // comes as a new package, never through the FTP update.
    bool packageInstall = false;
    // Where the one-copy-per-user lock lives; empty means instanceLockDirectory().
    QString instanceLockDir;
    std::function<bool()> online;
    std::function<void()> terminate;
    std::function<void(QDialog *)> showModal;
    // Asks where an .xlsx file goes, starting at `suggested`; empty when cancelled.
    std::function<QString(QWidget *parent, const QString &suggested)> askXlsxPath;
    // Screens one feature shows for another that may not link it; the shell fills them in
    // (app/ScreenLinks.h). The installations screen, modal over `parent`, calls `closed` when
    // it closes; the SMS page is made for the reports screen's second tab.
    std::function<void(QWidget *parent, std::function<void()> closed)> openInstallations;
    std::function<QWidget *()> newSmsPage;
    // The mail page, the reports screen's third tab.
    std::function<QWidget *()> newMailPage;

    AppContext(Database &database, Ui &userInterface, Session &records);
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;
    ~AppContext();

    // The latest context made and still alive: the kit's parts that no screen hands a context
    // to (a grid's export) reach the session and the Ui through it.
    static AppContext *current();
};
