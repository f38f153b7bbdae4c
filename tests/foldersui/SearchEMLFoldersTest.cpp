// The Add EML Files Folder dialog: adding, removing, searching, naming and the checks of OK.
#include "CheckBoxBCGPGridCtrl.h"
#include "FolderGridModel.h"
#include "NativePath.h"
#include "SearchEMLFolders.h"
#include "TempDir.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace {

using Dlg = CSearchEMLFolders;

// Add and Search both refuse with this text as long as no folder has been chosen.
const QString kNoFolderPath =
    QStringLiteral("Please select the folder path using browse button to search for EML file folders.");

QString Q(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// Callers dereference the result unchecked, so the id must belong to a push button; for any other
// control qobject_cast gives null.
QPushButton* Button(const Dlg& dialog, int id)
{
    return qobject_cast<QPushButton*>(dialog.Control(id));
}

// Gives a mutable model even for a const dialog, so the helpers below can read and edit rows
// through the same call.
CFolderGridModel& Rows(const Dlg& dialog)
{
    return dialog.FolderGrid().Model();
}

// Bypasses Add and Search, so the path need not exist on disk and the hierarchy may be blank or a
// duplicate. The new row is the last one, which is why the check mark goes to RowCount() - 1.
void AppendRow(Dlg& dialog, const QString& path, const QString& hierarchy, bool checked)
{
    CFolderGridModel::Row row(3);
    row[0].value = path;
    row[1].value = hierarchy;
    row[1].editable = true;
    row[2].value = 1;
    Rows(dialog).AppendRow(std::move(row));
    Rows(dialog).SetRowCheck(Rows(dialog).RowCount() - 1, checked ? 1 : 0);
}

// Keeps row order, so comparing with a literal list checks the number and order of the rows as
// well.
std::vector<QString> Column(const Dlg& dialog, int column)
{
    std::vector<QString> texts;
    for (int row = 0; row < Rows(dialog).RowCount(); ++row)
        texts.push_back(Rows(dialog).CellText(row, column));
    return texts;
}

// Not the opposite of RowButtonsDisabled: each of the two wants all three buttons to agree, so a
// mixed state fails both.
bool RowButtonsEnabled(const Dlg& dialog)
{
    return Button(dialog, Dlg::kIdDefaultHierarchy)->isEnabled() && Button(dialog, Dlg::kIdRemove)->isEnabled() &&
           Button(dialog, Dlg::kIdRemoveAll)->isEnabled();
}

bool RowButtonsDisabled(const Dlg& dialog)
{
    return !Button(dialog, Dlg::kIdDefaultHierarchy)->isEnabled() && !Button(dialog, Dlg::kIdRemove)->isEnabled() &&
           !Button(dialog, Dlg::kIdRemoveAll)->isEnabled();
}

// The scripted browser must be alive during OnBrowse, since its constructor is what installs it;
// the folder set here is what ChooseFolder then returns.
void Browse(Dlg& dialog, CScriptedFolderBrowser& browser, const std::string& folder)
{
    browser.folder = Q(PathFromNative(folder));
    dialog.OnBrowse();
}

// The fatal check leaves only this helper: after a timeout the calling test goes on with its next
// line.
void SearchToTheEnd(Dlg& dialog)
{
    dialog.OnSearch();
    ASSERT_TRUE(PumpUntil([&] { return !dialog.IsSearching(); }));
}

// ---- OK

struct OkCase {
    const char* name;
    // Path and hierarchy of the folders already in the tree when the dialog opens.
    std::vector<std::pair<std::u16string, std::u16string>> tree;
    struct Row {
        QString path;
        QString hierarchy;
        bool checked;
    };
    std::vector<Row> rows;
    QString message;                         // empty: OK is accepted
    std::map<std::pair<int, int>, int> red;  // (row, column) shown red; every other first-two cell black
    // Texts expected at (row, column) once OK has run; cells not listed are not compared.
    std::map<std::pair<int, int>, QString> cellsAfter;
};

// Each case presses OK once. A refusal over a particular row shows one message and marks just the
// offending cell; a refusal because nothing is listed or checked marks none.
TEST(SearchEMLFoldersOk, ChecksOfTheCheckedRows)
{
    // Hierarchies are compared trimmed and without regard to case. In "duplicate hierarchy" the
    // third row's "  inbox " meets the first row's "Inbox", so the later cell (2, 1) turns red and
    // the message quotes the trimmed "inbox". The tree's side is trimmed too: " mail " there
    // clashes with " MAIL ". A hierarchy of blanks, such as " \t", counts as empty and is replaced
    // by "Unknown". Paths get no such treatment: "/m/A" clashes with neither "/m/a" nor " /m/A".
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
        CScriptedMessageBoxes boxes;
        CEMLFolderList tree;
        for (const auto& [path, hierarchy] : c.tree)
            tree.Append(path, hierarchy);
        Dlg dialog(tree);
        for (const auto& row : c.rows)
            AppendRow(dialog, row.path, row.hierarchy, row.checked);
        // A mark left from an earlier OK is cleared by the next one.
        if (!c.rows.empty())
            Rows(dialog).SetTextColour(0, 0, CFolderGridModel::kRed);

        dialog.OnOK();

        EXPECT_EQ(boxes.TakeOnly(), c.message);
        EXPECT_EQ(dialog.result(), c.message.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        for (int row = 0; row < static_cast<int>(c.rows.size()); ++row) {
            for (int column = 0; column < 2; ++column) {
                const auto red = c.red.find({row, column});
                // A cell not listed in red must be back at 0, which includes (0, 0), coloured just
                // before OK.
                EXPECT_EQ(Rows(dialog).TextColour(row, column), red == c.red.end() ? 0 : red->second)
                    << "row " << row << " column " << column;
            }
        }
        for (const auto& [cell, text] : c.cellsAfter)
            EXPECT_EQ(Rows(dialog).CellText(cell.first, cell.second), text);
        // Even an accepted OK leaves the tree as it was; the rows are handed over through
        // ResultList instead.
        EXPECT_EQ(tree.Count(), c.tree.size());
    }
}

// The empty hierarchy became "Unknown": the second OK hands it over under that name.
TEST(SearchEMLFoldersOk, UnknownIsAcceptedOnTheSecondOk)
{
    CScriptedMessageBoxes boxes;
    CEMLFolderList tree;
    Dlg dialog(tree);
    // The spaces are ignored only when hierarchies are compared; they have to come through in the
    // result.
    AppendRow(dialog, "/m/A", " Inbox ", true);
    AppendRow(dialog, "/m/B", "", true);
    // Blank but unchecked: this row must neither hold up the second OK nor be handed over.
    AppendRow(dialog, "/m/C", "", false);
    dialog.OnOK();
    EXPECT_EQ(boxes.TakeOnly(), QStringLiteral("Folder Hierarchy must be required."));
    dialog.OnOK();
    EXPECT_EQ(boxes.TakeOnly(), QString());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    std::vector<std::pair<std::u16string, std::u16string>> handed;
    for (const auto& record : dialog.ResultList()) {
        handed.emplace_back(record->strFolderPath, record->strFolderHierarchy);
        // The records handed over are not tied to any tree item yet.
        EXPECT_EQ(record->hTreeItem, nullptr);
    }
    // Hierarchies are handed over as shown, spaces included.
    EXPECT_EQ(handed, (std::vector<std::pair<std::u16string, std::u16string>>{{u"/m/A", u" Inbox "},
                                                                              {u"/m/B", u"Unknown"}}));
    EXPECT_EQ(tree.Count(), 0u);
}

// ---- Add, Remove, Remove All

TEST(SearchEMLFoldersRows, AddRemoveAndRemoveAll)
{
    TempDir dir;
    dir.Write("Mail/a.eml", "x");
    // Deep itself holds no message, only its subfolder does. Adding Deep must therefore be
    // refused, as Add looks at the chosen folder alone.
    dir.Write("Deep/Sub/b.eml", "x");
    CScriptedMessageBoxes boxes;
    CScriptedFolderBrowser browser;
    CEMLFolderList tree;
    Dlg dialog(tree);

    EXPECT_FALSE(Button(dialog, Dlg::kIdSearch)->isEnabled());
    EXPECT_FALSE(Button(dialog, Dlg::kIdAdd)->isEnabled());
    EXPECT_TRUE(RowButtonsDisabled(dialog));
    // Called directly although the button is disabled: the handler has to refuse by itself and not
    // rely on the state of its button.
    dialog.OnAdd();
    EXPECT_EQ(boxes.TakeOnly(), kNoFolderPath);
    dialog.OnSearch();
    EXPECT_EQ(boxes.TakeOnly(), kNoFolderPath);

    Browse(dialog, browser, dir.Join("Mail"));
    EXPECT_EQ(browser.lastTitle, QStringLiteral("Select The Target Folder"));
    EXPECT_TRUE(Button(dialog, Dlg::kIdAdd)->isEnabled());
    dialog.OnAdd();
    EXPECT_EQ(boxes.TakeOnly(), QString());
    ASSERT_EQ(Rows(dialog).RowCount(), 1);
    EXPECT_EQ(Rows(dialog).CellText(0, 0), Q(PathFromNative(dir.Join("Mail"))));
    // Add names a row after the last part of its path: "Mail" here and "Sub" for Deep/Sub further
    // down, with no trace of Deep.
    EXPECT_EQ(Rows(dialog).CellText(0, 1), QStringLiteral("Mail"));
    EXPECT_EQ(Rows(dialog).RowCheck(0), 0);  // Add leaves the box unchecked
    EXPECT_TRUE(RowButtonsEnabled(dialog));

    // The chosen folder outlives an Add, so pressing it again tries the same path and runs into
    // the row just made.
    dialog.OnAdd();
    EXPECT_EQ(boxes.TakeOnly(), QStringLiteral("EML folder already exists."));
    Browse(dialog, browser, dir.Join("Deep"));
    dialog.OnAdd();
    EXPECT_EQ(boxes.TakeOnly(), QStringLiteral("Selected folder have no EML File."));
    Browse(dialog, browser, dir.Join("Deep/Sub"));
    dialog.OnAdd();
    EXPECT_EQ(Column(dialog, 1), (std::vector<QString>{"Mail", "Sub"}));

    // A cancelled chooser keeps the folder.
    browser.folder.clear();
    // An empty string from the browser is what stands for a cancelled choice.
    dialog.OnBrowse();
    EXPECT_EQ(Q(dialog.FolderPath()), Q(PathFromNative(dir.Join("Deep/Sub"))));

    // Remove acts on the highlighted rows, not the checked ones.
    Rows(dialog).SetRowCheck(0, 1);
    dialog.OnRemove();
    EXPECT_EQ(boxes.TakeOnly(), QStringLiteral("Please Select at least one folder."));
    dialog.FolderGrid().selectRow(0);
    boxes.answers = {false};
    dialog.OnRemove();
    // Looks into the record itself, because TakeOnly gives only the text, while the caption and
    // the kind of box matter here. The record then has to be cleared by hand, or the next check
    // would see this box again.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].question);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Are you sure you want to remove selected files?"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Confirmation"));
    boxes.shown.clear();
    EXPECT_EQ(Rows(dialog).RowCount(), 2);
    // The highlight survived the refusal, so the same row is asked about again without another
    // selectRow.
    boxes.answers = {true};
    dialog.OnRemove();
    boxes.shown.clear();
    EXPECT_EQ(Column(dialog, 1), (std::vector<QString>{"Sub"}));
    EXPECT_EQ(dialog.FolderGrid().HeaderState(), 0);  // recounted: the checked row went
    EXPECT_TRUE(RowButtonsEnabled(dialog));

    // Unlike Remove, this asks for no confirmation.
    dialog.OnRemoveAll();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Rows(dialog).RowCount(), 0);
    EXPECT_TRUE(RowButtonsDisabled(dialog));

    // Cancel hands nothing over, checked rows or not.
    Browse(dialog, browser, dir.Join("Mail"));
    dialog.OnAdd();
    Rows(dialog).SetRowCheck(0, 1);
    // With no search running the Stop button serves as Cancel, so this closes the dialog as
    // Rejected.
    dialog.OnStop();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.ResultList().IsEmpty());
}

