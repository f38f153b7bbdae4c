#include "FolderHandle.h"

#include <unistd.h>
#include <utility>

CFolderHandle::~CFolderHandle()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

CFolderHandle::CFolderHandle(CFolderHandle&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

CFolderHandle& CFolderHandle::operator=(CFolderHandle&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}
