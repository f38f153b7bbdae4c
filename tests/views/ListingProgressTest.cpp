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

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string writeMessage(int n)
{
    return QStringLiteral("From: Sender %1 <s@example.com>\r\nTo: r@example.com\r\nSubject: Message %1\r\n"
                          "Date: Mon, 1 Jan 2024 10:00:00 +0000\r\n\r\nBody\r\n")
        .arg(n)
        .toStdString();
}

// A folder of 250 message files (one of them named with .EMLX), three other
// files and a subfolder holding one more message.
class MessageFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 1; n < 250; ++n)
            m_dir.write(QStringLiteral("m%1.eml").arg(n).toStdString(), writeMessage(n));
        m_dir.write("report.EMLX", writeMessage(250));
        m_dir.write("report.eml.txt", writeMessage(251));
        m_dir.write("notes.txt", "not mail");
        m_dir.write("picture.png", "\x89PNG");
        m_dir.write("sub/inner.eml", writeMessage(252));
        m_dialog.setFolderPath(QString::fromStdU16String(m_dir.path16()));
        m_dialog.setItemList(&m_list);
    }
    QLabel* countLabel() { return m_dialog.findChild<QLabel*>("countLabel"); }
    QProgressBar* bar() { return m_dialog.findChild<QProgressBar*>("progressBar"); }
    QPushButton* cancelButton() { return m_dialog.findChild<QPushButton*>("cancelButton"); }
    // Runs `act` on the user-interface thread when the list reaches `rows` rows.
    void atRow(int rows, std::function<void()> act)
    {
        QObject::connect(m_list.model(), &QAbstractItemModel::rowsInserted, &m_dialog, [this, rows, act] {
            if (m_list.numberOfRows() == rows)
                act();
        });
    }

    TempDir m_dir;
    MessageListView m_list;
    ListingProgressDialog m_dialog;
};

TEST_F(MessageFolder, ListsEveryMessageFileDirectlyInTheFolder)
{
    EXPECT_EQ(m_dialog.windowTitle(), "Item Progress");
    std::vector<int> barAfterRows;
    QObject::connect(bar(), &QProgressBar::valueChanged, [&](int value) {
        if (m_list.numberOfRows() > 0)
            barAfterRows.push_back(value);
    });
    QElapsedTimer sinceLastRow;
    QObject::connect(m_list.model(), &QAbstractItemModel::rowsInserted, [&] { sinceLastRow.start(); });

    EXPECT_EQ(m_dialog.exec(), QDialog::Accepted);
    EXPECT_GE(sinceLastRow.elapsed(), 400);  // the final count stays in view

    ASSERT_EQ(m_list.numberOfRows(), 250);
    EXPECT_EQ(countLabel()->text(), "250");
    EXPECT_EQ(m_dialog.findChild<QLabel*>("pathLabel")->text(), m_dialog.folderPath());
    ASSERT_FALSE(barAfterRows.empty());
    for (const int value : barAfterRows)
        EXPECT_TRUE(value >= 1 && value <= 99) << value;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListingProgressDialog dialog;
        dialog.setItemList(c.withList ? &m_list : nullptr);
        dialog.setFolderPath(c.folder);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_GE(timer.elapsed(), 400);
        EXPECT_EQ(m_list.numberOfRows(), 0);
        EXPECT_TRUE(dialog.findChild<QLabel*>("countLabel")->text().isEmpty());
    }
}

// The folder path comes from the file system: the label and its tooltip show it as written.
TEST(ItemProgress, FolderPathShowsAsWritten)
{
    MessageListView list;
    for (const QString& text : kMarkupTexts) {
        SCOPED_TRACE(text.toStdString());
        ListingProgressDialog dialog;
        dialog.setItemList(&list);
        dialog.setFolderPath(QStringLiteral("/missing/") + text);
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        const QLabel* path = dialog.findChild<QLabel*>("pathLabel");
        EXPECT_EQ(textAsShown(path->text(), path->textFormat()), dialog.folderPath());
        EXPECT_EQ(textAsShown(path->toolTip()), dialog.folderPath());
    }
}

TEST_F(MessageFolder, StopAnsweredNoGoesOnAndYesKeepsTheRowsFound)
{
    ScriptedDesktop desktop;
    desktop.answers = {false, true};
    atRow(10, [&] { QTest::keyClick(&m_dialog, Qt::Key_Escape); });
    atRow(20, [&] {
        EXPECT_TRUE(cancelButton()->isEnabled());
        QTest::mouseClick(cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(cancelButton()->isEnabled());
        m_dialog.close();  // after a confirmed stop the close box asks nothing more
    });

    EXPECT_EQ(m_dialog.exec(), QDialog::Accepted);

    ASSERT_EQ(desktop.shown.size(), 2u);
    for (const ScriptedDesktop::Box& box : desktop.shown) {
        EXPECT_TRUE(box.question);
        EXPECT_EQ(box.caption, "Confirmation");
        EXPECT_EQ(box.text, "Would you like to stop the process?");
        EXPECT_EQ(box.owner, &m_dialog);
    }
    EXPECT_EQ(m_list.numberOfRows(), 20);  // the worker stops before the next file
    EXPECT_EQ(countLabel()->text(), "20");
}

TEST_F(MessageFolder, ClosedFromOutsideStopsAndJoinsTheWorker)
{
    ScriptedDesktop desktop;
    atRow(5, [&] { m_dialog.done(QDialog::Rejected); });
    EXPECT_EQ(m_dialog.exec(), QDialog::Rejected);
    EXPECT_GE(m_list.numberOfRows(), 5);  // a row already on its way may still be listed
    EXPECT_LT(m_list.numberOfRows(), 250);
    EXPECT_TRUE(desktop.shown.empty());
}

}  // namespace
