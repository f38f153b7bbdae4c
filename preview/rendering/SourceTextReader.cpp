#include "preview/rendering/SourceTextReader.h"

#include "base/AnsiText.h"
#include "base/RunControl.h"
#include "preview/rendering/RegularFileInput.h"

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

SourceTextReader::Outcome SourceTextReader::read(const std::u16string& path, std::int64_t limit,
                                                 const RunControl& control, const PieceSink& sink)
{
    Outcome outcome;
    RegularFileInput input;
    if (!input.open(path, &outcome.reason))
        return outcome;
    outcome.fileSize = input.size();
    outcome.cut = input.size() > limit;
    std::vector<char> block(kBlockSize);
    std::string carried;  // the start of a line that the previous block cut
    std::int64_t left = std::min(input.size(), limit);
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
        const std::string_view bytes(block.data(), static_cast<std::size_t>(got));
        const std::size_t lastBreak = bytes.rfind('\n');
        if (lastBreak != std::string_view::npos) {
            carried.append(bytes.substr(0, lastBreak + 1));
            sink(decodeLines(carried));
            carried.assign(bytes.substr(lastBreak + 1));
        } else {
            carried.append(bytes);
            if (carried.size() >= kLongestPiece) {
                const std::size_t cut = utf8Boundary(carried);
                sink(decodeLines(std::string_view(carried).substr(0, cut)));
                carried.erase(0, cut);
            }
        }
    }
    if (!carried.empty() && control.state() != RunState::Stopping)
        sink(decodeLines(carried));
    outcome.read = true;
    return outcome;
}
