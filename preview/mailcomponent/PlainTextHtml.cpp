#include "preview/mailcomponent/PlainTextHtml.h"

#include <cctype>
#include <vector>

namespace {

struct FlowedLine {
    std::string_view text;
    std::size_t quoteDepth = 0;
    bool soft = false;
};

FlowedLine splitFlowedLine(std::string_view line, bool delSp)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    FlowedLine result;
    while (result.quoteDepth < line.size() && line[result.quoteDepth] == '>')
        ++result.quoteDepth;
    std::string_view content = line.substr(result.quoteDepth);
    if (!content.empty() && content.front() == ' ')
        content.remove_prefix(1);
    bool signature = content == "-- ";
    result.soft = !signature && !content.empty() && content.back() == ' ';
    if (result.soft && delSp)
        content.remove_suffix(1);
    result.text = content;
    return result;
}

bool asciiStartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

std::size_t linkPrefixLength(std::string_view rest)
{
    for (std::string_view prefix : {"http://", "https://", "mailto:"}) {
        if (asciiStartsWithNoCase(rest, prefix))
            return prefix.size();
    }
    return 0;
}

bool endsLink(char c)
{
    return static_cast<unsigned char>(c) <= ' ' || c == '<' || c == '>' || c == '"' || c == '\'' || c == '`';
}

bool isTrailingPunctuation(char c)
{
    return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')' || c == ']';
}

bool startsWord(std::string_view text, std::size_t pos)
{
    if (pos == 0)
        return true;
    unsigned char before = static_cast<unsigned char>(text[pos - 1]);
    return !(std::isalnum(before) || before == '_' || before == '/' || before == '@');
}

// Length of the link starting at `pos`, 0 when none starts there.
std::size_t linkLength(std::string_view text, std::size_t pos)
{
    std::size_t prefix = linkPrefixLength(text.substr(pos));
    if (prefix == 0 || !startsWord(text, pos))
        return 0;
    std::size_t end = pos + prefix;
    while (end < text.size() && !endsLink(text[end]))
        ++end;
    while (end > pos + prefix && isTrailingPunctuation(text[end - 1]))
        --end;
    return end > pos + prefix ? end - pos : 0;
}

// The web view lays out one block of megabytes of text very slowly (most of a minute
// for 16 MB), so a long text is written as blocks of at most this many bytes, which
// look the same as one. Those blocks are laid out only when scrolled into view
// (content-visibility), so 16 MB show in about a second; until then each counts as
// about as tall as a block of text that size in the pane.
constexpr std::size_t kPieceBytes = std::size_t{64} << 10;
constexpr char kPieceStyle[] = "white-space: pre-wrap; overflow-wrap: anywhere; font-family: monospace";
constexpr char kLaterPieceStyle[] = "; content-visibility: auto; contain-intrinsic-size: auto 8000px";

// Where the block that starts at `start` ends: after its last line break, or (in a
// longer line) before the UTF-8 sequence that would cross the limit.
std::size_t pieceEnd(std::string_view text, std::size_t start)
{
    if (text.size() - start <= kPieceBytes)
        return text.size();
    const std::size_t lineBreak = text.substr(start, kPieceBytes).rfind('\n');
    if (lineBreak != std::string_view::npos)
        return start + lineBreak + 1;
    std::size_t end = start + kPieceBytes;
    while (end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

// One block: escaped text with its web and mail links made clickable.
void appendPiece(std::string& block, std::string_view text, bool oneOfMany)
{
    block += "<div style=\"";
    block += kPieceStyle;
    if (oneOfMany)
        block += kLaterPieceStyle;
    block += "\">";
    std::size_t plainStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = 0;
        char c = text[pos];
        if (c == 'h' || c == 'H' || c == 'm' || c == 'M')
            length = linkLength(text, pos);
        if (length == 0) {
            ++pos;
            continue;
        }
        block += escapeHtml(text.substr(plainStart, pos - plainStart));
        std::string link = escapeHtml(text.substr(pos, length));
        block += "<a href=\"" + link + "\">" + link + "</a>";
        pos += length;
        plainStart = pos;
    }
    block += escapeHtml(text.substr(plainStart));
    block += "</div>";
}

}  // namespace

std::string unwrapFlowed(std::string_view text, bool delSp)
{
    std::string result;
    result.reserve(text.size());
    bool joining = false;
    std::size_t joinDepth = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        FlowedLine line = splitFlowedLine(text.substr(start, end - start), delSp);
        if (joining && line.quoteDepth != joinDepth)
            result += '\n';
        if (!joining || line.quoteDepth != joinDepth) {
            result.append(line.quoteDepth, '>');
            if (line.quoteDepth > 0)
                result += ' ';
        }
        result += line.text;
        joining = line.soft;
        joinDepth = line.quoteDepth;
        if (last)
            break;
        if (!joining)
            result += '\n';
        start = end + 1;
    }
    return result;
}

std::string escapeHtml(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        case '\r': break;
        default: result += c; break;
        }
    }
    return result;
}

std::string plainTextToHtmlBlock(std::string_view text)
{
    std::string block;
    block.reserve(text.size() + text.size() / 4 + 128);
    const bool many = text.size() > kPieceBytes;
    std::size_t start = 0;
    do {
        const std::size_t end = pieceEnd(text, start);
        appendPiece(block, text.substr(start, end - start), many);
        start = end;
    } while (start < text.size());
    return block;
}

std::string htmlPage(std::string_view bodyHtml)
{
    std::string page = kPlainTextPageStart;
    page += "<head><meta charset=\"utf-8\"></head>\n<body>";
    page += bodyHtml;
    page += "</body></html>\n";
    return page;
}

std::string plainTextToHtml(std::string_view text)
{
    return htmlPage(plainTextToHtmlBlock(text));
}
