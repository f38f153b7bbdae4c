#pragma once

#include "HeaderInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads the list fields of one message file: From (or Sender), Date, To,
// Subject, Message-ID and the attachment names of Content-Disposition lines,
// wherever they start a line, in blocks of 1 MiB, stopping as soon as it has
// what the list shows.
//
// The rules are those of a reader working on UTF-16 text made from the file's
// bytes; this one works on the bytes and decodes only the header lines it
// extracts. Header names, line breaks and the positions compared are ASCII,
// which the byte-to-text conversion keeps one-to-one, so both give the same
// fields. Bytes become text line by line (see AnsiText.h); each stretch of
// bytes that was converted separately (a block's text, the tail of a block
// cut at its last line break) is a "run", and the text carried from one block
// to the next keeps the decoding of the line it was cut from.
class CMessageHeaderReader {
public:
    void Read(ST_EML_HEADER_INFO& record, const std::u16string& path);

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
    size_t ParseHeaderText(bool isFinal);  // returns where the carried text starts, or npos for none
    size_t FindOnLineStarts(size_t (&found)[7]) const;
    size_t FindDispositionAnywhere(size_t from) const;
    std::u16string ExtractHeaderValue(size_t start, size_t& rawEnd);
    void FindLineEnd(size_t pos, size_t& lineEnd, size_t& breakLength);
    size_t NextCrLf(size_t pos);

    size_t RunEnd(size_t runIndex) const;
    size_t RunIndexOf(size_t pos) const;
    Line LineAt(size_t pos);
    void AppendDecoded(std::u16string& out, size_t begin, size_t end);
    size_t UnitCountUpTo(size_t begin, size_t end, size_t limit);
    size_t AdvanceUnits(size_t pos, size_t units, bool& midPair);
    size_t PreviousCharStart(size_t pos);

    void KeepCarry(size_t carryStart, size_t tailStart, size_t tailLength);

    ST_EML_HEADER_INFO* m_record = nullptr;
    std::string m_buffer;   // carried text, then the block being read
    size_t m_textEnd = 0;   // end of the current pass's text
    std::vector<Run> m_runs;
    Line m_lineCache{0, 0, LineMode::Auto};
    size_t m_crlfFrom = 0, m_crlfAt = 0;  // first CR LF at or after m_crlfFrom (npos: none)
    bool m_crlfValid = false;
    std::u16string m_scratch;
};

// Reads `path` into `record` with a reader kept per thread.
void ReadMessageFile(ST_EML_HEADER_INFO& record, const std::u16string& path);
