#pragma once

#include <QString>
#include <QTcpServer>

// Counts every connection to a loopback port and answers each with an empty page.
class LoopbackServer {
public:
    LoopbackServer();
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    int m_connections = 0;
};
