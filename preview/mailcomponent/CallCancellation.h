#pragma once

#include <atomic>

// Lets a caller abandon a long read of a message it makes on its own thread. While an
// object of this class lives, the mail component working on that thread finds out through
// requested() whether the caller's flag is set, and stops where it can: its result
// is then of no use to anyone.
class CallCancellation {
public:
    explicit CallCancellation(const std::atomic<bool>* flag);
    ~CallCancellation();
    CallCancellation(const CallCancellation&) = delete;
    CallCancellation& operator=(const CallCancellation&) = delete;

    static bool requested();  // false on a thread without a live object

private:
    const std::atomic<bool>* m_previous;
};