// ---- Searching

TEST(SearchEMLFoldersSearch, FoundFoldersGetNestedAndNumberedNames)
{
    TempDir dir;
    // Seven folders hold messages directly: three under Mail, the three Sent folders and the oddly
    // named one below. Empty, A, B and C hold none and get no row. That also decides the names:
    // Inbox is nested under the listed Mail, while each Sent stands alone because its parent is
    // not listed.
    for (const char* file : {"Mail/a.eml", "Mail/Inbox/b.eml", "Mail/Inbox/2019/c.EMLX", "A/Sent/d.eml",
                             "B/Sent/e.eml", "C/Sent/f.eml", "Empty/readme.txt"})
        dir.Write(file, "x");
    const std::string oddName = dir.MakeDir("Odd\xff\xfe");  // not valid UTF-8
    dir.Write("Odd\xff\xfe/g.eml", "x");
    CScriptedMessageBoxes boxes;
    CScriptedFolderBrowser browser;
    CEMLFolderList tree;
    Dlg dialog(tree);
    Browse(dialog, browser, dir.Path());
    SearchToTheEnd(dialog);

    ASSERT_EQ(Rows(dialog).RowCount(), 7);
    // Names are looked up by path, so no search order is assumed. The Sent names are gathered in
    // row order instead, because the numbering follows the rows: the first found is "Sent", the
    // next "Sent(1)", then "Sent(2)", whichever parents they belong to.
    std::map<QString, QString> names;
    std::vector<QString> sentNames;
    for (int row = 0; row < Rows(dialog).RowCount(); ++row) {
        const QString path = Rows(dialog).CellText(row, 0);
        names[path] = Rows(dialog).CellText(row, 1);
        if (path.endsWith(QStringLiteral("/Sent")))
            sentNames.push_back(names[path]);
        EXPECT_EQ(Rows(dialog).RowCheck(row), 1);  // a fresh list takes found rows checked
        // Counts only messages directly in the folder: Mail shows 1 although two more lie below
        // it.
        EXPECT_EQ(Rows(dialog).CellValue(row, 2).toInt(), 1);
    }
    const QString root = Q(dir.Path16());
    EXPECT_EQ(names[root + "/Mail"], QStringLiteral("Mail"));
    EXPECT_EQ(names[root + "/Mail/Inbox"], QStringLiteral("Mail\\Inbox"));
    EXPECT_EQ(names[root + "/Mail/Inbox/2019"], QStringLiteral("Mail\\Inbox\\2019"));
    EXPECT_EQ(sentNames, (std::vector<QString>{"Sent", "Sent(1)", "Sent(2)"}));
    EXPECT_EQ(dialog.FolderGrid().HeaderState(), 1);
    EXPECT_TRUE(static_cast<QLabel*>(dialog.Control(Dlg::kIdStatus))->text().isEmpty());
    EXPECT_EQ(Button(dialog, Dlg::kIdStop)->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(Button(dialog, Dlg::kIdOK)->isEnabled());
    EXPECT_TRUE(dialog.FolderGrid().isEnabled());

    // A second search adds nothing new; Default Hierarchy renames in row order.
    Rows(dialog).SetCellText(0, 1, QStringLiteral("Typed"));
    SearchToTheEnd(dialog);
    EXPECT_EQ(Rows(dialog).RowCount(), 7);
    EXPECT_EQ(Rows(dialog).CellText(0, 1), QStringLiteral("Typed"));
    dialog.OnDefaultHierarchy();
    std::map<QString, QString> renamed;
    for (int row = 0; row < Rows(dialog).RowCount(); ++row)
        renamed[Rows(dialog).CellText(row, 0)] = Rows(dialog).CellText(row, 1);
    EXPECT_EQ(renamed, names);

    // A folder gone since the search is still handed over; odd names travel unchanged.
    std::filesystem::remove_all(dir.Join("Mail/Inbox/2019"));
    dialog.OnOK();
    EXPECT_EQ(boxes.TakeOnly(), QString());
    ASSERT_EQ(dialog.ResultList().Count(), 7u);
    bool oddHandedOver = false;
    bool goneHandedOver = false;
    for (const auto& record : dialog.ResultList()) {
        // The expected path goes through PathFromNative from the raw bytes, so a name that is not
        // valid UTF-8 matches only if nothing on the way altered it.
        oddHandedOver = oddHandedOver || record->strFolderPath == PathFromNative(oddName);
        goneHandedOver = goneHandedOver || record->strFolderPath == PathFromNative(dir.Join("Mail/Inbox/2019"));
    }
    EXPECT_TRUE(oddHandedOver);
    EXPECT_TRUE(goneHandedOver);
}

// Folders the search had to leave out are counted on the status line once it
// ends, named with their reasons in its tooltip; the next search starts afresh.
TEST(SearchEMLFoldersSearch, StatusLineCountsFoldersThatCouldNotBeRead)
{
    TempDir dir;
    dir.Write("Mail/a.eml", "x");
    // Messages lie at levels 1, 19 and 20. With its separator each name adds 251 characters, so
    // level 19 is at least 19 * 251 = 4769 long, past Linux's PATH_MAX of 4096. Level 1 gives a
    // row, the other two are counted as unreadable.
    const std::vector<std::string> chain =
        dir.MakeDeepChain("Deep", std::string(250, 'd'), 20, {1, 19, 20}, "m.eml", "x");
    ASSERT_GE(chain[18].size(), static_cast<size_t>(PATH_MAX));  // the two deepest are too long to open
    CScriptedMessageBoxes boxes;
    CScriptedFolderBrowser browser;
    CEMLFolderList tree;
    Dlg dialog(tree);
    const QLabel* status = static_cast<QLabel*>(dialog.Control(Dlg::kIdStatus));

    Browse(dialog, browser, dir.Path());
    SearchToTheEnd(dialog);
    // Sorted because the order of the search is not what is tested here; the chain under Deep then
    // comes before Mail.
    std::vector<QString> found = Column(dialog, 0);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<QString>{Q(U16(chain[0])), Q(U16(dir.Join("Mail")))}));
    EXPECT_EQ(status->text(), QStringLiteral("2 folders could not be read."));
    EXPECT_TRUE(status->toolTip().contains(QStringLiteral("path too long to open")));
    // Folders left out are reported on the status line alone; no box interrupts the user.
    EXPECT_TRUE(boxes.shown.empty());

    Browse(dialog, browser, dir.Join("Mail"));
    SearchToTheEnd(dialog);
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_TRUE(status->toolTip().isEmpty());

    // Here the starting folder itself is missing. It counts as one unreadable folder, and the
    // wording changes to the singular.
    Browse(dialog, browser, dir.Join("missing"));
    SearchToTheEnd(dialog);
    EXPECT_EQ(status->text(), QStringLiteral("1 folder could not be read."));
    EXPECT_TRUE(status->toolTip().contains(QStringLiteral("No such file or directory")));
}

