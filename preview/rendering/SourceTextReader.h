#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class RunControl;

// Reads a message file as the text of its source: each line (up to and including its
// LF) that is valid UTF-8 reads as UTF-8 and any other as Windows-1252, as the header
// reader takes lines, and a zero byte shows as the symbol for NUL so that no byte is
// hidden. The text arrives in pieces of whole lines, so a window can show a large file
// while the rest is read.
class SourceTextReader {
public:
    using PieceSink = std::function<void(std::u16string piece)>;
    static constexpr std::size_t kBlockSize = std::size_t{256} << 10;
    // A line is handed on in parts of about this size, so one huge line cannot hold its whole length.
    static constexpr std::size_t kLongestPiece = std::size_t{4} << 20;

    struct Outcome {
        bool read = false;           // false: `reason` says why
        bool cut = false;            // the file is longer than `limit`; the rest was not read
        std::int64_t fileSize = 0;   // the size fstat reported at open
        std::u16string reason;       // a sentence naming the file
    };

    // Reads `path` up to `limit` bytes and to the size it had when opened, or until `control` stops.
    static Outcome read(const std::u16string& path, std::int64_t limit, const RunControl& control,
                        const PieceSink& sink);
    // The text of `bytes`, which are whole lines (the last one may lack its LF).
    static std::u16string decodeLines(std::string_view bytes);
};
