#include "views/MessageSearchRunner.h"

#include "folders/ListRowQueue.h"
#include "folders/MessageQuery.h"
#include "folders/MessageSearch.h"
#include "folders/MessageSearchTarget.h"
#include "views/MessageListView.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <utility>

namespace {

// How often the found rows are taken: the first matches show at once, and
// each batch is worth the model's insertion.
constexpr int kTakeIntervalMs = 20;
// The worker waits while this many rows are queued, so that a query matching
// everything on a busy machine does not pile rows up in transit.
constexpr size_t kMostQueuedRows = 2048;

}  // namespace

// What the worker and the user-interface thread share; the worker holds it
// too, so an abandoned run may end after its runner has let it go.
struct MessageSearchRunner::Run : MessageSearchTarget {
    Run(const QString& query, std::shared_ptr<MessageTextSource> source)
        : textSource(std::move(source))
        , search(MessageQuery::parse(query.toStdU16String()), textSource.get())
        , found(kMostQueuedRows)
    {
    }

    // A match queued while a stop comes in is kept: the count already has it.
    void messageFound(const ListRow& row, const std::u16string&) override
    {
        found.waitForRoom();
        found.push(row);
    }
    void progress(size_t messagesRead, size_t, const std::u16string& current) override
    {
        const std::lock_guard lock(mutex);
        read = messagesRead;
        folder = current;
    }
    void folderSkipped(const std::u16string& path, const std::u16string& reason) override
    {
        const std::lock_guard lock(mutex);
        skipped.push_back({path, reason, false});
    }
    void messageSkipped(const std::u16string& path, const std::u16string& reason) override
    {
        const std::lock_guard lock(mutex);
        skipped.push_back({path, reason, true});
    }
    void stop()
    {
        search.runControl().stop();
        found.close();  // wakes the worker waiting for room
    }

    std::shared_ptr<MessageTextSource> textSource;
    MessageSearch search;
    ListRowQueue found;
    std::mutex mutex;
    // Under the mutex:
    size_t read = 0;
    std::u16string folder;
    struct Skipped {
        std::u16string path, reason;
        bool isMessage;
    };
    std::vector<Skipped> skipped;
    std::atomic<bool> ended{false};  // the worker has finished with everything but its last post
};

MessageSearchRunner::MessageSearchRunner(MessageListView* list, QObject* parent)
    : QObject(parent)
    , m_list(list)
{
    m_takeTimer.setInterval(kTakeIntervalMs);
    connect(&m_takeTimer, &QTimer::timeout, this, &MessageSearchRunner::takeFound);
    m_stopGrace.setSingleShot(true);
    m_stopGrace.setInterval(kStopGraceMs);
    connect(&m_stopGrace, &QTimer::timeout, this, &MessageSearchRunner::endCurrent);
}

// A worker may be stuck in a read that never returns (a hung network file system):
// closing never waits for it. It holds its run, and its last post finds no runner.
MessageSearchRunner::~MessageSearchRunner()
{
    for (Worker& worker : m_workers)
        worker.run->stop();
    for (Worker& worker : m_workers) {
        if (worker.run->ended)
            worker.thread.join();
        else
            worker.thread.detach();
    }
}

void MessageSearchRunner::start(const QString& query, const std::vector<std::u16string>& folders,
                                std::shared_ptr<MessageTextSource> textSource)
{
    abandon();
    m_stopped = false;
    m_read = 0;
    m_folder.clear();
    m_skipped.clear();
    auto run = std::make_shared<Run>(query, std::move(textSource));
    try {
        // The runner may be gone when the worker ends: the post goes to the application
        // and reaches the runner only while it exists.
        std::thread thread([runner = QPointer<MessageSearchRunner>(this), run, folders] {
            run->search.runInFolders(folders, *run);
            {
                const std::lock_guard lock(run->mutex);
                run->read = run->search.messagesRead();
            }
            run->ended = true;
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    application,
                    [runner, ended = run.get()] {
                        if (runner)
                            runner->onWorkerEnded(ended);
                    },
                    Qt::QueuedConnection);
        });
        m_workers.push_back({run, std::move(thread)});
    } catch (const std::system_error&) {
        // No thread to be had: the search ends at once, having read nothing.
        emit finished();
        return;
    }
    m_current = std::move(run);
    m_takeTimer.start();
    emit progressChanged();
}

void MessageSearchRunner::stop()
{
    if (!m_current)
        return;
    m_stopped = true;
    m_current->stop();
    m_stopGrace.start();
}

void MessageSearchRunner::abandon()
{
    if (m_current)
        m_current->stop();
    m_current.reset();
    m_takeTimer.stop();
    m_stopGrace.stop();
}

void MessageSearchRunner::takeFound()
{
    if (!m_current)
        return;
    const std::span<const ListRow> rows = m_current->found.take();
    std::vector<Run::Skipped> skipped;
    size_t read = 0;
    QString folder;
    {
        const std::lock_guard lock(m_current->mutex);
        skipped.swap(m_current->skipped);
        read = m_current->read;
        folder = QString::fromStdU16String(m_current->folder);
    }
    if (!rows.empty())
        m_list->appendRows(rows);
    for (const Run::Skipped& entry : skipped)
        m_skipped.push_back(
            {QString::fromStdU16String(entry.path), QString::fromStdU16String(entry.reason), entry.isMessage});
    const bool changed = !rows.empty() || !skipped.empty() || read != m_read || folder != m_folder;
    m_read = read;
    m_folder = folder;
    if (changed)
        emit progressChanged();
}

void MessageSearchRunner::onWorkerEnded(const Run* run)
{
    const auto worker = std::find_if(m_workers.begin(), m_workers.end(),
                                     [run](const Worker& candidate) { return candidate.run.get() == run; });
    if (worker == m_workers.end())
        return;
    worker->thread.join();  // it has posted this as its last step
    m_workers.erase(worker);
    if (m_current.get() != run)
        return;  // abandoned, or ended by a stop without it
    endCurrent();
}

// Ends the current run: when its worker has ended (its last row is queued), or when a
// stop found it stuck and the search ends without it.
void MessageSearchRunner::endCurrent()
{
    if (!m_current)
        return;
    m_takeTimer.stop();
    m_stopGrace.stop();
    {
        const std::lock_guard lock(m_current->mutex);
        m_current->read = m_current->search.messagesRead();
    }
    takeFound();  // after the worker's last row, the queue holds all that is left
    m_current->stop();
    m_current.reset();
    m_list->reapplySort();
    emit progressChanged();
    emit finished();
}
