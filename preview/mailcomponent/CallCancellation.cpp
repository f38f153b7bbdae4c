/*
 * Each object points its thread's flag pointer at its own flag and puts the earlier one back when
 * destroyed.
 */
#include "preview/mailcomponent/CallCancellation.h"

namespace {
thread_local const std::atomic<bool>* t_flag = nullptr;
}

CallCancellation::CallCancellation(const std::atomic<bool>* flag) : m_previous(t_flag)
{
    t_flag = flag;
}

CallCancellation::~CallCancellation()
{
    t_flag = m_previous;
}

bool CallCancellation::requested()
{
    return t_flag && t_flag->load(std::memory_order_relaxed);
}
