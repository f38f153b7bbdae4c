/*
 * Moves a descriptor between handles, leaving -1 in the source so that a single owner closes it.
 */
#include "folders/FolderHandle.h"

#include <unistd.h>
#include <utility>

FolderHandle::~FolderHandle()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
    // Without this test, self-assignment would close the descriptor and keep its number.
    if (this != &other) {
        if (m_descriptor >= 0)
            close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}
