#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

// Which database node a building's connection goes to. Every node of a cluster takes writes,
// but two nodes writing one building's rows at once conflict at commit; so each building
// writes through one node of its own, chosen from its id, and moves to the next node only
// when its own is gone. Every PC of the building must come to the same node, whatever order
// its configuration lists the nodes in: the list is put in one order first.
struct DbNode {
    QString host;
    int port = 0;

    QString text() const
    {
        return host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(host).arg(port)
                                               : QStringLiteral("%1:%2").arg(host).arg(port);
    }
    bool operator==(const DbNode &o) const { return host == o.host && port == o.port; }
    bool operator<(const DbNode &o) const { return host != o.host ? host < o.host : port < o.port; }
};

namespace NodeChoice {

// The `host` setting: one address, or several separated by commas, each "name",
// "name:port" or "[IPv6]:port"; a bare IPv6 address has no port. An entry without a port
// takes `defaultPort`. Empty on a malformed entry, with the reason in *error; an empty
// setting gives one node of an empty host (the driver's default).
inline QList<DbNode> parse(const QString &hosts, int defaultPort, QString *error = nullptr)
{
    QList<DbNode> nodes;
    const QStringList parts = hosts.split(QLatin1Char(','));
    for (const QString &raw : parts) {
        const QString part = raw.trimmed();
        if (part.isEmpty() && parts.size() == 1)
            return {DbNode{QString(), defaultPort}};
        DbNode node{part, defaultPort};
        QString portText;
        if (part.startsWith(QLatin1Char('['))) {
            const qsizetype close = part.indexOf(QLatin1Char(']'));
            const QString rest = close > 0 ? part.mid(close + 1) : QString();
            if (close < 0 || (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))) {
                if (error)
                    *error = QStringLiteral("Veritabanı sunucusu adresi okunamadı: %1").arg(part);
                return {};
            }
            node.host = part.mid(1, close - 1);
            portText = rest.mid(1);
            if (rest.isEmpty())
                portText = QString::number(defaultPort);
        } else if (part.count(QLatin1Char(':')) == 1) {
            const qsizetype colon = part.indexOf(QLatin1Char(':'));
            node.host = part.left(colon).trimmed();
            portText = part.mid(colon + 1).trimmed();
        } else {
            portText = QString::number(defaultPort);
        }
        bool ok = false;
        node.port = portText.toInt(&ok);
        if (node.host.isEmpty() || !ok || node.port <= 0 || node.port > 65535) {
            if (error)
                *error = QStringLiteral("Veritabanı sunucusu adresi okunamadı: %1").arg(part.isEmpty() ? hosts : part);
            return {};
        }
        if (!nodes.contains(node))
            nodes << node;
    }
    return nodes;
}

// The order in which `building` tries the nodes: the list in one order (by name, then port),
// from the building's own node (its id modulo the count) round to the one before it. The
// sign-in, before any building is known, is building 0: the first node.
inline QList<DbNode> order(QList<DbNode> nodes, int building)
{
    if (nodes.size() < 2)
        return nodes;
    std::sort(nodes.begin(), nodes.end());
    const int n = int(nodes.size());
    const int home = ((building % n) + n) % n;
    std::rotate(nodes.begin(), nodes.begin() + home, nodes.end());
    return nodes;
}

} // namespace NodeChoice
