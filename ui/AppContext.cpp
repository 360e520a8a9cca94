/*
 * Builds the shared context with the real machine hooks and remembers the latest one constructed,
 * which current() returns until that context is destroyed.
 */
#include "ui/AppContext.h"

#include "ui/Platform.h"
#include "ui/conventions/ScreenFit.h"
#include "ui/conventions/SheetExport.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>

namespace {
AppContext *s_current = nullptr;
} // namespace

AppContext::AppContext(Database &database, Ui &userInterface, Session &records)
    : db(database), ui(userInterface), session(records), programDir(QDir::currentPath()),
      online([] { return InternetVarMi(); }), terminate([] { QCoreApplication::exit(0); }),
      showModal([](QDialog *d) {
          ScreenFit::fit(d);
          d->exec();
      }),
      askXlsxPath(askXlsxPathDialog)
{
    s_current = this;
}

AppContext::~AppContext()
{
    // A context destroyed after a newer one was made leaves the newer one current.
    if (s_current == this)
        s_current = nullptr;
}

AppContext *AppContext::current()
{
    return s_current;
}
