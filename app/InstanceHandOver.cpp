#include "app/InstanceHandOver.h"

#include "app/InstanceServer.h"
#include "base/PeerUser.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace {

// The running viewer answers from its event loop; a busy one gets this long.
constexpr int kAnswerTimeoutMs = 20000;

}  // namespace

bool InstanceHandOver::send(const QString& socketPath, unsigned ownUser, const std::vector<std::u16string>& paths)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kAnswerTimeoutMs))
        return false;
    // Paths are told only to a viewer of the same user.
    unsigned peer = 0;
    if (!peerUserId(static_cast<int>(socket.socketDescriptor()), peer) || peer != ownUser)
        return false;
    socket.write(InstanceServer::encode(paths));
    const QDeadlineTimer deadline(kAnswerTimeoutMs);
    QByteArray answer;
    while (!answer.contains('\n') && !deadline.hasExpired()) {
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        else if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        answer += socket.readAll();
    }
    answer += socket.readAll();
    return answer.startsWith("ok\n");
}
