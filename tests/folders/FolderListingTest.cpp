/*
 * Lists folders of real files in a temporary directory through FolderScanner and checks the rows
 * it hands on. RecordingListing serves as both list and window, and its callback lets a test pause
 * or stop the scanner at an exact row. Rows are reduced by fieldsOf to comparable tuples, and the
 * one-reader listing is the reference that listings with several readers must equal in content and
 * order. Further tests cover folders that cannot be opened, a locked message, and the threads that
 * kept readers hold between listings.
 */
#include "folders/FolderScanner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

// Plays the progress window and the item list: every handed-over row is kept.
class RecordingListing : public ListRowTarget, public ListingWindow {
public:
    void appendRow(const ListRow& row) override { rows.push_back(row); }
    // The row is stored before the callback runs, so a callback that sees rows.size() == 10 runs
    // during the handover of the tenth row.
    void itemFound(ListRow& row) override
    {
        appendRow(row);
        if (onRow)
            onRow();
    }
    std::vector<ListRow> rows;
    // Called during listFolderMessages, once for each row found; left empty where a test has
    // nothing to do in between.
    std::function<void()> onRow;
};

// Every field the listing hands on; the date only where it was read (else it is the time of listing).
auto fieldsOf(const ListRow& row)
{
    // With dateKnown false a default LocalDateTime stands in for the date, so two listings run at
    // different moments still compare equal.
    return std::make_tuple(row.filePath, row.from, row.subject, row.dateText, row.to, row.attachments, row.messageId,
                           row.dateKnown, row.dateKnown ? row.date : LocalDateTime());
}

// Each call uses a fresh scanner, so neither a stop request nor kept readers carry over from one
// listing to the next. decltype only names the tuple type; the fieldsOf call in it is not run.
std::vector<decltype(fieldsOf(ListRow()))> listWithReaders(const std::u16string& folder, int readers)
{
    RecordingListing listing;
    FolderScanner scanner;
    scanner.setReaderCount(readers);
    scanner.listFolderMessages(folder, &listing, &listing);
    std::vector<decltype(fieldsOf(ListRow()))> fields;
    for (const ListRow& row : listing.rows)
        fields.push_back(fieldsOf(row));
    return fields;
}

// The sender carries the file's number (m7.eml comes from n7@x), so a row that is lost, doubled or
// out of place shows up when listings are compared.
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
    // The 250 written messages and report.EMLX. The text files, the image and the message in
    // box/sub do not count.
    ASSERT_EQ(listing.rows.size(), 251u);
    // Only the EMLX file has this recipient, so its row is found wherever the enumeration order
    // puts it.
    const auto emlx = std::find_if(listing.rows.begin(), listing.rows.end(),
                                   [](const auto& row) { return row.to == u"t@x"; });
    ASSERT_NE(emlx, listing.rows.end());
    EXPECT_EQ(emlx->subject, u"report");  // no Subject header: the file's base name
    EXPECT_EQ(emlx->filePath, U16(dir.join("box/report.EMLX")));
    // The scanner does not hold on to the list after the call, so the list may be destroyed before
    // the scanner.
    EXPECT_EQ(scanner.listTarget(), nullptr);
}

TEST(FolderListing, WithoutAListNothingIsListed)
{
    TempDir dir;
    writeMessages(dir, 3);
    RecordingListing listing;
    FolderScanner scanner;
    // Without a list the window gets no rows either, although the folder has three messages.
    scanner.listFolderMessages(U16(dir.join("box")), nullptr, &listing);
    EXPECT_TRUE(listing.rows.empty());
    scanner.listFolderMessages(U16(dir.join("missing")), &listing, &listing);
    EXPECT_TRUE(listing.rows.empty());
}

// The search names such a folder with this reason, without opening it a second time.
TEST(FolderListing, AFolderThatCannotBeOpenedGivesTheSystemsReason)
{
    TempDir dir;
    writeMessages(dir, 3);
    const struct {
        std::string folder;
        bool opens;
        std::u16string reason;
    } cases[] = {
        {dir.join("box"), true, u""},
        {dir.join("missing"), false, u"No such file or directory"},
        {dir.join("box/m0.eml"), false, u"Not a directory"},
    };
    for (const auto& c : cases) {
        // The result and the reason must not depend on whether one or several readers were asked
        // for.
        for (const int readers : {1, 2}) {
            RecordingListing listing;
            FolderScanner scanner;
            scanner.setReaderCount(readers);
            std::u16string reason;
            EXPECT_EQ(scanner.listFolderMessages(U16(c.folder), &listing, &listing, &reason), c.opens) << c.folder;
            EXPECT_EQ(reason, c.reason) << c.folder;
            EXPECT_EQ(listing.rows.size(), c.opens ? 3u : 0u) << c.folder;
        }
    }
}

