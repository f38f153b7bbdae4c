/*
 * Checks a file reader that holds an exclusive lock while it is open, reports lengths in 64 bits
 * and keeps its last error as the system's text. The tests create files in a temporary folder,
 * turn the byte path into UTF-16 with U16 and hand it to the reader. Some set errno by hand just
 * before a call, to see that this value is what the reader reports.
 */
#include "base/LargeFileReader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts the entries of the process's descriptor folder. These include the two dot entries and the
// descriptor of the listing itself, so only the difference between two calls has a meaning.
int openDescriptorCount()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

class FileLargeTest : public ::testing::Test {
protected:
    TempDir m_folder;
};

TEST_F(FileLargeTest, ReadsTheFileInPieces)
{
    const std::string path = m_folder.write("a.eml", "Subject: hi\r\n");
    LargeFileReader file;
    ASSERT_TRUE(file.open(U16(path)));
    EXPECT_TRUE(file.getErrorText().empty());
    EXPECT_EQ(file.recordedLength(), 13);
    EXPECT_EQ(file.getLength(), 13);

    // Zeroed, and never filled beyond its last byte but one, so that it can be compared as a
    // terminated string.
    char buffer[32] = {};
    EXPECT_TRUE(file.read(buffer, 5));
    EXPECT_EQ(std::string(buffer), "Subje");
    EXPECT_TRUE(file.read(buffer, sizeof buffer - 1));  // a short read at the end is no error
    EXPECT_EQ(std::string(buffer), "ct: hi\r\n");
    // With nothing left to read, the call still succeeds: the end of the file is not an error.
    EXPECT_TRUE(file.read(buffer, 4));
}

TEST_F(FileLargeTest, ReadPassesOnOnlyTheLow32BitsOfTheCount)
{
    const std::string path = m_folder.write("a.eml", "0123456789");
    LargeFileReader file;
    ASSERT_TRUE(file.open(U16(path)));
    char buffer[16] = {};
    // 2^32 + 3 has 3 as its low 32 bits, so three bytes arrive and the 16 byte buffer is not
    // overrun.
    EXPECT_TRUE(file.read(buffer, (int64_t{1} << 32) + 3));
    EXPECT_EQ(std::string(buffer), "012");
}

TEST_F(FileLargeTest, MissingFileFailsWithTheSystemText)
{
    LargeFileReader file;
    EXPECT_FALSE(file.open(U16(m_folder.join("missing.eml"))));
    EXPECT_EQ(file.getErrorText(), u"No such file or directory");
    // A zero unit would cut the name short and open this file instead.
    EXPECT_FALSE(file.open(U16(m_folder.write("a.eml", "x")) + u'\0' + u"x"));
    EXPECT_EQ(file.getErrorText(), u"No such file or directory");
}

TEST_F(FileLargeTest, OpenIsExclusive)
{
    const std::string path = m_folder.write("a.eml", "x");
    const std::u16string wide = U16(path);
    const std::u16string wouldBlock = formatSystemError(EWOULDBLOCK);
    ASSERT_EQ(wouldBlock, u"Resource temporarily unavailable");

    // Held by another open of the same file.
    const int other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // A flock belongs to the open file, not to the process, so this second open conflicts with the
    // reader just as another program's would.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    const int descriptorsBefore = openDescriptorCount();
    LargeFileReader file;
    EXPECT_FALSE(file.open(wide));
    EXPECT_EQ(file.getErrorText(), wouldBlock);
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);  // the refused descriptor is closed
    close(other);

    // Held here: nobody else gets it until it is closed.
    ASSERT_TRUE(file.open(wide));
    LargeFileReader second;
    EXPECT_FALSE(second.open(wide));
    EXPECT_EQ(second.getErrorText(), wouldBlock);
    file.close();
    EXPECT_TRUE(second.open(wide));
    EXPECT_TRUE(second.getErrorText().empty());
}

TEST_F(FileLargeTest, DestructionReleasesTheFile)
{
    const std::u16string wide = U16(m_folder.write("a.eml", "x"));
    {
        // No close() here: leaving the scope has to give up the lock.
        LargeFileReader file;
        ASSERT_TRUE(file.open(wide));
    }
    LargeFileReader again;
    EXPECT_TRUE(again.open(wide));
}

TEST_F(FileLargeTest, LengthBeyondFourGiB)
{
    const std::string path = m_folder.join("big.eml");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const int64_t fiveGiB = int64_t{5} << 30;
    // Growing an empty file this way leaves a hole, so hardly any disk space is used. 5 GiB does
    // not fit in 32 bits; cut to them it would read as 1 GiB.
    const int resized = ftruncate(fd, fiveGiB);
    // Closed before the result is looked at, so the descriptor is also released when the test is
    // skipped.
    close(fd);
    if (resized != 0)
        GTEST_SKIP() << "the temporary folder cannot hold a sparse 5 GiB file";

    LargeFileReader file;
    ASSERT_TRUE(file.open(U16(path)));
    EXPECT_EQ(file.recordedLength(), fiveGiB);
    EXPECT_EQ(file.getLength(), fiveGiB);
    file.close();
    EXPECT_EQ(file.getLength(), fiveGiB);  // closed: the length taken at open
}

TEST_F(FileLargeTest, CloseTwiceReportsTheLastSystemError)
{
    LargeFileReader file;
    ASSERT_TRUE(file.open(U16(m_folder.write("a.eml", "x"))));
    // A marker value: the first close succeeds and must not report it, while the second finds
    // nothing open and does.
    errno = EBADF;
    file.close();
    EXPECT_TRUE(file.getErrorText().empty());
    errno = EBADF;
    file.close();
    EXPECT_EQ(file.getErrorText(), u"Bad file descriptor");
    char byte = 0;
    EXPECT_FALSE(file.read(&byte, 1));
}

// Without an open file the length is 0, and the error text comes from whatever errno holds.
TEST_F(FileLargeTest, UnopenedFileReportsLengthZero)
{
    LargeFileReader file;
    errno = EBADF;
    EXPECT_EQ(file.getLength(), 0);
    EXPECT_EQ(file.getErrorText(), u"Bad file descriptor");
}

TEST_F(FileLargeTest, OpensANameThatIsNotUtf8)
{
    const std::string path = m_folder.write("caf\xe9.eml", "x");
    const std::u16string wide = U16(path);
    // Makes sure that the byte E9, which is not valid UTF-8 here, came through as the lone
    // surrogate DCE9; otherwise the open would not test such a name.
    ASSERT_NE(wide.find(u'\xdce9'), std::u16string::npos);
    LargeFileReader file;
    EXPECT_TRUE(file.open(wide));
}

// Opening a FIFO for reading normally waits for a writer, and there is none, so a blocking open
// would hang the test. Refusing it and opening it with length 0 are both accepted.
TEST_F(FileLargeTest, FifoWithAMessageNameDoesNotBlockTheOpen)
{
    const std::string path = m_folder.join("pipe.eml");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    LargeFileReader file;
    if (file.open(U16(path))) {
        EXPECT_EQ(file.getLength(), 0);
    }
}

TEST(FormatSystemError, SystemTextOrUnknownError)
{
    EXPECT_EQ(formatSystemError(ENOENT), u"No such file or directory");
    EXPECT_EQ(formatSystemError(EACCES), u"Permission denied");
    EXPECT_EQ(formatSystemError(99999), u"Unknown Error");
    EXPECT_EQ(formatSystemError(41), u"Unknown Error");  // a gap in the system's table
    EXPECT_EQ(formatSystemError(-1), u"Unknown Error");
}

}  // namespace