// Folders in the order a whole search finds them.
std::vector<std::u16string> FullSearchOrder(const std::u16string& root)
{
    // One object plays both the list and the status line. It reports no rows, so no path can pass
    // for one already listed, and it keeps what it is given in the order of arrival.
    struct Collect : IFolderListTarget, IStatusText {
        int RowCount() const override { return 0; }
        std::u16string FirstCellText(int) const override { return {}; }
        void AppendFolderRow(const std::u16string& path) override { found.push_back(path); }
        void SetStatusText(const std::u16string&) override {}
        std::vector<std::u16string> found;
    } collect;
    CEMLFolderScanner scanner;
    // Runs in the calling thread without a dialog, so the list is complete when the call returns.
    scanner.SearchFolders(root, &collect, &collect);
    return collect.found;
}

// Only the inner folders hold a message, so a search finds groups * foldersPerGroup of them: 30 *
// 100 gives 3000, and the g folders add none.
void MakeWideTree(const TempDir& dir, int groups, int foldersPerGroup)
{
    for (int group = 0; group < groups; ++group) {
        for (int folder = 0; folder < foldersPerGroup; ++folder)
            dir.Write(QStringLiteral("g%1/f%2/m.eml").arg(group).arg(folder).toStdString(), "x");
    }
}

// Stop (the button, or closing the dialog) while a real search runs: the rows
// found so far stay, in the order found, and get names and check marks.
TEST(SearchEMLFoldersSearch, StopDuringARealSearch)
{
    TempDir dir;
    MakeWideTree(dir, 30, 100);
    // Taken once, before any dialog exists. The tree on disk does not change afterwards, so the
    // rows of a stopped search must be the beginning of this list.
    const std::vector<std::u16string> everything = FullSearchOrder(dir.Path16());
    ASSERT_EQ(everything.size(), 3000u);

    for (const bool byClosing : {false, true}) {
        SCOPED_TRACE(byClosing ? "closed" : "stopped");
        CScriptedMessageBoxes boxes;
        CScriptedFolderBrowser browser;
        CEMLFolderList tree;
        Dlg dialog(tree);
        dialog.show();
        Browse(dialog, browser, dir.Path());
        bool stopAsked = false;
        // Asks for the stop from inside the first insertion, when the search is sure to be running
        // and to have delivered something. Further rows may still come in before it ends, and the
        // OnAdd below inserts one too, so stopAsked lets only the first insertion through.
        QObject::connect(&Rows(dialog), &QAbstractItemModel::rowsInserted, &dialog, [&] {
            if (stopAsked)
                return;
            stopAsked = true;
            EXPECT_EQ(Button(dialog, Dlg::kIdStop)->text(), QStringLiteral("Stop"));
            EXPECT_FALSE(Button(dialog, Dlg::kIdOK)->isEnabled());
            EXPECT_FALSE(dialog.FolderGrid().isEnabled());
            if (byClosing)
                dialog.close();
            else
                dialog.OnStop();
            // A stop is asked for once; the button stays disabled until the search has ended.
            EXPECT_FALSE(Button(dialog, Dlg::kIdStop)->isEnabled());
            EXPECT_TRUE(dialog.isVisible());  // it waits for the worker
        });
        SearchToTheEnd(dialog);

        ASSERT_TRUE(stopAsked);
        const int rows = Rows(dialog).RowCount();
        EXPECT_GT(rows, 0);
        // Fewer rows than the full 3000 show that the stop cut the search short and did not just
        // let it run out.
        EXPECT_LT(rows, 3000);
        for (int row = 0; row < rows; ++row) {
            // Fatal, because one missing or misplaced row would make every later comparison fail
            // as well.
            ASSERT_EQ(Rows(dialog).CellText(row, 0), Q(everything[row])) << "row " << row;
            EXPECT_FALSE(Rows(dialog).CellText(row, 1).isEmpty());
            EXPECT_EQ(Rows(dialog).RowCheck(row), 1);
        }
        EXPECT_TRUE(Button(dialog, Dlg::kIdStop)->isEnabled());
        EXPECT_EQ(Button(dialog, Dlg::kIdStop)->text(), QStringLiteral("Cancel"));
        // A close during the search is put off and carried out when the worker ends, whereas Stop
        // ends only the search and leaves the dialog open.
        EXPECT_EQ(dialog.isVisible(), !byClosing);
        if (byClosing) {
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
        EXPECT_TRUE(dialog.ResultList().IsEmpty());

        // After a stopped search a folder with messages can still be added.
        if (!byClosing) {
            // The last folder of the full order cannot be listed yet: fewer than 3000 rows came
            // in, and they are the beginning of that order. Add therefore meets no duplicate and
            // appends exactly one row.
            browser.folder = Q(everything.back());
            dialog.OnBrowse();
            const int before = Rows(dialog).RowCount();
            dialog.OnAdd();
            EXPECT_EQ(boxes.TakeOnly(), QString());
            EXPECT_EQ(Rows(dialog).RowCount(), before + 1);
        }
    }
}

// Destroying the dialog mid-search waits for its worker.
TEST(SearchEMLFoldersSearch, DestroyedWhileSearching)
{
    TempDir dir;
    MakeWideTree(dir, 10, 30);
    CScriptedFolderBrowser browser;
    CEMLFolderList tree;
    // Held by pointer so that the test picks the moment of destruction, while the tree and the
    // browser are still alive.
    auto dialog = std::make_unique<Dlg>(tree);
    Browse(*dialog, browser, dir.Path());
    dialog->OnSearch();
    EXPECT_TRUE(dialog->IsSearching());
    dialog.reset();
    // Delivers whatever is still queued, so that an event left over for the destroyed dialog would
    // come to light within this test.
    QCoreApplication::processEvents();
}

}  // namespace

