#pragma once

#include "folders/ListRow.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class MessageListView;
class MessageTextSource;

// Runs one search across folders (MessageSearch) on a worker thread and
// streams its matches into the item list: the worker queues them and the
// user-interface thread takes them in batches on a short timer, where it also
// reads the counts. The user-interface thread never waits on the worker: a
// worker stuck in a read is left to end on its own after Stop or when this
// object goes.
class MessageSearchRunner : public QObject {
    Q_OBJECT
public:
    // A folder that could not be read, or a message whose text could not be.
    struct SkippedFolder {
        QString path;
        QString reason;
        bool isMessage = false;
    };

    explicit MessageSearchRunner(MessageListView* list, QObject* parent = nullptr);
    ~MessageSearchRunner() override;  // stops every worker; one that has not ended is left to end alone

    // Starts searching `folders` for `query`; with a text source, in the messages' text too.
    // A search still running is abandoned first: its rows no longer reach the list.
    void start(const QString& query, const std::vector<std::u16string>& folders,
               std::shared_ptr<MessageTextSource> textSource);
    // Ends the search; what it found stays. finished() follows once the worker has ended, or
    // after kStopGraceMs when the worker is stuck (a read that does not return): the search
    // then ends without it and the worker is left to end alone.
    void stop();
    // Ends the search and forgets it: nothing more reaches the list, finished() is not sent.
    void abandon();

    bool isRunning() const { return m_current != nullptr; }
    bool wasStopped() const { return m_stopped; }
    size_t messagesRead() const { return m_read; }
    QString currentFolder() const { return m_folder; }
    const std::vector<SkippedFolder>& skippedFolders() const { return m_skipped; }

    static constexpr int kStopGraceMs = 300;

signals:
    void progressChanged();  // counts, folder or skipped folders changed
    void finished();

private:
    struct Run;
    struct Worker {
        std::shared_ptr<Run> run;
        std::thread thread;
    };

    void takeFound();
    void onWorkerEnded(const Run* run);
    void endCurrent();

    MessageListView* m_list;
    QTimer m_takeTimer;
    QTimer m_stopGrace;
    std::shared_ptr<Run> m_current;  // the run whose rows reach the list; null when none
    std::vector<Worker> m_workers;   // threads not yet joined, the current one and abandoned ones
    bool m_stopped = false;
    size_t m_read = 0;
    QString m_folder;
    std::vector<SkippedFolder> m_skipped;
};
