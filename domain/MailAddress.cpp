/*
 * Checks an address against one anchored pattern and a length cap, and builds the comparison key
 * by trimming and lowering ASCII capitals only.
 */
#include "domain/MailAddress.h"

#include <QRegularExpression>

bool MailAddress::valid(const QString &address)
{
    static const QRegularExpression rule(QStringLiteral(
        "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*\\.[A-Za-z]{2,}\\z"));
    // The length test runs first, so anything over 150 UTF-16 units is never matched.
    return address.size() <= 150 && rule.match(address).hasMatch();
}

QString MailAddress::key(const QString &address)
{
    QString out = address.trimmed();
    for (QChar &c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}
