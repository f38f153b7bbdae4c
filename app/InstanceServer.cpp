/*
 * Accepts local connections, checks the peer's user before reading anything, and collects each
 * connection's bytes in a Reception of its own until the reader finds the end of the message. The
 * sender is then answered and disconnected, and the paths reach the handler in a later turn of the
 * event loop. A connection that is too slow or sends too much is aborted without a call to the
 * handler.
 */
#include "app/InstanceServer.h"

#include "base/NativePath.h"
#include "base/PeerUser.h"

#include <QLocalSocket>
#include <QTimer>

#include <memory>

namespace {

// More than any list of paths a file manager hands over; a longer message is dropped.
constexpr qsizetype kMaxMessageBytes = 16 * 1024 * 1024;
// A sender that stops half-way is dropped after this long.
constexpr int kConnectionTimeoutMs = 10000;

}  // namespace

InstanceServer::InstanceServer(const QString& socketPath, unsigned allowedUser, PathsHandler handler,
                               QObject* parent)
    : QObject(parent),
      m_socketPath(socketPath),
      m_allowedUser(allowedUser),
      m_handler(std::move(handler))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceServer::onNewConnection);
}

bool InstanceServer::listen()
{
    // A socket file that is still there would make listen() fail because the address is in use.
    QLocalServer::removeServer(m_socketPath);
    return m_server.listen(m_socketPath);
}

QByteArray InstanceServer::encode(const std::vector<std::u16string>& paths)
{
    QByteArray message;
    for (const std::u16string& path : paths) {
        const std::string bytes = pathToNative(path);
        message.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        message.append('\0');
    }
    // For the paths "a" and "b" the message is a, NUL, b, NUL, NUL. An empty list gives a single
    // NUL, which the reader takes as a complete message without paths.
    message.append('\0');
    return message;
}

bool InstanceServer::decode(const QByteArray& message, std::vector<std::u16string>& paths)
{
    HandOverReader reader;
    const bool complete = reader.take(message.constData(), static_cast<std::size_t>(message.size()));
    paths = reader.takePaths();
    return complete;
}

void InstanceServer::onNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        unsigned peer = 0;
        if (!peerUserId(static_cast<int>(socket->socketDescriptor()), peer) || peer != m_allowedUser) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Held by the readyRead connection's lambda, so what has arrived is kept between signals.
        auto reader = std::make_shared<Reception>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] { onReadyRead(socket, *reader); });
        // The socket is the timer's context object: if it is deleted earlier, the call is dropped.
        QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] { socket->abort(); });
        // Bytes that arrived before readyRead was connected may bring no further signal, so they
        // are read here.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket, *reader);
    }
}

void InstanceServer::onReadyRead(QLocalSocket* socket, Reception& reception)
{
    const QByteArray bytes = socket->readAll();
    reception.received += bytes.size();
    if (reception.received > kMaxMessageBytes) {
        socket->abort();
        return;
    }
    if (!reception.reader.take(bytes.constData(), static_cast<std::size_t>(bytes.size())))
        return;
    // From here on no later bytes are read, so one connection cannot hand over its paths twice.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    // Queued, so that a handler that opens dialogs does not run inside the socket's signal.
    QMetaObject::invokeMethod(
        this,
        [this, paths = reception.reader.takePaths(), leftOut = reception.reader.leftOut()]() mutable {
            m_handler(std::move(paths), leftOut);
        },
        Qt::QueuedConnection);
}
