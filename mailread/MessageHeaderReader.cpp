#include "mailread/MessageHeaderReader.h"

#include "base/AnsiText.h"
#include "base/LargeFileReader.h"
#include "base/NativePath.h"
#include "base/PartialMessageFiles.h"
#include "mailread/AttachmentFileName.h"
#include "mailread/HeaderLines.h"
#include "mailread/MimePartScanner.h"
#include "base/Text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int64_t kBlockSize = 1048576;
// A header line longer than this is not mail; reading stops rather than grow.
constexpr size_t kCarryLimit = 8u << 20;
constexpr size_t npos = std::string::npos;

enum class HeaderName { From, Sender, Date, To, Subject, MessageId, Cc };
constexpr size_t kHeaderNameCount = 7;

// Where a header name sits in kNames and in the positions found.
constexpr size_t at(HeaderName name)
{
    return static_cast<size_t>(name);
}

struct NameText {
    const char* text;
    size_t length;
};
constexpr NameText kNames[kHeaderNameCount] = {
    {"from:", 5}, {"sender:", 7}, {"date:", 5}, {"to:", 3},
    {"subject:", 8}, {"message-id:", 11}, {"cc:", 3},
};

inline unsigned char lowerByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

bool matchesNoCase(const char* p, const char* lowerName, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (lowerByte(static_cast<unsigned char>(p[i])) != static_cast<unsigned char>(lowerName[i]))
            return false;
    return true;
}

}  // namespace

void MessageHeaderReader::read(MessageHeader& record, const std::u16string& path)
{
    m_record = &record;
    resetHeaderRecord(record);
    LargeFileReader file;
    if (!file.open(path))
        return;
    int64_t size = file.lengthToRead();

    m_runs.clear();
    m_ansi = &AnsiCodePage::western();
    const AnsiCodePage* previousAnsi = AnsiCodePage::makeCurrent(nullptr);
    size_t carryLength = 0;
    int64_t pos = 0;
    // The header text is parsed until the list fields are known; the attachments need every
    // block, as they follow from the whole MIME structure.
    bool parsing = true;
    bool givenUp = false;
    while (size > 0 && pos < size) {
        if (!mayGoOn(record)) {
            carryLength = 0;
            givenUp = true;
            break;
        }
        const size_t n = static_cast<size_t>(std::min(kBlockSize, size - pos));
        pos += static_cast<int64_t>(n);
        const bool last = pos >= size;

        m_buffer.resize(carryLength + n + 1);
        char* block = m_buffer.data() + carryLength;
        std::memset(block, 0, n + 1);
        file.read(block, static_cast<int64_t>(n));  // what a failed read leaves is zeros
        if (pos == static_cast<int64_t>(n)) {
            m_ansi = &AnsiCodePage::chosenFor(std::string_view(block, n));
            previousAnsi = AnsiCodePage::makeCurrent(m_ansi);
            m_parts.start(*m_ansi);
        }
        m_parts.feed(std::string_view(block, n));
        if (m_parts.hasEnded())
            break;
        if (!parsing)
            continue;

        size_t textLength = n, tailStart = n, tailLength = 0;
        if (!last) {
            // The block's text ends before its last line break (position 0 is
            // never taken as a line feed); the rest waits for the next block.
            const void* lf = n > 1 && mayGoOn(record) ? memrchr(block + 1, '\n', n - 1) : nullptr;
            if (lf) {
                const size_t i = static_cast<const char*>(lf) - block;
                tailStart = block[i - 1] == '\r' ? i - 1 : i;
            } else {
                tailStart = 0;
            }
            textLength = tailStart;
            tailLength = n - tailStart;
        }
        // Each converted stretch ends at its own first zero byte.
        if (const void* z = std::memchr(block, 0, textLength))
            textLength = static_cast<const char*>(z) - block;
        if (const void* z = std::memchr(block + tailStart, 0, tailLength))
            tailLength = static_cast<const char*>(z) - (block + tailStart);

        if (textLength == 0) {
            std::memmove(block, block + tailStart, tailLength);
            if (tailLength > 0)
                m_runs.push_back({carryLength, LineMode::Auto});
            carryLength += tailLength;
        } else {
            m_runs.push_back({carryLength, LineMode::Auto});
            m_textEnd = carryLength + textLength;
            const size_t carryStart = parseHeaderText(last);
            if (last || carryStart == npos) {
                // Nothing of this text is carried; only the tail, if any, is.
                std::memmove(m_buffer.data(), block + tailStart, tailLength);
                m_runs.clear();
                if (tailLength > 0)
                    m_runs.push_back({0, LineMode::Auto});
                carryLength = tailLength;
            } else {
                keepCarry(carryStart, carryLength + tailStart, tailLength);
                carryLength = m_textEnd - carryStart + tailLength;
            }
            if (last)
                carryLength = 0;  // the last text was read whole; nothing is left to parse again
        }
        // Header text is not looked for after a first block without any list field.
        if (hasNoListFields(record) || hasAllListFields(record) || carryLength > kCarryLimit) {
            carryLength = 0;
            parsing = false;
        }
    }
    file.close();
    if (size > 0 && !givenUp) {
        m_parts.finish();
        appendAttachmentNames(record, path);
    }

    if ((!record.from.empty() || !record.dateText.empty() || !record.subject.empty() || !record.to.empty()) &&
        carryLength > 0) {
        m_textEnd = carryLength;
        parseHeaderText(true);
    }
    AnsiCodePage::makeCurrent(previousAnsi);
    record.filePath = path;
    if (m_buffer.capacity() > 4 * static_cast<size_t>(kBlockSize))
        std::string().swap(m_buffer);  // do not keep a huge carry's memory for the next file
}

