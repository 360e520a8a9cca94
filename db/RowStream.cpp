/*
 * Runs one query through the MySQL C API's prepared statements instead of through the Qt driver.
 * The constructor turns the SqlQuery into positional text and values and prepares it. It binds
 * each parameter from buffers owned by Statement, executes, and stores every row on the client. It
 * then binds each result column to a buffer in its Column. After that, next() fetches row by row
 * into those same buffers, and the typed getters read them in place. fail() turns any library
 * error into the SqlQuery's own error.
 */
#include "db/RowStream.h"

#include "db/ServerWait.h"

#include <QSqlDriver>

#include <mysql.h>

#include <array>
#include <cstring>

namespace {

// Every integer type is fetched through one 64-bit buffer, whatever its width on the server.
bool isInteger(enum_field_types t)
{
    switch (t) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return true;
    default:
        return false;
    }
}

// Only these four types are read into a MYSQL_TIME; TIME columns and all other types fall through
// to text.
bool isTime(enum_field_types t)
{
    return t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_NEWDATE || t == MYSQL_TYPE_DATETIME || t == MYSQL_TYPE_TIMESTAMP;
}

// A text column's first buffer; a longer value is fetched again into a buffer of its size.
constexpr unsigned long kTextBuffer = 256;

// The distinct texts repeatedText remembers per column: compared byte for byte, a few are
// cheaper than any lookup.
constexpr std::size_t kRecentTexts = 8;

} // namespace

// One result column's fetch buffers: the library writes straight into integer, time or text, plus
// its length, null and error flags. m_columns is sized once before binding and never resized, so
// those addresses stay valid.
struct RowStream::Column {
    enum class Kind { Integer, Time, Text } kind = Kind::Text;
    long long integer = 0;
    MYSQL_TIME time{};
    QByteArray text;
    unsigned long length = 0;
    my_bool null = 0;
    my_bool error = 0;
    struct Recent {
        QByteArray bytes;
        QString text;
    };
    std::array<Recent, kRecentTexts> recent; // repeatedText's, replaced in turn
    std::size_t nextRecent = 0;
};

// The client library's statement and the parameters' buffers, which must outlive execution.
struct RowStream::Statement {
    MYSQL_STMT *stmt = nullptr;
    std::vector<MYSQL_BIND> params;
    std::vector<MYSQL_BIND> results;
    std::vector<long long> integers;
    std::vector<double> doubles;
    std::vector<MYSQL_TIME> times;
    std::vector<QByteArray> bytes;
    std::vector<unsigned long> lengths;
    // The stored result is freed before the statement is closed.
    ~Statement()
    {
        if (stmt) {
            mysql_stmt_free_result(stmt);
            mysql_stmt_close(stmt);
        }
    }
};

