// The Add EML Files Folder dialog: adding, removing, searching, naming and the checks of OK.
#include "folders/ui/FoundFolderTable.h"
#include "folders/ui/FolderTableModel.h"
#include "base/NativePath.h"
#include "folders/ui/AddFoldersDialog.h"
#include "tests/support/TempDir.h"
#include "tests/folders/ui/UiTestSupport.h"
#include "tests/support/gui/ScriptedDesktop.h"
#include "uibase/LosslessLocalPath.h"

#include <QApplication>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Dlg = AddFoldersDialog;

// Both Add and Search answer with this text while no folder has been chosen.
const QString kNoFolderPath =
    QStringLiteral("Please select the folder path using browse button to search for EML file folders.");

// Copies the UTF-16 units one for one, so a lone surrogate that stands for an undecodable byte in
// a path is kept.
QString Q(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// Gives null when the id belongs to a control that is no push button; the tests use the result
// unchecked, so pass button ids only.
QPushButton* button(const Dlg& dialog, int id)
{
    return qobject_cast<QPushButton*>(dialog.control(id));
}

FolderTableModel& folderRows(const Dlg& dialog)
{
    return dialog.folderGrid().folderModel();
}

// Puts a row straight into the model, past the checks of Add. That allows paths that do not exist
// and hierarchies that are empty or clash, which the tests of OK need.
void appendRow(Dlg& dialog, const QString& path, const QString& hierarchy, bool checked)
{
    FolderTableModel::Row row(3);
    row[0].value = path;
    row[1].value = hierarchy;
    row[1].editable = true;
    row[2].value = 1;
    folderRows(dialog).appendRow(std::move(row));
    // The check mark is set by row index, so the row has to be appended first; it is then the last
    // one.
    folderRows(dialog).setRowCheck(folderRows(dialog).numberOfRows() - 1, checked ? 1 : 0);
}

std::vector<QString> Column(const Dlg& dialog, int column)
{
    std::vector<QString> texts;
    for (int row = 0; row < folderRows(dialog).numberOfRows(); ++row)
        texts.push_back(folderRows(dialog).cellText(row, column));
    return texts;
}

// The three buttons that act on rows are expected to switch together. The opposite state has its
// own function, because negating this one would also hold when just one button is off.
bool rowButtonsEnabled(const Dlg& dialog)
{
    return button(dialog, Dlg::kIdDefaultHierarchy)->isEnabled() && button(dialog, Dlg::kIdRemove)->isEnabled() &&
           button(dialog, Dlg::kIdRemoveAll)->isEnabled();
}

bool rowButtonsDisabled(const Dlg& dialog)
{
    return !button(dialog, Dlg::kIdDefaultHierarchy)->isEnabled() && !button(dialog, Dlg::kIdRemove)->isEnabled() &&
           !button(dialog, Dlg::kIdRemoveAll)->isEnabled();
}

// The scripted answer must be in place before onBrowse, which asks for it at once.
void browse(Dlg& dialog, ScriptedDesktop& desktop, const std::string& folder)
{
    desktop.folderToChoose = Q(pathFromNative(folder));
    dialog.onBrowse();
}

// onSearch returns while a worker is still searching, so events are pumped until the dialog
// reports the end. A failed ASSERT leaves this helper only, not the test that called it.
void searchToTheEnd(Dlg& dialog)
{
    dialog.onSearch();
    ASSERT_TRUE(pumpUntil([&] { return !dialog.isSearching(); }));
}

// ---- OK

struct OkCase {
    const char* name;
    // Folders the tree already holds, as path and hierarchy; OK checks the rows against them.
    std::vector<std::pair<std::u16string, std::u16string>> tree;
    struct Row {
        QString path;
        QString hierarchy;
        bool checked;
    };
    std::vector<Row> rows;
    QString message;                         // empty: OK is accepted
    std::map<std::pair<int, int>, int> red;  // (row, column) shown red; every other first-two cell black
    // Cells whose text is checked after OK; here that is the empty hierarchy which OK itself fills
    // in.
    std::map<std::pair<int, int>, QString> cellsAfter;
};

TEST(SearchEMLFoldersOk, ChecksOfTheCheckedRows)
{
    // Hierarchies are compared trimmed and without letter case: "  inbox " clashes with "Inbox",
    // and the message quotes it trimmed but in its own spelling. The later of two clashing rows is
    // marked, here row 2, as the unchecked row between them still counts in the index. Paths are
    // compared exactly, so in the last case neither "/m/a" nor " /m/A" with its leading space
    // clashes with "/m/A", and the unchecked "New" does not clash with " New ".
    const std::vector<OkCase> cases = {
        {"empty list", {}, {}, QStringLiteral("Please add at least one EML file folder from the list by using add "
                                              "button or by using the search button."), {}, {}},
        {"nothing checked",
         {},
         {{"/m/A", "A", false}},
         QStringLiteral("Please select at least one EML folder from the list."),
         {},
         {}},
        {"empty hierarchy",
         {},
         {{"/m/A", "A", true}, {"/m/B", " \t", true}},
         QStringLiteral("Folder Hierarchy must be required."),
         {{{1, 1}, 255}},
         {{{1, 1}, QStringLiteral("Unknown")}}},
        {"duplicate hierarchy",
         {},
         {{"/m/A", "Inbox", true}, {"/m/X", "x", false}, {"/m/B", "  inbox ", true}},
         QStringLiteral("Folder Hierarchy \"inbox\" cannot be same."),
         {{{2, 1}, 255}},
         {}},
        {"path in tree",
         {{u"/m/B", u"Old"}},
         {{"/m/A", "A", true}, {"/m/B", "B", true}},
         QStringLiteral("EML Folder \"/m/B\" already added in the Tree."),
         {{{1, 0}, 255}},
         {}},
        {"hierarchy in tree",
         {{u"/m/Z", u" mail "}},
         {{"/m/A", " MAIL ", true}},
         QStringLiteral("Folder Hierarchy \"MAIL\" already added in Tree."),
         {{{0, 1}, 255}},
         {}},
        {"paths compare exactly, unchecked rows are not checked",
         {{u"/m/a", u"Old"}, {u" /m/A", u"Older"}},
         {{"/m/A", " New ", true}, {"/m/B", "", false}, {"/m/C", "New", false}},
         QString(),
         {},
         {}},
    };
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the dialog and so destroyed after it, which keeps the scripted answers
        // alive as long as the dialog may ask.
        ScriptedDesktop desktop;
        FolderRecordList tree;
        for (const auto& [path, hierarchy] : c.tree)
            tree.append(path, hierarchy);
        Dlg dialog(tree);
        for (const auto& row : c.rows)
            appendRow(dialog, row.path, row.hierarchy, row.checked);
        // A mark left from an earlier OK is cleared by the next one.
        if (!c.rows.empty())
            folderRows(dialog).setTextColour(0, 0, FolderTableModel::kRed);

        dialog.onOK();

        // takeOnly also clears what it returns, so a later call sees new messages only; an empty
        // text means that no message was shown.
        EXPECT_EQ(desktop.takeOnly(), c.message);
        // Rejected is also the result of a dialog that has not been closed, so for a refused OK
        // this says no more than that it was not accepted.
        EXPECT_EQ(dialog.result(), c.message.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        for (int row = 0; row < static_cast<int>(c.rows.size()); ++row) {
            for (int column = 0; column < 2; ++column) {
                const auto red = c.red.find({row, column});
                EXPECT_EQ(folderRows(dialog).textColour(row, column), red == c.red.end() ? 0 : red->second)
                    << "row " << row << " column " << column;
            }
        }
        for (const auto& [cell, text] : c.cellsAfter)
            EXPECT_EQ(folderRows(dialog).cellText(cell.first, cell.second), text);
        // Accepted rows go into the dialog's own result list; the tree's list must not grow.
        EXPECT_EQ(tree.count(), c.tree.size());
    }
}

// The empty hierarchy became "Unknown": the second OK hands it over under that name.
TEST(SearchEMLFoldersOk, UnknownIsAcceptedOnTheSecondOk)
{
    ScriptedDesktop desktop;
    FolderRecordList tree;
    Dlg dialog(tree);
    appendRow(dialog, "/m/A", " Inbox ", true);
    appendRow(dialog, "/m/B", "", true);
    appendRow(dialog, "/m/C", "", false);
    // Refuses because of row 1 and writes "Unknown" into it. The third row is empty too, but it is
    // unchecked, so it neither blocks the second OK nor is handed over.
    dialog.onOK();
    EXPECT_EQ(desktop.takeOnly(), QStringLiteral("Folder Hierarchy must be required."));
    dialog.onOK();
    EXPECT_EQ(desktop.takeOnly(), QString());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    std::vector<std::pair<std::u16string, std::u16string>> handed;
    for (const auto& record : dialog.resultList()) {
        handed.emplace_back(record->folderPath, record->hierarchy);
        EXPECT_EQ(record->treeNode, nullptr);
    }
    // Hierarchies are handed over as shown, spaces included.
    EXPECT_EQ(handed, (std::vector<std::pair<std::u16string, std::u16string>>{{u"/m/A", u" Inbox "},
                                                                              {u"/m/B", u"Unknown"}}));
    EXPECT_EQ(tree.count(), 0u);
}

// ---- Add, Remove, Remove All

TEST(SearchEMLFoldersRows, AddRemoveAndRemoveAll)
{
    TempDir dir;
    dir.write("Mail/a.eml", "x");
    // Deep has no message of its own, just one in Sub, which makes it the folder that Add has to
    // refuse.
    dir.write("Deep/Sub/b.eml", "x");
    ScriptedDesktop desktop;
    FolderRecordList tree;
    Dlg dialog(tree);

    EXPECT_FALSE(button(dialog, Dlg::kIdSearch)->isEnabled());
    EXPECT_FALSE(button(dialog, Dlg::kIdAdd)->isEnabled());
    EXPECT_TRUE(rowButtonsDisabled(dialog));
    // Calling the slot directly goes past the disabled button: Add and Search must hold up without
    // a folder by themselves.
    dialog.onAdd();
    EXPECT_EQ(desktop.takeOnly(), kNoFolderPath);
    dialog.onSearch();
    EXPECT_EQ(desktop.takeOnly(), kNoFolderPath);

    browse(dialog, desktop, dir.join("Mail"));
    EXPECT_EQ(desktop.folderRequests, QStringList{QStringLiteral("Select The Target Folder")});
    EXPECT_TRUE(button(dialog, Dlg::kIdAdd)->isEnabled());
    dialog.onAdd();
    EXPECT_EQ(desktop.takeOnly(), QString());
    ASSERT_EQ(folderRows(dialog).numberOfRows(), 1);
    EXPECT_EQ(folderRows(dialog).cellText(0, 0), Q(pathFromNative(dir.join("Mail"))));
    EXPECT_EQ(folderRows(dialog).cellText(0, 1), QStringLiteral("Mail"));
    EXPECT_EQ(folderRows(dialog).rowCheck(0), 0);  // Add leaves the box unchecked
    EXPECT_TRUE(rowButtonsEnabled(dialog));

    // The chosen path is still Mail, so a second Add meets its own row.
    dialog.onAdd();
    EXPECT_EQ(desktop.takeOnly(), QStringLiteral("EML folder already exists."));
    browse(dialog, desktop, dir.join("Deep"));
    // Add looks at the chosen folder alone and does not search below it, unlike Search.
    dialog.onAdd();
    EXPECT_EQ(desktop.takeOnly(), QStringLiteral("Selected folder have no EML File."));
    browse(dialog, desktop, dir.join("Deep/Sub"));
    dialog.onAdd();
    EXPECT_EQ(Column(dialog, 1), (std::vector<QString>{"Mail", "Sub"}));

    // A cancelled chooser keeps the folder.
    desktop.folderToChoose.clear();
    dialog.onBrowse();
    EXPECT_EQ(Q(dialog.folderPath()), Q(pathFromNative(dir.join("Deep/Sub"))));

    // Remove acts on the highlighted rows, not the checked ones.
    folderRows(dialog).setRowCheck(0, 1);
    dialog.onRemove();
    EXPECT_EQ(desktop.takeOnly(), QStringLiteral("Please Select at least one folder."));
    // Selecting the row is the highlight that Remove goes by; the check mark set above was not
    // enough.
    dialog.folderGrid().selectRow(0);
    // Answers the confirmation with no, after which both rows must still be there; the same step
    // is then repeated with yes.
    desktop.answers = {false};
    dialog.onRemove();
    ASSERT_EQ(desktop.shown.size(), 1u);
    EXPECT_TRUE(desktop.shown[0].question);
    EXPECT_EQ(desktop.shown[0].text, QStringLiteral("Are you sure you want to remove selected files?"));
    EXPECT_EQ(desktop.shown[0].caption, QStringLiteral("Confirmation"));
    // The question stays recorded until it is cleared, and would otherwise be mistaken for a new
    // one further down.
    desktop.shown.clear();
    EXPECT_EQ(folderRows(dialog).numberOfRows(), 2);
    desktop.answers = {true};
    dialog.onRemove();
    desktop.shown.clear();
    EXPECT_EQ(Column(dialog, 1), (std::vector<QString>{"Sub"}));
    EXPECT_EQ(dialog.folderGrid().headerState(), 0);  // recounted: the checked row went
    EXPECT_TRUE(rowButtonsEnabled(dialog));

    // Unlike Remove, this empties the table without asking.
    dialog.onRemoveAll();
    EXPECT_TRUE(desktop.shown.empty());
    EXPECT_EQ(folderRows(dialog).numberOfRows(), 0);
    EXPECT_TRUE(rowButtonsDisabled(dialog));

    // Cancel hands nothing over, checked rows or not.
    browse(dialog, desktop, dir.join("Mail"));
    dialog.onAdd();
    // The row is checked so that an empty result can come only from cancelling, not from having
    // nothing to hand over.
    folderRows(dialog).setRowCheck(0, 1);
    // With no search running, the Stop button works as Cancel and closes the dialog.
    dialog.onStop();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.resultList().isEmpty());
}

