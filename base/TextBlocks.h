#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Byte texts kept until clear(), in large blocks rather than an allocation
// each, so that a hundred thousand short texts cost little more than their
// bytes. A text that repeats can be kept once and named by a number.
class TextBlocks {
public:
    // A copy of `bytes` that stays where it is until clear(); null for no bytes.
    const char* keep(std::string_view bytes);
    // The number of the one kept copy of `bytes`; 0 is the empty text.
    uint32_t share(std::string_view bytes);
    std::string_view shared(uint32_t number) const { return m_shared[number]; }
    // Numbers run from 0 to sharedCount() - 1.
    size_t sharedCount() const { return m_shared.size(); }
    void clear();

private:
    // A slot of the index of shared texts: number 0 marks a free slot; the
    // hash's bits spare a comparison of bytes for most other texts met.
    struct Slot {
        uint32_t number;
        uint32_t hash;
    };
    void growIndex();

    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockUsed = 0;  // of the last block; a block wastes at most its unused end
    std::vector<std::unique_ptr<char[]>> m_longTexts;  // a block each
    std::vector<std::string_view> m_shared{std::string_view()};
    // Open addressing with linear probing; a power of two in size, at most half full.
    std::vector<Slot> m_index;
};
