// The Close EML Folders and EML Folders Property dialogs; what all three folder dialogs show.
#include "CheckBoxBCGPGridCtrl.h"
#include "CheckBoxBCGPReportCtrl.h"
#include "DlgCloseEMLFolder.h"
#include "DlgEMLFolderProperty.h"
#include "FolderGridModel.h"
#include "NativePath.h"
#include "SearchEMLFolders.h"
#include "ShownText.h"
#include "TempDir.h"
#include "UiTestSupport.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps list order, so one comparison checks both which folders are left and how they are ordered.
std::vector<std::u16string> Paths(const CEMLFolderList& list)
{
    std::vector<std::u16string> paths;
    for (const auto& record : list)
        paths.push_back(record->strFolderPath);
    return paths;
}

// The dialog works on the caller's own list, so the result of OK is read from the tree that was
// passed in. Each case builds a new tree and dialog, because a successful OK removes records.
TEST(CloseEMLFolders, RemovesExactlyTheCheckedFolders)
{
    struct Case {
        const char* name;
        std::vector<int> checkedRows;
        std::vector<std::u16string> left;  // empty checkedRows: the message, nothing removed
    };
    const std::vector<Case> cases = {
        {"two of four", {0, 2}, {u"/m/mail", u"/m/B"}},
        {"letter case counts", {1}, {u"/m/Mail", u"/m/A", u"/m/B"}},
        {"none", {}, {u"/m/Mail", u"/m/mail", u"/m/A", u"/m/B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before OnOK runs: its constructor installs it as the message box handler
        // and its destructor takes it out again, so each case starts with an empty record.
        CScriptedMessageBoxes boxes;
        CEMLFolderList tree;
        tree.Append(u"/m/Mail", u"Mail");
        tree.Append(u"/m/mail", u"mail2");
        tree.Append(u"/m/A", u" A ");
        tree.Append(u"/m/B", u"B");
        CDlgCloseEMLFolder dialog(tree);
        CFolderGridModel& rows = dialog.FolderGrid().Model();
        ASSERT_EQ(rows.RowCount(), 4);
        // Column 1 shows the hierarchy untrimmed, with the spaces it was appended with.
        EXPECT_EQ(rows.CellText(2, 1), QStringLiteral(" A "));
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(rows.RowCheck(row), 0);
        // Row numbers follow the order of the appends: {0, 2} checks /m/Mail and /m/A, which
        // leaves /m/mail and /m/B. The check goes through setData with the check state role, the
        // way an item view passes on a click.
        for (const int row : c.checkedRows)
            rows.setData(rows.index(row, 0), Qt::Checked, Qt::CheckStateRole);

        dialog.OnOK();

        EXPECT_EQ(Paths(tree), c.left);
        if (c.checkedRows.empty()) {
            EXPECT_EQ(boxes.TakeOnly(), QStringLiteral("Please select at least one EML folder from the list to close."));
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            // Closing checked folders asks for no confirmation and shows no notice.
            EXPECT_EQ(boxes.TakeOnly(), QString());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

TEST(CloseEMLFolders, EmptyTree)
{
    CScriptedMessageBoxes boxes;
    CEMLFolderList tree;
    CDlgCloseEMLFolder dialog(tree);
    dialog.FolderGrid().HeaderCheckClicked();  // the header box alone checks nothing
    dialog.OnOK();
    EXPECT_EQ(boxes.TakeOnly(), QStringLiteral("Please select at least one EML folder from the list to close."));
    // Shown only now, so that reject() has a visible window to hide.
    dialog.show();
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Returns the cell as text, which keeps a count that has not arrived (an empty string) apart from
// a folder without messages ("0").
QString CountShown(const CDlgEMLFolderProperty& dialog, int row)
{
    return dialog.Rows().CellText(row, CDlgEMLFolderProperty::kColumnItemCount);
}

// Mail must give 3: a.eml, b.EMLX with its upper-case extension, and .eml, which is nothing but an
// extension. The text file, the folder named f.eml and the two messages in Sub are left out.
TEST(EMLFoldersProperty, CountsMessageFilesDirectlyInEachFolder)
{
    TempDir dir;
    for (const char* file : {"Mail/a.eml", "Mail/b.EMLX", "Mail/c.txt", "Mail/.eml", "Mail/Sub/d.eml", "Mail/Sub/e.eml"})
        dir.Write(file, "x");
    dir.MakeDir("Mail/f.eml");  // a folder, not a file
    dir.MakeDir("Empty");
    CEMLFolderList tree;
    tree.Append(PathFromNative(dir.Join("Mail")), u"Mail");
    tree.Append(PathFromNative(dir.Join("Empty")), u"Empty");
    // This folder is never created; a missing folder has to end up as 0, not as a blank cell.
    tree.Append(PathFromNative(dir.Join("Gone")), u"Gone");
    CDlgEMLFolderProperty dialog(tree);
    // Holds however quick the worker is, because its end is handled through events and none have
    // run since the dialog was built.
    EXPECT_TRUE(dialog.IsCounting());
    ASSERT_TRUE(PumpUntil([&] { return !dialog.IsCounting(); }));
    EXPECT_EQ(CountShown(dialog, 0), QStringLiteral("3"));
    EXPECT_EQ(CountShown(dialog, 1), QStringLiteral("0"));
    EXPECT_EQ(CountShown(dialog, 2), QStringLiteral("0"));
    EXPECT_EQ(dialog.Rows().CellText(0, 1), QStringLiteral("Mail"));

    // Idle: Cancel closes at once.
    dialog.show();
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Counting and closing leave the tree alone, the record of the missing folder included.
    EXPECT_EQ(tree.Count(), 3u);
}

// Even without rows the dialog has to leave its counting state; otherwise the accept() below would
// be put off instead of closing the window.
TEST(EMLFoldersProperty, EmptyTreeEndsAtOnce)
{
    CEMLFolderList tree;
    CDlgEMLFolderProperty dialog(tree);
    ASSERT_TRUE(PumpUntil([&] { return !dialog.IsCounting(); }));
    EXPECT_EQ(dialog.Rows().RowCount(), 0);
    dialog.show();
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A close asked for while counting waits for the worker; a count cut short is never shown.
TEST(EMLFoldersProperty, CloseWhileCounting)
{
    TempDir dir;
    // So many files make it likely that the close cuts the count short, but the checks below hold
    // whichever comes first.
    const int bigCount = 4000;
    for (int i = 0; i < bigCount; ++i)
        dir.Write("Big/m" + std::to_string(i) + ".eml", "");
    dir.Write("Small/a.eml", "");
    CEMLFolderList tree;
    tree.Append(PathFromNative(dir.Join("Big")), u"Big");
    tree.Append(PathFromNative(dir.Join("Small")), u"Small");

    for (const bool byCancel : {true, false}) {
        SCOPED_TRACE(byCancel ? "Cancel" : "OK");
        CDlgEMLFolderProperty dialog(tree);
        dialog.show();
        // No events have run yet, so the worker's end cannot have been handled.
        if (byCancel)
            dialog.reject();
        else
            dialog.accept();
        EXPECT_TRUE(dialog.IsCloseRequested());
        EXPECT_TRUE(dialog.isVisible());
        // Handling the worker's end must also carry out the pending close: the window is expected
        // to be hidden without any further pumping.
        ASSERT_TRUE(PumpUntil([&] { return !dialog.IsCounting(); }));
        EXPECT_FALSE(dialog.isVisible());
        // Cancel ends as Accepted too. Once a close has been put off, both ways finish alike,
        // unlike in an idle dialog, where reject() gives Rejected.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const QString big = CountShown(dialog, 0);
        const QString small = CountShown(dialog, 1);
        // Timing decides which counts arrive, so a blank is allowed, but a number must be
        // complete: 4000 for Big, 1 for Small.
        EXPECT_TRUE(big.isEmpty() || big == QString::number(bigCount)) << big.toStdString();
        EXPECT_TRUE(small.isEmpty() || small == QStringLiteral("1")) << small.toStdString();
    }
}

// Paths come from the file system and hierarchies from folder names or the
// user: the labels of the three folder dialogs are plain text, and the folder
// lists' cells and tooltips show paths and hierarchies as written.
TEST(FolderDialogs, PathsAndHierarchiesShowAsWritten)
{
    CScriptedMessageBoxes boxes;
    CEMLFolderList tree;
    // Each text is both the last part of a path and the hierarchy, so row n of every dialog can be
    // compared with kMarkupTexts[n].
    for (const QString& text : kMarkupTexts)
        tree.Append(u"/m/" + text.toStdU16String(), text.toStdU16String());
    CDlgCloseEMLFolder close(tree);
    CDlgEMLFolderProperty property(tree);
    ASSERT_TRUE(PumpUntil([&] { return !property.IsCounting(); }));
    CEMLFolderList noFolders;
    CSearchEMLFolders add(noFolders);
    // This dialog starts without rows, so they are put into its model directly instead of being
    // searched for.
    for (const auto& record : tree) {
        CFolderGridModel::Row row(3);
        row[0].value = QString::fromStdU16String(record->strFolderPath);
        row[1].value = QString::fromStdU16String(record->strFolderHierarchy);
        row[1].editable = true;
        row[2].value = 1;
        add.FolderGrid().Model().AppendRow(std::move(row));
    }

    struct Case {
        const char* name;
        const QDialog* dialog;
        const QAbstractItemModel* rows;
    };
    const std::vector<Case> cases = {
        {"Close EML Folders", &close, close.FolderGrid().model()},
        {"EML Folders Property", &property, property.FolderGrid().model()},
        {"Add EML Files Folder", &add, add.FolderGrid().model()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The search for labels goes down through nested widgets. A label left at Qt's default
        // format would guess from the text and could render markup.
        for (const QLabel* label : c.dialog->findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        ASSERT_EQ(c.rows->rowCount(), kMarkupTexts.size());
        for (int row = 0; row < c.rows->rowCount(); ++row) {
            const QString& hierarchy = kMarkupTexts[row];
            const QString path = QStringLiteral("/m/") + hierarchy;
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(c.rows->index(row, 0).data().toString(), path);
            // Qt may take a tooltip for rich text, so the comparison is made on the text as shown,
            // not on the raw string.
            EXPECT_EQ(TextAsShown(c.rows->index(row, 0).data(Qt::ToolTipRole).toString()), path);
            EXPECT_EQ(c.rows->index(row, 1).data().toString(), hierarchy);
            const QString tip = TextAsShown(c.rows->index(row, 1).data(Qt::ToolTipRole).toString());
            // A hierarchy cell may go without a tooltip, while the path cell above must have one.
            EXPECT_TRUE(tip.isEmpty() || tip == hierarchy) << tip.toStdString();
        }
    }
}

}  // namespace
