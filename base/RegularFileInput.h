#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A message file opened for reading without waiting: a named pipe, a device or a
// folder that carries a message file's name is refused by what fstat says, so no
// reader hangs on it, and readers stop at the size it had when opened. Every reader
// of a message file opens it here. Reasons are sentences naming the file.
class RegularFileInput {
public:
    RegularFileInput() = default;
    ~RegularFileInput();
    RegularFileInput(const RegularFileInput&) = delete;
    RegularFileInput& operator=(const RegularFileInput&) = delete;

    bool open(const std::u16string& path, std::u16string* reason);
    // Why the last open failed, without the file's name, for a caller that names it
    // itself: the system's text ("No such file or directory") or "not a regular file (...)".
    const std::u16string& problem() const { return m_problem; }
    int handle() const { return m_handle; }
    // The size fstat reported at open: readers stop there, so a growing file ends.
    std::int64_t size() const { return m_size; }
    // Up to `count` bytes; the number read, 0 at the end, -1 on a failure (errno tells).
    long read(char* buffer, std::size_t count);
    // Hands the descriptor to the caller, who closes it; the input is closed afterwards.
    int release();
    void close();

private:
    int m_handle = -1;
    std::int64_t m_size = 0;
    std::u16string m_problem;
};

// The system's text for `code` in parentheses, as reasons quote it: "(Permission denied)".
std::u16string systemReason(int code);
