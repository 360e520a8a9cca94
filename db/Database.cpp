#include "db/Database.h"

#include <QSqlError>
#include <QSqlQuery>

Database::Database(QString connectionName) : m_name(std::move(connectionName)) {}

Database::~Database()
{
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

bool Database::open(const DbSettings &s) noexcept
{
    try {
        m_lastError.clear();
        m_lastNativeError = 0;
        QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                         : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
        if (!db.isValid()) {
            m_lastError = QStringLiteral("MySQL sürücüsü (QMYSQL) yüklenemedi.");
            return false;
        }
        if (db.isOpen())
            db.close();
        // The client library takes the socket only with host "localhost"; without a socket,
        // "localhost" would send it looking for the system's socket, so use TCP instead.
        if (!s.socket.isEmpty())
            db.setHostName(QStringLiteral("localhost"));
        else
            db.setHostName(s.host.isEmpty() || s.host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setDatabaseName(s.database);
        QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(s.connectTimeoutSeconds);
        if (!s.socket.isEmpty())
            options += QStringLiteral(";UNIX_SOCKET=%1").arg(s.socket);
        db.setConnectOptions(options);
        if (!db.open()) {
            const QSqlError err = db.lastError();
            m_lastError = err.text();
            m_lastNativeError = err.nativeErrorCode().toInt();
            return false;
        }
        // Text comparisons and sorting follow Turkish rules whatever the server's default is.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_turkish_ci"))) {
            m_lastError = q.lastError().text();
            db.close();
            return false;
        }
        return true;
    } catch (...) {
        m_lastError = QStringLiteral("Veritabanı bağlantısı açılamadı.");
        return false;
    }
}

void Database::close()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

bool Database::ping() noexcept
{
    try {
        if (!isOpen())
            return false;
        QSqlQuery q(handle());
        return q.exec(QStringLiteral("SELECT 1")) && q.next();
    } catch (...) {
        return false;
    }
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}
