#pragma once

#include <QString>
#include <stdexcept>

// A failed statement. Store functions throw it; the running handler stops and the
// application shows text() — open transactions roll back while the stack unwinds.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &text, int nativeCode = 0)
        : std::runtime_error(text.toStdString()), m_text(text), m_nativeCode(nativeCode) {}

    const QString &text() const noexcept { return m_text; }
    // The server's error number (1062 duplicate key, 1045 access denied...), 0 when none.
    int nativeCode() const noexcept { return m_nativeCode; }

private:
    QString m_text;
    int m_nativeCode;
};
