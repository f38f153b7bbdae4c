#include "preview/mailcomponent/CompressedRtf.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::uint32_t kCompressed = 0x75465A4C;    // "LZFu"
constexpr std::uint32_t kUncompressed = 0x414C454D;  // "MELA"
constexpr std::size_t kDictionarySize = 4096;
// LZFu at its densest: a control byte and eight two-byte references of 17 bytes each.
constexpr std::size_t kMostOutputPerInputByte = 8;

// The text every LZFu dictionary starts with.
constexpr std::string_view kInitialDictionary =
    "{\\rtf1\\ansi\\mac\\deff0\\deftab720{\\fonttbl;}{\\f0\\fnil \\froman \\fswiss \\fmodern \\fscript "
    "\\fdecor MS Sans SerifSymbolArialTimes New RomanCourier{\\colortbl\\red0\\green0\\blue0\r\n\\par "
    "\\pard\\plain\\f0\\fs20\\b\\i\\u\\tab\\tx";

std::uint32_t le32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// LZFu: per control byte, eight items from its lowest bit up, a literal byte for a 0 bit and a
// big-endian (12-bit dictionary offset, 4-bit length - 2) reference for a 1 bit; a reference
// to the dictionary's write position ends the data. Stops at `size` bytes of output.
void expand(std::string_view data, std::size_t size, std::string& rtf)
{
    std::array<char, kDictionarySize> dictionary{};
    std::copy(kInitialDictionary.begin(), kInitialDictionary.end(), dictionary.begin());
    std::size_t write = kInitialDictionary.size();
    std::size_t at = 0;
    while (at < data.size() && rtf.size() < size) {
        const unsigned control = static_cast<unsigned char>(data[at++]);
        for (int bit = 0; bit < 8 && rtf.size() < size; ++bit) {
            if ((control & (1u << bit)) == 0) {
                if (at >= data.size())
                    return;
                const char byte = data[at++];
                rtf.push_back(byte);
                dictionary[write] = byte;
                write = (write + 1) % kDictionarySize;
                continue;
            }
            if (at + 2 > data.size())
                return;
            const unsigned reference =
                static_cast<unsigned char>(data[at]) << 8 | static_cast<unsigned char>(data[at + 1]);
            at += 2;
            std::size_t offset = reference >> 4;
            if (offset == write)
                return;
            const std::size_t length = (reference & 0xF) + 2;
            for (std::size_t i = 0; i < length && rtf.size() < size; ++i) {
                const char byte = dictionary[offset];
                offset = (offset + 1) % kDictionarySize;
                rtf.push_back(byte);
                dictionary[write] = byte;
                write = (write + 1) % kDictionarySize;
            }
        }
    }
}

}  // namespace

bool decompressRtf(std::string_view value, std::size_t maxBytes, std::string& rtf)
{
    rtf.clear();
    if (value.size() < kHeaderSize)
        return false;
    // The declared compressed size counts the header after its own field; what is really there wins.
    const std::size_t declared = le32(value, 0);
    const std::string_view data = value.substr(kHeaderSize, declared >= 12 ? declared - 12 : 0);
    const std::size_t size = le32(value, 4);
    const std::uint32_t type = le32(value, 8);
    if (size > maxBytes)
        return false;
    if (type == kUncompressed) {
        if (size > data.size())
            return false;
        rtf.assign(data.substr(0, size));
        return true;
    }
    if (type != kCompressed || size > data.size() * kMostOutputPerInputByte)
        return false;
    rtf.reserve(size);
    expand(data, size, rtf);
    return true;
}
