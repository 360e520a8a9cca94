#pragma once

#include "ui/AppContext.h"
#include "app/FrmAnaform.h"
#include "ui/Session.h"
#include "db/Database.h"
#include "support/RecordingUi.h"
#include "support/TestDatabase.h"
#include "support/Widgets.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QLineEdit;

// The main window as the program starts it, with a connection of its own (opened by the
// sign-in), its own program and lock folders and recorded messages. The machine hooks
// answer from the fields below: `online`, `terminated` counts the program's ends and `shown`
// lists the screens opened.
struct MainWindowHarness {
    explicit MainWindowHarness(TestDatabase &t);
    MainWindowHarness(const MainWindowHarness &) = delete;
    MainWindowHarness &operator=(const MainWindowHarness &) = delete;

    // Makes this client's version the published one, so that a sign-in offers no update.
    static void publishThisVersion(TestDatabase &t);

    // A new window, signed out; the caller keeps it.
    std::unique_ptr<TFrmAnaform> start();
    // A new `window`, signed in through its own sign-in group; true when that ended
    // signed in without any message.
    bool signIn(const QString &email, const QString &password);

    static QLineEdit *field(QWidget *window, const char *name);
    // Types both fields of the sign-in group, each emptied first.
    static void type(QWidget *window, const QString &email, const QString &password);

    template <typename T>
    T *get(const char *name) const
    {
        return child<T>(window.get(), name);
    }
    QString text(const char *label) const;

    Database own;
    QTemporaryDir programDir, userConfigDir, locks;
    RecordingUi ui;
    Session session;
    AppContext ctx;
    bool online = true;
    int terminated = 0;
    // The captions of the screens shown modally, in order. No modal loop runs: a test that
    // works in a screen replaces ctx.showModal.
    QStringList shown;
    std::unique_ptr<TFrmAnaform> window;
};

// The base of a test program that signs in as the program does: one database for the whole
// program, with this client's version published so that no sign-in stops at an update.
class SignInTestCase : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TestDatabase> t;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
};
