/*
 * Listens on the loopback address, counts each accepted connection and, once a request starts to
 * arrive, replies with an empty page and closes.
 */
#include "tests/preview/web/LoopbackServer.h"

#include <QTcpSocket>

LoopbackServer::LoopbackServer()
{
    // With no port given, the system picks a free one, which base() reads back.
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++m_connections;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}
