/*
 * Runs the progress dialog modally over a folder of mail files and checks what it lists, how it
 * counts and how it ends. Since exec() blocks, tests act from within: a callback tied to the
 * list's row insertions presses keys or closes the dialog at a chosen row. ScriptedBoxes supplies
 * the answers when the dialog asks whether to stop. The other tests let the dialog close by itself
 * and then read its labels and the list.
 */
#include "DlgItemProgress.h"
#include "MessageBoxes.h"
#include "SCItemList.h"

#include "ShownText.h"
#include "TempDir.h"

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

std::string Message(int n)
{
    // arg() replaces both places marked %1, so message 7 has "Sender 7" and "Message 7".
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
        // Writes m1 to m249; report.EMLX below makes 250 and shows that the extension is matched
        // whatever its case. In report.eml.txt only the last extension counts, so it is not
        // listed.
        for (int n = 1; n < 250; ++n)
            m_dir.Write(QStringLiteral("m%1.eml").arg(n).toStdString(), Message(n));
        m_dir.Write("report.EMLX", Message(250));
        m_dir.Write("report.eml.txt", Message(251));
        m_dir.Write("notes.txt", "not mail");
        m_dir.Write("picture.png", "\x89PNG");
        m_dir.Write("sub/inner.eml", Message(252));
        m_dialog.m_strFolderPath = QString::fromStdU16String(m_dir.Path16());
        m_dialog.m_pItemList = &m_list;
    }
    QLabel* CountLabel() { return m_dialog.findChild<QLabel*>("countLabel"); }
    QProgressBar* Bar() { return m_dialog.findChild<QProgressBar*>("progressBar"); }
    QPushButton* CancelButton() { return m_dialog.findChild<QPushButton*>("cancelButton"); }
    // Runs `act` on the user-interface thread when the list reaches `rows` rows.
    void AtRow(int rows, std::function<void()> act)
    {
        // The action runs inside the insertion's signal, before exec() returns. Rows must arrive
        // one at a time, as a batch that jumped past `rows` would never trigger it.
        QObject::connect(m_list.model(), &QAbstractItemModel::rowsInserted, &m_dialog, [this, rows, act] {
            if (m_list.RowCount() == rows)
                act();
        });
    }

    // Members are destroyed in reverse order: first the dialog, which points to the list, then the
    // list, and last the directory.
    TempDir m_dir;
    CSCItemList m_list;
    CDlgItemProgress m_dialog;
};

TEST_F(MessageFolder, ListsEveryMessageFileDirectlyInTheFolder)
{
    EXPECT_EQ(m_dialog.windowTitle(), "Item Progress");
    std::vector<int> barAfterRows;
    QObject::connect(Bar(), &QProgressBar::valueChanged, [&](int value) {
        // Leaves out bar changes made before the first row, so that only progress from listing
        // files is checked.
        if (m_list.RowCount() > 0)
            barAfterRows.push_back(value);
    });
    QElapsedTimer sinceLastRow;
    // Restarts at each row, so after exec() the timer shows how long the dialog stayed open after
    // the last one.
    QObject::connect(m_list.model(), &QAbstractItemModel::rowsInserted, [&] { sinceLastRow.start(); });

    EXPECT_EQ(m_dialog.exec(), QDialog::Accepted);
    EXPECT_GE(sinceLastRow.elapsed(), 400);  // the final count stays in view

    ASSERT_EQ(m_list.RowCount(), 250);
    EXPECT_EQ(CountLabel()->text(), "250");
    EXPECT_EQ(m_dialog.findChild<QLabel*>("pathLabel")->text(), m_dialog.m_strFolderPath);
    ASSERT_FALSE(barAfterRows.empty());
    for (const int value : barAfterRows)
        EXPECT_TRUE(value >= 1 && value <= 99) << value;
    // The bar goes back to 2 after 99, so 250 steps are 99 + 98 + 53, and the last 53 run from 2
    // to 54.
    EXPECT_EQ(barAfterRows.back(), 54);  // 1..99, 2..99, 2..54
    QStringList files;
    for (int row = 0; row < m_list.RowCount(); ++row)
        files << m_list.CellText(row, CSCItemList::FileName);
    // The file name column holds full paths, so the expected names are joined to the folder.
    EXPECT_TRUE(files.contains(QString::fromStdString(m_dir.Join("report.EMLX"))));
    EXPECT_FALSE(files.contains(QString::fromStdString(m_dir.Join("report.eml.txt"))));
    EXPECT_FALSE(files.contains(QString::fromStdString(m_dir.Join("sub/inner.eml"))));
}

