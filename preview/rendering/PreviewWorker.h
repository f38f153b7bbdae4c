#pragma once

#include "preview/rendering/PreviewCycle.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class MessageRenderer;

// Runs the preview cycle on a thread of its own, so the window never waits for a message
// file, a copy or an import. Only the newest request counts: a newer one (or Clear)
// abandons the one in progress, whose result is dropped and whose files are removed.
// From the first request on, the renderer is used on the worker's thread alone.
class PreviewWorker {
public:
    // Gets each result that is still the newest request's when it is ready, on the
    // worker's thread; the receiver hands it on to its own thread.
    using Delivery = std::function<void(std::uint64_t request, PreviewPage page)>;

    PreviewWorker(MessageRenderer& renderer, Delivery deliver);
    ~PreviewWorker();
    PreviewWorker(const PreviewWorker&) = delete;
    PreviewWorker& operator=(const PreviewWorker&) = delete;

    // Queues the cycle for `messageFile` (with its page in `look` too, when given) and returns
    // the request's number.
    std::uint64_t request(std::u16string messageFile, std::optional<PageLook> look = std::nullopt);
    // Abandons every request and empties the preview folder.
    void clear();
    bool isNewest(std::uint64_t request) const;
    // Abandons the request in progress and waits for the thread, which stops within one
    // block of the copy or one read of the import and removes what the request wrote.
    // Nothing is delivered afterwards.
    void stop();

private:
    struct Job {
        std::uint64_t number = 0;
        bool clearOnly = false;  // only empties the preview folder
        std::u16string messageFile;
        std::optional<PageLook> look;
    };

    std::uint64_t enqueue(Job job);
    void run();
    void runJob(const Job& job);

    MessageRenderer& m_renderer;
    Delivery m_deliver;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_pending;
    std::uint64_t m_newest = 0;
    bool m_stopping = false;
    std::atomic<bool> m_abandon{false};  // set while a newer request waits (or on Stop)
    std::thread m_thread;
};
