#pragma once

#include "app/HandOverReader.h"

#include <QByteArray>
#include <QLocalServer>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLocalSocket;

// The running viewer's end of the hand-over: a local socket beside the
// single-instance lock on which a later start sends its paths. Only the
// socket's user may connect (file mode 0700) and a connection from another
// user is dropped unread (the kernel's peer credentials).
//
// A message is each path's file-system bytes followed by a NUL, then one more
// NUL; the answer "ok\n" says the paths were taken. The first HandOverReader::kMaxPaths
// paths are handed on, with the number of those left out.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    using PathsHandler = std::function<void(std::vector<std::u16string> paths, std::size_t leftOut)>;

    InstanceServer(const QString& socketPath, unsigned allowedUser, PathsHandler handler, QObject* parent = nullptr);

    // Replaces a socket left by an earlier run (the caller holds the lock, so no viewer uses it).
    bool listen();
    QString socketPath() const { return m_socketPath; }

    static QByteArray encode(const std::vector<std::u16string>& paths);
    // True once `message` is complete; `paths` then holds its paths (the first kMaxPaths).
    static bool decode(const QByteArray& message, std::vector<std::u16string>& paths);

private:
    // What one connection has sent so far.
    struct Reception {
        HandOverReader reader;
        qsizetype received = 0;
    };

    void onNewConnection();
    void onReadyRead(QLocalSocket* socket, Reception& reception);

    QString m_socketPath;
    unsigned m_allowedUser;
    PathsHandler m_handler;
    QLocalServer m_server;
};
