#include "db/Database.h"

#include "db/ServerWait.h"

#include <QRegularExpression>

#include <QHostAddress>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <mysql.h>
// The session's TLS object is declared only with HAVE_TLS.
#define HAVE_TLS
#include <ma_pvio.h>
#undef HAVE_TLS
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace {

// Qt 6.4's MySQL driver passes the CA to the client library, which then checks the
// certificate chain during the handshake, but it has no switch for the library's host
// name check. So the host name is checked here, on the session the driver opened: a
// certificate from the right authority issued for another server is refused too.
// Returns an empty text when the session is encrypted with a certificate valid for host.
QString verifyServerCertificate(const QSqlDatabase &db, const QString &host)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "MYSQL*") != 0 && qstrcmp(h.typeName(), "st_mysql*") != 0))
        return QStringLiteral("bağlantının şifrelemesi denetlenemedi");
    MYSQL *mysql = *static_cast<MYSQL *const *>(h.constData());
    SSL *ssl = nullptr;
    if (mysql && mysql->net.pvio && mysql->net.pvio->ctls)
        ssl = static_cast<SSL *>(mysql->net.pvio->ctls->ssl);
    if (!ssl)
        return QStringLiteral("sunucu şifreli bağlantı kurmadı");
    if (SSL_get_verify_result(ssl) != X509_V_OK)
        return QString::fromUtf8(X509_verify_cert_error_string(SSL_get_verify_result(ssl)));
    X509 *cert = SSL_get1_peer_certificate(ssl);
    if (!cert)
        return QStringLiteral("sunucu sertifika göstermedi");
    const QByteArray name = host.toUtf8();
    const bool isAddress = !QHostAddress(host).isNull();
    const int match = isAddress ? X509_check_ip_asc(cert, name.constData(), 0)
                                : X509_check_host(cert, name.constData(), size_t(name.size()), 0, nullptr);
    X509_free(cert);
    if (match != 1)
        return QStringLiteral("sertifika %1 için verilmemiş").arg(host);
    return QString();
}

QString tlsRefused(const QString &reason)
{
    return QStringLiteral("Veritabanı sunucusunun sertifikası doğrulanamadı (%1). Bağlantı kurulmadı; "
                          "yapılandırmadaki ssl_ca dosyasını ve sunucu adını denetleyin.").arg(reason);
}

// Connections a statement found the server gone from, until they are opened again.
QMutex goneMutex;
QSet<QString> &gone()
{
    static QSet<QString> names;
    return names;
}

void forgetGone(const QString &connectionName)
{
    QMutexLocker lock(&goneMutex);
    gone().remove(connectionName);
}

// The read limits each open connection was given: the normal one and the long reports'.
struct ReadLimits {
    int normal = 0;
    int report = 0;
};
QMutex limitsMutex;
QHash<QString, ReadLimits> &readLimits()
{
    static QHash<QString, ReadLimits> limits;
    return limits;
}

// The client library takes the read limit at connect; on an open session it is changed on
// the session's socket itself. Whole seconds; 0 or less waits without end.
void setReadTimeout(const QSqlDatabase &db, int seconds)
{
    if (!db.isOpen() || !db.driver())
        return;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "MYSQL*") != 0 && qstrcmp(h.typeName(), "st_mysql*") != 0))
        return;
    MYSQL *mysql = *static_cast<MYSQL *const *>(h.constData());
    if (!mysql)
        return;
    // Kept for a reconnection by the library too. (The Qt plugin links the library; this
    // program reaches it only through the handle, hence the fields rather than calls.)
    mysql->options.read_timeout = seconds > 0 ? unsigned(seconds) : 0;
    MARIADB_PVIO *pvio = mysql->net.pvio;
    if (pvio && pvio->methods && pvio->methods->set_timeout)
        pvio->methods->set_timeout(pvio, PVIO_READ_TIMEOUT, seconds > 0 ? seconds : 0);
}

} // namespace

LongRead::LongRead(const QSqlDatabase &db) : m_db(db)
{
    ReadLimits limits;
    {
        QMutexLocker lock(&limitsMutex);
        limits = readLimits().value(db.connectionName());
    }
    if (limits.normal <= 0 || limits.report <= limits.normal)
        return;
    m_normalSeconds = limits.normal;
    setReadTimeout(m_db, limits.report);
}

LongRead::~LongRead()
{
    if (m_normalSeconds > 0)
        setReadTimeout(m_db, m_normalSeconds);
}

