/*
 * Runs a PreviewWorker over a PreviewSession whose importer is scripted, and checks what a newer
 * request, stop() and clear() do to earlier work. The first import blocks until CallCancellation
 * reports a request, so a test can act while an import is surely in progress. Finished pages come
 * back through a callback that appends them to a list under a mutex. The tests wait for the import
 * to start or a page to arrive, then act, then look at the list and the preview folder.
 */
#include "preview/mailcomponent/CallCancellation.h"
#include "preview/rendering/PreviewSession.h"
#include "preview/rendering/PreviewFiles.h"
#include "preview/rendering/PreviewWorker.h"
#include "tests/preview/rendering/ScriptedImport.h"
#include "tests/preview/rendering/TempFolderEnvironment.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Delivered = std::pair<std::uint64_t, PreviewPage>;

// A set-once flag one thread waits on; the waits are bounds against a hang, not timings.
class Signal {
public:
    void set()
    {
        const std::lock_guard lock(m_mutex);
        m_set = true;
        m_changed.notify_all();
    }
    // Returns false when the 30 seconds pass without set(). A set() that came before the wait is
    // not lost, as the flag is tested before sleeping.
    bool wait()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 30s, [this] { return m_set; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

// An import that waits until its caller abandons it, the way a huge message keeps the import busy.
bool waitUntilCancelled()
{
    for (auto waited = 0ms; waited < 30s && !CallCancellation::requested(); waited += 5ms)
        std::this_thread::sleep_for(5ms);
    // Asked again after the loop, so that running out of time gives false and fails the test.
    return CallCancellation::requested();
}

// A folder that cannot be opened gives an empty list, just like an empty folder. Names come in
// readdir's order, which is not sorted.
std::vector<std::string> entries(const std::u16string& folder)
{
    std::vector<std::string> names;
    if (DIR* listing = ::opendir(U8(folder).c_str())) {
        while (dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(listing);
    }
    return names;
}

class PreviewWorkerTest : public ::testing::Test {
protected:
    // The first import waits for the caller to abandon it; later ones return at once.
    void SetUp() override
    {
        ScriptedImport script;
        script.onImport = [this](const std::string&) {
            if (m_imports++ > 0)
                return;
            // Set before blocking: the test thread then knows that its next call meets an import
            // in progress.
            m_firstImportStarted.set();
            m_firstImportSawCancel = waitUntilCancelled();
        };
        m_session.setImporter(scriptedImporter(script));
        std::u16string errorText;
        ASSERT_TRUE(m_session.open(m_environment.dir().path16() + u"/temp.pst", errorText));
        m_worker = std::make_unique<PreviewWorker>(m_session, [this](std::uint64_t request, PreviewPage page) {
            const std::lock_guard lock(m_mutex);
            m_delivered.emplace_back(request, std::move(page));
            m_changed.notify_all();
        });
    }

    bool waitForDelivery()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 30s, [this] { return !m_delivered.empty(); });
    }

    // Hands out a copy, so the caller can read it without the lock.
    std::vector<Delivered> deliveredSoFar()
    {
        const std::lock_guard lock(m_mutex);
        return m_delivered;
    }

    std::u16string writeMessage(const std::string& name)
    {
        return U16(m_environment.dir().write("in/" + name, "Subject: " + name + "\r\n\r\nbody\r\n"));
    }

    // Declared before the session, so $TMPDIR points at the test folder when the session is built
    // and until it is destroyed.
    TempFolderEnvironment m_environment;
    PreviewSession m_session;
    int m_imports = 0;  // on the worker's thread only
    Signal m_firstImportStarted;
    std::atomic<bool> m_firstImportSawCancel{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Delivered> m_delivered;
    std::unique_ptr<PreviewWorker> m_worker;  // last: stopped before the rest goes
};

TEST_F(PreviewWorkerTest, NewerRequestAbandonsTheOneInProgressAndOnlyItsResultArrives)
{
    const std::uint64_t first = m_worker->request(writeMessage("a.eml"));
    // Without this wait the second request could overtake the first, and the import of b.eml would
    // be the one that blocks.
    ASSERT_TRUE(m_firstImportStarted.wait());
    const std::uint64_t second = m_worker->request(writeMessage("b.eml"));
    ASSERT_TRUE(waitForDelivery());
    // Stopped before the results are counted, so that a size of 1 is not a snapshot of a worker
    // still busy.
    m_worker->stop();

    EXPECT_TRUE(m_firstImportSawCancel);
    EXPECT_FALSE(m_worker->isNewest(first));
    const std::vector<Delivered> delivered = deliveredSoFar();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].first, second);
    const PreviewPage& page = delivered[0].second;
    EXPECT_TRUE(page.rendered);
    // The first message's copy and page are gone; the folder holds the second's page alone.
    const std::u16string pageName = page.pagePath.substr(page.pagePath.rfind(u'/') + 1);
    EXPECT_EQ(entries(previewFolderPath()), std::vector<std::string>{U8(pageName)});
}

TEST_F(PreviewWorkerTest, StopAbandonsTheImportInProgressAndDeliversNothing)
{
    m_worker->request(writeMessage("a.eml"));
    ASSERT_TRUE(m_firstImportStarted.wait());
    // The checks below follow without any wait, so they rely on stop() returning after the import
    // has ended and its files are gone.
    m_worker->stop();
    EXPECT_TRUE(m_firstImportSawCancel);
    EXPECT_TRUE(deliveredSoFar().empty());
    EXPECT_TRUE(entries(previewFolderPath()).empty());
}

TEST_F(PreviewWorkerTest, ClearAbandonsTheRequestAndEmptiesThePreviewFolder)
{
    // The importer blocks when it finds 0 here; with 1 it returns at once. Set before request(),
    // after which the worker's thread may read it.
    m_imports = 1;  // no waiting import here
    const std::uint64_t request = m_worker->request(writeMessage("a.eml"));
    ASSERT_TRUE(waitForDelivery());
    const std::u16string pagePath = deliveredSoFar().at(0).second.pagePath;
    ASSERT_TRUE(pathExists(pagePath));
    m_worker->clear();
    EXPECT_FALSE(m_worker->isNewest(request));
    // The page may still exist when clear() returns, so its removal is polled for up to 30
    // seconds.
    for (auto waited = 0ms; waited < 30s && pathExists(pagePath); waited += 5ms)
        std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(pathExists(pagePath));
}

}  // namespace
