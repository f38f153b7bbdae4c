#include "tests/support/FuzzRegressions.h"
#include "preview/mailcomponent/MessageContent.h"
#include "preview/mailcomponent/TnefReader.h"
#include "tests/support/TempDir.h"

#include <glib.h>
#include <gtest/gtest.h>

namespace {

bool isUtf8(const std::string& text)
{
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

// What the MIME fuzzer found, or found hard, loads into UTF-8 body and names.
// Each file is loaded from a copy, since loading writes images beside the message.
TEST(MessageContentFuzzFindings, GiveUtf8BodyAndNames)
{
    const std::vector<std::string> files = fuzzRegressionFiles("mime_message_content");
    EXPECT_FALSE(files.empty());
    for (const std::string& file : files) {
        TempDir dir;
        MessageContent content;
        content.load(dir.write("message.eml", readFileBytes(file)));
        EXPECT_TRUE(isUtf8(content.bodyHtml())) << file;
        for (const MessageAttachment& attachment : content.attachments())
            EXPECT_TRUE(isUtf8(attachment.displayName)) << file << ": " << attachment.displayName;
    }
}

// What the TNEF fuzzer found, or found hard, reads into UTF-8 names and body, with files that are
// pieces of the part.
TEST(TnefReaderFuzzFindings, GiveUtf8NamesAndBodyWithinThePart)
{
    const std::vector<std::string> files = fuzzRegressionFiles("tnef_reader");
    EXPECT_FALSE(files.empty());
    for (const std::string& file : files) {
        const std::string bytes = readFileBytes(file);
        EXPECT_TRUE(isUtf8(TnefReader::readBodyHtml(bytes))) << file;
        std::size_t total = 0;
        for (const TnefReader::File& inside : TnefReader::readFiles(bytes)) {
            EXPECT_TRUE(isUtf8(inside.name)) << file << ": " << inside.name;
            total += inside.bytes.size();
        }
        EXPECT_LE(total, bytes.size()) << file;
    }
}

}  // namespace