// ---- Searching

TEST(SearchEMLFoldersSearch, FoundFoldersGetNestedAndNumberedNames)
{
    TempDir dir;
    for (const char* file : {"Mail/a.eml", "Mail/Inbox/b.eml", "Mail/Inbox/2019/c.EMLX", "A/Sent/d.eml",
                             "B/Sent/e.eml", "C/Sent/f.eml", "Empty/readme.txt"})
        dir.write(file, "x");
    const std::string oddName = dir.makeDir("Odd\xff\xfe");  // not valid UTF-8
    dir.write("Odd\xff\xfe/g.eml", "x");
    ScriptedDesktop desktop;
    FolderRecordList tree;
    Dlg dialog(tree);
    browse(dialog, desktop, dir.path());
    searchToTheEnd(dialog);

    // Six folders from the list and the one with the odd name. Empty holds a text file only and
    // gets no row.
    ASSERT_EQ(folderRows(dialog).numberOfRows(), 7);
    std::map<QString, QString> names;
    std::vector<QString> sentNames;
    for (int row = 0; row < folderRows(dialog).numberOfRows(); ++row) {
        // Rows come in the order the disk lists the folders, so names are looked up by path rather
        // than by row.
        const QString path = folderRows(dialog).cellText(row, 0);
        names[path] = folderRows(dialog).cellText(row, 1);
        if (path.endsWith(QStringLiteral("/Sent")))
            sentNames.push_back(names[path]);
        EXPECT_EQ(folderRows(dialog).rowCheck(row), 1);  // a fresh list takes found rows checked
        EXPECT_EQ(folderRows(dialog).cellValue(row, 2).toInt(), 1);
    }
    const QString root = Q(dir.path16());
    EXPECT_EQ(names[root + "/Mail"], QStringLiteral("Mail"));
    // A folder below another found folder carries that one's hierarchy in front. The Sent folders
    // do not carry A, B or C, which hold no messages themselves and have no row.
    EXPECT_EQ(names[root + "/Mail/Inbox"], QStringLiteral("Mail\\Inbox"));
    EXPECT_EQ(names[root + "/Mail/Inbox/2019"], QStringLiteral("Mail\\Inbox\\2019"));
    // Whichever Sent is found first keeps the plain name; the next ones are numbered in row order.
    EXPECT_EQ(sentNames, (std::vector<QString>{"Sent", "Sent(1)", "Sent(2)"}));
    // The state of the header's check box, 1 when all rows are checked.
    EXPECT_EQ(dialog.folderGrid().headerState(), 1);
    EXPECT_TRUE(static_cast<QLabel*>(dialog.control(Dlg::kIdStatus))->text().isEmpty());
    EXPECT_EQ(button(dialog, Dlg::kIdStop)->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(button(dialog, Dlg::kIdOK)->isEnabled());
    EXPECT_TRUE(dialog.folderGrid().isEnabled());

    // A second search adds nothing new; Default Hierarchy renames in row order.
    folderRows(dialog).setCellText(0, 1, QStringLiteral("Typed"));
    searchToTheEnd(dialog);
    EXPECT_EQ(folderRows(dialog).numberOfRows(), 7);
    EXPECT_EQ(folderRows(dialog).cellText(0, 1), QStringLiteral("Typed"));
    // Replaces typed names as well. Since it numbers in the same row order as the search did, the
    // result must equal the first names, "Typed" included.
    dialog.onDefaultHierarchy();
    std::map<QString, QString> renamed;
    for (int row = 0; row < folderRows(dialog).numberOfRows(); ++row)
        renamed[folderRows(dialog).cellText(row, 0)] = folderRows(dialog).cellText(row, 1);
    EXPECT_EQ(renamed, names);

    // A folder gone since the search is still handed over; odd names travel unchanged.
    std::filesystem::remove_all(dir.join("Mail/Inbox/2019"));
    dialog.onOK();
    EXPECT_EQ(desktop.takeOnly(), QString());
    ASSERT_EQ(dialog.resultList().count(), 7u);
    bool oddHandedOver = false;
    bool goneHandedOver = false;
    for (const auto& record : dialog.resultList()) {
        // The stored path must equal the one made from the raw bytes, so the folder can still be
        // opened under it.
        oddHandedOver = oddHandedOver || record->folderPath == pathFromNative(oddName);
        goneHandedOver = goneHandedOver || record->folderPath == pathFromNative(dir.join("Mail/Inbox/2019"));
    }
    EXPECT_TRUE(oddHandedOver);
    EXPECT_TRUE(goneHandedOver);
}

// The names the dialog makes are numbered against the tree's hierarchies by the rule OK refuses a
// clash with (letter case aside), so a search's own names are accepted at once; a name the user
// edits into a clash is refused, its row selected and scrolled into view.
TEST(SearchEMLFoldersSearch, MadeNamesKeepClearOfTheTreesHierarchies)
{
    TempDir dir;
    dir.write("tnef/a.eml", "x");
    dir.write("messages/b.eml", "x");
    // Makes z100 to z159. With the two folders above that is 62 rows, more than the 400 pixels of
    // the dialog can show, so the last row has to be scrolled to.
    for (int n = 0; n < 60; ++n)
        dir.write(QStringLiteral("z%1/c.eml").arg(100 + n).toStdString(), "x");
    ScriptedDesktop desktop;
    FolderRecordList tree;
    tree.append(u"/elsewhere/TNEF", u"TNEF");
    tree.append(u"/elsewhere/Messages", u"Messages");
    Dlg dialog(tree);
    dialog.resize(700, 400);
    dialog.show();
    // Cell positions and scrolling are meaningful only once the window has been laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    browse(dialog, desktop, dir.path());
    searchToTheEnd(dialog);
    ASSERT_EQ(folderRows(dialog).numberOfRows(), 62);
    std::map<QString, QString> names;
    // Keeps the last part of the path, the folder's own name, as the key.
    for (int row = 0; row < folderRows(dialog).numberOfRows(); ++row)
        names[folderRows(dialog).cellText(row, 0).section(u'/', -1)] = folderRows(dialog).cellText(row, 1);
    EXPECT_EQ(names["tnef"], QStringLiteral("tnef(1)"));
    EXPECT_EQ(names["messages"], QStringLiteral("messages(1)"));

    FoundFolderTable& grid = dialog.folderGrid();
    const int last = folderRows(dialog).numberOfRows() - 1;
    // Clashes with "Messages" in the tree; the name the search made, "messages(1)", would not.
    folderRows(dialog).setCellText(last, 1, QStringLiteral("messages"));
    // Moves the last row out of view first, so that finding it visible afterwards is the work of
    // OK.
    grid.scrollToTop();
    dialog.onOK();
    EXPECT_EQ(desktop.takeOnly(), QStringLiteral("Folder Hierarchy \"messages\" already added in Tree."));
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(last));
    const QRect cell = grid.visualRect(folderRows(dialog).index(last, 1));
    EXPECT_TRUE(grid.viewport()->rect().contains(cell.center()));

    // A free name clears the way, and all 62 checked rows are handed over.
    folderRows(dialog).setCellText(last, 1, QStringLiteral("z-last"));
    dialog.onOK();
    EXPECT_EQ(desktop.takeOnly(), QString());
    EXPECT_EQ(dialog.resultList().count(), 62u);
}