bool Database::wentAway(const QString &connectionName)
{
    QMutexLocker lock(&goneMutex);
    return gone().contains(connectionName);
}

bool Database::isConnectionLost(int nativeCode)
{
    // 2006 server gone, 2013 lost during a query, 2014/2055 connection out of step or lost,
    // 1927 connection killed, 4031 ended for inactivity, 1053 server shutting down, 1047 a
    // cluster node outside the primary component, 2002/2003 no server to connect to.
    switch (nativeCode) {
    case 1047: case 1053: case 1927: case 2002: case 2003: case 2006: case 2013: case 2014: case 2055: case 4031:
        return true;
    default:
        return false;
    }
}

QString Database::connectionLostText(int nativeCode)
{
    return QStringLiteral("Veritabanı sunucusu yanıt vermedi ya da bağlantı koptu (hata %1). Bağlantı bir sonraki "
                          "işleminizde yeniden kurulacak; son işleminizin kaydedilip kaydedilmediğini listeden "
                          "denetleyiniz.")
        .arg(nativeCode);
}

QString Database::errorText(int nativeCode, const QString &serverText)
{
    if (isConnectionLost(nativeCode))
        return connectionLostText(nativeCode);
    const QString number = QStringLiteral(" (hata %1)").arg(nativeCode);
    switch (nativeCode) {
    case 1213: case 1205:
        return QStringLiteral("Sunucu, aynı anda yapılan başka işlemler yüzünden bu işlemi tamamlayamadı; hiçbir şey "
                              "kaydedilmedi. Lütfen yeniden deneyiniz.") + number;
    case 1644:
        return serverText.trimmed();
    case 1044: case 1045: case 1142: case 1143: case 1227: case 1370:
        return QStringLiteral("Bu işlem için yetkiniz yok.") + number;
    case 1062: {
        // The key's name stays: a store tells its own duplicates apart by it.
        static const QRegularExpression key(QStringLiteral("for key '([^']+)'"));
        const QString name = key.match(serverText).captured(1);
        return QStringLiteral("Bu kayıt zaten var.") +
               (name.isEmpty() ? number : QStringLiteral(" (hata %1, anahtar %2)").arg(nativeCode).arg(name));
    }
    case 1451: case 1452:
        return QStringLiteral("Kayıt başka kayıtlara bağlı olduğu için işlem yapılamadı.") + number;
    case 1264: case 1406:
        return QStringLiteral("Girilen değer alanına sığmıyor.") + number;
    case 1048:
        return QStringLiteral("Zorunlu bir alan boş bırakıldı.") + number;
    default:
        break;
    }
    const QString detail = serverText.trimmed();
    return QStringLiteral("Veritabanı işlemi yapılamadı") + number + (detail.isEmpty() ? QStringLiteral(".")
                                                                                     : QStringLiteral(": ") + detail);
}

void Database::noteFailure(const QString &connectionName, int nativeCode)
{
    if (!isConnectionLost(nativeCode))
        return;
    QMutexLocker lock(&goneMutex);
    gone().insert(connectionName);
}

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
        m_node.clear();
        QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                         : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
        if (!db.isValid()) {
            m_lastError = QStringLiteral("MySQL sürücüsü (QMYSQL) yüklenemedi.");
            return false;
        }
        if (db.isOpen())
            db.close();
        const bool tls = !s.sslCa.isEmpty() || !s.sslCert.isEmpty() || !s.sslKey.isEmpty();
        if (tls && !s.socket.isEmpty()) {
            m_lastError = QStringLiteral("Şifreli bağlantı (ssl_ca, ssl_cert, ssl_key) yerel soketle birlikte kullanılamaz.");
            return false;
        }
        for (const QString &path : {s.sslCa, s.sslCert, s.sslKey}) {
            // The driver's option text is split at ';' and '='.
            if (path.contains(QLatin1Char(';')) || path.contains(QLatin1Char('='))) {
                m_lastError = QStringLiteral("Sertifika dosyasının yolu ';' ya da '=' içeremez: %1").arg(path);
                return false;
            }
        }
        if (!s.socket.isEmpty())
            return openNode(s, DbNode{QStringLiteral("localhost"), s.port}, false);
        QList<DbNode> nodes = NodeChoice::parse(s.host, s.port, &m_lastError);
        if (nodes.isEmpty())
            return false;
        nodes = NodeChoice::order(nodes, s.building);
        // The building's own node, else the next one that answers. Only a node that is gone
        // is passed over: a refused password or certificate would be refused by all of them.
        for (const DbNode &node : nodes) {
            if (openNode(s, node, nodes.size() > 1))
                return true;
            if (!isConnectionLost(m_lastNativeError) && m_lastNativeError != UnknownHost)
                return false;
        }
        return false;
    } catch (...) {
        m_lastError = QStringLiteral("Veritabanı bağlantısı açılamadı.");
        return false;
    }
}

