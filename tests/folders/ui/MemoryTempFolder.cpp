// The search tests build trees of thousands of folders; on a memory file
// system making and removing them takes a fraction of the time. Unless the
// caller chose a temporary folder, this suite's lives in /dev/shm.
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace {

class MemoryTempFolder : public ::testing::Environment {
public:
    // Registered before main runs, so this sees TMPDIR as the caller set it.
    MemoryTempFolder()
        : m_callerChoseFolder(!qEnvironmentVariableIsEmpty("TMPDIR"))
    {
    }

    void SetUp() override
    {
        if (m_callerChoseFolder || access("/dev/shm", W_OK | X_OK) != 0)
            return;
        m_previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", "/dev/shm");
        m_folder = std::make_unique<TempDir>();
        qputenv("TMPDIR", m_folder->path().c_str());
    }

    void TearDown() override
    {
        if (!m_folder)
            return;
        qputenv("TMPDIR", m_previous);
        m_folder.reset();
    }

private:
    const bool m_callerChoseFolder;
    QByteArray m_previous;
    std::unique_ptr<TempDir> m_folder;
};

[[maybe_unused]] ::testing::Environment* const kMemoryTempFolder =
    ::testing::AddGlobalTestEnvironment(new MemoryTempFolder);

}  // namespace