// The desktop's chooser hands a folder over as Qt decodes it, a name that is
// not UTF-8 with U+FFFD in it; the chosen path keeps its bytes, so Browse and
// Search find the folder.
TEST(SearchEMLFoldersSearch, ChosenFolderKeepsTheBytesOfItsName)
{
    TempDir dir;
    dir.write("caf\xE9/sub\xFF/m.eml", "x");
    const std::string folder = dir.join("caf\xE9/sub\xFF");
    const QString lossless = Q(pathFromNative(folder));
    // Different bad bytes all decode to the same U+FFFD, so the text alone cannot tell which bytes
    // were meant. The folder therefore has to exist on disk before its path is looked up.
    const QString decodedByQt = QString::fromUtf8(folder);
    ASSERT_TRUE(decodedByQt.contains(QChar(0xFFFD)));
    EXPECT_EQ(losslessLocalPath(QUrl::fromLocalFile(decodedByQt)), lossless);
    EXPECT_EQ(losslessLocalPath(decodedByQt), lossless);
    // A byte that is not UTF-8 is kept as a lone surrogate, 0xDC00 plus the byte: 0xE9 becomes
    // U+DCE9.
    EXPECT_EQ(losslessLocalPath(QUrl(QStringLiteral("file:///tmp/caf%E9"))), QStringLiteral("/tmp/caf") + QChar(0xDCE9));
    // An address that is not a local file has no path and gives an empty text.
    EXPECT_EQ(losslessLocalPath(QUrl(QStringLiteral("https://example.com/x"))), QString());

    ScriptedDesktop desktop;
    FolderRecordList tree;
    Dlg dialog(tree);
    desktop.folderToChoose = losslessLocalPath(QUrl::fromLocalFile(decodedByQt));
    dialog.onBrowse();
    searchToTheEnd(dialog);
    ASSERT_EQ(folderRows(dialog).numberOfRows(), 1);
    EXPECT_EQ(folderRows(dialog).cellText(0, 0), lossless);
}

