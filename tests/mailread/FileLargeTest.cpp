/*
 * Checks a file reader that takes an exclusive lock while it is open and keeps the last system
 * error as text. The tests work on real files in a temporary folder and cover reading, lengths
 * beyond 32 bits, locking, closing and unusual file names. Open has to succeed before Read can.
 * Close or destruction gives up the lock, and the length noted at opening remains available
 * afterwards.
 */
#include "FileLarge.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The count includes the dot entries and the descriptor opendir itself uses, so it is meaningful
// only when compared with another count taken the same way.
int OpenDescriptorCount()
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
    const std::string path = m_folder.Write("a.eml", "Subject: hi\r\n");
    CFileLarge file;
    ASSERT_TRUE(file.Open(U16(path)));
    EXPECT_TRUE(file.GetErrorText().empty());
    EXPECT_EQ(file.RecordedLength(), 13);
    EXPECT_EQ(file.GetLength(), 13);

    // The buffer starts as zeros and the reads never fill its last byte, so it can be compared as
    // a C string after each read.
    char buffer[32] = {};
    EXPECT_TRUE(file.Read(buffer, 5));
    EXPECT_EQ(std::string(buffer), "Subje");
    EXPECT_TRUE(file.Read(buffer, sizeof buffer - 1));  // a short read at the end is no error
    EXPECT_EQ(std::string(buffer), "ct: hi\r\n");
    // Reading at the very end of the file delivers nothing and still counts as success.
    EXPECT_TRUE(file.Read(buffer, 4));
}

TEST_F(FileLargeTest, ReadPassesOnOnlyTheLow32BitsOfTheCount)
{
    const std::string path = m_folder.Write("a.eml", "0123456789");
    CFileLarge file;
    ASSERT_TRUE(file.Open(U16(path)));
    char buffer[16] = {};
    // The low 32 bits of this count are 3, so only three bytes reach the buffer although it is
    // declared with 16.
    EXPECT_TRUE(file.Read(buffer, (int64_t{1} << 32) + 3));
    EXPECT_EQ(std::string(buffer), "012");
}

TEST_F(FileLargeTest, MissingFileFailsWithTheSystemText)
{
    CFileLarge file;
    EXPECT_FALSE(file.Open(U16(m_folder.Join("missing.eml"))));
    EXPECT_EQ(file.GetErrorText(), u"No such file or directory");
    // A zero unit would cut the name short and open this file instead.
    EXPECT_FALSE(file.Open(U16(m_folder.Write("a.eml", "x")) + u'\0' + u"x"));
    EXPECT_EQ(file.GetErrorText(), u"No such file or directory");
}

TEST_F(FileLargeTest, OpenIsExclusive)
{
    const std::string path = m_folder.Write("a.eml", "x");
    const std::u16string wide = U16(path);
    const std::u16string wouldBlock = FormatSystemError(EWOULDBLOCK);
    ASSERT_EQ(wouldBlock, u"Resource temporarily unavailable");

    // Held by another open of the same file.
    const int other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file description, so a second open conflicts with it even
    // within the same process.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    // Counted while the other descriptor is already open, so that a difference after the refused
    // Open can come only from CFileLarge.
    const int descriptorsBefore = OpenDescriptorCount();
    CFileLarge file;
    EXPECT_FALSE(file.Open(wide));
    EXPECT_EQ(file.GetErrorText(), wouldBlock);
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);  // the refused descriptor is closed
    // Closing this descriptor also drops its lock, which the next Open needs.
    close(other);

    // Held here: nobody else gets it until it is closed.
    ASSERT_TRUE(file.Open(wide));
    CFileLarge second;
    EXPECT_FALSE(second.Open(wide));
    EXPECT_EQ(second.GetErrorText(), wouldBlock);
    file.Close();
    EXPECT_TRUE(second.Open(wide));
    // A successful Open also clears the error text left by the refused attempt.
    EXPECT_TRUE(second.GetErrorText().empty());
}

