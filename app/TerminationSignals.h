#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Ends the run as a normal close ends it when the session asks the process to stop: SIGTERM (a
// logout, `kill`), SIGHUP (the terminal went away) and SIGINT (Ctrl+C). The handler only writes
// to a pipe; `stop` runs on the thread of the event loop, which then unwinds as usual, so the lock,
// the socket and the private preview folder go as they go after a close. A second signal while
// that runs ends the process at once, as the signal's default does.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void(int signal)> stop, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void onSignalled();

    std::function<void(int signal)> m_stop;
    QSocketNotifier* m_notifier = nullptr;
};
