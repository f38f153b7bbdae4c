#include "base/RunControl.h"

void RunControl::pause()
{
    set(RunState::Paused);
}

void RunControl::resume()
{
    set(RunState::Running);
}

void RunControl::stop()
{
    set(RunState::Stopping);
}

void RunControl::set(RunState state)
{
    {
        // Changing the state under the lock keeps a waiter from missing the wake-up
        // between its test and its wait.
        const std::lock_guard lock(m_mutex);
        m_state = state;
    }
    m_changed.notify_all();
}

bool RunControl::waitWhilePaused() const
{
    // Workers ask before every step: the common case needs no lock.
    RunState state = m_state.load();
    if (state == RunState::Paused) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_state.load() != RunState::Paused; });
        state = m_state.load();
    }
    return state == RunState::Running;
}

bool RunControl::runStep(const std::function<void()>& step) const
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_state.load() != RunState::Paused; });
    if (m_state.load() != RunState::Running)
        return false;
    step();
    return true;
}
