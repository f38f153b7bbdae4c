/*
 * Tests the dialog that lists a folder's messages into a message list while its modal loop runs. A
 * test gives the dialog a folder path and a list and calls exec(), which returns once the listing
 * has ended or been stopped; what happens in between is watched through the list model's signals,
 * event filters and child widgets found by object name. A small folder serves to check which files
 * count and how progress shows, one of 6000 files to check what happens while rows still arrive.
 * Where a stop question is expected, a ScriptedDesktop with its answers has to exist before
 * exec().
 */
#include "views/ListingProgressDialog.h"
#include "views/MessageListView.h"

#include "tests/support/ShownText.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/ScriptedDesktop.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// QString::arg() fills both %1 markers at once, so writeMessage(7) comes from Sender 7 with the
// subject Message 7. The lines end in CRLF and an empty line parts headers from body, as the mail
// format requires.
std::string writeMessage(int n)
{
    return QStringLiteral("From: Sender %1 <s@example.com>\r\nTo: r@example.com\r\nSubject: Message %1\r\n"
                          "Date: Mon, 1 Jan 2024 10:00:00 +0000\r\n\r\nBody\r\n")
        .arg(n)
        .toStdString();
}

// How often a widget was shown (or got another event).
struct ShowCount : QObject {
    explicit ShowCount(QWidget* widget, QEvent::Type type = QEvent::Show)
        : type(type)
    {
        // Qt drops an event filter when the filter object is destroyed, so a counter may go before
        // the widget it watches.
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 or 0. Returning false passes the event on to the widget, so
        // counting does not change its behaviour.
        count += event->type() == type;
        return false;
    }
    QEvent::Type type;
    int count = 0;
};

// A folder of 250 message files (one of them named with .EMLX), three other
// files and a subfolder holding one more message.
class MessageFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Writes m1.eml to m249.eml; report.EMLX is the 250th message and shows that an extension
        // in capitals counts too.
        for (int n = 1; n < 250; ++n)
            m_dir.write(QStringLiteral("m%1.eml").arg(n).toStdString(), writeMessage(n));
        m_dir.write("report.EMLX", writeMessage(250));
        // Holds a real message but ends in .txt: a listing that went by content, or by .eml
        // anywhere in the name, would reach 251.
        m_dir.write("report.eml.txt", writeMessage(251));
        m_dir.write("notes.txt", "not mail");
        m_dir.write("picture.png", "\x89PNG");
        m_dir.write("sub/inner.eml", writeMessage(252));
        m_dialog.setFolderPath(QString::fromStdU16String(m_dir.path16()));
        m_dialog.setItemList(&m_list);
    }
    QLabel* countLabel() { return m_dialog.findChild<QLabel*>("countLabel"); }
    QProgressBar* bar() { return m_dialog.findChild<QProgressBar*>("progressBar"); }
    // Members are destroyed in reverse order, so the dialog goes before the list whose address it
    // was given, and the folder goes last.
    TempDir m_dir;
    MessageListView m_list;
    ListingProgressDialog m_dialog;
};

TEST_F(MessageFolder, ListsEveryMessageFileDirectlyInTheFolder)
{
    EXPECT_EQ(m_dialog.windowTitle(), "Item Progress");
    std::vector<int> barAfterRows;
    // Values the bar takes before the first row is listed are left out, so the range check below
    // covers just the steps made for rows.
    QObject::connect(bar(), &QProgressBar::valueChanged, [&](int value) {
        if (m_list.numberOfRows() > 0)
            barAfterRows.push_back(value);
    });
    QElapsedTimer sinceLastRow;
    // Restarted at each insertion, so after exec() it tells how long the dialog stayed open once
    // the last rows were in.
    QObject::connect(m_list.model(), &QAbstractItemModel::rowsInserted, [&] { sinceLastRow.start(); });

    const ShowCount shows(&m_dialog);
    EXPECT_EQ(m_dialog.exec(), QDialog::Accepted);
    // Whether the dialog shows depends on how fast 250 files are listed, so the closing delay is
    // checked only if it did.
    if (shows.count > 0) {
        EXPECT_GE(sinceLastRow.elapsed(), 400);  // the final count stays in view
    }

    ASSERT_EQ(m_list.numberOfRows(), 250);
    EXPECT_EQ(countLabel()->text(), "250");
    EXPECT_EQ(m_dialog.findChild<QLabel*>("pathLabel")->text(), m_dialog.folderPath());
    ASSERT_FALSE(barAfterRows.empty());
    for (const int value : barAfterRows)
        EXPECT_TRUE(value >= 1 && value <= 99) << value;
    // The bar moves one step per row and goes from 99 back to 2, not to 1: 99 rows, then 98, make
    // 197, and the remaining 53 of the 250 rows run from 2 to 54.
    EXPECT_EQ(barAfterRows.back(), 54);  // 1..99, 2..99, 2..54
    QStringList files;
    for (int row = 0; row < m_list.numberOfRows(); ++row)
        files << m_list.cellText(row, MessageListView::kColumnFileName);
    EXPECT_TRUE(files.contains(QString::fromStdString(m_dir.join("report.EMLX"))));
    EXPECT_FALSE(files.contains(QString::fromStdString(m_dir.join("report.eml.txt"))));
    EXPECT_FALSE(files.contains(QString::fromStdString(m_dir.join("sub/inner.eml"))));
}

