#include "folders/FolderScanner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// Plays the progress window and the item list: every handed-over row is kept.
class RecordingListing : public ListRowTarget, public ListingWindow {
public:
    void appendRow(const ListRow& row) override { rows.push_back(row); }
    void sendItemFound(const ListRow& row) override
    {
        appendRow(row);
        if (onRow)
            onRow();
    }
    std::vector<ListRow> rows;
    std::function<void()> onRow;
};

void writeMessages(const TempDir& dir, int count)
{
    for (int i = 0; i < count; ++i)
        dir.write("box/m" + std::to_string(i) + ".eml", "From: n" + std::to_string(i) + "@x\r\n\r\n");
}

TEST(FolderListing, ListsMessageFilesDirectlyInTheFolder)
{
    TempDir dir;
    writeMessages(dir, 250);
    dir.write("box/notes.txt", "From: x@x\r\n\r\n");
    dir.write("box/report.eml.txt", "From: x@x\r\n\r\n");
    dir.write("box/image.png", "x");
    dir.write("box/report.EMLX", "To: t@x\r\n\r\n");
    dir.write("box/sub/deeper.eml", "From: x@x\r\n\r\n");
    RecordingListing listing;
    FolderScanner scanner;
    scanner.listFolderMessages(U16(dir.join("box")), &listing, &listing);
    ASSERT_EQ(listing.rows.size(), 251u);
    const auto emlx = std::find_if(listing.rows.begin(), listing.rows.end(),
                                   [](const auto& row) { return row.to == u"t@x"; });
    ASSERT_NE(emlx, listing.rows.end());
    EXPECT_EQ(emlx->subject, u"report");  // no Subject header: the file's base name
    EXPECT_EQ(emlx->filePath, U16(dir.join("box/report.EMLX")));
    EXPECT_EQ(scanner.listTarget(), nullptr);
}

TEST(FolderListing, WithoutAListNothingIsListed)
{
    TempDir dir;
    writeMessages(dir, 3);
    RecordingListing listing;
    FolderScanner scanner;
    scanner.listFolderMessages(U16(dir.join("box")), nullptr, &listing);
    EXPECT_TRUE(listing.rows.empty());
    scanner.listFolderMessages(U16(dir.join("missing")), &listing, &listing);
    EXPECT_TRUE(listing.rows.empty());
}

TEST(FolderListing, UnreadableMessageIsListedByItsName)
{
    TempDir dir;
    const std::string path = dir.write("box/Locked Note.eml", "From: f@x\r\n\r\n");
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    RecordingListing listing;
    FolderScanner scanner;
    scanner.listFolderMessages(U16(dir.join("box")), &listing, &listing);
    close(fd);
    ASSERT_EQ(listing.rows.size(), 1u);
    EXPECT_EQ(listing.rows[0].subject, u"Locked Note");
    EXPECT_TRUE(listing.rows[0].from.empty());
}

TEST(FolderListing, PauseAnsweredNoLosesNothingAndStopKeepsEarlierRows)
{
    TempDir dir;
    writeMessages(dir, 40);
    {
        RecordingListing listing;
        FolderScanner scanner;
        std::thread answer;
        listing.onRow = [&] {
            if (listing.rows.size() == 10) {
                scanner.runControl().pause();  // the stop question is open
                answer = std::thread([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    scanner.runControl().resume();  // "No"
                });
            }
        };
        scanner.listFolderMessages(U16(dir.join("box")), &listing, &listing);
        answer.join();
        EXPECT_EQ(listing.rows.size(), 40u);
    }
    {
        RecordingListing listing;
        FolderScanner scanner;
        listing.onRow = [&] {
            if (listing.rows.size() == 10)
                scanner.runControl().stop();  // "Yes"
        };
        scanner.listFolderMessages(U16(dir.join("box")), &listing, &listing);
        EXPECT_EQ(listing.rows.size(), 10u);
    }
}

}  // namespace