TEST(FolderListing, UnreadableMessageIsListedByItsName)
{
    TempDir dir;
    const std::string path = dir.write("box/Locked Note.eml", "From: f@x\r\n\r\n");
    const int fd = open(path.c_str(), O_RDONLY);
    // A flock lock belongs to the open file description, so it conflicts with a lock taken through
    // another open of the same file, even within this process.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    RecordingListing listing;
    FolderScanner scanner;
    scanner.listFolderMessages(U16(dir.join("box")), &listing, &listing);
    // Closing the descriptor releases the lock, so it has to stay open until the listing has
    // returned.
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
            // True for one call only, since each call follows one appended row. A second
            // assignment to a thread that is still joinable would end the process.
            if (listing.rows.size() == 10) {
                scanner.runControl().pause();  // the stop question is open
                // The answer comes from another thread so that the callback can return and the
                // listing can meet the pause while it is still in force.
                answer = std::thread([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    scanner.runControl().resume();  // "No"
                });
            }
        };
        scanner.listFolderMessages(U16(dir.join("box")), &listing, &listing);
        // A thread must be joined before it is destroyed. The join also ensures that resume() has
        // finished before the scanner goes away.
        answer.join();
        EXPECT_EQ(listing.rows.size(), 40u);
    }
    {
        RecordingListing listing;
        FolderScanner scanner;
        listing.onRow = [&] {
            // The stop is requested while the tenth row is being handed over; that row is already
            // stored and stays, and the other 30 are not listed.
            if (listing.rows.size() == 10)
                scanner.runControl().stop();  // "Yes"
        };
        scanner.listFolderMessages(U16(dir.join("box")), &listing, &listing);
        EXPECT_EQ(listing.rows.size(), 10u);
    }
}

// Several readers hand the rows on in the order one reader lists them, field for field.
void expectOneReadersRows(const std::u16string& folder)
{
    SCOPED_TRACE(U8(folder));
    const auto oneReader = listWithReaders(folder, 1);
    for (const int readers : {2, 3, 8})
        EXPECT_EQ(listWithReaders(folder, readers), oneReader) << readers << " readers";
}

TEST(FolderListing, SeveralReadersListEveryCorpusFolderAsOneReader)
{
    if (!std::filesystem::is_directory(ZOZ_CORPUS_DIR))
        GTEST_SKIP() << "corpus not found at " << ZOZ_CORPUS_DIR;
    // The recursive iterator yields only what lies below its starting folder, so the corpus folder
    // itself is compared separately.
    expectOneReadersRows(U16(ZOZ_CORPUS_DIR));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZOZ_CORPUS_DIR)) {
        if (entry.is_directory())
            expectOneReadersRows(U16(entry.path().string()));
    }
}

// A 30 MB message is read far longer than its small neighbours, and empty or
// header-less files are listed by their names: the order still holds.
TEST(FolderListing, SeveralReadersListMixedSizesAsOneReader)
{
    TempDir dir;
    // The part that names late.bin comes after 30 << 20 = 31,457,280 bytes of another part, so
    // finding it means getting past all of them.
    const std::string attachment = "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                                   "Content-Type: application/octet-stream\r\n\r\n" +
                                   std::string(30 << 20, 'A') +
                                   "\r\n--b\r\nContent-Disposition: attachment; filename=late.bin\r\n\r\nx\r\n--b--\r\n";
    for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string(i);
        dir.write("mixed/m" + n + ".eml", i == 17 ? "From: big@x\r\n" + attachment
                                                   : "From: n" + n + "@x\r\nSubject: s" + n + "\r\n\r\nbody\r\n");
    }
    dir.write("mixed/empty.eml", "");
    dir.write("mixed/nothing.eml", "X-Other: y\r\n\r\n");
    // The 60 numbered messages and the two files without usable headers. The count makes sure that
    // the reference listing itself is complete before others are compared with it.
    ASSERT_EQ(listWithReaders(U16(dir.join("mixed")), 1).size(), 62u);
    expectOneReadersRows(U16(dir.join("mixed")));
}

