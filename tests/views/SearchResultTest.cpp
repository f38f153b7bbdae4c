#include "folders/MessageSearchTarget.h"
#include "views/MessageListPane.h"
#include "views/MessageListView.h"
#include "views/MessageSearchRunner.h"
#include "views/QuickFilterBar.h"
#include "views/SearchBar.h"

#include "tests/support/TempDir.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string message(const std::string& subject, const std::string& body = "Nothing to see")
{
    return "From: Ann <ann@example.com>\r\nTo: Bob <bob@example.com>\r\nSubject: " + subject + "\r\n\r\n" + body +
           "\r\n";
}

// The message's bytes as its text; `onRead` runs on the search's thread before each read.
class FileText : public MessageTextSource {
public:
    bool readMessageText(const std::u16string& path, std::string& text, std::u16string& reason) override
    {
        if (onRead)
            onRead(U8(path));
        if (path.ends_with(u"pipe.eml")) {  // as the message text reader refuses a named pipe
            reason = u"not a regular file (it is a named pipe)";
            return false;
        }
        text = readFileBytes(U8(path));
        return true;
    }
    std::function<void(const std::string&)> onRead;
};

// Mail/A holds two budget messages and a lunch, Mail/B one budget, Mail/C one whose text only says budget.
class SearchResult : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.write("Mail/A/1.eml", message("Budget 2024"));
        m_dir.write("Mail/A/2.eml", message("Re: budget 2024"));
        m_dir.write("Mail/A/3.eml", message("Lunch"));
        m_dir.write("Mail/B/4.eml", message("Final budget"));
        m_dir.write("Mail/C/5.eml", message("Numbers", "The budget is attached"));
        m_pane.setTextSource(m_text);
    }
    std::u16string folder(const char* name) const { return U16(m_dir.join(std::string("Mail/") + name)); }
    void search(const QString& query, bool messageText, const std::vector<std::u16string>& folders)
    {
        m_pane.searchBar()->setQuery(query);
        m_pane.searchBar()->setSearchesMessageText(messageText);
        m_pane.startSearch(QStringLiteral("Mail"), folders);
    }
    bool waitForEnd() const
    {
        return QTest::qWaitFor([this] { return !m_pane.searchRunner()->isRunning(); }, 30000);
    }
    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < list()->numberOfRows(); ++row)
            texts << list()->cellText(row, column);
        return texts;
    }
    MessageListView* list() const { return m_pane.list(); }

    TempDir m_dir;
    std::shared_ptr<FileText> m_text = std::make_shared<FileText>();
    MessageListPane m_pane;
};

TEST_F(SearchResult, MatchesOfEveryFolderStreamIntoTheListWithTheirFolder)
{
    struct Case {
        const char* query;
        bool messageText;
        QStringList folders;  // of the matches, sorted
        QString caption;
    };
    const Case cases[] = {
        {"budget", false, {"A", "A", "B"}, "Search \"budget\" in Mail: 3 matches in 5 messages"},
        {"budget", true, {"A", "A", "B", "C"}, "Search \"budget\" in Mail: 4 matches in 5 messages"},
        {"  from:ann   lunch ", false, {"A"}, "Search \"from:ann lunch\" in Mail: 1 match in 5 messages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        search(QString::fromUtf8(c.query), c.messageText, {folder("A"), folder("B"), folder("C")});
        EXPECT_TRUE(list()->isFolderColumnShown());
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(m_pane.caption(), c.caption);
        EXPECT_TRUE(m_pane.captionToolTip().isEmpty());
        QStringList folders;
        for (const QString& path : column(MessageListView::kColumnFolder))
            folders << path.section(u'/', -1);
        folders.sort();
        EXPECT_EQ(folders, c.folders);
    }

    // Sorting by the Folder column, and back to a folder's listing.
    list()->horizontalHeader()->setSortIndicator(MessageListView::kColumnFolder, Qt::DescendingOrder);
    EXPECT_EQ(column(MessageListView::kColumnFolder).first(), QString::fromStdU16String(folder("A")));
    EXPECT_EQ(column(MessageListView::kColumnSubject).first(), QStringLiteral("Lunch"));
    search(QStringLiteral("budget"), true, {folder("A"), folder("B"), folder("C")});
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(column(MessageListView::kColumnFolder),
              (QStringList{QString::fromStdU16String(folder("C")), QString::fromStdU16String(folder("B")),
                           QString::fromStdU16String(folder("A")), QString::fromStdU16String(folder("A"))}));
    // The quick filter narrows the result, and the caption counts what it shows.
    m_pane.filterBar()->findChild<QLineEdit*>(QStringLiteral("QuickFilterField"))->setText(QStringLiteral("subject:final"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return list()->numberOfRows() == 1; }, 5000));
    EXPECT_EQ(m_pane.caption(), QStringLiteral("Search \"budget\" in Mail: 4 matches (1 shown) in 5 messages"));
    m_pane.leaveSearch();
    EXPECT_FALSE(list()->isFolderColumnShown());
    EXPECT_FALSE(m_pane.isShowingSearchResult());
}

