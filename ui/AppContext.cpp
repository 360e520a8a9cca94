#include "ui/AppContext.h"

#include "ui/Platform.h"
#include "ui/conventions/ScreenFit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>

AppContext::AppContext(Database &database, Ui &userInterface, Session &records)
    : db(database), ui(userInterface), session(records), programDir(QDir::currentPath()),
      online([] { return InternetVarMi(); }), terminate([] { QCoreApplication::exit(0); }),
      showModal([](QDialog *d) {
          ScreenFit::fit(d);
          d->exec();
      })
{
}
