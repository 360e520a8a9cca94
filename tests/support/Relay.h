#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

// A byte relay from 127.0.0.1:<port> to a server, standing in for a network path the test
// can break: freeze() stops passing bytes (a frozen server: connections stay open, nothing
// comes back), and destroying it closes the port (a node that is gone).
class Relay {
public:
    // listenPort 0: a free one. port() is 0 when the relay did not start.
    Relay(const QString &targetHost, int targetPort, int listenPort = 0)
    {
        if (!m_dir.isValid())
            return;
        const QString script = m_dir.filePath(QStringLiteral("relay.py"));
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(kScript);
        f.close();
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {script, targetHost, QString::number(targetPort), QString::number(listenPort)});
        if (m_process.waitForReadyRead(10000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~Relay()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    Relay(const Relay &) = delete;
    Relay &operator=(const Relay &) = delete;

    int port() const { return m_port; }
    void freeze() { ::kill(pid_t(m_process.processId()), SIGUSR1); }

private:
    static constexpr const char *kScript = R"PY(
import select, signal, socket, sys
target = (sys.argv[1], int(sys.argv[2]))
frozen = False
def freeze(*_):
    global frozen
    frozen = True
signal.signal(signal.SIGUSR1, freeze)
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", int(sys.argv[3])))
listener.listen(8)
print(listener.getsockname()[1], flush=True)
pairs = {}
while True:
    try:
        readable, _, _ = select.select([listener] + list(pairs), [], [], 0.2)
    except InterruptedError:
        continue
    for s in readable:
        if s is listener:
            client, _ = listener.accept()
            server = socket.create_connection(target)
            pairs[client] = server
            pairs[server] = client
        elif not frozen:
            data = s.recv(65536)
            if not data:
                other = pairs.pop(s)
                pairs.pop(other, None)
                s.close()
                other.close()
            else:
                pairs[s].sendall(data)
)PY";

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
