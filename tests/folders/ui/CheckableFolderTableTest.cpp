// The row and header check boxes of the two folder lists.
#include "folders/ui/FoundFolderTable.h"
#include "folders/ui/AddedFolderTable.h"
#include "folders/ui/CheckBoxHeaderView.h"
#include "folders/ui/FolderTableModel.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the folder lists and compares the row boxes, the header box and the remembered state,
// which decides how later rows arrive. The main test is a table of cases: each builds a new list,
// gives it start rows, may recount, then applies its steps and compares all three after each one.
// Order matters, since rows appended after the last recount are new to checkNewRows, while known
// rows keep their state. Further tests send simulated mouse and key input and ask the lists about
// selected and checked rows.
const QStringList kHeadings = {QStringLiteral("Folder"), QStringLiteral("Hierarchy")};

// The path comes from the current row count, so a second call goes on where the first stopped:
// with two rows present the next is /f2.
void addRows(CheckableFolderTable& grid, int count)
{
    for (int i = 0; i < count; ++i) {
        FolderTableModel::Row row(2);
        row[0].value = QStringLiteral("/f%1").arg(grid.numberOfRows());
        grid.folderModel().appendRow(std::move(row));
    }
}

// Row states as text, "101" for three rows with the middle one unchecked.
std::string rowStates(const CheckableFolderTable& grid)
{
    std::string states;
    for (int row = 0; row < grid.numberOfRows(); ++row)
        states += static_cast<char>('0' + grid.folderModel().rowCheck(row));
    return states;
}

// What the user or the dialog does to the list, and what must follow.
struct Step {
    // The argument is the row for ToggleRow and the number of rows for AddRows; the other kinds
    // ignore it.
    enum class Kind { ToggleRow, ClickHeader, AddRows, CheckNewRows, RemoveAllAndRecount } kind;
    int argument;
    std::string rows;  // row states afterwards
    // 0 is none checked, 1 all and 2 some; a header click on an empty list gives 1 with no rows.
    int header;        // state the header box shows afterwards
    // After a row toggle this is that row's new state, not the header's: unchecking one of three
    // leaves the header at 2 and this at 0. With 1 or 2 new rows arrive checked, with 0 unchecked.
    int remembered;    // the remembered state afterwards
};

struct TransitionCase {
    const char* name;
    std::string startRows;  // rows created with these states
    // The recount makes the start rows known, so a later checkNewRows leaves them as they are.
    bool recount;           // recounted once before the steps
    std::vector<Step> steps;
};

void apply(FoundFolderTable& grid, const Step& step)
{
    switch (step.kind) {
    // The value passed is Qt::Checked every time, yet the cases expect a flip: toggling row 0 of
    // "100" gives "000".
    case Step::Kind::ToggleRow:
        // What the view does when the user clicks a row's box or presses Space on it.
        grid.folderModel().setData(grid.folderModel().index(step.argument, 0), Qt::Checked, Qt::CheckStateRole);
        break;
    case Step::Kind::ClickHeader:
        grid.headerCheckClicked();
        break;
    case Step::Kind::AddRows:
        addRows(grid, step.argument);
        break;
    case Step::Kind::CheckNewRows:
        grid.checkNewRows();
        break;
    case Step::Kind::RemoveAllAndRecount:
        grid.folderModel().removeAllRows();
        grid.recountChecks();
        break;
    }
}