void MessageHeaderReader::keepCarry(size_t carryStart, size_t tailStart, size_t tailLength)
{
    const LineMode firstMode = lineAt(carryStart).mode;
    std::vector<Run> kept;
    kept.push_back({0, firstMode});
    for (const Run& run : m_runs)
        if (run.start > carryStart)
            kept.push_back({run.start - carryStart, run.firstLineMode});
    const size_t carried = m_textEnd - carryStart;
    std::memmove(m_buffer.data(), m_buffer.data() + carryStart, carried);
    std::memmove(m_buffer.data() + carried, m_buffer.data() + tailStart, tailLength);
    if (tailLength > 0)
        kept.push_back({carried, LineMode::Auto});
    m_runs.swap(kept);
}

size_t MessageHeaderReader::parseHeaderText(bool isFinal)
{
    m_lineCache = {0, 0, LineMode::Auto};
    m_crlfValid = false;
    if (m_textEnd == 0)
        return npos;

    size_t found[kHeaderNameCount];
    findOnLineStarts(found);
    const auto where = [&found](HeaderName name) { return found[at(name)]; };
    const size_t pFrom = where(HeaderName::From) != npos ? where(HeaderName::From) : where(HeaderName::Sender);
    const size_t listFields[] = {pFrom, where(HeaderName::Date), where(HeaderName::To), where(HeaderName::Subject),
                                 where(HeaderName::MessageId), where(HeaderName::Cc)};
    size_t maxPos = 0;
    for (size_t p : listFields)
        if (p != npos)
            maxPos = std::max(maxPos, p);

    for (size_t p : listFields) {
        if (p == npos)
            continue;
        size_t rawEnd = 0;
        const std::u16string line = extractHeaderValue(p, rawEnd);
        if (line.empty())
            return npos;  // stopped
        storeHeaderLine(*m_record, line);
    }

    if (maxPos > 0 && !isFinal)
        return maxPos;
    return npos;
}

size_t MessageHeaderReader::findOnLineStarts(size_t (&found)[kHeaderNameCount]) const
{
    std::fill(std::begin(found), std::end(found), npos);
    const char* text = m_buffer.data();
    size_t missing = kHeaderNameCount;
    for (size_t pos = 0; pos < m_textEnd && missing > 0;) {
        const unsigned char first = lowerByte(static_cast<unsigned char>(text[pos]));
        for (size_t k = 0; k < kHeaderNameCount; ++k) {
            if (found[k] != npos || static_cast<unsigned char>(kNames[k].text[0]) != first)
                continue;
            if (m_textEnd - pos >= kNames[k].length && matchesNoCase(text + pos, kNames[k].text, kNames[k].length)) {
                found[k] = pos;
                --missing;
            }
        }
        const void* lf = std::memchr(text + pos, '\n', m_textEnd - pos);
        if (!lf)
            break;
        pos = static_cast<const char*>(lf) - text + 1;
    }
    return missing;
}

// Unfolds the header that starts at `start`: its first line, then every
// following line that begins with white space. Each fold (the white space
// around a line break) becomes one blank; a line of white space alone adds nothing.
std::u16string MessageHeaderReader::extractHeaderValue(size_t start, size_t& rawEnd)
{
    std::u16string value;
    bool first = true;
    size_t pos = start;
    while (pos < m_textEnd) {
        if (!mayGoOn(*m_record))
            return std::u16string();
        size_t lineEnd = 0, breakLength = 0;
        findLineEnd(pos, lineEnd, breakLength);
        if (unitCountUpTo(pos, lineEnd, 2) <= 2)
            break;
        m_scratch.clear();
        appendDecoded(m_scratch, pos, lineEnd);
        const std::u16string_view line = text::trimLeft(m_scratch);
        if (line.size() == m_scratch.size() && !first)
            break;
        if (!first && !line.empty()) {
            value.resize(text::trimRight(value).size());
            value.push_back(u' ');
        }
        value.append(line);
        first = false;
        pos = lineEnd + breakLength;
    }
    rawEnd = pos;
    return value;
}