// Pause and stop reach every reader: a pause answered No loses no row and
// keeps the order; a stop hands on no row after it and keeps all before it.
TEST(FolderListing, StopAndPauseWithSeveralReaders)
{
    TempDir dir;
    writeMessages(dir, 400);
    // Taken once, before any pause or stop, as the reference for both reader counts.
    const auto oneReader = listWithReaders(U16(dir.join("box")), 1);
    ASSERT_EQ(oneReader.size(), 400u);
    for (const int readers : {2, 4}) {
        SCOPED_TRACE(readers);
        {
            RecordingListing listing;
            FolderScanner scanner;
            scanner.setReaderCount(readers);
            std::thread answer;
            listing.onRow = [&] {
                if (listing.rows.size() == 10) {
                    scanner.runControl().pause();  // the stop question is open
                    answer = std::thread([&] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                        scanner.runControl().resume();  // "No"
                    });
                }
            };
            scanner.listFolderMessages(U16(dir.join("box")), &listing, &listing);
            answer.join();
            std::vector<decltype(fieldsOf(ListRow()))> fields;
            for (const ListRow& row : listing.rows)
                fields.push_back(fieldsOf(row));
            EXPECT_EQ(fields, oneReader);
        }
        {
            // A new scanner for the stop case, so nothing of the paused run carries over.
            RecordingListing listing;
            FolderScanner scanner;
            scanner.setReaderCount(readers);
            listing.onRow = [&] {
                if (listing.rows.size() == 10)
                    scanner.runControl().stop();  // "Yes"
            };
            scanner.listFolderMessages(U16(dir.join("box")), &listing, &listing);
            ASSERT_EQ(listing.rows.size(), 10u);
            // The ten rows must be the first ten of the reference: a faster reader may not slip a
            // later message in ahead of the stop.
            for (size_t i = 0; i < listing.rows.size(); ++i)
                EXPECT_EQ(fieldsOf(listing.rows[i]), oneReader[i]);
        }
    }
}

std::vector<decltype(fieldsOf(ListRow()))> fieldsOfRows(const std::vector<ListRow>& rows)
{
    std::vector<decltype(fieldsOf(ListRow()))> fields;
    for (const ListRow& row : rows)
        fields.push_back(fieldsOf(row));
    return fields;
}

// Linux keeps one directory in /proc/self/task for each thread of the process, so the number of
// entries is the number of live threads, the calling one included.
size_t threadCount()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// A search keeps its readers from folder to folder: each folder, also the one
// after a stopped listing, comes out as one reader lists it; a single listing,
// or the end of keeping, leaves no reader thread behind.
TEST(FolderListing, KeptReadersListFolderAfterFolderAsOneReader)
{
    TempDir dir;
    const std::vector<std::pair<std::string, int>> folders = {{"a", 300}, {"b", 5}, {"c", 0}, {"d", 200}};
    for (const auto& [name, count] : folders) {
        // Folder c gets no messages, so without this call it would not exist and the empty folder
        // would go untested.
        dir.makeDir(name);
        for (int i = 0; i < count; ++i)
            dir.write(name + "/m" + std::to_string(i) + ".eml", "From: " + name + std::to_string(i) + "@x\r\n\r\n");
    }
    // The baseline is taken before any scanner exists; later counts are compared with it, so
    // threads the process already had do not matter.
    const size_t threadsBefore = threadCount();
    for (const int readers : {2, 3}) {
        SCOPED_TRACE(readers);
        FolderScanner scanner;
        scanner.setReaderCount(readers);
        RecordingListing single;
        scanner.listFolderMessages(U16(dir.join("b")), &single, &single);
        // Without keepReaders the extra threads are gone as soon as the listing returns, while the
        // scanner still lives.
        EXPECT_EQ(threadCount(), threadsBefore);

        scanner.keepReaders(true);
        for (const auto& [name, count] : folders) {
            RecordingListing listing;
            scanner.listFolderMessages(U16(dir.join(name)), &listing, &listing);
            EXPECT_EQ(fieldsOfRows(listing.rows), listWithReaders(U16(dir.join(name)), 1)) << name;
        }
        // The calling thread is one of the readers, so 3 readers mean 2 additional threads. The
        // same number after four folders shows that threads are reused and not added per folder.
        EXPECT_EQ(threadCount(), threadsBefore + static_cast<size_t>(readers - 1));

        RecordingListing stopped;
        stopped.onRow = [&] {
            if (stopped.rows.size() == 10)
                scanner.runControl().stop();
        };
        scanner.listFolderMessages(U16(dir.join("a")), &stopped, &stopped);
        EXPECT_EQ(stopped.rows.size(), 10u);
        // A stop request outlasts the listing it ended. It has to be cleared before the next
        // folder, or that listing would still be under the stop.
        scanner.runControl().resume();
        RecordingListing next;
        scanner.listFolderMessages(U16(dir.join("d")), &next, &next);
        EXPECT_EQ(fieldsOfRows(next.rows), listWithReaders(U16(dir.join("d")), 1));

        scanner.keepReaders(false);
        // Turning keeping off ends the threads at once, not when the scanner is destroyed. The
        // next round counts from the same baseline.
        EXPECT_EQ(threadCount(), threadsBefore);
    }
}

}  // namespace
