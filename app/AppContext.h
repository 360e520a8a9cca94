#pragma once

#include "app/Session.h"
#include "db/Config.h"

#include <QString>
#include <functional>

class Database;
class QDialog;
class Ui;

// What every screen is given: the one connection, the message interface, the session
// records and the few machine hooks tests replace (online state, ending the program,
// showing a screen modally).
struct AppContext {
    Database &db;
    Ui &ui;
    Session &session;
    AppConfig config;
    // The folder beside the program where "system.ini", "update.ini" and the updater live.
    QString programDir;
    // Where the one-copy-per-user lock lives; empty means instanceLockDirectory().
    QString instanceLockDir;
    std::function<bool()> online;
    std::function<void()> terminate;
    std::function<void(QDialog *)> showModal;

    AppContext(Database &database, Ui &userInterface, Session &records);
};
