/*
 * Runs preview jobs one at a time on a background thread, keeping a single waiting slot instead of
 * a queue. Callers fill the slot under the mutex and raise the abandon flag; the thread empties
 * it, lowers the flag and runs the cycle. A result is delivered only if its number is still the
 * newest, otherwise the preview folder is deleted.
 */
#include "preview/rendering/PreviewWorker.h"

#include "preview/rendering/PreviewFiles.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {
constexpr int kNiceness = 10;
}

// The thread starts here, so m_thread must stay the last member: run() uses the mutex, slot and
// flags at once.
PreviewWorker::PreviewWorker(MessageRenderer& renderer, Delivery deliver)
    : m_renderer(renderer)
    , m_deliver(std::move(deliver))
    , m_thread([this] { run(); })
{
}

PreviewWorker::~PreviewWorker()
{
    stop();
}

std::uint64_t PreviewWorker::request(std::u16string messageFile, std::optional<PageLook> look)
{
    return enqueue(Job{0, false, std::move(messageFile), std::move(look)});
}

void PreviewWorker::clear()
{
    enqueue(Job{0, true, {}, std::nullopt});
}

// Returns 0 once stopping; real numbers start at 1. If 2 and 3 arrive while 1 runs, 3 overwrites 2
// and 1 is dropped, as 1 != 3.
std::uint64_t PreviewWorker::enqueue(Job job)
{
    std::uint64_t number;
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return 0;
        number = ++m_newest;
        job.number = number;
        m_pending = std::move(job);
        m_abandon = true;
    }
    m_wake.notify_one();
    return number;
}

bool PreviewWorker::isNewest(std::uint64_t request) const
{
    const std::lock_guard lock(m_mutex);
    return request == m_newest && !m_stopping;
}

void PreviewWorker::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_pending.reset();
        m_abandon = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void PreviewWorker::run()
{
    // Copying and parsing gigabytes must not take the processor from the window's thread.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kNiceness);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_pending.has_value(); });
            if (m_stopping)
                return;
            job = std::move(*m_pending);
            m_pending.reset();
            // Lowered under the lock that empties the slot, so a later request's abandon signal is
            // not lost.
            m_abandon = false;
        }
        runJob(job);
    }
}

void PreviewWorker::runJob(const Job& job)
{
    if (!job.clearOnly) {
        PreviewPage page = previewMessageFile(m_renderer, job.messageFile, &m_abandon, job.look);
        // Held through delivery so no newer request slips in after the check; m_deliver must not
        // call back into methods that lock this non-recursive mutex.
        const std::lock_guard lock(m_mutex);
        if (job.number == m_newest && !m_stopping) {
            m_deliver(job.number, std::move(page));
            return;
        }
    }
    // Abandoned: what the cycle wrote goes now, not at the next selection.
    deleteFolderTree(previewFolderPath());
}