// A line runs to the first CR LF pair of the remaining text; without one, to
// the first LF; without that, to the end of the text.
void MessageHeaderReader::findLineEnd(size_t pos, size_t& lineEnd, size_t& breakLength)
{
    const size_t crlf = nextCrLf(pos);
    if (crlf != npos) {
        lineEnd = crlf;
        breakLength = 2;
        return;
    }
    const void* lf = std::memchr(m_buffer.data() + pos, '\n', m_textEnd - pos);
    if (lf) {
        lineEnd = static_cast<const char*>(lf) - m_buffer.data();
        breakLength = 1;
        return;
    }
    lineEnd = m_textEnd;
    breakLength = 0;
}

size_t MessageHeaderReader::nextCrLf(size_t pos)
{
    if (m_crlfValid && pos >= m_crlfFrom && (m_crlfAt == npos || pos <= m_crlfAt))
        return m_crlfAt;
    const char* text = m_buffer.data();
    const void* hit = pos < m_textEnd ? memmem(text + pos, m_textEnd - pos, "\r\n", 2) : nullptr;
    m_crlfFrom = pos;
    m_crlfAt = hit ? static_cast<const char*>(hit) - text : npos;
    m_crlfValid = true;
    return m_crlfAt;
}

size_t MessageHeaderReader::endOfRun(size_t runIndex) const
{
    return runIndex + 1 < m_runs.size() ? m_runs[runIndex + 1].start : m_textEnd;
}

size_t MessageHeaderReader::runIndexOf(size_t pos) const
{
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), pos,
                                        [](size_t p, const Run& run) { return p < run.start; });
    return after == m_runs.begin() ? 0 : static_cast<size_t>(after - m_runs.begin() - 1);
}

// The converted line that holds `pos`: up to and including its LF, never
// beyond the stretch of bytes it was converted with.
MessageHeaderReader::Line MessageHeaderReader::lineAt(size_t pos)
{
    if (pos >= m_lineCache.start && pos < m_lineCache.end)
        return m_lineCache;
    const size_t run = runIndexOf(pos);
    const size_t runStart = m_runs.empty() ? 0 : m_runs[run].start;
    const size_t runEnd = m_runs.empty() ? m_textEnd : endOfRun(run);
    const char* text = m_buffer.data();
    Line line{runStart, runEnd, LineMode::Auto};
    if (pos > runStart)
        if (const void* lf = memrchr(text + runStart, '\n', pos - runStart))
            line.start = static_cast<const char*>(lf) - text + 1;
    if (const void* lf = std::memchr(text + pos, '\n', runEnd - pos))
        line.end = static_cast<const char*>(lf) - text + 1;
    if (line.start == runStart && !m_runs.empty() && m_runs[run].firstLineMode != LineMode::Auto)
        line.mode = m_runs[run].firstLineMode;
    else
        line.mode = ansi::isValidUtf8(std::string_view(text + line.start, line.end - line.start)) ? LineMode::Utf8
                                                                                                  : LineMode::Ansi;
    m_lineCache = line;
    return line;
}

void MessageHeaderReader::appendDecoded(std::u16string& out, size_t begin, size_t end)
{
    const char* text = m_buffer.data();
    while (begin < end) {
        const Line line = lineAt(begin);
        const size_t stop = std::min(end, line.end);
        const std::string_view bytes(text + begin, stop - begin);
        if (line.mode == LineMode::Utf8)
            ansi::appendUtf8(out, bytes);
        else
            m_ansi->append(out, bytes);
        begin = stop;
    }
}

// Number of UTF-16 units of [begin, end), exact up to `limit` + 1.
size_t MessageHeaderReader::unitCountUpTo(size_t begin, size_t end, size_t limit)
{
    if (end - begin > 4 * limit)
        return limit + 1;  // no character takes more than four bytes per unit
    std::u16string units;
    appendDecoded(units, begin, end);
    return units.size();
}

// The names the scan found; in an Apple Mail "N.partial.emlx" the empty part kept in place of
// a file Apple Mail stores beside the message gives way to that file, and files of no listed
// part come last.
void MessageHeaderReader::appendAttachmentNames(MessageHeader& record, const std::u16string& path)
{
    std::vector<PartialMessageFile> files = partialMessageFiles(pathToNative(path));
    std::vector<std::string> names;
    for (const MimePartScanner::Attachment& attachment : m_parts.attachments()) {
        const std::vector<PartialMessageFile> standIns = takePartFiles(files, attachment.partNumber);
        if (standIns.empty())
            names.push_back(attachment.name);
        for (const PartialMessageFile& file : standIns)
            names.push_back(cleanAttachmentFileName(file.name, names.size() + 1, {}));
    }
    for (const PartialMessageFile& file : files)
        names.push_back(cleanAttachmentFileName(file.name, names.size() + 1, {}));
    for (const std::string& name : names) {
        if (!record.attachments.empty())
            record.attachments += u" <;> ";
        ansi::appendUtf8(record.attachments, name);
    }
}

void readMessageFile(MessageHeader& record, const std::u16string& path)
{
    thread_local MessageHeaderReader reader;
    reader.read(record, path);
}