TEST_F(MessageFolder, ClosesByItselfWithoutListOrFolder)
{
    struct Case {
        const char* what;
        bool withList;
        QString folder;
    };
    // Each case takes away one thing: the first has a good folder but no list, the others a list
    // but nothing to read.
    const std::vector<Case> cases = {
        {"no list", false, m_dialog.m_strFolderPath},
        {"missing folder", true, QString::fromStdString(m_dir.Join("missing"))},
        {"empty folder", true, QString::fromStdString(m_dir.MakeDir("empty"))},
        {"no folder path", true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDlgItemProgress dialog;
        dialog.m_pItemList = c.withList ? &m_list : nullptr;
        dialog.m_strFolderPath = c.folder;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_GE(timer.elapsed(), 400);
        EXPECT_EQ(m_list.RowCount(), 0);
        // The label stays blank instead of showing 0 when no file was counted.
        EXPECT_TRUE(dialog.findChild<QLabel*>("countLabel")->text().isEmpty());
    }
}

// The folder path comes from the file system: the label and its tooltip show it as written.
TEST(ItemProgress, FolderPathShowsAsWritten)
{
    CSCItemList list;
    for (const QString& text : kMarkupTexts) {
        SCOPED_TRACE(text.toStdString());
        CDlgItemProgress dialog;
        dialog.m_pItemList = &list;
        // No such folder exists, so the dialog closes without listing anything, and its labels can
        // still be read after exec().
        dialog.m_strFolderPath = QStringLiteral("/missing/") + text;
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        const QLabel* path = dialog.findChild<QLabel*>("pathLabel");
        // A label's text format decides whether markup is interpreted, so it is passed along; a
        // tooltip has no such setting.
        EXPECT_EQ(TextAsShown(path->text(), path->textFormat()), dialog.m_strFolderPath);
        EXPECT_EQ(TextAsShown(path->toolTip()), dialog.m_strFolderPath);
    }
}

// Answers yes/no questions from a list for as long as the object lives and says No once the list
// runs out. Owner and question are stored at the same index; a notice fails the test.
class ScriptedBoxes : public IMessageBoxes {
public:
    explicit ScriptedBoxes(std::vector<bool> answers)
        : m_answers(std::move(answers))
    {
        SetMessageBoxesForTesting(this);
    }
    ~ScriptedBoxes() override { SetMessageBoxesForTesting(nullptr); }
    void ShowNotice(QWidget*, const QString&, const QString&, bool) override { ADD_FAILURE() << "no notice expected"; }
    bool AskYesNo(QWidget* owner, const QString& text, const QString& caption, bool) override
    {
        owners.push_back(owner);
        questions.push_back(caption + u'|' + text);
        return m_asked < m_answers.size() ? m_answers[m_asked++] : false;
    }

    std::vector<QWidget*> owners;
    QStringList questions;

private:
    std::vector<bool> m_answers;
    size_t m_asked = 0;
};

TEST_F(MessageFolder, StopAnsweredNoGoesOnAndYesKeepsTheRowsFound)
{
    ScriptedBoxes boxes({false, true});
    // Row 10 takes the No, so listing goes on; row 20 takes the Yes. The button must be usable
    // again at row 20, and is disabled once the stop is confirmed.
    AtRow(10, [&] { QTest::keyClick(&m_dialog, Qt::Key_Escape); });
    AtRow(20, [&] {
        EXPECT_TRUE(CancelButton()->isEnabled());
        QTest::mouseClick(CancelButton(), Qt::LeftButton);
        EXPECT_FALSE(CancelButton()->isEnabled());
        m_dialog.close();  // after a confirmed stop the close box asks nothing more
    });

    // A confirmed stop still ends as Accepted, unlike the outside close in the next test.
    EXPECT_EQ(m_dialog.exec(), QDialog::Accepted);

    const QString question = "Confirmation|Would you like to stop the process?";
    EXPECT_EQ(boxes.questions, QStringList({question, question}));
    EXPECT_EQ(boxes.owners, (std::vector<QWidget*>{&m_dialog, &m_dialog}));
    EXPECT_EQ(m_list.RowCount(), 20);  // the worker stops before the next file
    EXPECT_EQ(CountLabel()->text(), "20");
}

TEST_F(MessageFolder, ClosedFromOutsideStopsAndJoinsTheWorker)
{
    ScriptedBoxes boxes({});
    // done() ends the dialog without going through its stop question, so the script is empty and
    // no question may be recorded.
    AtRow(5, [&] { m_dialog.done(QDialog::Rejected); });
    EXPECT_EQ(m_dialog.exec(), QDialog::Rejected);
    EXPECT_GE(m_list.RowCount(), 5);  // a row already on its way may still be listed
    EXPECT_LT(m_list.RowCount(), 250);
    EXPECT_TRUE(boxes.questions.isEmpty());
}

}  // namespace