bool Database::openNode(const DbSettings &s, const DbNode &node, bool cluster)
{
    m_lastError.clear();
    m_lastNativeError = 0;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        db.close();
    const bool tls = !s.sslCa.isEmpty() || !s.sslCert.isEmpty() || !s.sslKey.isEmpty();
    // The client library takes the socket only with host "localhost"; without a socket,
    // "localhost" would send it looking for the system's socket, so use TCP instead.
    const QString host = node.host.isEmpty() || node.host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : node.host;
    db.setHostName(s.socket.isEmpty() ? host : QStringLiteral("localhost"));
    db.setPort(node.port);
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setDatabaseName(s.database);
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(s.connectTimeoutSeconds);
    if (s.readTimeoutSeconds > 0)
        options += QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=%1;MYSQL_OPT_WRITE_TIMEOUT=%1").arg(s.readTimeoutSeconds);
    if (!s.socket.isEmpty())
        options += QStringLiteral(";UNIX_SOCKET=%1").arg(s.socket);
    if (!s.sslCa.isEmpty())
        options += QStringLiteral(";SSL_CA=%1").arg(s.sslCa);
    if (!s.sslCert.isEmpty())
        options += QStringLiteral(";SSL_CERT=%1").arg(s.sslCert);
    if (!s.sslKey.isEmpty())
        options += QStringLiteral(";SSL_KEY=%1").arg(s.sslKey);
    db.setConnectOptions(options);
    if (!ServerWait::answer(db, [&] { return db.open(); })) {
        const QSqlError err = db.lastError();
        m_lastNativeError = err.nativeErrorCode().toInt();
        // 2026: the TLS handshake failed, here because the chain did not lead to the CA.
        m_lastError = tls && m_lastNativeError == 2026 ? tlsRefused(err.databaseText()) : err.text();
        return false;
    }
    if (!s.sslCa.isEmpty()) {
        // The name the configuration gives is the one the certificate must carry.
        const QString problem = verifyServerCertificate(db, node.host.isEmpty() ? host : node.host);
        if (!problem.isEmpty()) {
            db.close();
            m_lastNativeError = 2026;
            m_lastError = tlsRefused(problem);
            return false;
        }
    }
    // Text comparisons and sorting follow Turkish rules whatever the server's default is.
    QSqlQuery q(db);
    if (!ServerWait::answer(db, [&] { return q.exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_turkish_ci")); })) {
        m_lastNativeError = q.lastError().nativeErrorCode().toInt();
        m_lastError = q.lastError().text();
        db.close();
        return false;
    }
    // A cluster node that is up but not (yet, or no longer) part of the cluster's primary
    // component accepts the connection and refuses every statement: it counts as gone.
    const auto notReady = [&q] {
        if (!q.exec(QStringLiteral("SELECT @@GLOBAL.wsrep_on")))
            return q.lastError().nativeErrorCode().toInt() == 1047;
        if (!q.next() || q.value(0).toInt() != 1)
            return false;
        return !(q.exec(QStringLiteral("SHOW STATUS LIKE 'wsrep_ready'")) && q.next()
                 && q.value(1).toString().compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0);
    };
    if (cluster && ServerWait::answer(db, notReady)) {
        m_lastNativeError = 1047;
        m_lastError = QStringLiteral("Veritabanı düğümü %1 kümeye hazır değil.").arg(node.text());
        db.close();
        return false;
    }
    forgetGone(m_name);
    {
        QMutexLocker lock(&limitsMutex);
        readLimits().insert(m_name, {s.readTimeoutSeconds, s.reportReadTimeoutSeconds});
    }
    m_node = s.socket.isEmpty() ? node.text() : s.socket;
    return true;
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
        const QSqlDatabase db = handle();
        QSqlQuery q(db);
        return ServerWait::answer(db, [&] { return q.exec(QStringLiteral("SELECT 1")) && q.next(); });
    } catch (...) {
        return false;
    }
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}
