/*
 * Compares the attachment names found by the header reader with those the preview lists for the
 * same message file. Files whose names or order differ are collected first and reported as
 * failures afterwards, so one mismatch does not hide the rest. The same steps serve the whole
 * corpus and a set of fuzzer findings.
 */
#include "mailread/MessageHeader.h"
#include "mailread/MessageHeaderReader.h"
#include "preview/rendering/OpenedMessage.h"
#include "tests/support/FuzzRegressions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The names the list shows for a message file (the header reader's scan).
std::vector<std::string> listedNames(const std::string& path)
{
    MessageHeader record;
    readMessageFile(record, U16(path));
    std::vector<std::string> names;
    const std::string joined = U8(record.attachments);
    // The condition keeps an empty string from giving one empty name. For "a <;> b" the first pass
    // takes "a" and moves start to 6; the second finds no separator, takes the rest and stops.
    for (std::size_t start = 0; !joined.empty();) {
        const std::size_t separator = joined.find(" <;> ", start);
        names.push_back(joined.substr(start, separator - start));
        if (separator == std::string::npos)
            break;
        start = separator + 5;
    }
    return names;
}

// The names the preview lists for the message's own parts (not the files of a winmail.dat).
std::vector<std::string> previewNames(const std::string& path, const std::string& copies)
{
    OpenedMessage opened;
    std::vector<std::string> names;
    // A message that fails to load counts as having no names, so it disagrees when the header
    // reader lists some.
    if (!opened.load(path, copies, path))
        return names;
    // The header reader's list does not go inside a TNEF part, so those files are left out here;
    // the raw part itself stays.
    for (const AttachmentEntry& entry : opened.attachments())
        if (entry.origin != "tnef")
            names.push_back(entry.name);
    return names;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " | ") + name;
    return text;
}

struct Disagreement {
    std::string file;
    std::vector<std::string> listed;
    std::vector<std::string> previewed;
};

std::vector<Disagreement> disagreements(const std::vector<std::string>& files, const std::string& copies)
{
    std::vector<Disagreement> found;
    for (const std::string& file : files) {
        std::vector<std::string> listed = listedNames(file);
        std::vector<std::string> previewed = previewNames(file, copies);
        if (listed != previewed)
            found.push_back({file, std::move(listed), std::move(previewed)});
    }
    return found;
}

void expectNone(const std::vector<Disagreement>& found)
{
    // Details stop after 30 files to keep the output short; the check below still reports the full
    // count.
    for (std::size_t i = 0; i < found.size() && i < 30; ++i)
        ADD_FAILURE() << found[i].file << "\n  list:    " << joined(found[i].listed)
                      << "\n  preview: " << joined(found[i].previewed);
    EXPECT_EQ(found.size(), 0u);
}

}  // namespace

// The paperclip, the row's names and the preview tell the same story for every corpus message.
TEST(ListAndPreviewAttachments, AgreeOnEveryCorpusMessage)
{
    if (!fs::is_directory(ZOZ_CORPUS_DIR))
        GTEST_SKIP() << "corpus not found at " << ZOZ_CORPUS_DIR;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(ZOZ_CORPUS_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".eml" || extension == ".emlx"))
            files.push_back(entry.path().string());
    }
    // Directory iteration has no fixed order; sorting keeps reports comparable between runs.
    std::sort(files.begin(), files.end());
    // Guards against a corpus cut short, which would pass with little compared.
    ASSERT_GT(files.size(), 1000u);
    TempDir copies;
    const std::vector<Disagreement> found = disagreements(files, copies.path());
    std::cout << "corpus: " << files.size() << " files, " << found.size() << " disagree\n";
    expectNone(found);
}

// What the differential fuzzer found, or found hard, agrees too.
TEST(ListAndPreviewAttachments, AgreeOnTheFuzzFindings)
{
    const std::vector<std::string> files = fuzzRegressionFiles("attachment_names_agree");
    // With no files the comparison below would pass without testing anything.
    EXPECT_FALSE(files.empty());
    TempDir copies;
    expectNone(disagreements(files, copies.path()));
}
