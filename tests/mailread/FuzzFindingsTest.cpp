#include "mailread/AttachmentNames.h"
#include "mailread/HeaderWords.h"
#include "mailread/MessageDates.h"
#include "tests/support/FuzzRegressions.h"
#include "tests/support/FuzzText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The text fuzz targets' findings, or the hardest inputs they met, go through
// the same calls the targets make, bytes read as UTF-16 units the same way.
TEST(FuzzFindings, TextFunctionsTakeEveryInput)
{
    struct Target {
        const char* name;
        void (*run)(const std::u16string& text);
    };
    const Target targets[] = {
        {"decode_header_words", [](const std::u16string& text) { decodeHeaderWords(text); }},
        {"parse_date_header",
         [](const std::u16string& text) {
             MessageHeader record;
             parseDateHeader(record, text);
         }},
        {"add_attachment_name",
         [](const std::u16string& text) {
             MessageHeader record;
             addAttachmentName(record, text);
             const std::u16string once = record.attachments;
             addAttachmentName(record, text);
             EXPECT_EQ(record.attachments, once);  // the second time is a duplicate
         }},
    };
    for (const Target& target : targets) {
        const std::vector<std::string> files = fuzzRegressionFiles(target.name);
        EXPECT_FALSE(files.empty()) << target.name;
        for (const std::string& path : files) {
            SCOPED_TRACE(path);
            const std::string bytes = readFileBytes(path);
            target.run(fuzzText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        }
    }
}

}  // namespace
