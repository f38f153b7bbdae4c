#pragma once

#include <QByteArray>

#include <cstddef>
#include <string>
#include <vector>

// Reads a hand-over message (see InstanceServer) as its bytes arrive: each piece is looked at
// once, so a long message costs no more than its size however it is cut. Only the first
// kMaxPaths paths are kept; the rest are counted.
class HandOverReader {
public:
    static constexpr std::size_t kMaxPaths = 1000;

    // Takes the next bytes; true once the message is complete (the bytes after its end are left).
    bool take(const char* bytes, std::size_t size);
    bool isComplete() const { return m_complete; }

    const std::vector<std::u16string>& paths() const { return m_paths; }
    std::vector<std::u16string> takePaths() { return std::move(m_paths); }
    std::size_t leftOut() const { return m_leftOut; }

private:
    std::string m_current;  // the path read so far, when it is kept
    bool m_currentStarted = false;
    bool m_complete = false;
    std::vector<std::u16string> m_paths;
    std::size_t m_leftOut = 0;
};
