// The Close EML Folders and EML Folders Property dialogs; what all three folder dialogs show.
#include "folders/ui/FoundFolderTable.h"
#include "folders/ui/AddedFolderTable.h"
#include "folders/ui/CloseFoldersDialog.h"
#include "folders/ui/FolderPropertiesDialog.h"
#include "folders/ui/FolderTableModel.h"
#include "base/NativePath.h"
#include "folders/ui/AddFoldersDialog.h"
#include "tests/support/ShownText.h"
#include "tests/support/TempDir.h"
#include "tests/folders/ui/UiTestSupport.h"
#include "tests/support/gui/ScriptedDesktop.h"
#include "uibase/MessageBoxes.h"
#include "uibase/ProductInfo.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the folder dialogs on small folder lists and compares what they show, how they end and what
// is left in the caller's list. The close dialog works on the list it was given, so its test reads
// the paths back from that list after OK. The property dialog starts counting when constructed and
// reports the end through the event loop, so its tests pump events before they read counts. The
// last tests compare labels, cells and tooltips with the text as written, and check window flags
// and message box width.
std::vector<std::u16string> paths(const FolderRecordList& list)
{
    std::vector<std::u16string> paths;
    for (const auto& record : list)
        paths.push_back(record->folderPath);
    return paths;
}

