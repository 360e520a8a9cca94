#include "db/Transaction.h"

#include "db/DbError.h"

#include <QSqlError>

Transaction::Transaction(const QSqlDatabase &db) : m_db(db)
{
    if (!m_db.isOpen())
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."));
    if (!m_db.transaction())
        throw DbError(m_db.lastError().text(), m_db.lastError().nativeErrorCode().toInt());
    m_active = true;
}

Transaction::~Transaction()
{
    if (m_active)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_active)
        throw DbError(QStringLiteral("İşlem zaten kapanmış."));
    if (!m_db.commit()) {
        const QSqlError err = m_db.lastError();
        m_db.rollback();
        m_active = false;
        throw DbError(err.text(), err.nativeErrorCode().toInt());
    }
    m_active = false;
}
