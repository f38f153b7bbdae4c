#pragma once

#include "mailread/AnsiCodePage.h"
#include "mailread/MessageHeader.h"
#include "mailread/MimePartScanner.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads the list fields of one message file: From (or Sender), Date, To,
// Subject and Message-ID wherever they start a line, in blocks of 1 MiB,
// parsing header text until it has them; and the attachment names the
// preview lists, from the MIME structure of every block (MimePartScanner).
//
// The rules are those of a reader working on UTF-16 text made from the file's
// bytes; this one works on the bytes and decodes only the header lines it
// extracts. Header names, line breaks and the positions compared are ASCII,
// which the byte-to-text conversion keeps one-to-one, so both give the same
// fields. Bytes become text line by line (see AnsiCodePage.h); in a code page
// of several bytes per character a match is taken only where a character
// starts, since a second byte can look like an ASCII letter. Each stretch of
// bytes that was converted separately (a block's text, the tail of a block
// cut at its last line break) is a "run", and the text carried from one block
// to the next keeps the decoding of the line it was cut from.
class MessageHeaderReader {
public:
    void read(MessageHeader& record, const std::u16string& path);

private:
    enum class LineMode : unsigned char { Auto, Utf8, Ansi };
    struct Run {
        size_t start;
        LineMode firstLineMode;
    };
    struct Line {
        size_t start;
        size_t end;  // after its LF, or the end of its run
        LineMode mode;
    };

    // The text of one pass: m_buffer[0, m_textEnd), split into m_runs.
    size_t parseHeaderText(bool isFinal);  // returns where the carried text starts, or npos for none
    static constexpr size_t kHeaderNameCount = 7;
    size_t findOnLineStarts(size_t (&found)[kHeaderNameCount]) const;
    std::u16string extractHeaderValue(size_t start, size_t& rawEnd);
    void findLineEnd(size_t pos, size_t& lineEnd, size_t& breakLength);
    size_t nextCrLf(size_t pos);

    size_t endOfRun(size_t runIndex) const;
    size_t runIndexOf(size_t pos) const;
    Line lineAt(size_t pos);
    void appendDecoded(std::u16string& out, size_t begin, size_t end);
    size_t unitCountUpTo(size_t begin, size_t end, size_t limit);

    void keepCarry(size_t carryStart, size_t tailStart, size_t tailLength);
    void appendAttachmentNames(MessageHeader& record, const std::u16string& path);

    MessageHeader* m_record = nullptr;
    std::string m_buffer;   // carried text, then the block being read
    size_t m_textEnd = 0;   // end of the current pass's text
    std::vector<Run> m_runs;
    Line m_lineCache{0, 0, LineMode::Auto};
    size_t m_crlfFrom = 0, m_crlfAt = 0;  // first CR LF at or after m_crlfFrom (npos: none)
    bool m_crlfValid = false;
    std::u16string m_scratch;
    const AnsiCodePage* m_ansi = &AnsiCodePage::western();
    MimePartScanner m_parts;
};

// Reads `path` into `record` with a reader kept per thread.
void readMessageFile(MessageHeader& record, const std::u16string& path);