namespace {

// Enter finishes an in-place edit of a hierarchy; it does not press OK.
TEST(SearchEMLFoldersRows, EnterEndsAnEditWithoutPressingOk)
{
    CScriptedMessageBoxes boxes;
    CEMLFolderList tree;
    Dlg dialog(tree);
    AppendRow(dialog, "/m/A", "A", true);
    dialog.show();
    // The in-place editor needs a window that is really on screen to take the keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CCheckBoxBCGPGridCtrl& grid = dialog.FolderGrid();
    grid.setFocus();
    grid.setCurrentIndex(Rows(dialog).index(0, 1));
    grid.edit(Rows(dialog).index(0, 1));
    // Opening the editor moves the focus into it, which is how it is found here. If the edit had
    // not opened, the focus would still be on the grid and the keys below would test nothing,
    // hence the fatal check.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &grid);
    // Selects the old text, so that typing replaces "A" and does not add to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Typed");
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegate commits an edit ended by Return through a queued call, so the cell
    // changes only after events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(dialog).CellText(0, 1), QStringLiteral("Typed"));
    EXPECT_TRUE(boxes.shown.empty());
    // The row is checked and valid, so an OK set off by Enter would have been accepted without a
    // message. Only the hidden window and the filled result list would give it away.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.ResultList().IsEmpty());
}

}  // namespace
