#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

enum class RunState { Running, Stopping, Paused };

// Steers a worker from another thread: the worker asks waitWhilePaused() before
// each step; the owner pauses it (while a question to the user is open), resumes
// it or stops it. A stop stays until the owner resumes.
class RunControl {
public:
    void pause();
    void resume();
    void stop();
    RunState state() const { return m_state.load(); }

    // Blocks while paused; true when the caller may go on, false when it must stop.
    bool waitWhilePaused() const;
    // Blocks while paused, then runs `step` unless stopping (false then). A
    // pause or stop asked for meanwhile takes effect only once the step is
    // done, so whoever pauses knows that no step runs until it resumes.
    bool runStep(const std::function<void()>& step) const;

private:
    void set(RunState state);

    std::atomic<RunState> m_state{RunState::Running};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
};
