#pragma once

#include <QHostAddress>
#include <QTcpServer>

// A loopback port nobody listens on: a connection to it is refused at once.
inline int closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 1;
    const int port = probe.serverPort();
    probe.close();
    return port;
}
