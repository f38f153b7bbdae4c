/*
 * Collects a search worker's folders and status texts under a mutex and hands them in batches to
 * two handlers on the context object's thread. The worker's calls fill the pending members and
 * post one queued deliver(), which swaps them out and runs the handlers. Skipped folders are not
 * delivered; they wait for takeSkippedFolders. m_listedRows has no lock, so it must be set before
 * the worker starts.
 */
#include "folders/ui/FolderSearchSink.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

FolderSearchSink::FolderSearchSink(QObject* context, FoldersHandler onFolders, StatusHandler onStatus)
    : m_context(context), m_onFolders(std::move(onFolders)), m_onStatus(std::move(onStatus))
{
}

void FolderSearchSink::setListedRows(std::vector<std::u16string> firstCells)
{
    m_listedRows = std::move(firstCells);
}

int FolderSearchSink::numberOfRows() const
{
    return static_cast<int>(m_listedRows.size());
}

std::u16string FolderSearchSink::firstCellText(int row) const
{
    return row >= 0 && row < numberOfRows() ? m_listedRows[row] : std::u16string();
}

void FolderSearchSink::appendFolderRow(const std::u16string& path)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_pendingFolders.push_back(path);
    postDeliveryLocked();
}

void FolderSearchSink::setStatusText(const std::u16string& text)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_pendingStatus = text;
    // A separate flag lets an empty text be delivered too; of several waiting texts the last one
    // wins.
    m_statusPending = true;
    postDeliveryLocked();
}

void FolderSearchSink::folderSkipped(const std::u16string& path, const std::u16string& reason)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_skipped.push_back({path, reason});
}

std::vector<FolderSearchSink::SkippedFolder> FolderSearchSink::takeSkippedFolders()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_skipped, {});
}

// One queued call at a time: whatever arrives before it runs travels with it,
// so a fast search cannot flood the event queue.
void FolderSearchSink::postDeliveryLocked()
{
    if (m_deliveryPosted)
        return;
    m_deliveryPosted = true;
    QMetaObject::invokeMethod(m_context, [this] { deliver(); }, Qt::QueuedConnection);
}

void FolderSearchSink::deliver()
{
    std::vector<std::u16string> folders;
    std::u16string status;
    bool hasStatus = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared under the same lock as the swap: a folder added afterwards posts a new call
        // instead of being left behind.
        m_deliveryPosted = false;
        folders.swap(m_pendingFolders);
        if (m_statusPending) {
            status.swap(m_pendingStatus);
            hasStatus = true;
            m_statusPending = false;
        }
    }
    // The handlers run unlocked, so the worker can keep queueing meanwhile.
    if (!folders.empty() && m_onFolders)
        m_onFolders(std::move(folders));
    if (hasStatus && m_onStatus)
        m_onStatus(status);
}