TEST_F(FileLargeTest, DestructionReleasesTheFile)
{
    const std::u16string wide = U16(m_folder.Write("a.eml", "x"));
    {
        CFileLarge file;
        ASSERT_TRUE(file.Open(wide));
    }
    CFileLarge again;
    EXPECT_TRUE(again.Open(wide));
}

TEST_F(FileLargeTest, LengthBeyondFourGiB)
{
    const std::string path = m_folder.Join("big.eml");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // 5 GiB is 5368709120, above the 32-bit limit of 4294967296. A length cut to 32 bits would
    // come out as 1 GiB.
    const int64_t fiveGiB = int64_t{5} << 30;
    const int resized = ftruncate(fd, fiveGiB);
    close(fd);
    // A file system may refuse such a size, which says nothing about the reader, so the test is
    // skipped and not failed.
    if (resized != 0)
        GTEST_SKIP() << "the temporary folder cannot hold a sparse 5 GiB file";

    CFileLarge file;
    ASSERT_TRUE(file.Open(U16(path)));
    EXPECT_EQ(file.RecordedLength(), fiveGiB);
    EXPECT_EQ(file.GetLength(), fiveGiB);
    file.Close();
    EXPECT_EQ(file.GetLength(), fiveGiB);  // closed: the length taken at open
}

TEST_F(FileLargeTest, CloseTwiceReportsTheLastSystemError)
{
    CFileLarge file;
    ASSERT_TRUE(file.Open(U16(m_folder.Write("a.eml", "x"))));
    // The error text comes from errno, so a known value is planted before each call. The first
    // Close succeeds and must leave the text empty in spite of it, and the second has nothing to
    // close and reports it.
    errno = EBADF;
    file.Close();
    EXPECT_TRUE(file.GetErrorText().empty());
    errno = EBADF;
    file.Close();
    EXPECT_EQ(file.GetErrorText(), u"Bad file descriptor");
    char byte = 0;
    EXPECT_FALSE(file.Read(&byte, 1));
}

TEST_F(FileLargeTest, UnopenedFileReportsLengthZero)
{
    CFileLarge file;
    errno = EBADF;
    EXPECT_EQ(file.GetLength(), 0);
    EXPECT_EQ(file.GetErrorText(), u"Bad file descriptor");
}

TEST_F(FileLargeTest, OpensANameThatIsNotUtf8)
{
    const std::string path = m_folder.Write("caf\xe9.eml", "x");
    const std::u16string wide = U16(path);
    // The byte E9 is not valid UTF-8 here and is carried as the lone surrogate DCE9, that is DC00
    // plus the byte. Open must turn it back into the same byte to find the file.
    ASSERT_NE(wide.find(u'\xdce9'), std::u16string::npos);
    CFileLarge file;
    EXPECT_TRUE(file.Open(wide));
}

TEST_F(FileLargeTest, FifoWithAMessageNameDoesNotBlockTheOpen)
{
    const std::string path = m_folder.Join("pipe.eml");
    // Opening a FIFO for reading normally waits for a writer, and there is none here. The test
    // accepts either result of Open, because what matters is that the call returns.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    CFileLarge file;
    if (file.Open(U16(path))) {
        EXPECT_EQ(file.GetLength(), 0);
    }
}

TEST(FormatSystemError, SystemTextOrUnknownError)
{
    // Numbers without a system message, including negative ones, all share one fixed text.
    EXPECT_EQ(FormatSystemError(ENOENT), u"No such file or directory");
    EXPECT_EQ(FormatSystemError(EACCES), u"Permission denied");
    EXPECT_EQ(FormatSystemError(99999), u"Unknown Error");
    EXPECT_EQ(FormatSystemError(41), u"Unknown Error");  // a gap in the system's table
    EXPECT_EQ(FormatSystemError(-1), u"Unknown Error");
}

}  // namespace
