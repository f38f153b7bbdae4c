#pragma once

#include "folders/ListRow.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

// Rows in transit from the worker that finds them to the thread that lists
// them, in order. The worker waits while the queue is full, so that a busy
// lister does not pile rows up. The lister takes every queued row at once; the
// rows it took before go back to the worker's side as room: a row's texts are
// copied into the room of a row listed before, so that no text is allocated on
// one thread and freed on the other.
class ListRowQueue {
public:
    explicit ListRowQueue(size_t capacity);

    // Worker: blocks while the queue is full and open. False once it is closed.
    bool waitForRoom();
    // Worker: queues a copy of `row`; full or not, as a row counted is not dropped.
    void push(const ListRow& row);

    // Lister: the rows queued since the last call, valid until the next call or reset().
    std::span<const ListRow> take();

    // Wakes a waiting worker; waitForRoom() is false until reopen().
    void close();
    // Empty, open again and without the room of earlier rows (the taken ones too), for the next run.
    void reset();

private:
    const size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_hasRoom;
    // Under the mutex: m_rows[0, m_queued) are queued, the rows after them are room.
    std::vector<ListRow> m_rows;
    std::vector<ListRow> m_taken;  // the lister's: the rows it took last
    size_t m_queued = 0;
    bool m_closed = false;
};
