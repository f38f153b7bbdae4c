/*
 * Runs the preview over real message files below ZOZ_CORPUS_DIR, and skips where that folder
 * doesn't exist. One test imports every message file found and prints how many had a body or
 * attachments. The other renders chosen samples and compares body text, attachment names and the
 * files written beside the imported copy with listed expectations. Each test uses a single driver
 * for all its files, so renders follow one another on the same object.
 */
#include "tests/preview/PreviewComponentDriver.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace {

namespace fs = std::filesystem;

// Looks at the last extension only and ignores case, so A.EML passes and a.eml.txt does not. The
// lambda takes an unsigned char because tolower is undefined for negative values other than EOF.
bool isMessageFileName(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".eml" || extension == ".emlx";
}

// The directory iterator throws if the folder is missing, so callers check for it first. Sorting
// gives a repeatable order, as the listing order is unspecified.
std::vector<std::string> corpusFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(ZOZ_CORPUS_DIR)) {
        if (entry.is_regular_file() && isMessageFileName(entry.path()))
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> utf8Names(const std::vector<std::u16string>& names)
{
    std::vector<std::string> result;
    for (const std::u16string& name : names)
        result.push_back(U8(name));
    return result;
}

TEST(CorpusPreview, EveryFileImports)
{
    if (!std::filesystem::is_directory(ZOZ_CORPUS_DIR))
        GTEST_SKIP() << "corpus not found at " << ZOZ_CORPUS_DIR;
    PreviewComponentDriver driver;
    std::vector<std::string> files = corpusFiles();
    // Without this a nearly empty folder would pass, since the loop below would have little or
    // nothing to check.
    ASSERT_GT(files.size(), 1000u);
    int withBody = 0;
    int withAttachments = 0;
    for (const std::string& file : files) {
        PreviewComponentDriver::Preview preview = driver.render(file);
        EXPECT_TRUE(preview.imported) << file;
        // The two tallies are only printed; no expectation depends on them.
        withBody += preview.html.empty() ? 0 : 1;
        withAttachments += preview.attachmentNames.empty() ? 0 : 1;
    }
    std::cout << "corpus: " << files.size() << " files, " << withBody << " with a body, " << withAttachments
              << " with attachments\n";
}

// Messages opened by hand; the expectations are what a desktop mail client shows for them.
TEST(CorpusPreview, SamplesShowWhatAMailClientShows)
{
    if (!std::filesystem::is_directory(ZOZ_CORPUS_DIR))
        GTEST_SKIP() << "corpus not found at " << ZOZ_CORPUS_DIR;
    // The body lists hold substrings that must or must not occur, while the attachments must match
    // exactly, in order and with duplicates. The defaults let an entry stop after its attachments,
    // which then demands a body that isn't empty and no files beside the copy.
    struct Sample {
        const char* file;
        std::vector<const char*> bodyHas;
        std::vector<const char*> bodyLacks;
        std::vector<std::string> attachments;
        bool emptyBody = false;
        std::vector<std::string> filesBeside = {};  // written beside the imported copy
    };
    // In the first sample the plus signs are escaped as %2B in the link but stay plain in the
    // file's name on disk. In dup-names.eml the attachments keep their repeated names, while the
    // written images are told apart by the numbers 1 to 5.
    const std::vector<Sample> samples = {
        {"thunderbird/mailnews/test/data/10-plaintext+_HTML+embedded-image_+attachment.eml",
         {"<p><tt>Search for huhu</tt></p>", "<img src=\"10-plaintext%2B_HTML%2Bembedded-image_%2Battachment.eml.1.png\""},
         {"hihi", "cid:"}, {"attach2.png"}, false, {"10-plaintext+_HTML+embedded-image_+attachment.eml.1.png"}},
        {"postal-mime/calendar-event.eml", {"<!doctype html>", "Invitation from"}, {"BEGIN:VCALENDAR"}, {"invite.ics"}},
        {"ruby-mail/multi_charset/japanese_shift_jis.eml", {"あいうえお", "このメールはテスト用のメールです。"}, {}, {}},
        {"mime4j/mbox.rlug-1.eml",
         {"scrie pe ea bootnet.img copiat de pe net", "&gt;&gt; :) nu _am_ CD-ul",
          "<a href=\"http://www.lug.ro/mlist/\">http://www.lug.ro/mlist/</a>"},
         {"scrie pe \n"}, {}},
        {"mime4j/mimetools-testmsgs/attachment-filename-encoding-Latin1.eml", {"Attachment Test"}, {},
         {"attachment.äöü"}},
        {"ruby-mail/multi_charset/japanese_attachment.eml", {"testing"}, {}, {"てすと.txt"}},
        {"spamassassin/nice/mime9.eml", {"I just had to share this with all of you!"}, {"New University"},
         {"Fwd: Fw: New University.....eml"}},
        {"gmime/mime-part/raptors.b64.eml", {}, {}, {"raptors.png"}, true},
        {"emlx-terhechte/1.emlx", {"Anfang der weitergeleiteten Nachricht:"}, {"plist"},
         {"short.txt", "original.doc", "text.txt", "image001.png"}},
        {"enmime/low-quality/bad-header-start.eml", {"An HTML section"}, {}, {}},
        // A file beside the text of an alternative, and inline images without any text.
        {"thunderbird/mail/test/browser/attachment/data/multipart-alternative-with-attachment.eml", {}, {},
         {"attachment.txt"}},
        {"mime4j/mimetools-testmsgs/dup-names.eml", {"<img src=\"dup-names.eml.1.gif\"", "dup-names.eml.5.gif"}, {},
         {"one.gif", "one.gif", "two.nice.gif", "two.nice.gif", "two.nice.gif"}, false,
         {"dup-names.eml.1.gif", "dup-names.eml.2.gif", "dup-names.eml.3.gif", "dup-names.eml.4.gif",
          "dup-names.eml.5.gif"}},
    };
    PreviewComponentDriver driver;
    for (const Sample& sample : samples) {
        PreviewComponentDriver::Preview preview = driver.render(std::string(ZOZ_CORPUS_DIR) + "/" + sample.file);
        std::string html = U8(preview.html);
        EXPECT_TRUE(preview.imported) << sample.file;
        EXPECT_EQ(html.empty(), sample.emptyBody) << sample.file;
        for (const char* snippet : sample.bodyHas)
            EXPECT_NE(html.find(snippet), std::string::npos) << sample.file << ": " << snippet;
        for (const char* snippet : sample.bodyLacks)
            EXPECT_EQ(html.find(snippet), std::string::npos) << sample.file << ": " << snippet;
        EXPECT_EQ(utf8Names(preview.attachmentNames), sample.attachments) << sample.file;
        // The folder of the copy is expected to hold nothing but the copy and its images;
        // leftovers from an earlier sample would show up as extra names.
        const fs::path copy(preview.importedPath);
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(copy.parent_path())) {
            if (entry.path() != copy)
                beside.push_back(entry.path().filename().string());
        }
        // The listing order is unspecified, so filesBeside must be written in sorted order. That
        // is order by characters: a name ending in .10.gif would come before one ending in .2.gif.
        std::sort(beside.begin(), beside.end());
        EXPECT_EQ(beside, sample.filesBeside) << sample.file;
    }
}

}  // namespace
