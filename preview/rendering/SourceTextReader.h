#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class RunControl;

// Reads a message file as the text of its source: each line (up to and including its
// LF) that is valid UTF-8 reads as UTF-8 and any other as Windows-1252, as the header
// reader takes lines, and a zero byte shows as the symbol for NUL so that no byte is
// hidden. A line longer than kLongestShownLine shows its start followed by a marker
// saying how many bytes of it are not shown (a text view cannot lay out a line of
// hundreds of megabytes). The text arrives in pieces of whole lines of at most
// kLongestPiece bytes, so a window can show a large file while the rest is read and
// take each piece in a moment.
class SourceTextReader {
public:
    using PieceSink = std::function<void(std::u16string piece)>;
    static constexpr std::size_t kBlockSize = std::size_t{256} << 10;
    static constexpr std::size_t kLongestShownLine = std::size_t{16} << 10;
    static constexpr std::size_t kLongestPiece = std::size_t{8} << 10;
    // A text view keeps a few hundred bytes for every line: a file of millions of short lines
    // shows its first lines only.
    static constexpr std::size_t kMostShownLines = 1000000;

    struct Outcome {
        bool read = false;           // false: `reason` says why
        bool cut = false;            // more than `limit` bytes would be shown; the rest was not read
        bool cutAtLines = false;     // cut, as the file has more than kMostShownLines lines
        std::int64_t fileSize = 0;   // the size fstat reported at open
        std::u16string reason;       // a sentence naming the file
    };

    // Reads `path` to the size it had when opened, showing up to `limit` bytes (the hidden
    // rest of long lines does not count), or until `control` stops.
    static Outcome read(const std::u16string& path, std::int64_t limit, const RunControl& control,
                        const PieceSink& sink);
    // The text of `bytes`, which are whole lines (the last one may lack its LF).
    static std::u16string decodeLines(std::string_view bytes);
    // What follows the shown start of a long line: ASCII, so it reads the same whichever way the line is read.
    static std::string cutLineMarker(std::uint64_t hiddenBytes);
};
