#include "PreviewWorker.h"

#include "PreviewFiles.h"

PreviewWorker::PreviewWorker(COutlookSession& session, Delivery deliver)
    : m_session(session)
    , m_deliver(std::move(deliver))
    , m_thread([this] { Run(); })
{
}

PreviewWorker::~PreviewWorker()
{
    Stop();
}

std::uint64_t PreviewWorker::Request(std::u16string messageFile)
{
    return Queue(false, std::move(messageFile));
}

void PreviewWorker::Clear()
{
    Queue(true, {});
}

std::uint64_t PreviewWorker::Queue(bool clearOnly, std::u16string messageFile)
{
    std::uint64_t number;
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return 0;
        number = ++m_newest;
        m_pending = Job{number, clearOnly, std::move(messageFile)};
        m_abandon = true;
    }
    m_wake.notify_one();
    return number;
}

bool PreviewWorker::IsNewest(std::uint64_t request) const
{
    const std::lock_guard lock(m_mutex);
    return request == m_newest && !m_stopping;
}

void PreviewWorker::Stop()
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

void PreviewWorker::Run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_pending.has_value(); });
            if (m_stopping)
                return;
            job = std::move(*m_pending);
            m_pending.reset();
            m_abandon = false;
        }
        RunJob(job);
    }
}

void PreviewWorker::RunJob(const Job& job)
{
    if (!job.clearOnly) {
        PreviewPage page = PreviewMessageFile(m_session, job.messageFile, &m_abandon);
        const std::lock_guard lock(m_mutex);
        if (job.number == m_newest && !m_stopping) {
            m_deliver(job.number, std::move(page));
            return;
        }
    }
    // Abandoned: what the cycle wrote goes now, not at the next selection.
    DeleteFolderTree(PreviewFolderPath());
}