// Searching a root again after adding its folders: those in the tree arrive
// unchecked and greyed under their tree names, so OK adds only the new one; one
// checked by hand is still refused with the written message.
TEST(SearchEMLFoldersSearch, FoldersAlreadyInTheTreeArriveUncheckedAndGreyed)
{
    TempDir dir;
    dir.write("Mail/a.eml", "x");
    dir.write("New/b.eml", "x");
    ScriptedDesktop desktop;
    FolderRecordList tree;
    // The tree's name differs from the plain "Mail" a search would make, so the cell shows which
    // of the two was used.
    tree.append(pathFromNative(dir.join("Mail")), u"Kept\\Mail");
    Dlg dialog(tree);
    browse(dialog, desktop, dir.path());
    searchToTheEnd(dialog);
    ASSERT_EQ(folderRows(dialog).numberOfRows(), 2);
    // The disk decides which folder comes first, so the row is found by its path; with two rows
    // the other one is 1 minus its index.
    const int inTree = folderRows(dialog).cellText(0, 0).endsWith(QStringLiteral("/Mail")) ? 0 : 1;
    const int fresh = 1 - inTree;
    EXPECT_EQ(folderRows(dialog).rowCheck(inTree), 0);
    EXPECT_EQ(folderRows(dialog).cellText(inTree, 1), QStringLiteral("Kept\\Mail"));
    for (const int column : {0, 1}) {
        EXPECT_EQ(folderRows(dialog).textColour(inTree, column), FolderTableModel::kGreyed);
        // The model keeps the grey as a mark; what the view paints is the palette's colour for
        // disabled text.
        EXPECT_EQ(folderRows(dialog).index(inTree, column).data(Qt::ForegroundRole).value<QColor>(),
                  QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    }
    EXPECT_EQ(folderRows(dialog).rowCheck(fresh), 1);
    EXPECT_EQ(folderRows(dialog).cellText(fresh, 1), QStringLiteral("New"));

    // Greyed rows can still be checked, so OK has to test the path against the tree itself.
    folderRows(dialog).setRowCheck(inTree, 1);
    dialog.onOK();
    EXPECT_EQ(desktop.takeOnly(), QStringLiteral("EML Folder \"") + folderRows(dialog).cellText(inTree, 0) +
                                      QStringLiteral("\" already added in the Tree."));
    // Unchecking is enough to get past the refusal; the greyed row may stay in the table.
    folderRows(dialog).setRowCheck(inTree, 0);
    dialog.onOK();
    EXPECT_EQ(desktop.takeOnly(), QString());
    ASSERT_EQ(dialog.resultList().count(), 1u);
    EXPECT_EQ((*dialog.resultList().begin())->folderPath, pathFromNative(dir.join("New")));
}

// Folders the search had to leave out are counted on the status line once it
// ends, named with their reasons in its tooltip; the next search starts afresh.
TEST(SearchEMLFoldersSearch, StatusLineCountsFoldersThatCouldNotBeRead)
{
    TempDir dir;
    dir.write("Mail/a.eml", "x");
    // Each level adds a name of 250 characters and a slash, so nineteen levels come to well over
    // the 4096 bytes that Linux allows for a path. The first level stays short enough to be found
    // normally.
    const std::vector<std::string> chain =
        dir.makeDeepChain("Deep", std::string(250, 'd'), 20, {1, 19, 20}, "m.eml", "x");
    ASSERT_GE(chain[18].size(), static_cast<size_t>(PATH_MAX));  // the two deepest are too long to open
    ScriptedDesktop desktop;
    FolderRecordList tree;
    Dlg dialog(tree);
    // The label is the same for all three searches, so its text and tooltip are read anew after
    // each.
    const QLabel* status = static_cast<QLabel*>(dialog.control(Dlg::kIdStatus));

    browse(dialog, desktop, dir.path());
    searchToTheEnd(dialog);
    std::vector<QString> found = Column(dialog, 0);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<QString>{Q(U16(chain[0])), Q(U16(dir.join("Mail")))}));
    EXPECT_EQ(status->text(), QStringLiteral("2 folders could not be read."));
    EXPECT_TRUE(status->toolTip().contains(QStringLiteral("path too long to open")));
    // Folders that were left out do not interrupt with a message box.
    EXPECT_TRUE(desktop.shown.empty());

    browse(dialog, desktop, dir.join("Mail"));
    searchToTheEnd(dialog);
    // A search without trouble must wipe both the count and the tooltip of the one before.
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_TRUE(status->toolTip().isEmpty());

    // Here the chosen folder itself is missing. It counts like any other, and the wording changes
    // to the singular.
    browse(dialog, desktop, dir.join("missing"));
    searchToTheEnd(dialog);
    EXPECT_EQ(status->text(), QStringLiteral("1 folder could not be read."));
    EXPECT_TRUE(status->toolTip().contains(QStringLiteral("No such file or directory")));
}