TEST_F(MessageFolder, ClosesByItselfWithoutListOrFolder)
{
    struct Case {
        const char* what;
        bool withList;
        QString folder;
    };
    const std::vector<Case> cases = {
        {"no list", false, m_dialog.folderPath()},
        {"missing folder", true, QString::fromStdString(m_dir.join("missing"))},
        {"empty folder", true, QString::fromStdString(m_dir.makeDir("empty"))},
        {"no folder path", true, QString()},
    };
    // Each case has a dialog of its own but shares the fixture's list, so a row wrongly added in
    // one case would also fail the later ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListingProgressDialog dialog;
        dialog.setItemList(c.withList ? &m_list : nullptr);
        dialog.setFolderPath(c.folder);
        const ShowCount shows(&dialog);
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(shows.count, 0);  // over at once: nothing to show
        EXPECT_EQ(m_list.numberOfRows(), 0);
        // With nothing listed the count stays empty instead of reading "0".
        EXPECT_TRUE(dialog.findChild<QLabel*>("countLabel")->text().isEmpty());
    }
}

// A listing over within half a second never shows the dialog and holds nothing up.
TEST(ItemProgress, QuickListingShowsNoDialog)
{
    TempDir dir;
    for (int n = 1; n <= 3; ++n)
        dir.write(QStringLiteral("m%1.eml").arg(n).toStdString(), writeMessage(n));
    MessageListView list;
    ListingProgressDialog dialog;
    dialog.setItemList(&list);
    dialog.setFolderPath(QString::fromStdU16String(dir.path16()));
    const ShowCount shows(&dialog);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(list.numberOfRows(), 3);
    EXPECT_EQ(shows.count, 0);
}

// The folder path comes from the file system: the label and its tooltip show it as written.
TEST(ItemProgress, FolderPathShowsAsWritten)
{
    MessageListView list;
    for (const QString& text : kMarkupTexts) {
        SCOPED_TRACE(text.toStdString());
        ListingProgressDialog dialog;
        dialog.setItemList(&list);
        // No such folder exists, so exec() ends at once; the label and tooltip have to carry the
        // path all the same.
        dialog.setFolderPath(QStringLiteral("/missing/") + text);
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        const QLabel* path = dialog.findChild<QLabel*>("pathLabel");
        EXPECT_EQ(textAsShown(path->text(), path->textFormat()), dialog.folderPath());
        EXPECT_EQ(textAsShown(path->toolTip()), dialog.folderPath());
    }
}

// A folder long enough that its listing still runs when the first rows show,
// and the order one reader lists it in.
class LongFolder : public ::testing::Test {
protected:
    static constexpr int kFiles = 6000;
    void SetUp() override
    {
        const std::string body(2000, 'b');
        for (int n = 0; n < kFiles; ++n)
            m_dir.write(QStringLiteral("m%1.eml").arg(n).toStdString(), writeMessage(n) + body);
        // One collector serves as both row target and window. With a single reader the order of
        // its paths is the reference that the dialog's own listing is compared with.
        RowPaths oneReader;
        FolderScanner scanner;
        scanner.setReaderCount(1);
        scanner.listFolderMessages(m_dir.path16(), &oneReader, &oneReader);
        m_order = oneReader.paths;
        m_dialog.setFolderPath(QString::fromStdU16String(m_dir.path16()));
        m_dialog.setItemList(&m_list);
    }
    // Runs `act` once, on the user-interface thread, when rows first arrive.
    void atFirstRows(std::function<void()> act)
    {
        // The flag is shared because the connection outlives this call. It is set before act()
        // runs: act() may open a question or wait, and rows arriving in that nested event loop
        // would otherwise start it again.
        auto done = std::make_shared<bool>(false);
        QObject::connect(m_list.model(), &QAbstractItemModel::rowsInserted, &m_dialog, [done, act] {
            if (!std::exchange(*done, true))
                act();
        });
    }
    // The list's file paths are the first of the one-reader order, none missing.
    void expectListedInOrder()
    {
        // Guards the m_order[row] lookups below. A failed ASSERT leaves just this helper, and the
        // calling test goes on.
        ASSERT_LE(m_list.numberOfRows(), static_cast<int>(m_order.size()));
        for (int row = 0; row < m_list.numberOfRows(); ++row)
            ASSERT_EQ(m_list.cellText(row, MessageListView::kColumnFileName).toStdU16String(), m_order[row]) << row;
        EXPECT_EQ(m_dialog.findChild<QLabel*>("countLabel")->text(), QString::number(m_list.numberOfRows()));
    }

