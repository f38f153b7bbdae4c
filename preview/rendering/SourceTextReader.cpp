#include "preview/rendering/SourceTextReader.h"

#include "base/AnsiText.h"
#include "base/RunControl.h"
#include "base/RegularFileInput.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

constexpr char16_t kNulSymbol = u'\u2400';

void appendLine(std::u16string& out, std::string_view line)
{
    const std::size_t start = out.size();
    if (ansi::isValidUtf8(line))
        ansi::appendUtf8(out, line);
    else
        ansi::appendWindows1252(out, line);
    for (std::size_t i = start; i < out.size(); ++i) {
        if (out[i] == u'\0')
            out[i] = kNulSymbol;
    }
}

// Where to cut a long line so that no UTF-8 sequence is split: before the last
// character's lead byte when the line ends inside a sequence.
std::size_t utf8Boundary(std::string_view line)
{
    std::size_t cut = line.size();
    for (int back = 0; back < 3 && cut > 0; ++back) {
        const auto byte = static_cast<unsigned char>(line[cut - 1]);
        if (byte < 0x80)
            return line.size();
        --cut;
        if (byte >= 0xC0)
            return cut;  // a lead byte whose sequence may be incomplete
    }
    return line.size();
}

}  // namespace

std::u16string SourceTextReader::decodeLines(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
        appendLine(text, bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return text;
}

std::string SourceTextReader::cutLineMarker(std::uint64_t hiddenBytes)
{
    std::string digits = std::to_string(hiddenBytes);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return " [... " + digits + (hiddenBytes == 1 ? " more byte" : " more bytes") + " of this line not shown]";
}

namespace {

// Lines as they arrive in blocks, each cut to kLongestShownLine, gathered into pieces.
class ShownLines {
public:
    ShownLines(std::int64_t limit, const SourceTextReader::PieceSink& sink) : m_left(limit), m_sink(sink) {}

    bool isFull() const { return m_left <= 0 || isFullOfLines(); }
    bool isFullOfLines() const { return m_lines >= SourceTextReader::kMostShownLines; }

    // Takes bytes of the file in order, until `limit` bytes are shown; false when some were left.
    bool take(std::string_view bytes)
    {
        while (!bytes.empty() && !isFull()) {
            const std::size_t lineFeed = bytes.find('\n');
            const bool endsLine = lineFeed != std::string_view::npos;
            const std::size_t length = endsLine ? lineFeed + 1 : bytes.size();
            takeLinePart(bytes.substr(0, length), endsLine);
            bytes.remove_prefix(length);
            m_lines += endsLine ? 1 : 0;
            if (endsLine && m_pending.size() >= SourceTextReader::kLongestPiece)
                handOn(m_pending.size());
        }
        return bytes.empty();
    }

    // The end of the file (or of what is read): the last line needs no line feed.
    void finish()
    {
        if (m_hidden > 0)
            m_pending += SourceTextReader::cutLineMarker(m_hidden);
        m_hidden = 0;
        handOn(m_pending.size());
    }

private:
    void takeLinePart(std::string_view part, bool endsLine)
    {
        if (m_hidden > 0) {
            const std::size_t content = endsLine ? part.size() - 1 : part.size();
            m_hidden += content;
            m_lastHiddenByte = content > 0 ? part[content - 1] : m_lastHiddenByte;
            if (endsLine)
                endCutLine();
            return;
        }
        const std::size_t content = endsLine ? part.size() - 1 : part.size();
        const std::size_t room = SourceTextReader::kLongestShownLine - m_lineShown;
        if (content <= room) {
            show(part);
            m_lineShown = endsLine ? 0 : m_lineShown + part.size();
        } else {
            const std::size_t shown = utf8Boundary(part.substr(0, room));
            show(part.substr(0, shown));
            m_hidden = content - shown;
            m_lastHiddenByte = part[content - 1];
            if (endsLine)
                endCutLine();
        }
    }

    // The marker, then the line end; a CR before the LF is the line end's, not hidden text.
    void endCutLine()
    {
        const bool crlf = m_lastHiddenByte == '\r';
        m_pending += SourceTextReader::cutLineMarker(m_hidden - (crlf ? 1 : 0));
        m_pending += crlf ? "\r\n" : "\n";
        m_hidden = 0;
        m_lineShown = 0;
        m_lastHiddenByte = 0;
    }

    void show(std::string_view bytes)
    {
        const std::size_t taken = static_cast<std::size_t>(std::min<std::int64_t>(m_left, bytes.size()));
        m_pending.append(bytes.substr(0, taken));
        m_left -= static_cast<std::int64_t>(taken);
    }

    void handOn(std::size_t length)
    {
        if (length == 0)
            return;
        m_sink(SourceTextReader::decodeLines(std::string_view(m_pending).substr(0, length)));
        m_pending.erase(0, length);
    }

    std::int64_t m_left;
    std::size_t m_lines = 0;
    const SourceTextReader::PieceSink& m_sink;
    std::string m_pending;          // whole lines, and the start of the line being read
    std::size_t m_lineShown = 0;    // bytes of the current line in m_pending or handed on
    std::uint64_t m_hidden = 0;     // bytes of the current line not shown (> 0: it was cut)
    char m_lastHiddenByte = 0;
};

}  // namespace

SourceTextReader::Outcome SourceTextReader::read(const std::u16string& path, std::int64_t limit,
                                                 const RunControl& control, const PieceSink& sink)
{
    Outcome outcome;
    RegularFileInput input;
    if (!input.open(path, &outcome.reason))
        return outcome;
    outcome.fileSize = input.size();
    std::vector<char> block(kBlockSize);
    ShownLines lines(limit, sink);
    std::int64_t left = input.size();
    while (left > 0 && control.waitWhilePaused()) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(left, kBlockSize));
        const long got = input.read(block.data(), wanted);
        if (got < 0) {
            outcome.reason = path + u" cannot be read " + systemReason(errno) + u".";
            return outcome;
        }
        if (got == 0)
            break;  // the file became shorter
        left -= got;
        const bool allTaken = lines.take(std::string_view(block.data(), static_cast<std::size_t>(got)));
        if (lines.isFull()) {
            outcome.cut = !allTaken || left > 0;
            outcome.cutAtLines = outcome.cut && lines.isFullOfLines();
            break;
        }
    }
    if (control.state() != RunState::Stopping)
        lines.finish();
    outcome.read = true;
    return outcome;
}