RowStream::RowStream(const SqlQuery &q) : m_connection(q.m_connection), m_stmt(std::make_unique<Statement>())
{
    QVariantList values;
    const QByteArray sql = q.positional(&values).toUtf8();
    // The false argument looks up the connection without opening it; a closed connection is
    // rejected just below.
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QVariant handle = db.isOpen() ? db.driver()->handle() : QVariant();
    // The driver names the connection's type by its struct ("st_mysql*"), or by its typedef.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "st_mysql*") != 0 && qstrcmp(handle.typeName(), "MYSQL*") != 0))
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    // The handle's data holds a MYSQL pointer, which the C calls below use.
    MYSQL *mysql = *static_cast<MYSQL *const *>(handle.constData());
    StatementFault::beforeStatement(q.m_sql);

    Statement &s = *m_stmt;
    s.stmt = mysql_stmt_init(mysql);
    if (!s.stmt)
        SqlQuery::raise(int(mysql_errno(mysql)), QString::fromUtf8(mysql_error(mysql)), m_connection);
    // Preparing may wait on the server, so it runs through ServerWait like the execute below.
    if (!ServerWait::answer(db, [&] { return mysql_stmt_prepare(s.stmt, sql.constData(), sql.size()) == 0; }))
        fail();

    // Every buffer is sized first: the binds point into them.
    const qsizetype n = values.size();
    s.params.assign(n, MYSQL_BIND{});
    s.integers.assign(n, 0);
    s.doubles.assign(n, 0);
    s.times.assign(n, MYSQL_TIME{});
    s.bytes.assign(n, QByteArray());
    s.lengths.assign(n, 0);
    for (qsizetype i = 0; i < n; ++i) {
        const QVariant &v = values.at(i);
        MYSQL_BIND &b = s.params[i];
        // A NULL parameter needs no buffer; only its type is set.
        if (v.isNull()) {
            b.buffer_type = MYSQL_TYPE_NULL;
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // Booleans and every integer type are sent as one signed 64-bit value.
            s.integers[i] = v.toLongLong();
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &s.integers[i];
            break;
        case QMetaType::Double:
            s.doubles[i] = v.toDouble();
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &s.doubles[i];
            break;
        // Hours and minutes stay zero from the value-initialised MYSQL_TIME.
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            MYSQL_TIME &t = s.times[i];
            t.year = unsigned(d.year());
            t.month = unsigned(d.month());
            t.day = unsigned(d.day());
            t.time_type = MYSQL_TIMESTAMP_DATE;
            b.buffer_type = MYSQL_TYPE_DATE;
            b.buffer = &t;
            break;
        }
        case QMetaType::QDateTime: {
            // Milliseconds are not carried over: second_part stays zero.
            const QDateTime dt = v.toDateTime();
            MYSQL_TIME &t = s.times[i];
            t.year = unsigned(dt.date().year());
            t.month = unsigned(dt.date().month());
            t.day = unsigned(dt.date().day());
            t.hour = unsigned(dt.time().hour());
            t.minute = unsigned(dt.time().minute());
            t.second = unsigned(dt.time().second());
            t.time_type = MYSQL_TIMESTAMP_DATETIME;
            b.buffer_type = MYSQL_TYPE_DATETIME;
            b.buffer = &t;
            break;
        }
        case QMetaType::QByteArray:
            s.bytes[i] = v.toByteArray();
            b.buffer_type = MYSQL_TYPE_BLOB;
            break;
        // Any other type is sent as its text, encoded as UTF-8.
        default:
            s.bytes[i] = v.toString().toUtf8();
            b.buffer_type = MYSQL_TYPE_STRING;
            break;
        }
        // Both byte kinds point into s.bytes, with their length held in s.lengths, which outlives
        // execution.
        if (b.buffer_type == MYSQL_TYPE_BLOB || b.buffer_type == MYSQL_TYPE_STRING) {
            b.buffer = s.bytes[i].data();
            s.lengths[i] = static_cast<unsigned long>(s.bytes[i].size());
            b.buffer_length = s.lengths[i];
            b.length = &s.lengths[i];
        }
    }
    if (n > 0 && mysql_stmt_bind_param(s.stmt, s.params.data()) != 0)
        fail();
    // Storing the result fetches every row now, so m_rows is known at once and next() no longer
    // waits on the server.
    if (!ServerWait::answer(db, [&] { return mysql_stmt_execute(s.stmt) == 0 && mysql_stmt_store_result(s.stmt) == 0; }))
        fail();
    m_rows = qsizetype(mysql_stmt_num_rows(s.stmt));

    MYSQL_RES *meta = mysql_stmt_result_metadata(s.stmt);
    // m_columns stays empty here, so next() returns false at once.
    if (!meta)
        return; // not a query that gives rows
    const unsigned fields = mysql_num_fields(meta);
    m_columns.resize(fields);
    s.results.assign(fields, MYSQL_BIND{});
    for (unsigned c = 0; c < fields; ++c) {
        const MYSQL_FIELD *f = mysql_fetch_field_direct(meta, c);
        m_names << QString::fromUtf8(f->name, f->name_length);
        Column &col = m_columns[c];
        MYSQL_BIND &b = s.results[c];
        b.is_null = &col.null;
        b.error = &col.error;
        b.length = &col.length;
        if (isInteger(f->type)) {
            col.kind = Column::Kind::Integer;
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &col.integer;
            b.is_unsigned = (f->flags & UNSIGNED_FLAG) ? 1 : 0;
        } else if (isTime(f->type)) {
            col.kind = Column::Kind::Time;
            // NEWDATE is bound as DATE.
            b.buffer_type = f->type == MYSQL_TYPE_NEWDATE ? MYSQL_TYPE_DATE : f->type;
            b.buffer = &col.time;
            b.buffer_length = sizeof(MYSQL_TIME);
        } else {
            // All other types, numbers included, arrive as their text, first into a 256-byte
            // buffer.
            col.kind = Column::Kind::Text;
            col.text.resize(qsizetype(kTextBuffer));
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = col.text.data();
            b.buffer_length = kTextBuffer;
        }
    }
    // The names were copied into QStrings above, so the metadata can be freed.
    mysql_free_result(meta);
    if (mysql_stmt_bind_result(s.stmt, s.results.data()) != 0)
        fail();
}

RowStream::~RowStream() = default;