    struct RowPaths : ListRowTarget, ListingWindow {
        void appendRow(const ListRow& row) override { paths.push_back(row.filePath); }
        void itemFound(ListRow& row) override { appendRow(row); }
        std::vector<std::u16string> paths;
    };
    TempDir m_dir;
    std::vector<std::u16string> m_order;
    MessageListView m_list;
    ListingProgressDialog m_dialog;
};

TEST_F(LongFolder, StopAnsweredNoLosesNoRow)
{
    ScriptedDesktop desktop;
    desktop.answers = {false};
    // Escape asks the stop question from inside the insertion signal, so the listing is still
    // under way when "no" is answered.
    atFirstRows([&] { QTest::keyClick(&m_dialog, Qt::Key_Escape); });
    EXPECT_EQ(m_dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_EQ(m_list.numberOfRows(), kFiles);
    expectListedInOrder();
}

// A listing still running after half a second shows the dialog (here the stop question holds it
// a second); until then clicks meant for other windows are held back, as the dialog would.
TEST_F(LongFolder, ShowsOnceTheListingTakesAWhile)
{
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    const ShowCount otherPresses(&other, QEvent::MouseButtonPress);
    const ShowCount shows(&m_dialog);
    ScriptedDesktop desktop;
    desktop.answers = {false};
    // qWait() keeps handling events, so the dialog can appear during this second, well past the
    // half-second limit.
    desktop.whileAsking = [] { QTest::qWait(1000); };
    atFirstRows([&] {
        EXPECT_EQ(shows.count, 0);
        // The click has to come before Escape: at this point the dialog is still hidden, and the
        // press must not reach the other window even so.
        QTest::mouseClick(&other, Qt::LeftButton);
        QTest::keyClick(&m_dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(m_dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(shows.count, 1);
    EXPECT_EQ(otherPresses.count, 0);
    EXPECT_EQ(m_list.numberOfRows(), kFiles);
}

// Rows queued before the stop was confirmed are listed, none after it.
TEST_F(LongFolder, StopAnsweredYesKeepsTheRowsFound)
{
    ScriptedDesktop desktop;
    desktop.answers = {true};
    QPushButton* cancel = m_dialog.findChild<QPushButton*>("cancelButton");
    int rowsAtStop = 0;
    atFirstRows([&] {
        EXPECT_TRUE(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Clicking returns after the question has been answered, so the button is already disabled
        // here and a second stop cannot be asked for.
        EXPECT_FALSE(cancel->isEnabled());
        rowsAtStop = m_list.numberOfRows();
        m_dialog.close();  // after a confirmed stop the close box asks nothing more
    });

    EXPECT_EQ(m_dialog.exec(), QDialog::Accepted);

    ASSERT_EQ(desktop.shown.size(), 1u);
    const ScriptedDesktop::Box& box = desktop.shown[0];
    EXPECT_TRUE(box.question);
    EXPECT_EQ(box.caption, "Confirmation");
    EXPECT_EQ(box.text, "Would you like to stop the process?");
    EXPECT_EQ(box.owner, &m_dialog);
    // Rows already queued may still be added after the stop, so the final count can exceed
    // rowsAtStop but has to stay below 6000.
    EXPECT_GE(m_list.numberOfRows(), rowsAtStop);
    EXPECT_LT(m_list.numberOfRows(), kFiles);  // the readers stopped
    expectListedInOrder();
}

TEST_F(LongFolder, ClosedFromOutsideStopsAndJoinsTheWorker)
{
    ScriptedDesktop desktop;
    // done() ends the dialog without going through the stop question, hence no answers are
    // scripted and no box may appear. At least one row is there, since this runs on the first
    // insertion.
    atFirstRows([&] { m_dialog.done(QDialog::Rejected); });
    EXPECT_EQ(m_dialog.exec(), QDialog::Rejected);
    EXPECT_GE(m_list.numberOfRows(), 1);
    EXPECT_LT(m_list.numberOfRows(), kFiles);
    EXPECT_TRUE(desktop.shown.empty());
}

}  // namespace
