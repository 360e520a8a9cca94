/*
 * A plain main window with one centred status label and the version text in the status bar.
 * showConnectionState writes the label. It queries only when told the connection is up, and then
 * shows how many building and user rows the database holds.
 */
#include "app/StartWindow.h"

#include "app/AppVersion.h"
#include "db/Database.h"
#include "db/SqlQuery.h"

#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

StartWindow::StartWindow(Database &db, QWidget *parent) : QMainWindow(parent), m_db(db)
{
    setWindowTitle(appWindowCaption());
    resize(1024, 700);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_state = new QLabel(central);
    m_state->setObjectName(QStringLiteral("LblBaglanti"));
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setWordWrap(true);
    QFont f = m_state->font();
    f.setPointSize(14);
    m_state->setFont(f);
    layout->addWidget(m_state);
    setCentralWidget(central);

    auto *version = new QLabel(appVersionText(), this);
    version->setObjectName(QStringLiteral("PanelVersiyon"));
    statusBar()->addWidget(version);
}

void StartWindow::showConnectionState(bool connected, const QString &detail)
{
    // No query is tried when the connection failed; the caller's detail is shown under the failure
    // line.
    if (!connected) {
        m_state->setText(QStringLiteral("Veritabanına bağlanılamadı.\n%1").arg(detail));
        return;
    }
    QString summary;
    // If either count throws DbError, the summary is replaced by a read-failure message with the
    // error's text.
    try {
        const int buildings = sqlScalar(m_db.handle(), QStringLiteral("SELECT COUNT(*) FROM A_PELKORAN_TANIM")).toInt();
        const int users = sqlScalar(m_db.handle(), QStringLiteral("SELECT COUNT(*) FROM A_KULLANICILAR")).toInt();
        summary = QStringLiteral("Merkezi veritabanına bağlanıldı.\n%1 pelkoran, %2 kullanıcı kayıtlı.").arg(buildings).arg(users);
    } catch (const DbError &e) {
        summary = QStringLiteral("Veritabanına bağlanıldı, ancak okunamadı:\n%1").arg(e.text());
    }
    m_state->setText(summary);
}
