/*
 * Cuts a message stream into lines and counts those that open a part, across all nesting levels
 * together. findPartLimit does the reading and tracks offsets; PartScan remembers the boundaries
 * declared so far and compares later lines with them. A boundary counts only after its
 * declaration, so lines must reach PartScan in file order. The scan stops at the first line past
 * the limit.
 */
#include "preview/mailcomponent/PartLimit.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::size_t kScanBlock = std::size_t{64} << 10;
// A boundary is at most 70 characters; a line that declares one is seldom long, and a longer
// line's end is looked at no further.
constexpr std::size_t kMaxLineKept = 4096;
constexpr std::size_t kMaxBoundaryBytes = 200;

std::string_view withoutTrailingBlanks(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

// The prefix must already be lower case, as only the text is folded. The cast keeps bytes above
// 127 valid for tolower.
bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix)
{
    return text.size() >= lowerPrefix.size()
        && std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(),
                      [](char lower, char c) { return lower == static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
}

// The value of a "boundary=" parameter on the line, quoted or not; "" when there is none.
std::string_view declaredBoundary(std::string_view line)
{
    constexpr std::string_view kName = "boundary=";
    for (std::size_t i = 0; i + kName.size() <= line.size(); ++i) {
        if (!startsWithNoCase(line.substr(i), kName))
            continue;
        std::string_view value = line.substr(i + kName.size());
        if (!value.empty() && value.front() == '"') {
            value.remove_prefix(1);
            // Without a closing quote, find gives npos and the rest of the line is taken.
            return value.substr(0, std::min(value.find('"'), value.size()));
        }
        return value.substr(0, std::min(value.find_first_of("; \t\r"), value.size()));
    }
    return {};
}

class PartScan {
public:
    explicit PartScan(std::size_t limit) : m_limit(limit) {}

    // Takes one whole line (without its line break) that starts at `start`; true once the
    // line opens the part beyond the limit.
    bool takeLine(std::string_view line, gint64 start)
    {
        if (line.size() > 2 && line[0] == '-' && line[1] == '-') {
            const std::string_view boundary = withoutTrailingBlanks(line.substr(2));
            // A closing line such as --abc-- leaves "abc--", which does not match a declared "abc"
            // and so is not counted. With a limit of 2, the third match raises m_parts to 3 and
            // its line start is kept.
            if (!boundary.empty() && m_boundaries.count(std::string(boundary)) > 0 && ++m_parts > m_limit) {
                m_limitStart = start;
                return true;
            }
        }
        const std::string_view declared = declaredBoundary(line);
        if (!declared.empty() && declared.size() <= kMaxBoundaryBytes)
            m_boundaries.emplace(declared);
        return false;
    }

    gint64 limitStart() const { return m_limitStart; }

private:
    std::size_t m_limit;
    std::size_t m_parts = 0;
    gint64 m_limitStart = -1;
    // Holds its own copies, because the views passed in point into a line buffer that is cleared
    // after each line.
    std::unordered_set<std::string> m_boundaries;
};

}  // namespace

gint64 findPartLimit(GMimeStream* message, std::size_t limit)
{
    PartScan scan(limit);
    std::vector<char> block(kScanBlock);
    std::string line;  // the line read so far (its first kMaxLineKept bytes)
    gint64 lineStart = -1;
    bool found = false;
    g_mime_stream_reset(message);
    while (!found) {
        // Taken before the read moves the position, so that blockStart + i is the offset of byte
        // i.
        const gint64 blockStart = g_mime_stream_tell(message);
        const ssize_t got = g_mime_stream_read(message, block.data(), block.size());
        if (got <= 0)
            break;
        const char* bytes = block.data();
        const std::size_t size = static_cast<std::size_t>(got);
        std::size_t i = 0;
        while (i < size && !found) {
            // Set only where a line begins: one begun at offset 65530 keeps that offset when it
            // runs on into the next block.
            if (lineStart < 0)
                lineStart = blockStart + static_cast<gint64>(i);
            const void* lineBreak = std::memchr(bytes + i, '\n', size - i);
            const std::size_t end = lineBreak ? static_cast<std::size_t>(static_cast<const char*>(lineBreak) - bytes) : size;
            if (line.size() < kMaxLineKept)
                line.append(bytes + i, std::min(end - i, kMaxLineKept - line.size()));
            // The unfinished line stays in the buffer and the next block continues it.
            if (!lineBreak)
                break;
            found = scan.takeLine(line, lineStart);
            line.clear();
            lineStart = -1;
            i = end + 1;
        }
    }
    // The last line may lack a line break. The result can be dropped here, as limitStart() holds
    // the offset.
    if (!found && !line.empty())
        scan.takeLine(line, lineStart);
    g_mime_stream_reset(message);
    return scan.limitStart();
}
