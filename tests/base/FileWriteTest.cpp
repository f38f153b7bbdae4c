#include "base/FileWrite.h"

#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

void ignoreSignal(int) {}

// A signal that arrives while the copy waits for input breaks its read with EINTR (the handler
// is installed without SA_RESTART); the copy reads on and delivers every byte.
TEST(FileWrite, ACopyInterruptedByASignalGoesOn)
{
    struct sigaction quiet {};
    quiet.sa_handler = ignoreSignal;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &quiet, &previous), 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    TempDir dir;
    const int output = ::open(dir.join("out").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(output, 0);
    const std::string bytes(30000, 'm');  // fits the pipe, so the writer never waits for the copy

    const pthread_t copier = ::pthread_self();
    std::thread writer([&] {
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::pthread_kill(copier, SIGUSR1);
        }
        writeAll(pipeEnds[1], bytes);
        ::close(pipeEnds[1]);
    });
    const int failure = copyBytes(pipeEnds[0], output, bytes.size() + 1);
    writer.join();
    ::close(pipeEnds[0]);
    ::close(output);
    ::sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(failure, 0) << std::strerror(failure);
    EXPECT_EQ(fs::file_size(dir.join("out")), bytes.size());
}

// A file size limit makes the write fail part way, as a full disk does: the error is told and
// nothing is left at the name. A name that is taken, even by a link to nowhere, is never written.
TEST(FileWrite, ANewFileIsWhollyWrittenOrNotThere)
{
    TempDir dir;
    const std::string big(200000, 'x');
    int error = 0;
    bool written = false;
    {
        const ScopedFileSizeLimit limit(65536);
        written = writeNewFile(dir.join("big"), big, &error, 0600);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, EFBIG);
    EXPECT_FALSE(fs::exists(dir.join("big")));

    dir.write("taken", "mine");
    fs::create_symlink(dir.join("nowhere"), dir.join("link"));
    for (const char* name : {"taken", "link"}) {
        EXPECT_FALSE(writeNewFile(dir.join(name), "new", &error, 0600)) << name;
        EXPECT_EQ(error, EEXIST) << name;
    }
    EXPECT_EQ(readFileBytes(dir.join("taken")), "mine");
    EXPECT_FALSE(fs::exists(dir.join("nowhere")));
}

}  // namespace
