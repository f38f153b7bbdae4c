/*
 * Copies byte texts into blocks that are never moved or resized, so pointers and views to them
 * hold until clear(). share() looks a text up by hash in m_index, and only a new one goes through
 * keep() and gets the next number in m_shared. Clearing ends the numbers and pointers given out
 * before.
 */
#include "base/TextBlocks.h"

#include <algorithm>
#include <functional>

namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kFirstIndexSize = 1024;

uint32_t hashOf(std::string_view bytes)
{
    const size_t hash = std::hash<std::string_view>()(bytes);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

const char* TextBlocks::keep(std::string_view bytes)
{
    if (bytes.empty())
        return nullptr;
    char* kept = nullptr;
    // Above 16,384 bytes a text gets its own allocation, so a change of block leaves less than
    // that unused.
    if (bytes.size() > kBlockSize / 4) {
        m_longTexts.push_back(std::make_unique_for_overwrite<char[]>(bytes.size()));
        kept = m_longTexts.back().get();
    } else {
        if (m_blocks.empty() || kBlockSize - m_blockUsed < bytes.size()) {
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
            m_blockUsed = 0;
        }
        kept = m_blocks.back().get() + m_blockUsed;
        m_blockUsed += bytes.size();
    }
    std::copy(bytes.begin(), bytes.end(), kept);
    return kept;
}

uint32_t TextBlocks::share(std::string_view bytes)
{
    if (bytes.empty())
        return 0;
    // Grows before probing, so that a free slot is left to end the search; 1,024 slots double once
    // m_shared holds 512 entries, the empty text included.
    if (m_shared.size() * 2 >= m_index.size())
        growIndex();
    const uint32_t hash = hashOf(bytes);
    const size_t mask = m_index.size() - 1;
    size_t at = hash & mask;
    for (; m_index[at].number != 0; at = (at + 1) & mask) {
        const Slot& slot = m_index[at];
        if (slot.hash == hash && m_shared[slot.number] == bytes)
            return slot.number;
    }
    const auto number = static_cast<uint32_t>(m_shared.size());
    m_shared.emplace_back(keep(bytes), bytes.size());
    m_index[at] = {number, hash};
    return number;
}

void TextBlocks::growIndex()
{
    std::vector<Slot> grown(std::max(kFirstIndexSize, m_index.size() * 2), Slot{0, 0});
    const size_t mask = grown.size() - 1;
    for (const Slot& slot : m_index) {
        if (slot.number == 0)
            continue;
        // The stored hash gives the new place without reading the bytes again.
        size_t at = slot.hash & mask;
        while (grown[at].number != 0)
            at = (at + 1) & mask;
        grown[at] = slot;
    }
    m_index.swap(grown);
}

void TextBlocks::clear()
{
    std::vector<std::unique_ptr<char[]>>().swap(m_blocks);
    std::vector<std::unique_ptr<char[]>>().swap(m_longTexts);
    m_blockUsed = 0;
    // Number 0 must stay the empty text, so one entry remains.
    std::vector<std::string_view>(1).swap(m_shared);
    std::vector<Slot>().swap(m_index);
}
