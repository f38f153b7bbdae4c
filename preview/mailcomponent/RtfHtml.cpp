/*
 * Walks the RTF once, byte by byte, and collects the HTML wrapped in it. Reader::html keeps a
 * stack of group states; control words change the top state, and text is added only while that
 * state shows it. Eight-bit text waits in m_pending until flush converts it, while text that is
 * already UTF-8 goes to m_html after a flush, which keeps the two in order. fromHtml has its
 * answer only once html has run.
 */
#include "preview/mailcomponent/RtfHtml.h"

#include "base/Text.h"
#include "mailread/AnsiCodePage.h"
#include "preview/mailcomponent/MimeText.h"

#include <cctype>
#include <vector>

namespace {

// A group starts with a copy of the state around it, and its own changes end with its closing
// brace.
struct GroupState {
    bool skipped = false;     // an ignorable destination or a font, colour or picture table
    bool suppressed = false;  // inside \htmlrtf: RTF rendering of the HTML, not the HTML itself
    int unicodeSkip = 1;      // characters after a \u escape that stand in for it (\uc)
};

class Reader {
public:
    explicit Reader(std::string_view rtf) : m_rtf(rtf) {}

    std::string html()
    {
        std::vector<GroupState> groups{GroupState{}};
        while (m_at < m_rtf.size()) {
            const char c = m_rtf[m_at++];
            if (c == '{') {
                groups.push_back(groups.back());
                m_groupStart = true;
            } else if (c == '}') {
                // The outermost state stays even when the text closes more groups than it opens,
                // since groups.back() needs an element.
                if (groups.size() > 1)
                    groups.pop_back();
                m_groupStart = false;
            } else if (c == '\\') {
                controlWord(groups.back());
                m_groupStart = false;
            } else if (c != '\r' && c != '\n') {
                emitByte(groups.back(), c);
                m_groupStart = false;
            }
        }
        flush();
        return m_html;
    }

private:
    void controlWord(GroupState& group)
    {
        if (m_at >= m_rtf.size())
            return;
        const char first = m_rtf[m_at];
        if (!std::isalpha(static_cast<unsigned char>(first))) {
            ++m_at;
            controlSymbol(group, first);
            return;
        }
        std::string word;
        while (m_at < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_at])))
            word += m_rtf[m_at++];
        bool hasNumber = false;
        long number = 0;
        bool negative = m_at < m_rtf.size() && m_rtf[m_at] == '-';
        if (negative)
            ++m_at;
        while (m_at < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_at]))) {
            // Further digits are consumed but no longer counted, so the value stays at or below
            // 999999999 and fits a 32-bit long.
            if (number < 100000000)
                number = number * 10 + (m_rtf[m_at] - '0');
            hasNumber = true;
            ++m_at;
        }
        if (negative)
            number = -number;
        // One space ends the word and belongs to it; a second one is text.
        if (m_at < m_rtf.size() && m_rtf[m_at] == ' ')
            ++m_at;
        applyWord(group, word, hasNumber, number);
    }

    void controlSymbol(GroupState& group, char symbol)
    {
        if (symbol == '\'') {
            if (m_at + 2 <= m_rtf.size() && std::isxdigit(static_cast<unsigned char>(m_rtf[m_at])) &&
                std::isxdigit(static_cast<unsigned char>(m_rtf[m_at + 1]))) {
                // The escape gives a byte in the document's code page, not a character: \'e9 adds
                // 0xE9, which flush turns into é under windows-1252.
                emitByte(group, static_cast<char>(std::stoi(std::string(m_rtf.substr(m_at, 2)), nullptr, 16)));
                m_at += 2;
            } else if (m_at < m_rtf.size() && std::isxdigit(static_cast<unsigned char>(m_rtf[m_at]))) {
                ++m_at;  // an escape cut off at the end of the text
            }
        } else if (symbol == '*') {
            // Stays set until the next control word, which applyWord then takes as the name of an
            // ignorable destination.
            m_ignorable = true;
        } else if (symbol == '~') {
            emitUtf8(group, "\xC2\xA0");
        } else if (symbol == '\\' || symbol == '{' || symbol == '}') {
            emitByte(group, symbol);
        }
    }

    void applyWord(GroupState& group, const std::string& word, bool hasNumber, long number)
    {
        // A word such as \info opens a destination to skip only at the start of its group;
        // elsewhere it is passed over.
        const bool destination = m_groupStart || m_ignorable;
        m_groupStart = false;
        if (m_ignorable) {
            m_ignorable = false;
            // The HTML's own tags; every other ignorable destination is left out.
            if (word == "htmltag") {
                // The tag shows even where \htmlrtf hides the text around it, and the closing
                // brace brings the hiding back. A skipped outer group still hides it.
                group.suppressed = false;
                return;
            }
            group.skipped = true;
            return;
        }
        if (destination && (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
                            word == "pict" || word == "header" || word == "footer")) {
            group.skipped = true;
        } else if (word == "fromhtml") {
            m_fromHtml = true;
        } else if (word == "ansicpg" && hasNumber) {
            const AnsiCodePage* codePage = AnsiCodePage::forCodePage(static_cast<unsigned>(number));
            // The bytes gathered so far belong to the former charset, so they are converted before
            // it changes.
            flush();
            m_charset = codePage ? codePage->charsetName() : std::string("windows-1252");
        } else if (word == "htmlrtf") {
            // \htmlrtf and \htmlrtf1 hide what follows, \htmlrtf0 shows it again.
            group.suppressed = !hasNumber || number != 0;
        } else if (word == "uc" && hasNumber) {
            group.unicodeSkip = static_cast<int>(number);
        } else if (word == "u" && hasNumber) {
            emitCodePoint(group, static_cast<unsigned long>(number < 0 ? number + 65536 : number));
            skipStandIns(group.unicodeSkip);
        } else if (word == "par" || word == "line") {
            emitUtf8(group, "\r\n");
        } else if (word == "tab") {
            emitUtf8(group, "\t");
        }
    }

    // The characters after \uN that readers without Unicode show instead: one \'hh or one byte each.
    void skipStandIns(int count)
    {
        for (int i = 0; i < count && m_at < m_rtf.size(); ++i) {
            if (m_rtf[m_at] == '{' || m_rtf[m_at] == '}')
                return;
            if (m_rtf.compare(m_at, 2, "\\'") == 0)
                m_at += 4;
            else if (m_rtf[m_at] == '\\')
                return;
            else
                ++m_at;
        }
    }

    bool shown(const GroupState& group) const { return !group.skipped && !group.suppressed; }

    void emitByte(const GroupState& group, char byte)
    {
        if (shown(group))
            m_pending += byte;
    }

    void emitUtf8(const GroupState& group, const char* text)
    {
        if (!shown(group))
            return;
        flush();
        m_html += text;
    }

    void emitCodePoint(const GroupState& group, unsigned long code)
    {
        // Zero would end the C string handed to emitUtf8, so it becomes the replacement character,
        // as do values out of range.
        if (code == 0 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        std::string utf8;
        text::appendUtf8CodePoint(utf8, static_cast<char32_t>(code));
        emitUtf8(group, utf8.c_str());
    }

    // Text in the document's code page joins the UTF-8 output.
    void flush()
    {
        if (m_pending.empty())
            return;
        // A whole run is converted at once because in a double-byte code page one character can
        // span two \'hh escapes.
        m_html += convertToUtf8(m_pending, m_charset.c_str(), "windows-1252");
        m_pending.clear();
    }

public:
    bool fromHtml() const { return m_fromHtml; }

private:
    std::string_view m_rtf;
    std::size_t m_at = 0;
    bool m_groupStart = false;
    bool m_ignorable = false;
    bool m_fromHtml = false;
    std::string m_charset = "windows-1252";
    std::string m_pending;  // bytes in m_charset not yet converted
    std::string m_html;
};

}  // namespace

std::string htmlFromRtf(std::string_view rtf)
{
    if (rtf.substr(0, 5) != "{\\rtf")
        return {};
    Reader reader(rtf);
    std::string html = reader.html();
    // Whether \fromhtml occurs is known only after the whole run; without it the collected text is
    // dropped.
    return reader.fromHtml() ? html : std::string();
}