TEST(CloseEMLFolders, RemovesExactlyTheCheckedFolders)
{
    struct Case {
        const char* name;
        std::vector<int> checkedRows;
        std::vector<std::u16string> left;  // empty checkedRows: the message, nothing removed
    };
    // Rows follow the order of the list, so checking 0 and 2 takes out /m/Mail and /m/A and leaves
    // the other two in their old order. Checking row 1 must take /m/mail and spare /m/Mail, which
    // differs only in case.
    const std::vector<Case> cases = {
        {"two of four", {0, 2}, {u"/m/mail", u"/m/B"}},
        {"letter case counts", {1}, {u"/m/Mail", u"/m/A", u"/m/B"}},
        {"none", {}, {u"/m/Mail", u"/m/mail", u"/m/A", u"/m/B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDesktop desktop;
        FolderRecordList tree;
        tree.append(u"/m/Mail", u"Mail");
        tree.append(u"/m/mail", u"mail2");
        tree.append(u"/m/A", u" A ");
        tree.append(u"/m/B", u"B");
        CloseFoldersDialog dialog(tree);
        FolderTableModel& rows = dialog.folderGrid().folderModel();
        ASSERT_EQ(rows.numberOfRows(), 4);
        EXPECT_EQ(rows.cellText(2, 1), QStringLiteral(" A "));
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(rows.rowCheck(row), 0);
        // This is the call a user's click makes; it flips the box, so one call for each row is
        // enough after the check that all start at 0.
        for (const int row : c.checkedRows)
            rows.setData(rows.index(row, 0), Qt::Checked, Qt::CheckStateRole);

        dialog.onOK();

        EXPECT_EQ(paths(tree), c.left);
        if (c.checkedRows.empty()) {
            EXPECT_EQ(desktop.takeOnly(), QStringLiteral("Please select at least one EML folder from the list to close."));
            // Rejected is also the result a QDialog starts with, so here it shows that OK did not
            // accept the dialog.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_EQ(desktop.takeOnly(), QString());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

TEST(CloseEMLFolders, EmptyTree)
{
    ScriptedDesktop desktop;
    FolderRecordList tree;
    CloseFoldersDialog dialog(tree);
    dialog.folderGrid().headerCheckClicked();  // the header box alone checks nothing
    dialog.onOK();
    EXPECT_EQ(desktop.takeOnly(), QStringLiteral("Please select at least one EML folder from the list to close."));
    // Shown first, so that being hidden afterwards is the work of reject.
    dialog.show();
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Gives the cell's text and not a number, because an empty cell, meaning no count was shown, must
// stay distinct from "0".
QString countShown(const FolderPropertiesDialog& dialog, int row)
{
    return dialog.folderRows().cellText(row, FolderPropertiesDialog::kColumnItemCount);
}

TEST(EMLFoldersProperty, CountsMessageFilesDirectlyInEachFolder)
{
    TempDir dir;
    // Three of these count for Mail: a.eml, b.EMLX in spite of its capitals, and .eml, which has
    // nothing before the dot. The text file and the two files in Sub do not.
    for (const char* file : {"Mail/a.eml", "Mail/b.EMLX", "Mail/c.txt", "Mail/.eml", "Mail/Sub/d.eml", "Mail/Sub/e.eml"})
        dir.write(file, "x");
    dir.makeDir("Mail/f.eml");  // a folder, not a file
    dir.makeDir("Empty");
    FolderRecordList tree;
    tree.append(pathFromNative(dir.join("Mail")), u"Mail");
    tree.append(pathFromNative(dir.join("Empty")), u"Empty");
    // This folder is never created; its row must still be there and show 0.
    tree.append(pathFromNative(dir.join("Gone")), u"Gone");
    FolderPropertiesDialog dialog(tree);
    // Holds even if the worker is already done, because its end is handled only once events run.
    EXPECT_TRUE(dialog.isCounting());
    ASSERT_TRUE(pumpUntil([&] { return !dialog.isCounting(); }));
    EXPECT_EQ(countShown(dialog, 0), QStringLiteral("3"));
    EXPECT_EQ(countShown(dialog, 1), QStringLiteral("0"));
    EXPECT_EQ(countShown(dialog, 2), QStringLiteral("0"));
    EXPECT_EQ(dialog.folderRows().cellText(0, 1), QStringLiteral("Mail"));

    // Idle: Cancel closes at once.
    dialog.show();
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(tree.count(), 3u);
}

TEST(EMLFoldersProperty, EmptyTreeEndsAtOnce)
{
    FolderRecordList tree;
    FolderPropertiesDialog dialog(tree);
    ASSERT_TRUE(pumpUntil([&] { return !dialog.isCounting(); }));
    EXPECT_EQ(dialog.folderRows().numberOfRows(), 0);
    dialog.show();
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A close asked for while counting waits for the worker; a count cut short is never shown.
TEST(EMLFoldersProperty, CloseWhileCounting)
{
    TempDir dir;
    // Enough files that a close right after construction can cut the count short.
    const int bigCount = 4000;
    for (int i = 0; i < bigCount; ++i)
        dir.write("Big/m" + std::to_string(i) + ".eml", "");
    dir.write("Small/a.eml", "");
    FolderRecordList tree;
    tree.append(pathFromNative(dir.join("Big")), u"Big");
    tree.append(pathFromNative(dir.join("Small")), u"Small");

    for (const bool byCancel : {true, false}) {
        SCOPED_TRACE(byCancel ? "Cancel" : "OK");
        FolderPropertiesDialog dialog(tree);
        dialog.show();
        // No events have run yet, so the worker's end cannot have been handled.
        if (byCancel)
            dialog.reject();
        else
            dialog.accept();
        EXPECT_TRUE(dialog.isCloseRequested());
        EXPECT_TRUE(dialog.isVisible());
        // The pending close is carried out when the end of the count is handled, so the dialog is
        // hidden by the time this returns.
        ASSERT_TRUE(pumpUntil([&] { return !dialog.isCounting(); }));
        EXPECT_FALSE(dialog.isVisible());
        // Expected for Cancel too: a close that had to wait ends as Accepted, unlike Cancel on an
        // idle dialog, which gives Rejected.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const QString big = countShown(dialog, 0);
        const QString small = countShown(dialog, 1);
        // How far the worker gets depends on timing, so both an empty cell and the full 4000 are
        // right. A number in between would be a partial count.
        EXPECT_TRUE(big.isEmpty() || big == QString::number(bigCount)) << big.toStdString();
        EXPECT_TRUE(small.isEmpty() || small == QStringLiteral("1")) << small.toStdString();
    }
}

// Paths come from the file system and hierarchies from folder names or the
// user: the labels of the three folder dialogs are plain text, and the folder
// lists' cells and tooltips show paths and hierarchies as written.
TEST(FolderDialogs, PathsAndHierarchiesShowAsWritten)
{
    ScriptedDesktop desktop;
    FolderRecordList tree;
    for (const QString& text : kMarkupTexts)
        tree.append(u"/m/" + text.toStdU16String(), text.toStdU16String());
    CloseFoldersDialog close(tree);
    FolderPropertiesDialog property(tree);
    ASSERT_TRUE(pumpUntil([&] { return !property.isCounting(); }));
    FolderRecordList noFolders;
    // This dialog gets an empty list, so its rows are put straight into the grid's model, in the
    // same order as the other two dialogs show them.
    AddFoldersDialog add(noFolders);
    for (const auto& record : tree) {
        FolderTableModel::Row row(3);
        row[0].value = QString::fromStdU16String(record->folderPath);
        row[1].value = QString::fromStdU16String(record->hierarchy);
        row[1].editable = true;
        row[2].value = 1;
        add.folderGrid().folderModel().appendRow(std::move(row));
    }

    struct Case {
        const char* name;
        const QDialog* dialog;
        const QAbstractItemModel* rows;
    };
    const std::vector<Case> cases = {
        {"Close EML Folders", &close, close.folderGrid().model()},
        {"EML Folders Property", &property, property.folderGrid().model()},
        {"Add EML Files Folder", &add, add.folderGrid().model()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A QLabel left at its default format guesses from the text and would render markup found
        // in a path.
        for (const QLabel* label : c.dialog->findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        // The loop looks up the expected text by row number, so the counts must match before it
        // starts.
        ASSERT_EQ(c.rows->rowCount(), kMarkupTexts.size());
        for (int row = 0; row < c.rows->rowCount(); ++row) {
            const QString& hierarchy = kMarkupTexts[row];
            const QString path = QStringLiteral("/m/") + hierarchy;
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(c.rows->index(row, 0).data().toString(), path);
            // Qt shows a tooltip that looks like rich text as rich text, so the comparison is with
            // the text as displayed, not with the raw string.
            EXPECT_EQ(textAsShown(c.rows->index(row, 0).data(Qt::ToolTipRole).toString()), path);
            EXPECT_EQ(c.rows->index(row, 1).data().toString(), hierarchy);
            // A hierarchy cell may go without a tooltip, but one that exists must read the same as
            // the cell.
            const QString tip = textAsShown(c.rows->index(row, 1).data(Qt::ToolTipRole).toString());
            EXPECT_TRUE(tip.isEmpty() || tip == hierarchy) << tip.toStdString();
        }
    }
}

// CustomizeWindowHint turns off the default title bar hints, so the bar holds just what the other
// flags ask for.
bool hasCloseButtonOnly(Qt::WindowFlags flags)
{
    return flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowTitleHint) &&
           flags.testFlag(Qt::WindowCloseButtonHint) && !flags.testFlag(Qt::WindowMinimizeButtonHint) &&
           !flags.testFlag(Qt::WindowMaximizeButtonHint);
}

// Modal dialogs and message boxes have a title bar with a close button only;
// a box with a short text is still wide enough for its caption.
TEST(FolderDialogs, TitleBarHasACloseButtonOnlyAndBoxesFitTheirCaption)
{
    FolderRecordList tree;
    tree.append(u"/m/Mail", u"Mail");
    AddFoldersDialog add(tree);
    CloseFoldersDialog close(tree);
    FolderPropertiesDialog properties(tree);
    for (const QDialog* dialog : std::initializer_list<const QDialog*>{&add, &close, &properties})
        EXPECT_TRUE(hasCloseButtonOnly(dialog->windowFlags())) << dialog->windowTitle().toStdString();

    Qt::WindowFlags boxFlags;
    int boxWidth = 0;
    // Queued before the box opens, because showNotice does not return until the box is closed. The
    // timer fires in the box's own event loop, notes its flags and width while it is on screen,
    // and then accepts it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        boxFlags = box->windowFlags();
        boxWidth = box->width();
        box->accept();
    });
    messageBoxes().showNotice(nullptr, QStringLiteral("Another instance running."));
    EXPECT_TRUE(hasCloseButtonOnly(boxFlags));
    // The width must exceed the caption's own width, measured in the application font, by more
    // than 64 pixels. Had the timer not found the box, the width would still be 0 and this would
    // fail.
    EXPECT_GT(boxWidth, QFontMetrics(QApplication::font()).horizontalAdvance(getProductTitle()) + 64);
}

}  // namespace
