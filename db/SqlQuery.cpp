#include "db/SqlQuery.h"

#include "db/ServerWait.h"

#include "db/Database.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QStringDecoder>

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

QString normalise(const QString &name)
{
    return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
}

// The server's own words. Qt's MySQL driver reads a prepared statement's error as Latin-1
// although the server writes it in the connection's UTF-8, so a refusal's Turkish letters
// would arrive as "Ä±": that reading kept every byte, so the bytes are read again as UTF-8.
// The driver's own note ("QMYSQL3: Unable to execute statement") is no news to a user.
QString serverWords(const QSqlError &err)
{
    const QString text = err.databaseText();
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return text;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString again = utf8(text.toLatin1());
    return utf8.hasError() ? text : again;
}

[[noreturn]] void fail(const QSqlQuery &q, const QString &connection)
{
    const QSqlError err = q.lastError();
    SqlQuery::raise(err.nativeErrorCode().toInt(), serverWords(err), connection);
}

} // namespace

namespace {

// Calls `found(start, end, name)` for every placeholder of `sql` in order, skipping quoted
// strings, quoted identifiers and comments; `end` is one past the name.
template <typename Found>
void scanPlaceholders(const QString &sql, Found found)
{
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // Skip to the closing quote; a doubled quote or a backslash escapes one.
            for (++i; i < n; ++i) {
                if (sql.at(i) == QLatin1Char('\\') && c != QLatin1Char('`')) {
                    ++i;
                } else if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c)
                        ++i;
                    else
                        break;
                }
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('#')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            i += 2;
            while (i + 1 < n && !(sql.at(i) == QLatin1Char('*') && sql.at(i + 1) == QLatin1Char('/')))
                ++i;
            ++i;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql.at(i + 1))
                   && (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            found(i, j, sql.mid(i + 1, j - i - 1));
            i = j - 1;
        }
    }
}

} // namespace

QStringList SqlQuery::placeholders(const QString &sql)
{
    QStringList names;
    QSet<QString> seen;
    scanPlaceholders(sql, [&](qsizetype, qsizetype, const QString &name) {
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    });
    return names;
}

void SqlQuery::requireAllBound() const
{
    for (const QString &name : std::as_const(m_names)) {
        if (!m_boundAt.contains(name))
            throw DbError(QStringLiteral("Sorgu parametresine değer verilmedi: %1").arg(name));
    }
}

QString SqlQuery::positional(QVariantList *values) const
{
    requireAllBound();
    QString sql;
    sql.reserve(m_sql.size());
    qsizetype from = 0;
    scanPlaceholders(m_sql, [&](qsizetype start, qsizetype end, const QString &name) {
        sql += QStringView(m_sql).mid(from, start - from);
        sql += QLatin1Char('?');
        values->append(m_values.at(m_boundAt.value(name)));
        from = end;
    });
    sql += QStringView(m_sql).mid(from);
    return sql;
}

void SqlQuery::raise(int code, const QString &serverText, const QString &connection)
{
    Database::noteFailure(connection, code);
    throw DbError(Database::errorText(code, serverText), code);
}

SqlQuery::SqlQuery(const QSqlDatabase &db, const QString &sql)
    : m_query(db), m_db(db), m_connection(db.connectionName()), m_sql(sql), m_names(placeholders(sql)), m_nameSet(m_names.cbegin(), m_names.cend())
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    // DECIMAL values come back as exact text, never as binary doubles.
    m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Results are read once, front to back; nothing is kept for scrolling back.
    m_query.setForwardOnly(true);
}

SqlQuery &SqlQuery::bind(const QString &rawName, const QVariant &value)
{
    const QString name = normalise(rawName);
    if (!m_nameSet.contains(name))
        throw DbError(QStringLiteral("Sorguda olmayan parametre bağlanmak istendi: %1").arg(name));
    const auto at = m_boundAt.constFind(name);
    if (at == m_boundAt.cend()) {
        m_boundAt.insert(name, m_bound.size());
        m_bound.append(name);
        m_values.append(value);
    } else {
        m_values[*at] = value;
    }
    return *this;
}

SqlQuery &SqlQuery::bind(const QString &name, Money value)
{
    return bind(name, QVariant(value.toDecimalText()));
}

SqlQuery &SqlQuery::exec()
{
    requireAllBound();
    // Prepared at each run, not when made: the server can fail to re-run a prepared statement
    // over merged views, and a statement read by RowStream never goes through the driver.
    // The waits on the server run where the program's keeper says (off the window's thread).
    if (!ServerWait::answer(m_db, [&] { return m_query.prepare(m_sql); }))
        fail(m_query, m_connection);
    for (qsizetype i = 0; i < m_bound.size(); ++i)
        m_query.bindValue(QLatin1Char(':') + m_bound.at(i), m_values.at(i));
    StatementFault::beforeStatement(m_sql);
    m_columns.clear();
    if (!ServerWait::answer(m_db, [&] { return m_query.exec(); }))
        fail(m_query, m_connection);
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i)
        m_columns.insert(record.fieldName(i), i);
    return *this;
}

int SqlQuery::column(const QString &name) const
{
    const auto it = m_columns.constFind(name);
    if (it == m_columns.cend())
        throw DbError(QStringLiteral("Sorgu sonucunda sütun yok: %1").arg(name));
    return *it;
}

QVariant SqlQuery::value(const QString &column) const
{
    const auto it = m_columns.constFind(column);
    if (it == m_columns.cend())
        throw DbError(QStringLiteral("Sorgu sonucunda sütun yok: %1").arg(column));
    return m_query.value(*it);
}

void StatementFault::refuse(const QString &sql)
{
    throw DbError(QStringLiteral("Sunucu deyimi reddetti (deneme): %1").arg(sql.left(60)), NativeCode);
}

int SqlQuery::insertedId() const
{
    const QVariant id = m_query.lastInsertId();
    if (!id.isValid() || id.toLongLong() <= 0)
        throw DbError(QStringLiteral("Sunucu yeni kaydın numarasını vermedi."));
    return id.toInt();
}
