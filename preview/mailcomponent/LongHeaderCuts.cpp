#include "preview/mailcomponent/LongHeaderCuts.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kScanBlock = std::size_t{64} << 10;

// One cut: the bytes from `keepEnd` up to `resumeAt` (where the field's line break is) go. A cut of
// whole lines (the end of an over-long header block) keeps the line break before it.
struct Cut {
    gint64 keepEnd;
    gint64 resumeAt;
    bool wholeLines = false;
};

// Walks the header block line by line, by the positions of its line breaks, and notes
// the fields (a line and the folded lines after it) longer than the limit.
class HeaderScan {
public:
    HeaderScan(std::size_t limit, std::size_t maxFields) : m_limit(static_cast<gint64>(limit)), m_maxFields(maxFields) {}

    // Takes the next block; false once the blank line that ends the header block is found.
    bool take(const char* bytes, std::size_t size, gint64 blockStart)
    {
        std::size_t i = 0;
        while (i < size) {
            if (m_atLineStart) {
                m_lineStart = blockStart + static_cast<gint64>(i);
                m_first = bytes[i];
                m_atLineStart = false;
            }
            const void* found = std::memchr(bytes + i, '\n', size - i);
            if (!found) {
                m_lastByte = bytes[size - 1];
                return true;
            }
            const std::size_t j = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
            const gint64 lineBreak = blockStart + static_cast<gint64>(j);
            const gint64 length = lineBreak - m_lineStart;
            if (length == 0 || (length == 1 && m_first == '\r')) {
                finishField(m_previousLineEnd);
                if (m_blockCut >= 0)
                    m_cuts.push_back({m_blockCut, m_lineStart, true});
                return false;
            }
            if (m_first != ' ' && m_first != '\t')
                ++m_fields;
            if (m_blockCut < 0 && m_fields > m_maxFields) {
                finishField(m_previousLineEnd);
                m_blockCut = m_lineStart;  // the lines from here to the blank line go
            }
            const bool crlf = (j > 0 ? bytes[j - 1] : m_lastByte) == '\r';
            startLine();
            m_previousLineEnd = crlf ? lineBreak - 1 : lineBreak;
            m_atLineStart = true;
            i = j + 1;
        }
        m_lastByte = bytes[size - 1];
        return true;
    }

    // The file (or the readable part of it) ended at `end` inside the header block.
    void end(gint64 end)
    {
        if (m_blockCut >= 0) {
            m_cuts.push_back({m_blockCut, end, true});
            return;
        }
        if (m_atLineStart) {
            finishField(m_previousLineEnd);
            return;
        }
        startLine();
        finishField(end);
    }

    const std::vector<Cut>& cuts() const { return m_cuts; }

private:
    // A line that does not start with white space starts a new field.
    void startLine()
    {
        if (m_fieldStart >= 0 && (m_first == ' ' || m_first == '\t'))
            return;
        finishField(m_previousLineEnd);
        m_fieldStart = m_lineStart;
    }

    void finishField(gint64 contentEnd)
    {
        if (m_blockCut >= 0) {
            m_fieldStart = -1;
            return;
        }
        if (m_fieldStart >= 0 && contentEnd - m_fieldStart > m_limit)
            m_cuts.push_back({m_fieldStart + m_limit, contentEnd});
        m_fieldStart = -1;
    }

    gint64 m_limit;
    std::size_t m_maxFields;
    std::size_t m_fields = 0;
    gint64 m_blockCut = -1;  // where the fields beyond the block's bound start
    bool m_atLineStart = true;
    gint64 m_lineStart = 0;
    char m_first = 0;
    char m_lastByte = 0;
    gint64 m_fieldStart = -1;
    gint64 m_previousLineEnd = -1;
    std::vector<Cut> m_cuts;
};

std::vector<Cut> findLongFields(GMimeStream* message, std::size_t limit, std::size_t maxFields)
{
    HeaderScan scan(limit, maxFields);
    std::vector<char> block(kScanBlock);
    g_mime_stream_reset(message);
    for (;;) {
        const gint64 blockStart = g_mime_stream_tell(message);
        const ssize_t got = g_mime_stream_read(message, block.data(), block.size());
        if (got <= 0) {
            scan.end(blockStart);
            break;
        }
        if (!scan.take(block.data(), static_cast<std::size_t>(got), blockStart))
            break;
    }
    g_mime_stream_reset(message);
    return scan.cuts();
}

// The kept part must not end in a line break: with the field's own line break after it,
// that would make a blank line and end the header block early.
gint64 keepEndWithoutLineBreak(GMimeStream* message, gint64 keepEnd)
{
    char tail[64];
    const gint64 from = keepEnd - static_cast<gint64>(sizeof tail);
    if (g_mime_stream_seek(message, from, GMIME_STREAM_SEEK_SET) != from
        || g_mime_stream_read(message, tail, sizeof tail) != static_cast<ssize_t>(sizeof tail))
        return keepEnd;
    std::size_t kept = sizeof tail;
    while (kept > 0 && (tail[kept - 1] == '\r' || tail[kept - 1] == '\n'))
        --kept;
    return from + static_cast<gint64>(kept);
}

void addPiece(GMimeStream* cat, GMimeStream* message, gint64 start, gint64 end)
{
    GMimeStream* piece = g_mime_stream_substream(message, start, end);
    g_mime_stream_cat_add_source(GMIME_STREAM_CAT(cat), piece);
    g_object_unref(piece);
}

}  // namespace

GMimeStream* cutLongHeaders(GMimeStream* message, std::size_t limit, std::size_t maxFields)
{
    const std::vector<Cut> cuts = findLongFields(message, limit, maxFields);
    if (cuts.empty()) {
        g_object_ref(message);
        return message;
    }
    GMimeStream* cat = g_mime_stream_cat_new();
    gint64 start = message->bound_start;
    for (const Cut& cut : cuts) {
        addPiece(cat, message, start, cut.wholeLines ? cut.keepEnd : keepEndWithoutLineBreak(message, cut.keepEnd));
        start = cut.resumeAt;
    }
    addPiece(cat, message, start, message->bound_end);
    g_mime_stream_reset(message);
    return cat;
}
