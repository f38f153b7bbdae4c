#include "EMLFolderScanner.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// Plays the progress window and the item list: every handed-over row is kept.
class RecordingListing : public IItemList, public IItemProgressWindow {
public:
    void AppendRow(const ST_EML_LIST_ROW_INFO& row) override { rows.push_back(row); }
    void SendItemFound(const ST_EML_LIST_ROW_INFO& row) override
    {
        AppendRow(row);
        if (onRow)
            onRow();
    }
    std::vector<ST_EML_LIST_ROW_INFO> rows;
    std::function<void()> onRow;
};

void WriteMessages(const TempDir& dir, int count)
{
    for (int i = 0; i < count; ++i)
        dir.Write("box/m" + std::to_string(i) + ".eml", "From: n" + std::to_string(i) + "@x\r\n\r\n");
}

TEST(FolderListing, ListsMessageFilesDirectlyInTheFolder)
{
    TempDir dir;
    WriteMessages(dir, 250);
    dir.Write("box/notes.txt", "From: x@x\r\n\r\n");
    dir.Write("box/report.eml.txt", "From: x@x\r\n\r\n");
    dir.Write("box/image.png", "x");
    dir.Write("box/report.EMLX", "To: t@x\r\n\r\n");
    dir.Write("box/sub/deeper.eml", "From: x@x\r\n\r\n");
    RecordingListing listing;
    CEMLFolderScanner scanner;
    scanner.ListFolderMessages(U16(dir.Join("box")), &listing, &listing);
    ASSERT_EQ(listing.rows.size(), 251u);
    const auto emlx = std::find_if(listing.rows.begin(), listing.rows.end(),
                                   [](const auto& row) { return row.to == u"t@x"; });
    ASSERT_NE(emlx, listing.rows.end());
    EXPECT_EQ(emlx->subject, u"report");  // no Subject header: the file's base name
    EXPECT_EQ(emlx->filePath, U16(dir.Join("box/report.EMLX")));
    EXPECT_EQ(scanner.m_pItemList, nullptr);
}

TEST(FolderListing, WithoutAListNothingIsListed)
{
    TempDir dir;
    WriteMessages(dir, 3);
    RecordingListing listing;
    CEMLFolderScanner scanner;
    scanner.ListFolderMessages(U16(dir.Join("box")), nullptr, &listing);
    EXPECT_TRUE(listing.rows.empty());
    scanner.ListFolderMessages(U16(dir.Join("missing")), &listing, &listing);
    EXPECT_TRUE(listing.rows.empty());
}

TEST(FolderListing, UnreadableMessageIsListedByItsName)
{
    TempDir dir;
    const std::string path = dir.Write("box/Locked Note.eml", "From: f@x\r\n\r\n");
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    RecordingListing listing;
    CEMLFolderScanner scanner;
    scanner.ListFolderMessages(U16(dir.Join("box")), &listing, &listing);
    close(fd);
    ASSERT_EQ(listing.rows.size(), 1u);
    EXPECT_EQ(listing.rows[0].subject, u"Locked Note");
    EXPECT_TRUE(listing.rows[0].from.empty());
}

TEST(FolderListing, PauseAnsweredNoLosesNothingAndStopKeepsEarlierRows)
{
    TempDir dir;
    WriteMessages(dir, 40);
    {
        RecordingListing listing;
        CEMLFolderScanner scanner;
        std::thread answer;
        listing.onRow = [&] {
            if (listing.rows.size() == 10) {
                scanner.SetRunState(kRunStatePause);  // the stop question is open
                answer = std::thread([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    scanner.SetRunState(kRunStateRun);  // "No"
                });
            }
        };
        scanner.ListFolderMessages(U16(dir.Join("box")), &listing, &listing);
        answer.join();
        EXPECT_EQ(listing.rows.size(), 40u);
    }
    {
        RecordingListing listing;
        CEMLFolderScanner scanner;
        listing.onRow = [&] {
            if (listing.rows.size() == 10)
                scanner.SetRunState(kRunStateStop);  // "Yes"
        };
        scanner.ListFolderMessages(U16(dir.Join("box")), &listing, &listing);
        EXPECT_EQ(listing.rows.size(), 10u);
    }
}

}  // namespace