// Folders in the order a whole search finds them.
std::vector<std::u16string> fullSearchOrder(const std::u16string& root)
{
    // One object plays both the list and the status line. It reports no rows, so the scanner finds
    // nothing listed beforehand, and status texts are dropped.
    struct Collect : FolderListTarget, StatusLine {
        int numberOfRows() const override { return 0; }
        std::u16string firstCellText(int) const override { return {}; }
        void appendFolderRow(const std::u16string& path) override { found.push_back(path); }
        void setStatusText(const std::u16string&) override {}
        std::vector<std::u16string> found;
    } collect;
    FolderScanner scanner;
    // Searches in the calling thread and returns when done, so the list is complete on the next
    // line.
    scanner.searchFolders(root, &collect, &collect);
    return collect.found;
}

// Messages lie in the inner folders only, so a search finds groups times foldersPerGroup of them:
// 30 groups of 100 give 3000.
void makeWideTree(const TempDir& dir, int groups, int foldersPerGroup)
{
    for (int group = 0; group < groups; ++group) {
        for (int folder = 0; folder < foldersPerGroup; ++folder)
            dir.write(QStringLiteral("g%1/f%2/m.eml").arg(group).arg(folder).toStdString(), "x");
    }
}

// Stop (the button, or closing the dialog) while a real search runs: the rows
// found so far stay, in the order found, and get names and check marks.
TEST(SearchEMLFoldersSearch, StopDuringARealSearch)
{
    TempDir dir;
    makeWideTree(dir, 30, 100);
    // A full run over the same unchanged tree sets the order that the rows of a stopped search
    // must follow.
    const std::vector<std::u16string> everything = fullSearchOrder(dir.path16());
    ASSERT_EQ(everything.size(), 3000u);

    for (const bool byClosing : {false, true}) {
        SCOPED_TRACE(byClosing ? "closed" : "stopped");
        ScriptedDesktop desktop;
        FolderRecordList tree;
        Dlg dialog(tree);
        dialog.show();
        browse(dialog, desktop, dir.path());
        bool stopAsked = false;
        // The first rows to arrive trigger the stop, which guarantees that the search has begun
        // and has found something. The flag stays set, so later insertions, even the one by Add at
        // the end, pass without effect.
        QObject::connect(&folderRows(dialog), &QAbstractItemModel::rowsInserted, &dialog, [&] {
            if (stopAsked)
                return;
            stopAsked = true;
            EXPECT_EQ(button(dialog, Dlg::kIdStop)->text(), QStringLiteral("Stop"));
            EXPECT_FALSE(button(dialog, Dlg::kIdOK)->isEnabled());
            EXPECT_FALSE(dialog.folderGrid().isEnabled());
            if (byClosing)
                dialog.close();
            else
                dialog.onStop();
            // Stopping is a request: the button goes dead at once, but the worker ends in its own
            // time.
            EXPECT_FALSE(button(dialog, Dlg::kIdStop)->isEnabled());
            EXPECT_TRUE(dialog.isVisible());  // it waits for the worker
        });
        searchToTheEnd(dialog);

        ASSERT_TRUE(stopAsked);
        const int rows = folderRows(dialog).numberOfRows();
        EXPECT_GT(rows, 0);
        // Fewer than all 3000 shows that the search was really cut short and did not just finish.
        EXPECT_LT(rows, 3000);
        for (int row = 0; row < rows; ++row) {
            // The rows must be an unbroken beginning of the full list. ASSERT ends the test at the
            // first difference instead of reporting every row after it.
            ASSERT_EQ(folderRows(dialog).cellText(row, 0), Q(everything[row])) << "row " << row;
            EXPECT_FALSE(folderRows(dialog).cellText(row, 1).isEmpty());
            EXPECT_EQ(folderRows(dialog).rowCheck(row), 1);
        }
        EXPECT_TRUE(button(dialog, Dlg::kIdStop)->isEnabled());
        EXPECT_EQ(button(dialog, Dlg::kIdStop)->text(), QStringLiteral("Cancel"));
        // A close asked for during the search is carried out once the worker has ended; after a
        // plain stop the dialog stays open.
        EXPECT_EQ(dialog.isVisible(), !byClosing);
        if (byClosing) {
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
        EXPECT_TRUE(dialog.resultList().isEmpty());

        // After a stopped search a folder with messages can still be added.
        if (!byClosing) {
            // The last folder of the full order cannot be among the rows, which are a shorter
            // beginning of it, so Add does not refuse it as already there.
            desktop.folderToChoose = Q(everything.back());
            dialog.onBrowse();
            const int before = folderRows(dialog).numberOfRows();
            dialog.onAdd();
            EXPECT_EQ(desktop.takeOnly(), QString());
            EXPECT_EQ(folderRows(dialog).numberOfRows(), before + 1);
        }
    }
}

// Destroying the dialog mid-search waits for its worker.
TEST(SearchEMLFoldersSearch, DestroyedWhileSearching)
{
    TempDir dir;
    makeWideTree(dir, 10, 30);
    ScriptedDesktop desktop;
    FolderRecordList tree;
    // Held by pointer so that it can be destroyed in the middle of a search, before the other
    // locals.
    auto dialog = std::make_unique<Dlg>(tree);
    browse(*dialog, desktop, dir.path());
    dialog->onSearch();
    // Without this check the test would prove nothing if the search had ended already.
    EXPECT_TRUE(dialog->isSearching());
    dialog.reset();
    // Delivers whatever the worker had queued; an event that still reached the destroyed dialog
    // would show here.
    QCoreApplication::processEvents();
}

}  // namespace

