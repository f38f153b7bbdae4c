/*
 * Reads a message file block by block and fills a MessageHeader from it. Each block goes two ways:
 * as raw bytes to a MimePartScanner for the attachments, and as decoded text to parseHeaderText
 * for the header fields. Text that may still run on is carried into the next block. The ANSI code
 * page is shared state: it is chosen from the first block, used by toText, and put back at the
 * end.
 */
#include "tests/support/ReferenceReader.h"

#include "mailread/AnsiCodePage.h"
#include "base/AnsiText.h"
#include "base/LargeFileReader.h"
#include "mailread/HeaderLines.h"
#include "mailread/MimePartScanner.h"
#include "base/Text.h"

#include <algorithm>
#include <vector>

namespace reference {
namespace {

constexpr int64_t kBlockSize = 1048576;
// 8388608 UTF-16 units. A longer carry ends the header parsing, while the attachment scan goes on.
constexpr size_t kCarryLimit = 8u << 20;
// A full block of 1048576 bytes is no multiple of 7, so its last piece has 4 bytes.
constexpr size_t kPieceSize = 7;
const size_t npos = std::u16string::npos;

bool stopped(const MessageHeader& r)
{
    return !mayGoOn(r);
}

// A name counts only at the start of the text or right after a line feed. In "reply-to: a\nto: b"
// the "to:" at 6 is passed over and 12 is returned; -1 means not found.
long long findHeaderOnLineStart(const std::u16string& lower, const std::u16string& name)
{
    size_t p = lower.find(name);
    while (p != npos && p != 0 && lower[p - 1] != u'\n')
        p = lower.find(name, p + 1);
    return p == npos ? -1 : static_cast<long long>(p);
}

// A CR LF anywhere ahead wins over a nearer lone LF: "a\nb\r\nc" gives len 3 and brk 2. Without a
// break, len is the whole text and brk is 0.
void findLineEnd(std::u16string_view text, size_t& len, size_t& brk)
{
    size_t p = text.find(u"\r\n");
    if (p != npos) {
        len = p;
        brk = 2;
        return;
    }
    p = text.find(u'\n');
    if (p != npos) {
        len = p;
        brk = 1;
        return;
    }
    len = text.size();
    brk = 0;
}

// The text is looked at through views: the same rules without copying the rest
// of the text for every line.
std::u16string extractHeaderValue(MessageHeader& r, std::u16string_view text)
{
    std::u16string value;
    bool first = true;
    std::u16string_view rest = text;
    while (!rest.empty()) {
        if (stopped(r))
            break;
        size_t len = 0, brk = 0;
        findLineEnd(rest, len, brk);
        // A line of at most two units ends the value, just as an empty one does.
        if (len <= 2)
            break;
        const std::u16string_view line = rest.substr(0, len);
        rest = rest.substr(len + brk);
        const std::u16string_view trimmed = text::trimLeft(line);
        // Nothing was trimmed, so the line is not indented and starts something new. "From: a", "
        // b", "To: c" gives "From: a b": the name stays in the value, and folded lines are joined
        // by one space.
        if (trimmed.size() == line.size() && !first)
            break;
        if (!first && !trimmed.empty())
            value = std::u16string(text::trimRight(value)) + u' ';
        value += trimmed;
        first = false;
    }
    return value.empty() ? std::u16string(rest) : value;
}

// Needs n + 1 bytes, as the search starts at block[n], the spare zero byte. For "ab\r\nc" with n =
// 5 it returns 2, the place of the CR, so the break itself goes to the tail. Index 0 is not tested
// because block[i - 1] is read.
size_t findLastLineBreak(const std::vector<unsigned char>& block, size_t n, size_t& length)
{
    for (size_t i = n; i >= 1; --i) {
        if (block[i] == '\n') {
            if (block[i - 1] == '\r') {
                length = 2;
                return i - 1;
            }
            length = 1;
            return i;
        }
    }
    return npos;
}

std::u16string toText(const unsigned char* p, size_t n)
{
    return AnsiCodePage::current().toText(std::string_view(reinterpret_cast<const char*>(p), n));
}

}  // namespace

void parseHeaderText(MessageHeader& r, std::u16string& text, bool isFinal)
{
    if (text.empty())
        return;
    // Positions found in the lowered copy are used in the original, so lowering must not change
    // the length.
    std::u16string lower = text::lowerAscii(text);
    long long pFrom = findHeaderOnLineStart(lower, u"from:");
    if (pFrom == -1)
        pFrom = findHeaderOnLineStart(lower, u"sender:");
    const long long pDate = findHeaderOnLineStart(lower, u"date:");
    const long long pTo = findHeaderOnLineStart(lower, u"to:");
    const long long pSubject = findHeaderOnLineStart(lower, u"subject:");
    const long long pId = findHeaderOnLineStart(lower, u"message-id:");
    const long long pCc = findHeaderOnLineStart(lower, u"cc:");
    long long maxPos = std::max({0LL, pFrom, pDate, pTo, pSubject, pId, pCc});
    for (long long p : {pFrom, pDate, pTo, pSubject, pId, pCc}) {
        if (p != -1)
            storeHeaderLine(r, extractHeaderValue(r, std::u16string_view(text).substr(static_cast<size_t>(p))));
    }
    // The last field found may continue in the next block. The text is therefore cut to begin at
    // that field, which is then read again together with what follows.
    if (maxPos > 0 && !isFinal)
        text = maxPos < static_cast<long long>(text.size()) ? text.substr(static_cast<size_t>(maxPos)) : std::u16string();
    else
        text.clear();
}

void readMessageFile(MessageHeader& r, const std::u16string& path)
{
    resetHeaderRecord(r);
    LargeFileReader file;
    if (!file.open(path))
        return;
    int64_t size = file.lengthToRead();
    // The previous code page is kept for the last lines of the function, so no return may be added
    // between here and there.
    const AnsiCodePage* previousAnsi = AnsiCodePage::makeCurrent(nullptr);
    std::u16string carry;
    int64_t pos = 0;
    bool parsing = true;
    bool givenUp = false;
    // The attachments come from the MIME structure of the whole file, here fed in small
    // pieces so that lines cut between pieces are tried too.
    MimePartScanner parts;
    while (size > 0 && pos < size) {
        if (stopped(r)) {
            carry.clear();
            givenUp = true;
            break;
        }
        const size_t n = static_cast<size_t>(std::min<int64_t>(kBlockSize, size - pos));
        pos += static_cast<int64_t>(n);
        std::vector<unsigned char> block(n + 1, 0);
        file.read(block.data(), static_cast<int64_t>(n));
        // True for the first block only, since pos is larger than n afterwards. The scanner has to
        // be started before its first feed below.
        if (pos == static_cast<int64_t>(n)) {
            AnsiCodePage::makeCurrent(
                &AnsiCodePage::chosenFor(std::string_view(reinterpret_cast<const char*>(block.data()), n)));
            parts.start(AnsiCodePage::current());
        }
        for (size_t at = 0; at < n; at += kPieceSize)
            parts.feed(std::string_view(reinterpret_cast<const char*>(block.data()) + at, std::min(kPieceSize, n - at)));
        if (parts.hasEnded())
            break;
        // The header fields are done, but later blocks must still pass through the scanner.
        if (!parsing)
            continue;
        const bool last = pos >= size;
        std::u16string blockText, tail;
        if (!last) {
            size_t brkLength = 0;
            const size_t brk = stopped(r) ? npos : findLastLineBreak(block, n, brkLength);
            if (brk != npos) {
                blockText = toText(block.data(), brk);
                tail = toText(block.data() + brk, n - brk);
            } else {
                tail = toText(block.data(), n);
            }
        } else {
            blockText = toText(block.data(), n);
        }
        if (blockText.empty()) {
            carry += tail;
        } else {
            std::u16string t = carry + blockText;
            parseHeaderText(r, t, last);
            // t now holds only what parseHeaderText left over, and the tail begins with the line
            // break that was cut off, so the two join without loss.
            carry = last ? std::u16string() : t + tail;
        }
        if (hasNoListFields(r) || hasAllListFields(r) || carry.size() > kCarryLimit) {
            carry.clear();
            parsing = false;
        }
    }
    file.close();
    // After an early stop no attachments are listed, as the scan has not seen the whole file.
    // Otherwise the names are joined, such as "a.pdf <;> b.txt".
    if (size > 0 && !givenUp) {
        parts.finish();
        for (const MimePartScanner::Attachment& attachment : parts.attachments()) {
            if (!r.attachments.empty())
                r.attachments += u" <;> ";
            ansi::appendUtf8(r.attachments, attachment.name);
        }
    }
    // A carry can remain when the scanner ended before the last block. It is parsed as final text,
    // but only if an earlier parse found one of these fields.
    if ((!r.from.empty() || !r.dateText.empty() || !r.subject.empty() || !r.to.empty()) && !carry.empty())
        parseHeaderText(r, carry, true);
    AnsiCodePage::makeCurrent(previousAnsi);
    r.filePath = path;
}

}  // namespace reference