// A folder that is gone before the search, one that goes while it runs and a locked one are named; the rest is searched.
TEST_F(SearchResult, FoldersThatCannotBeReadAreSkippedAndNamed)
{
    const bool locks = geteuid() != 0;  // permissions do not bind root
    if (locks)
        std::filesystem::permissions(m_dir.join("Mail/B"), std::filesystem::perms::none);
    m_text->onRead = [this](const std::string&) { std::filesystem::remove_all(m_dir.join("Mail/C")); };
    search(QStringLiteral("budget"), true, {folder("Gone"), folder("A"), folder("B"), folder("C")});
    ASSERT_TRUE(waitForEnd());
    if (locks)
        std::filesystem::permissions(m_dir.join("Mail/B"), std::filesystem::perms::owner_all);

    const QString skipped = locks ? QStringLiteral("3 folders skipped: Gone, B, C") : QStringLiteral("2 folders skipped: Gone, C");
    const int read = locks ? 3 : 4;
    EXPECT_EQ(m_pane.caption(), QStringLiteral("Search \"budget\" in Mail: %1 matches in %2 messages; %3")
                                    .arg(read - 1)
                                    .arg(read)
                                    .arg(skipped));
    const QString toolTip = m_pane.captionToolTip();
    EXPECT_TRUE(toolTip.startsWith(m_pane.caption() + QStringLiteral("\n\nSkipped folders:\n"))) << toolTip.toStdString();
    EXPECT_TRUE(toolTip.contains(QString::fromStdU16String(folder("Gone")) + QStringLiteral(": No such file or directory")));
    EXPECT_TRUE(toolTip.contains(QString::fromStdU16String(folder("C")) + QStringLiteral(": No such file or directory")));
    EXPECT_EQ(toolTip.contains(QString::fromStdU16String(folder("B")) + QStringLiteral(": Permission denied")), locks);
}

// Stop, pressed while the search reads a message's text, keeps the matches found before it.
TEST_F(SearchResult, StopKeepsWhatWasFound)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false;
    bool released = false;
    m_text->onRead = [&](const std::string&) {
        std::unique_lock lock(mutex);
        reading = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });  // bound against a hang
    };
    const auto release = [&] {
        const std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    };
    m_dir.write("Mail/A/3.eml", message("Budget three"));  // A matches without its text
    m_dir.write("Mail/D/6.eml", message("Lunch"));         // whose text is read, and does not match
    search(QStringLiteral("budget"), true, {folder("A"), folder("D"), folder("B")});
    const bool blocked = QTest::qWaitFor(
        [&] {
            const std::lock_guard lock(mutex);
            return reading && list()->numberOfAllRows() == 3;
        },
        30000);
    if (!blocked)
        release();
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(m_pane.caption().startsWith(QStringLiteral("Searching \"budget\" in Mail: 3 matches")))
        << m_pane.caption().toStdString();
    auto* stop = m_pane.searchBar()->findChild<QPushButton*>(QStringLiteral("SearchStopButton"));
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->isEnabled());
    stop->click();
    release();
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(list()->numberOfAllRows(), 3);  // B was never searched
    EXPECT_EQ(m_pane.caption(), QStringLiteral("Search \"budget\" in Mail (stopped): 3 matches in 4 messages"));
    EXPECT_FALSE(stop->isEnabled());
}

// A message whose text cannot be read is named among the skipped, after the folders.
TEST_F(SearchResult, MessagesWhoseTextCannotBeReadAreNamed)
{
    m_dir.write("Mail/A/pipe.eml", message("Lunch"));
    search(QStringLiteral("budget"), true, {folder("Gone"), folder("A")});
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(m_pane.caption().endsWith(QStringLiteral("; 1 folder skipped: Gone; 1 message skipped: pipe.eml")))
        << m_pane.caption().toStdString();
    EXPECT_TRUE(m_pane.captionToolTip().contains(QString::fromStdString(m_dir.join("Mail/A/pipe.eml")) +
                                                 QStringLiteral(": not a regular file (it is a named pipe)")));
}

// A read that never returns (a hung network file system) holds neither Stop nor closing:
// the search ends without its worker, and the pane goes while the read still waits.
TEST(SearchStuckInARead, StopAndClosingDoNotWaitForIt)
{
    TempDir dir;
    dir.write("Mail/A/2.eml", message("Lunch"));
    // Shared with the workers left behind, which end after this test.
    struct Reads {
        std::mutex mutex;
        std::condition_variable changed;
        int waiting = 0, ended = 0;
        bool released = false;
    };
    const auto reads = std::make_shared<Reads>();
    auto text = std::make_shared<FileText>();
    text->onRead = [reads](const std::string&) {
        std::unique_lock lock(reads->mutex);
        ++reads->waiting;
        reads->changed.wait_for(lock, std::chrono::seconds(60), [&] { return reads->released; });  // bound
        ++reads->ended;
    };
    const auto waiting = [reads] {
        const std::lock_guard lock(reads->mutex);
        return reads->waiting - reads->ended;
    };
    auto* pane = new MessageListPane;
    pane->setTextSource(text);
    pane->searchBar()->setQuery(QStringLiteral("budget"));
    pane->searchBar()->setSearchesMessageText(true);
    pane->startSearch(QStringLiteral("Mail"), {U16(dir.join("Mail/A"))});
    EXPECT_TRUE(QTest::qWaitFor([&] { return waiting() == 1; }, 30000));

    pane->searchRunner()->stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->searchRunner()->isRunning(); }, 5000));
    EXPECT_EQ(waiting(), 1);
    EXPECT_EQ(pane->caption(), QStringLiteral("Search \"budget\" in Mail (stopped): 0 matches in 1 message"));

    pane->startSearch(QStringLiteral("Mail"), {U16(dir.join("Mail/A"))});  // a second worker to leave behind
    EXPECT_TRUE(QTest::qWaitFor([&] { return waiting() == 2; }, 30000));
    delete pane;
    EXPECT_EQ(waiting(), 2);  // the pane went without waiting for either read

    {
        const std::lock_guard lock(reads->mutex);
        reads->released = true;
        reads->changed.notify_all();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return waiting() == 0; }, 30000));
    QTest::qWait(100);  // the workers' last posts find no runner
}

}  // namespace
