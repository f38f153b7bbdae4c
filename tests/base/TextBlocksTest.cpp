#include "base/TextBlocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Enough texts to grow the index several times and fill several blocks, with
// one text longer than a block's share among them.
TEST(TextBlocks, SharesEqualTextsOnceAndKeepsEveryTextInPlace)
{
    TextBlocks texts;
    std::vector<std::string> inputs;
    for (int i = 0; i < 20000; ++i)
        inputs.push_back("sender " + std::to_string(i) + (i % 7 == 0 ? std::string(300, 'x') : std::string()));
    inputs.push_back(std::string(100000, 'L'));

    std::vector<uint32_t> numbers;
    std::vector<const char*> kept;
    for (const std::string& input : inputs) {
        numbers.push_back(texts.share(input));
        kept.push_back(texts.keep(input));
    }
    EXPECT_EQ(texts.sharedCount(), inputs.size() + 1);  // and the empty text
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts.share(inputs[i]), numbers[i]);
        EXPECT_EQ(texts.shared(numbers[i]), inputs[i]);
        EXPECT_EQ(std::string_view(kept[i], inputs[i].size()), inputs[i]);
    }
    EXPECT_EQ(texts.sharedCount(), inputs.size() + 1);

    EXPECT_EQ(texts.share(""), 0u);
    EXPECT_EQ(texts.shared(0), "");
    EXPECT_EQ(texts.keep(""), nullptr);

    texts.clear();
    EXPECT_EQ(texts.sharedCount(), 1u);
    EXPECT_EQ(texts.share("sender 5"), 1u);
}

}  // namespace