namespace {

// Enter finishes an in-place edit of a hierarchy; it does not press OK.
TEST(SearchEMLFoldersRows, EnterEndsAnEditWithoutPressingOk)
{
    ScriptedDesktop desktop;
    FolderRecordList tree;
    Dlg dialog(tree);
    // The row is checked and its name valid, so a stray OK would be accepted and close the dialog,
    // which the checks at the end would notice.
    appendRow(dialog, "/m/A", "A", true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    FoundFolderTable& grid = dialog.folderGrid();
    grid.setFocus();
    grid.setCurrentIndex(folderRows(dialog).index(0, 1));
    grid.edit(folderRows(dialog).index(0, 1));
    // Opening the editor moves the focus to it, which is how it is found; the check below stops
    // the test if no editor opened.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &grid);
    // Selects the old text, so typing replaces it wherever the cursor stands.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Typed");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets queued work finish before the cell is read and before the dialog is judged to be still
    // open.
    QCoreApplication::processEvents();
    EXPECT_EQ(folderRows(dialog).cellText(0, 1), QStringLiteral("Typed"));
    EXPECT_TRUE(desktop.shown.empty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.resultList().isEmpty());
}

// As the hint says: a click on the hierarchy cell of the current row edits it;
// the first click on another row only selects that row.
TEST(SearchEMLFoldersRows, ClickOnTheHierarchyOfTheCurrentRowEditsIt)
{
    ScriptedDesktop desktop;
    FolderRecordList tree;
    Dlg dialog(tree);
    appendRow(dialog, "/m/A", "A", true);
    appendRow(dialog, "/m/B", "B", true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    FoundFolderTable& grid = dialog.folderGrid();
    // visualRect counts from the viewport's corner, so the click must go to the viewport and not
    // to the table.
    const auto clickHierarchy = [&](int row) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(folderRows(dialog).index(row, 1)).center());
    };
    struct Step {
        int row;
        bool edits;
    };
    // Each row is clicked twice. The first click makes it current without editing, also on row 1
    // after row 0 has been edited; the second one opens the editor.
    for (const Step step : {Step{0, false}, Step{0, true}, Step{1, false}, Step{1, true}}) {
        SCOPED_TRACE(testing::Message() << "row " << step.row << (step.edits ? " second click" : " first click"));
        clickHierarchy(step.row);
        EXPECT_EQ(grid.currentIndex().row(), step.row);
        auto* editor = grid.viewport()->findChild<QLineEdit*>();
        // An editor that exists but is hidden does not count as editing.
        const bool editing = editor && editor->isVisible();
        EXPECT_EQ(editing, step.edits);
        if (editing) {
            QTest::keyClick(editor, Qt::Key_Escape);
            // Escape closes the editor, but Qt deletes it later. Forcing the deletion now keeps
            // findChild from meeting the old editor in the next step.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A hierarchy OK refused stays visibly red when its row is selected.
TEST(SearchEMLFoldersOk, RefusedCellStaysRedOnASelectedRow)
{
    ScriptedDesktop desktop;
    FolderRecordList tree;
    Dlg dialog(tree);
    appendRow(dialog, "/m/A", "", true);
    // The refusal writes "Unknown" into the empty cell and marks it red, so there is text to look
    // for in the picture.
    dialog.onOK();
    EXPECT_EQ(desktop.takeOnly(), QStringLiteral("Folder Hierarchy must be required."));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    FoundFolderTable& grid = dialog.folderGrid();
    // A selected row is normally painted in the palette's highlight text colour, which could cover
    // the red mark.
    grid.selectRow(0);
    grid.clearFocus();
    const QRect cell = grid.visualRect(folderRows(dialog).index(0, 1));
    // Takes a picture of the one cell as painted, since the model's colour does not tell what the
    // user sees.
    const QImage shown = grid.viewport()->grab(cell).toImage();
    int redPixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            // Counts clearly red pixels. Smoothed letter edges blend with the background, hence
            // limits rather than one exact colour; the comparison adds 1 or 0.
            redPixels += pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
        }
    // A few pixels are enough, as the number depends on font and style.
    EXPECT_GT(redPixels, 5);
}

}  // namespace
