#include "app/InstanceServer.h"

#include "base/NativePath.h"
#include "base/PeerUser.h"

#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

#include <string_view>

namespace {

// More than any list of paths a file manager hands over; a longer message is dropped.
constexpr qsizetype kMaxMessageBytes = 16 * 1024 * 1024;
// A sender that stops half-way is dropped after this long.
constexpr int kConnectionTimeoutMs = 10000;

const char kBufferProperty[] = "zozHandOverBuffer";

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
    message.append('\0');
    return message;
}

bool InstanceServer::decode(const QByteArray& message, std::vector<std::u16string>& paths)
{
    paths.clear();
    qsizetype start = 0;
    while (start < message.size()) {
        const qsizetype end = message.indexOf('\0', start);
        if (end < 0)
            return false;
        if (end == start)
            return true;  // the empty entry ends the message
        paths.push_back(pathFromNative(std::string_view(message.constData() + start, end - start)));
        start = end + 1;
    }
    return false;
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
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void InstanceServer::onReadyRead(QLocalSocket* socket)
{
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    if (buffer.size() > kMaxMessageBytes) {
        socket->abort();
        return;
    }
    std::vector<std::u16string> paths;
    if (!decode(buffer, paths)) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    socket->setProperty(kBufferProperty, QVariant());
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    // Queued, so that a handler that opens dialogs does not run inside the socket's signal.
    QMetaObject::invokeMethod(
        this, [this, paths = std::move(paths)]() mutable { m_handler(std::move(paths)); }, Qt::QueuedConnection);
}