void RowStream::fail() const
{
    SqlQuery::raise(int(mysql_stmt_errno(m_stmt->stmt)), QString::fromUtf8(mysql_stmt_error(m_stmt->stmt)), m_connection);
}

// Linear search for an exact, case-sensitive match on the name.
int RowStream::column(const QString &name) const
{
    const qsizetype at = m_names.indexOf(name);
    if (at < 0)
        throw DbError(QStringLiteral("Sorgu sonucunda sütun yok: %1").arg(name));
    return int(at);
}

bool RowStream::next()
{
    if (m_columns.empty())
        return false;
    const int rc = mysql_stmt_fetch(m_stmt->stmt);
    if (rc == MYSQL_NO_DATA)
        return false;
    // Return value 1 is an error; MYSQL_DATA_TRUNCATED means some column's value did not fit its
    // buffer.
    if (rc == 1)
        fail();
    if (rc == MYSQL_DATA_TRUNCATED) {
        // A text longer than its buffer: fetched again into a buffer of its own size.
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            Column &col = m_columns[c];
            // col.length holds the full length even when truncated. A 600-byte text first fills
            // 256 bytes; here its buffer grows to 600 and it is fetched again from offset 0.
            // Buffers only grow, and shorter texts skip this.
            if (col.kind != Column::Kind::Text || col.null || col.length <= static_cast<unsigned long>(col.text.size()))
                continue;
            col.text.resize(qsizetype(col.length));
            MYSQL_BIND b{};
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = col.text.data();
            b.buffer_length = col.length;
            unsigned long length = 0;
            b.length = &length;
            if (mysql_stmt_fetch_column(m_stmt->stmt, &b, unsigned(c), 0) != 0)
                fail();
            // The next row is fetched into the grown buffer.
            MYSQL_BIND &kept = m_stmt->results[c];
            kept.buffer = col.text.data();
            kept.buffer_length = col.length;
            // The library keeps its own copy of the binds, so the changed buffer takes effect only
            // after binding again.
            if (mysql_stmt_bind_result(m_stmt->stmt, m_stmt->results.data()) != 0)
                fail();
        }
    }
    return true;
}

bool RowStream::isNull(int column) const
{
    return m_columns.at(std::size_t(column)).null;
}

// A text column is parsed from its first length bytes without a copy; text that is not a number,
// and any time column, reads as 0.
qint64 RowStream::integer(int column) const
{
    const Column &c = m_columns.at(std::size_t(column));
    if (c.null)
        return 0;
    if (c.kind == Column::Kind::Integer)
        return c.integer;
    if (c.kind == Column::Kind::Text)
        return QByteArray::fromRawData(c.text.constData(), qsizetype(c.length)).toLongLong();
    return 0;
}

QString RowStream::text(int column) const
{
    const Column &c = m_columns.at(std::size_t(column));
    if (c.null)
        return QString();
    switch (c.kind) {
    // Only length bytes are used: the buffer may still hold a longer earlier value past them.
    case Column::Kind::Text: return QString::fromUtf8(c.text.constData(), qsizetype(c.length));
    case Column::Kind::Integer: return QString::number(c.integer);
    case Column::Kind::Time: return date(column).toString(Qt::ISODate);
    }
    return QString();
}

// Only non-null text columns are cached; other kinds go straight to text().
QString RowStream::repeatedText(int column)
{
    Column &c = m_columns.at(std::size_t(column));
    if (c.null || c.kind != Column::Kind::Text)
        return text(column);
    const qsizetype length = qsizetype(c.length);
    // Slots never filled hold a null text and are skipped.
    for (const Column::Recent &r : c.recent) {
        if (!r.text.isNull() && r.bytes.size() == length
            && std::memcmp(r.bytes.constData(), c.text.constData(), c.length) == 0)
            return r.text;
    }
    // A ninth distinct text overwrites the oldest slot, in ring order.
    Column::Recent &r = c.recent[c.nextRecent];
    c.nextRecent = (c.nextRecent + 1) % kRecentTexts;
    r.bytes = QByteArray(c.text.constData(), length);
    r.text = text(column);
    return r.text;
}

// A date stored in a text column, and the time part of a DATETIME, are not read: the first gives
// an invalid date.
QDate RowStream::date(int column) const
{
    const Column &c = m_columns.at(std::size_t(column));
    if (c.null || c.kind != Column::Kind::Time)
        return QDate();
    return QDate(int(c.time.year), int(c.time.month), int(c.time.day));
}

// Zero for a statement that returns no rows.
int RowStream::columnCount() const
{
    return int(m_columns.size());
}
