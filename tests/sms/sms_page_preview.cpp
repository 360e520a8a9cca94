// Shows the SMS page on its own, signed in to a configured database (for looking at it until
// the report screen carries it): sms_page_preview EMAIL PASSWORD. A second tab lists this
// month's sent messages as the sent-message report reads them. Not a test.
#include "app/AppContext.h"
#include "app/SignInStore.h"
#include "app/notify/QtUi.h"
#include "db/Config.h"
#include "db/Database.h"
#include "sms/SmsPage.h"
#include "sms/SmsStore.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdio>

// The email and password come from the command line; a missing argument, a database that will not
// open, or a digest with no matching user each end the program with 1 and a line on stderr before
// any window is made.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Style and font hinting are set on the application before any widget is built, so both tabs
    // are drawn with them.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);
    // The argument count is checked only after QApplication is built, because QApplication takes
    // its own options out of argc and argv first.
    if (argc < 3) {
        std::fprintf(stderr, "usage: sms_page_preview EMAIL PASSWORD\n");
        return 1;
    }
    QtUi ui;
    Database db;
    Session session;
    AppContext ctx(db, ui, session);
    // The configuration is loaded into the context first, because the database is opened with its
    // db part.
    ctx.config = AppConfig::load();
    if (!db.open(ctx.config.db)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(db.lastError()));
        return 1;
    }
    // Only the digest of the typed password is handed to findUser, together with the email.
    const auto user = SignInStore::findUser(db.handle(), QString::fromUtf8(argv[1]),
                                            SignInStore::passwordDigest(QString::fromUtf8(argv[2])));
    if (!user) {
        std::fprintf(stderr, "no such user\n");
        return 1;
    }
    // The session is filled before SmsPage is built, so the page sees a signed-in user and
    // building through ctx from its first moment.
    session.girisBilgileri = user->user;
    session.pelkoranBilgi = user->building;

    QTabWidget window;
    window.setWindowTitle(QStringLiteral("SMS Önizleme"));
    // Neither tab widget gets a parent here; addTab reparents each to the tab widget, which
    // deletes them when window goes out of scope at the end of main.
    auto *page = new SmsPage(ctx);
    window.addTab(page, QStringLiteral("SMS"));

    auto *sent = new QWidget;
    auto *layout = new QVBoxLayout(sent);
    auto *refresh = new QPushButton(QStringLiteral("Listele"), sent);
    auto *grid = new QTableView(sent);
    auto *model = new QStandardItemModel(sent);
    grid->setModel(model);
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(refresh);
    layout->addWidget(grid);
    // The lambda captures by reference; db, session, model and grid all live until app.exec
    // returns. The range is this calendar month, e.g. 14 March 2026 gives 1 March to 31 March
    // through daysInMonth.
    QObject::connect(refresh, &QPushButton::clicked, sent, [&] {
        const QDate today = QDate::currentDate();
        const auto rows = SmsStore::sentMessages(db.handle(), session.pelkoranBilgi.APART_ID,
                                                 QDate(today.year(), today.month(), 1),
                                                 QDate(today.year(), today.month(), today.daysInMonth()));
        // clear() also drops the header labels, so they are set again on every refresh.
        model->clear();
        model->setHorizontalHeaderLabels({QStringLiteral("Zaman"), QStringLiteral("Ekran"), QStringLiteral("Tel"),
                                          QStringLiteral("Engel"), QStringLiteral("Mesaj")});
        // Line breaks in a message become " / " so each message fits on one line of its cell.
        for (const SentMessage &m : rows)
            model->appendRow({new QStandardItem(m.sentAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))),
                              new QStandardItem(m.screen), new QStandardItem(m.phone), new QStandardItem(m.optOut),
                              new QStandardItem(QString(m.message).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")))});
        grid->resizeColumnsToContents();
    });
    window.addTab(sent, QStringLiteral("SMS Listesi"));
    ui.setParentWidget(&window);
    window.resize(1200, 720);
    window.show();
    return app.exec();
}
