/*
 * Passes rows between two threads by swapping two vectors under a mutex, so the lister reads its
 * batch without holding the lock. After a swap the worker's vector still has its old elements, and
 * the queued count alone tells which are live.
 */
#include "folders/ListRowQueue.h"

ListRowQueue::ListRowQueue(size_t capacity)
    : m_capacity(capacity)
{
}

bool ListRowQueue::waitForRoom()
{
    std::unique_lock lock(m_mutex);
    m_hasRoom.wait(lock, [this] { return m_queued < m_capacity || m_closed; });
    return !m_closed;
}

void ListRowQueue::push(const ListRow& row)
{
    const std::lock_guard lock(m_mutex);
    if (m_queued < m_rows.size())
        m_rows[m_queued] = row;  // the strings keep their room: usually no allocation
    else
        m_rows.push_back(row);
    ++m_queued;
}

std::span<const ListRow> ListRowQueue::take()
{
    size_t taken = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_taken.swap(m_rows);
        taken = m_queued;
        m_queued = 0;
    }
    m_hasRoom.notify_one();
    return std::span<const ListRow>(m_taken.data(), taken);
}

void ListRowQueue::close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_hasRoom.notify_all();
}

void ListRowQueue::reset()
{
    // The old rows are swapped into a local so that their texts are freed after the lock is
    // released.
    std::vector<ListRow> rows;
    {
        const std::lock_guard lock(m_mutex);
        rows.swap(m_rows);
        m_queued = 0;
        m_closed = false;
    }
    std::vector<ListRow>().swap(m_taken);
}
