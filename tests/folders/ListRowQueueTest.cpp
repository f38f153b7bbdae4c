#include "folders/ListRowQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

ListRow rowNumber(int number)
{
    ListRow row;
    row.subject = u"message " + std::u16string(1, static_cast<char16_t>(u'A' + number % 26));
    row.from = std::u16string(40 + number % 5, u'f');  // long enough to live outside the string
    row.filePath = u"/mail/" + std::u16string(1, static_cast<char16_t>(u'a' + number % 26)) + u".eml";
    return row;
}

// A worker with a small queue hands over many rows while the lister takes them in
// batches: every row arrives once, in order, and the worker waits whenever the queue is full.
TEST(ListRowQueue, HandsRowsOverInOrderAndWaitsWhileFull)
{
    constexpr int kRows = 5000;
    ListRowQueue queue(8);
    std::thread worker([&queue] {
        for (int i = 0; i < kRows; ++i) {
            ASSERT_TRUE(queue.waitForRoom());
            queue.push(rowNumber(i));
        }
    });
    int received = 0;
    size_t largestBatch = 0;
    while (received < kRows) {
        const std::span<const ListRow> rows = queue.take();
        largestBatch = std::max(largestBatch, rows.size());
        for (const ListRow& row : rows) {
            const ListRow expected = rowNumber(received++);
            EXPECT_EQ(row.subject, expected.subject);
            EXPECT_EQ(row.from, expected.from);
            EXPECT_EQ(row.filePath, expected.filePath);
        }
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_LE(largestBatch, 8u);
    EXPECT_TRUE(queue.take().empty());
}

// Closing wakes a worker that waits for room and turns it away until the queue is reset.
TEST(ListRowQueue, CloseWakesAWaitingWorker)
{
    ListRowQueue queue(1);
    queue.push(rowNumber(0));
    std::atomic<int> answer{-1};
    std::thread worker([&] { answer = queue.waitForRoom() ? 1 : 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(answer, -1);  // still waiting: the queue is full
    queue.close();
    worker.join();
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(queue.waitForRoom());

    queue.reset();
    EXPECT_TRUE(queue.waitForRoom());
    EXPECT_TRUE(queue.take().empty());  // the row queued before the reset is gone
}

}  // namespace