TEST(CheckBoxGrid, HeaderAndRowTransitions)
{
    // In the last case two rows arrive checked because a fresh list remembers 1. Unchecking row 0
    // turns that to 0, so the third row arrives unchecked, and the remembered state then follows
    // the header to 2.
    const std::vector<TransitionCase> cases = {
        {"empty list, header clicked", "", false, {{Step::Kind::ClickHeader, 0, "", 1, 1}}},
        {"one of three checked, toggled off and on",
         "100",
         true,
         {{Step::Kind::ToggleRow, 0, "000", 0, 0},
          {Step::Kind::ToggleRow, 1, "010", 2, 1},
          {Step::Kind::ClickHeader, 0, "111", 1, 1}}},
        {"all checked, one unchecked, header unchecks all",
         "111",
         true,
         {{Step::Kind::ToggleRow, 2, "110", 2, 0}, {Step::Kind::ClickHeader, 0, "000", 0, 0}, {Step::Kind::ClickHeader, 0, "111", 1, 1}}},
        {"partly checked list: new rows arrive checked",
         "10",
         true,
         {{Step::Kind::AddRows, 2, "1000", 2, 2}, {Step::Kind::CheckNewRows, 0, "1011", 2, 2}}},
        {"fresh list: new rows arrive checked", "", false, {{Step::Kind::AddRows, 3, "000", 0, 1}, {Step::Kind::CheckNewRows, 0, "111", 1, 1}}},
        {"emptied list: new rows arrive unchecked",
         "11",
         true,
         {{Step::Kind::RemoveAllAndRecount, 0, "", 0, 0}, {Step::Kind::AddRows, 2, "00", 0, 0}, {Step::Kind::CheckNewRows, 0, "00", 0, 0}}},
        {"nothing checked: new rows arrive unchecked",
         "00",
         true,
         {{Step::Kind::AddRows, 1, "000", 0, 0}, {Step::Kind::CheckNewRows, 0, "000", 0, 0}}},
        {"rows checked by hand are not new rows",
         "",
         false,
         {{Step::Kind::AddRows, 2, "00", 0, 1}, {Step::Kind::CheckNewRows, 0, "11", 1, 1}, {Step::Kind::ToggleRow, 0, "01", 2, 0},
          {Step::Kind::AddRows, 1, "010", 2, 0}, {Step::Kind::CheckNewRows, 0, "010", 2, 2}}},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        FoundFolderTable grid(kHeadings);
        EXPECT_EQ(grid.headerState(), 0);
        EXPECT_EQ(grid.rememberedCheck(), 1);
        addRows(grid, static_cast<int>(c.startRows.size()));
        for (size_t row = 0; row < c.startRows.size(); ++row)
            grid.folderModel().setRowCheck(static_cast<int>(row), c.startRows[row] - '0');
        if (c.recount)
            grid.recountChecks();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            apply(grid, step);
            EXPECT_EQ(rowStates(grid), step.rows);
            EXPECT_EQ(grid.headerState(), step.header);
            EXPECT_EQ(grid.rememberedCheck(), step.remembered);
        }
    }
}

TEST(CheckBoxGrid, HeaderClickOnEmptyListKeepsKnownRows)
{
    FoundFolderTable grid(kHeadings);
    grid.headerCheckClicked();
    // The click found no rows, so none may count as known afterwards.
    EXPECT_EQ(grid.knownRows(), 0);
    EXPECT_EQ(grid.numberOfRows(), 0);
}

// The mouse on the header box and the Space key on a row reach the two reactions.
TEST(CheckBoxGrid, UserInputReachesTheReactions)
{
    FoundFolderTable grid(kHeadings);
    grid.resize(400, 200);
    grid.setColumnWidth(0, 200);
    addRows(grid, 3);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    CheckBoxHeaderView& header = grid.checkHeader();
    // Qt scroll areas take mouse events on their viewport, so the click goes there and not to the
    // header widget itself.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, header.checkBoxRect().center());
    EXPECT_EQ(rowStates(grid), "111");
    EXPECT_EQ(grid.headerState(), 1);

    grid.setFocus();
    // Space acts on the current cell, so row 1 has to be current before the key is sent.
    grid.setCurrentIndex(grid.folderModel().index(1, 0));
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(rowStates(grid), "101");
    EXPECT_EQ(grid.headerState(), 2);
    EXPECT_EQ(grid.rememberedCheck(), 0);

    // A click beside the box is no click on the box.
    QPoint beside = header.checkBoxRect().center();
    beside.rx() += 60;
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, beside);
    EXPECT_EQ(rowStates(grid), "101");
}

TEST(CheckBoxGrid, AnyRowSelectedSeesSelectionAndCurrentRow)
{
    FoundFolderTable grid(kHeadings);
    EXPECT_FALSE(grid.anyRowSelected());
    addRows(grid, 3);
    grid.folderModel().setRowCheck(0, 1);
    EXPECT_FALSE(grid.anyRowSelected());  // checked is not selected
    // NoUpdate moves the current row without selecting it, so the answer turns true through the
    // current row alone.
    grid.selectionModel()->setCurrentIndex(grid.folderModel().index(2, 0), QItemSelectionModel::NoUpdate);
    EXPECT_TRUE(grid.anyRowSelected());
    // This drops the current index along with the selection, so the next answer owes nothing to
    // row 2.
    grid.selectionModel()->clear();
    grid.selectRow(1);
    EXPECT_TRUE(grid.anyRowSelected());
}

TEST(CheckBoxReport, AnyRowCheckedIgnoresTheHeader)
{
    AddedFolderTable report(kHeadings);
    report.headerCheckClicked();
    EXPECT_EQ(report.headerState(), 1);
    EXPECT_FALSE(report.anyRowChecked());
    // Appending checks nothing, even with the header box checked, so the answer stays false until
    // a row itself is checked.
    addRows(report, 2);
    EXPECT_FALSE(report.anyRowChecked());
    report.rowCheckClicked(1);
    EXPECT_TRUE(report.anyRowChecked());
    EXPECT_EQ(report.headerState(), 2);
}

}  // namespace
