#pragma once

#include "folders/ListRow.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

// Rows in transit from the worker that finds them to the thread that lists
// them, in order. The worker waits while the queue is full, so that a busy
// lister does not pile rows up. The lister takes every queued row at once and
// hands its previous batch back in exchange: a row's texts are copied into the
// room of a row listed before, so that no text is allocated on one thread and
// freed on the other.
class ListRowQueue {
public:
    explicit ListRowQueue(size_t capacity);

    // Worker: blocks while the queue is full and open. False once it is closed.
    bool waitForRoom();
    // Worker: queues a copy of `row`; full or not, as a row counted is not dropped.
    void push(const ListRow& row);

    // Lister: the rows queued since the last call, which `batch` holds from
    // now on; the queue keeps batch's former rows as room for the next ones.
    std::span<const ListRow> take(std::vector<ListRow>& batch);

    // Wakes a waiting worker; waitForRoom() is false until reopen().
    void close();
    // Empty, open again and without the room of earlier rows, for the next run.
    void reset();

private:
    const size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_hasRoom;
    // Under the mutex: m_rows[0, m_queued) are queued, the rows after them are room.
    std::vector<ListRow> m_rows;
    size_t m_queued = 0;
    bool m_closed = false;
};
