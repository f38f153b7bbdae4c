/*
 * Tests the message list itself: its columns and icons, sorting by header click, and which row is
 * handed over for preview. Rows go in through appendRow(), mouse and key events are sent to the
 * real widget, and the outcome is read from cell texts, the selection and the itemSelected signal.
 * Clicks are aimed by on-screen geometry, so the tests that use them show the list and wait until
 * it is exposed. Several tests run a table of steps on one list, where each step starts from the
 * state the one before left behind.
 */
#include "views/MessageListModel.h"
#include "views/MessageListView.h"
#include "views/MessageListPane.h"
#include "views/ViewIcons.h"

#include "folders/ListRow.h"
#include "tests/support/ShownText.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The defaults fill every column that a test does not care about; the date fields keep the values
// ListRow gives them, and DatedRow() is there for tests that need them.
ListRow Row(std::u16string from, std::u16string subject, std::u16string dateText = u"Mon,01 Jan 2024",
                         std::u16string to = u"to@example.com", std::u16string attachments = u"",
                         std::u16string filePath = u"/mail/x.eml")
{
    ListRow row;
    row.from = std::move(from);
    row.subject = std::move(subject);
    row.dateText = std::move(dateText);
    row.to = std::move(to);
    row.attachments = std::move(attachments);
    row.filePath = std::move(filePath);
    return row;
}

// Rows are read in display order, so after a sort or filter the texts come in the order the user
// sees.
QStringList Column(const MessageListView& list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.numberOfRows(); ++row)
        texts << list.cellText(row, column);
    return texts;
}

// Copies of one QIcon share a cache key, so two icons can be told to be the same without comparing
// pixels. A value holding no icon gives the key of a null icon.
qint64 iconKey(const QVariant& value)
{
    return value.value<QIcon>().cacheKey();
}

struct ColumnCase {
    int column;
    QString name;
    // A width of 0 stands for a hidden column, which is how the test below derives the expected
    // hidden state.
    int width;
    bool locked;
    int headerImage;  // -1: the name shows
};

TEST(ItemList, ColumnsWidthsAndHeaderImages)
{
    MessageListView list;
    // The numbers of the header images do not follow the columns: Importance uses image 1, Icon
    // image 0 and Attachment image 2.
    const std::vector<ColumnCase> cases = {
        {0, "Importance", 20, true, 1}, {1, "Icon", 20, true, 0},      {2, "Attachment", 20, true, 2},
        {3, "From", 200, false, -1},    {4, "Subject", 200, false, -1}, {5, "Date/Time", 200, false, -1},
        {6, "To", 200, false, -1},      {7, "Icon", 0, true, -1},       {8, "Icon", 0, true, -1},
        {9, "Attachments", 0, true, -1}, {10, "File Name", 0, true, -1},
        {11, "Folder", 0, false, -1},  // hidden until the list shows search results
    };
    QAbstractItemModel* model = list.model();
    QHeaderView* header = list.horizontalHeader();
    ASSERT_EQ(model->columnCount(), 12);
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(MessageListModel::columnName(c.column), c.name);
        EXPECT_EQ(list.columnWidth(c.column), c.width);
        EXPECT_EQ(list.isColumnHidden(c.column), c.width == 0);
        // Locked columns cannot be resized by the user; the others can be dragged wider or
        // narrower.
        EXPECT_EQ(header->sectionResizeMode(c.column), c.locked ? QHeaderView::Fixed : QHeaderView::Interactive);
        const QVariant image = model->headerData(c.column, Qt::Horizontal, Qt::DecorationRole);
        // A header shows either its image or its name. With an image the header text is empty,
        // though columnName() still returns the name.
        if (c.headerImage >= 0) {
            EXPECT_EQ(iconKey(image), listHeaderImage(c.headerImage).cacheKey());
            EXPECT_TRUE(model->headerData(c.column, Qt::Horizontal).toString().isEmpty());
        } else {
            EXPECT_FALSE(image.isValid());
            EXPECT_EQ(model->headerData(c.column, Qt::Horizontal).toString(), c.name);
        }
    }
    // Showing the folder column gives it a width of 200, like the other text columns.
    list.setFolderColumnShown(true);
    EXPECT_EQ(list.columnWidth(MessageListView::kColumnFolder), 200);
    EXPECT_TRUE(header->sectionsMovable());
    EXPECT_TRUE(header->isVisible() || !list.isVisible());
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST(ItemList, AppendRowFillsCellsAndImages)
{
    MessageListView list;
    list.appendRow(Row(u"Ann", u"With file", u"Tue,02 Jan 2024", u"Bob", u"a.pdf; b.txt", u"/mail/1.eml"));
    // A file path alone does not make a row, because the path column is hidden; the counts below
    // therefore expect 2 rows from 3 calls.
    list.appendRow(Row(u"", u"", u"", u"", u"", u"/mail/empty.eml"));  // shows nothing: no row
    list.appendRow(Row(u"Cid", u"Plain", u"Wed,03 Jan 2024", u"Dan", u"", u"/mail/2.eml"));
    ASSERT_EQ(list.numberOfRows(), 2);

    // The folder text is derived from the file path, so "/mail/1.eml" gives "/mail". The
    // importance and icon columns have no text at all.
    const std::vector<std::pair<int, QStringList>> columns = {
        {MessageListView::kColumnImportance, {"", ""}},
        {MessageListView::kColumnFrom, {"Ann", "Cid"}},
        {MessageListView::kColumnSubject, {"With file", "Plain"}},
        {MessageListView::kColumnDateTime, {"Tue,02 Jan 2024", "Wed,03 Jan 2024"}},
        {MessageListView::kColumnTo, {"Bob", "Dan"}},
        {MessageListView::kColumnHiddenIcon1, {"", ""}},
        {MessageListView::kColumnAttachments, {"a.pdf; b.txt", ""}},
        {MessageListView::kColumnFileName, {"/mail/1.eml", "/mail/2.eml"}},
        {MessageListView::kColumnFolder, {"/mail", "/mail"}},
    };
    for (const auto& [column, texts] : columns)
        EXPECT_EQ(Column(list, column), texts) << column;

    QAbstractItemModel* model = list.model();
    const qint64 envelope = listRowImage(0).cacheKey();
    const qint64 clip = listRowImage(5).cacheKey();
    EXPECT_EQ(iconKey(model->index(0, MessageListView::kColumnIcon).data(Qt::DecorationRole)), envelope);
    // Each message has the envelope, while the clip appears only where the attachments text is not
    // empty.
    EXPECT_EQ(iconKey(model->index(1, MessageListView::kColumnIcon).data(Qt::DecorationRole)), envelope);
    EXPECT_EQ(iconKey(model->index(0, MessageListView::kColumnAttachment).data(Qt::DecorationRole)), clip);
    EXPECT_FALSE(model->index(1, MessageListView::kColumnAttachment).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(model->index(0, MessageListView::kColumnImportance).data(Qt::DecorationRole).isValid());
    // Asking for a row past the end gives an empty string, so callers need not check the row
    // number first.
    EXPECT_EQ(list.cellText(5, MessageListView::kColumnFrom), QString());
}

// Every cell text comes from a message or its file name: cells and any tooltip
// show it as written.
TEST(ItemList, CellsShowMessageTextsAsWritten)
{
    MessageListView list;
    for (const QString& text : kMarkupTexts) {
        const std::u16string t = text.toStdU16String();
        // The same text goes into all six fields, so whichever cell is looked at, the expected
        // text is the one at this row's position.
        list.appendRow(Row(t, t, t, t, t, t));
    }
    const QAbstractItemModel* model = list.model();
    ASSERT_EQ(model->rowCount(), kMarkupTexts.size());
    for (int row = 0; row < model->rowCount(); ++row) {
        for (const int column : {MessageListView::kColumnFrom, MessageListView::kColumnSubject, MessageListView::kColumnDateTime, MessageListView::kColumnTo,
                                 MessageListView::kColumnAttachments, MessageListView::kColumnFileName}) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            const QModelIndex cell = model->index(row, column);
            EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), kMarkupTexts[row]);
            const QString tip = textAsShown(cell.data(Qt::ToolTipRole).toString());
            // A cell may go without a tooltip, but one that exists has to read exactly like the
            // message text once it is rendered.
            EXPECT_TRUE(tip.isEmpty() || tip == kMarkupTexts[row]) << tip.toStdString();
        }
    }
}

// Supplies a list that is on screen, with helpers that click where a user would.
class ShownList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The visible columns take 3 x 20 + 4 x 200 = 860 pixels, so at a width of 1000 every
        // visible header can be clicked without scrolling.
        m_list.resize(1000, 400);
        m_list.show();
        // A fatal failure in SetUp() makes googletest skip the test body, so no clicks are sent to
        // a list without a layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }
    void fill(const std::vector<std::pair<std::u16string, std::u16string>>& fromAndSubject)
    {
        // Numbering starts at 1 in each call, so the file names tell the order of addition within
        // one call and repeat across calls.
        int n = 0;
        for (const auto& [from, subject] : fromAndSubject)
            m_list.appendRow(Row(from, subject, u"d", u"t", u"", (QStringLiteral("/mail/%1.eml").arg(++n)).toStdU16String()));
    }
    void clickHeader(int column)
    {
        // Positions are taken at the moment of the click, which keeps the helper right after
        // scrolling or moving columns. A hidden column has no area to hit.
        QHeaderView* header = m_list.horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // Takes the row's current place on screen, so the number means the displayed row and not
        // the order of addition. The row has to be in view.
        const QRect cell = m_list.visualRect(m_list.model()->index(row, MessageListView::kColumnSubject));
        QTest::mouseClick(m_list.viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    void clickBelowRows()
    {
        // Hits the free area 5 pixels above the lower edge, which works only as long as the rows
        // do not fill the list.
        QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, QPoint(300, m_list.viewport()->height() - 5));
    }

    MessageListView m_list;
};

TEST_F(ShownList, HeaderClicksSortByTheRule)
{
    fill({{u"z", u"b"}, {u"x", u"C"}, {u"y", u"a"}, {u"x", u"a"}});
    struct Step {
        int clickColumn;  // -1: no click
        QStringList subjects;
        QStringList files;  // shows that ties keep the order of addition
    };
    // Order ignores case, so "C" follows "b". A second click on the same column reverses it, but
    // the two "a" rows stay 3 before 4 instead of being swapped. A different column starts
    // ascending again, even after a descending sort. Importance is empty everywhere, so all rows
    // tie and fall back to the order of addition.
    const std::vector<Step> steps = {
        {-1, {"b", "C", "a", "a"}, {"/mail/1.eml", "/mail/2.eml", "/mail/3.eml", "/mail/4.eml"}},
        {MessageListView::kColumnSubject, {"a", "a", "b", "C"}, {"/mail/3.eml", "/mail/4.eml", "/mail/1.eml", "/mail/2.eml"}},
        {MessageListView::kColumnSubject, {"C", "b", "a", "a"}, {"/mail/2.eml", "/mail/1.eml", "/mail/3.eml", "/mail/4.eml"}},
        {MessageListView::kColumnFrom, {"C", "a", "a", "b"}, {"/mail/2.eml", "/mail/4.eml", "/mail/3.eml", "/mail/1.eml"}},
        {MessageListView::kColumnSubject, {"a", "a", "b", "C"}, {"/mail/3.eml", "/mail/4.eml", "/mail/1.eml", "/mail/2.eml"}},
        {MessageListView::kColumnImportance, {"b", "C", "a", "a"}, {"/mail/1.eml", "/mail/2.eml", "/mail/3.eml", "/mail/4.eml"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        if (steps[i].clickColumn >= 0)
            clickHeader(steps[i].clickColumn);
        EXPECT_EQ(Column(m_list, MessageListView::kColumnSubject), steps[i].subjects);
        EXPECT_EQ(Column(m_list, MessageListView::kColumnFileName), steps[i].files);
    }
}

TEST_F(ShownList, SelectionGoesToPreviewOnlyWhenItChanges)
{
    fill({{u"a", u"s1"}, {u"b", u"s2"}, {u"c", u"s3"}, {u"d", u"s4"}, {u"e", u"s5"}});
    QSignalSpy selected(&m_list, &MessageListView::itemSelected);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<int> emitted;
    };
    // The expected lists hold the rows emitted during a step. A row is handed over once until
    // another one takes its place, whereas -1 is repeated on each click or key with nothing
    // selected. Steps must keep their order: the Ctrl click, for example, emits nothing because
    // row 1 from the arrow key is still the first selected one.
    const std::vector<Step> steps = {
        {"click a row", [&] { clickRow(0); }, {0}},
        {"click the same row", [&] { clickRow(0); }, {}},
        {"click another row", [&] { clickRow(1); }, {1}},
        {"click back", [&] { clickRow(0); }, {0}},
        {"arrow key moves the selection", [&] { QTest::keyClick(&m_list, Qt::Key_Down); }, {1}},
        {"any other key keeps it", [&] { QTest::keyClick(&m_list, Qt::Key_Shift); }, {}},
        {"several rows: the first counts", [&] { clickRow(3, Qt::ControlModifier); }, {}},
        {"right button is not a selection", [&] { QTest::mouseClick(m_list.viewport(), Qt::RightButton, {},
                                                                    m_list.visualRect(m_list.model()->index(4, 4)).center()); },
         {}},
        {"nothing selected", [&] { clickBelowRows(); }, {-1}},
        {"nothing selected again", [&] { clickBelowRows(); }, {-1}},
        {"a key with nothing selected", [&] { QTest::keyClick(&m_list, Qt::Key_Control); }, {-1}},
        {"select row 1", [&] { clickRow(1); }, {1}},
        {"sorting moves the row, it stays the same row",
         [&] {
             clickHeader(MessageListView::kColumnSubject);
             clickHeader(MessageListView::kColumnSubject);  // descending: s2 is now row 3
             clickRow(3);
         },
         {}},
        {"after the rows are listed again the first click previews",
         [&] {
             // Emptying the list forgets the last row handed over and emits nothing itself; the
             // single 2 comes from the click.
             m_list.removeAllRows();
             fill({{u"a", u"s1"}, {u"b", u"s2"}, {u"c", u"s3"}});
             clickRow(2);
         },
         {2}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Cleared before acting, so signals of earlier steps are not counted again.
        selected.clear();
        step.act();
        std::vector<int> emitted;
        for (const QList<QVariant>& arguments : selected)
            emitted.push_back(arguments.at(0).toInt());
        EXPECT_EQ(emitted, step.emitted);
    }
}

TEST_F(ShownList, FirstSelectedRowIsTheLowestSelected)
{
    fill({{u"a", u"s1"}, {u"b", u"s2"}, {u"c", u"s3"}, {u"d", u"s4"}});
    EXPECT_EQ(m_list.getFirstSelectedRow(), -1);
    clickRow(3);
    // Ctrl adds row 1 to the selection. Although row 3 was chosen first, the lowest number is the
    // one returned.
    clickRow(1, Qt::ControlModifier);
    EXPECT_EQ(m_list.getFirstSelectedRow(), 1);
    m_list.removeAllRows();
    EXPECT_EQ(m_list.getFirstSelectedRow(), -1);
}

// The date text and the date proper are passed separately, so a row can show one thing and sort by
// another, or have a text but no known date.
ListRow DatedRow(std::u16string subject, std::u16string dateText, LocalDateTime date, bool known = true)
{
    ListRow row = Row(u"from", std::move(subject), std::move(dateText));
    row.date = date;
    row.dateKnown = known;
    return row;
}

// The dates are written so that their text order (by weekday name) differs from their time order.
TEST_F(ShownList, DateTimeSortsByTheMessagesTimeAndKeepsTiesInListingOrder)
{
    m_list.appendRow(DatedRow(u"tue", u"Tue, 02 Jan 2024 10:00", {2024, 1, 2, 10, 0, 0}));
    m_list.appendRow(DatedRow(u"none1", u"someday", {}, false));
    m_list.appendRow(DatedRow(u"fri", u"Fri, 29 Dec 2023 09:00", {2023, 12, 29, 9, 0, 0}));
    m_list.appendRow(DatedRow(u"mon-b", u"Mon, 01 Jan 2024 08:00", {2024, 1, 1, 8, 0, 0}));
    // Listed after mon-b with the same time. Had the tie been settled by subject, mon-a would come
    // first.
    m_list.appendRow(DatedRow(u"mon-a", u"Mon, 01 Jan 2024 08:00", {2024, 1, 1, 8, 0, 0}));
    // Its date counts as known but is marked as not valid by the last field, and the row has to
    // sort among the undated ones.
    m_list.appendRow(DatedRow(u"invalid", u"Mon, 31 Feb 2024", {2024, 2, 31, 0, 0, 0, false}));
    m_list.appendRow(DatedRow(u"sec", u"Tue, 02 Jan 2024 10:00:01", {2024, 1, 2, 10, 0, 1}));
    m_list.appendRow(DatedRow(u"none2", u"", {}, false));
    // Rows without a usable date act as the latest: at the end when ascending, at the front when
    // descending. Among themselves they keep the listing order none1, invalid, none2 both ways,
    // and so do mon-b and mon-a. One second is enough to put sec after tue.
    const std::vector<QStringList> orders = {
        {"fri", "mon-b", "mon-a", "tue", "sec", "none1", "invalid", "none2"},
        {"none1", "invalid", "none2", "sec", "tue", "mon-b", "mon-a", "fri"},
    };
    for (const QStringList& expected : orders) {
        // The first click sorts ascending and the second descending, matching the two expected
        // orders.
        clickHeader(MessageListView::kColumnDateTime);
        EXPECT_EQ(Column(m_list, MessageListView::kColumnSubject), expected);
    }
    clickHeader(MessageListView::kColumnSubject);  // the other columns keep their text order
    EXPECT_EQ(Column(m_list, MessageListView::kColumnSubject),
              QStringList({"fri", "invalid", "mon-a", "mon-b", "none1", "none2", "sec", "tue"}));
}

struct StartKeyCase {
    int rows;
    Qt::Key key;
};

// With the list focused and nothing selected, the first Down, Home or Page Down
// selects (and hands over) the first row, also in a folder of one message.
TEST_F(ShownList, FirstKeyWithNothingSelectedSelectsTheFirstRow)
{
    // The one-row cases matter because the first row is already current: a plain step down has
    // nowhere to go there, and with three rows it would land on row 1 and pass over row 0.
    const std::vector<StartKeyCase> cases = {
        {3, Qt::Key_Down}, {1, Qt::Key_Down}, {3, Qt::Key_Home}, {3, Qt::Key_PageDown}, {1, Qt::Key_PageDown}};
    for (const StartKeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, key " << c.key);
        m_list.removeAllRows();
        for (int i = 0; i < c.rows; ++i)
            fill({{u"a", u"s"}});
        // Focused with nothing selected, the view makes the first row current without selecting it.
        m_list.selectionModel()->setCurrentIndex(m_list.model()->index(0, MessageListView::kColumnSubject),
                                                 QItemSelectionModel::NoUpdate);
        // Created after the rows and the current index are set up, so it records the key presses
        // alone.
        QSignalSpy selected(&m_list, &MessageListView::itemSelected);
        QTest::keyClick(&m_list, c.key);
        EXPECT_EQ(m_list.getFirstSelectedRow(), 0);
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected.at(0).at(0).toInt(), 0);
        // The next Down moves on normally from row 0 to row 1; with a single row it stays where it
        // is.
        QTest::keyClick(&m_list, Qt::Key_Down);
        EXPECT_EQ(m_list.getFirstSelectedRow(), c.rows > 1 ? 1 : 0);
    }
}

// Only the left button moves the highlight, so the highlight and the preview never disagree.
TEST_F(ShownList, OtherButtonsLeaveTheSelectionAsItIs)
{
    fill({{u"a", u"s1"}, {u"b", u"s2"}, {u"c", u"s3"}});
    clickRow(1);
    QSignalSpy selected(&m_list, &MessageListView::itemSelected);
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        // Row 2 is aimed at while row 1 is selected, so any button that wrongly selects would show
        // up as a changed row. Double clicks are sent too, as they reach the view as a separate
        // event.
        const QPoint at = m_list.visualRect(m_list.model()->index(2, MessageListView::kColumnSubject)).center();
        QTest::mouseClick(m_list.viewport(), button, {}, at);
        QTest::mouseDClick(m_list.viewport(), button, {}, at);
        EXPECT_EQ(m_list.getFirstSelectedRow(), 1);
        EXPECT_EQ(m_list.selectionModel()->selectedRows().size(), 1);
    }
    EXPECT_EQ(selected.count(), 0);
}

// Tab leaves the list for the next control and never moves the selection.
TEST(ItemList, TabMovesTheFocusOnWithoutSelecting)
{
    QWidget window;
    // Qt's tab order follows the order in which the children are created, so these three have to
    // be made in the order before, list, after. The window owns them and deletes them.
    auto* before = new QLineEdit(&window);
    auto* list = new MessageListView(&window);
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(list);
    layout->addWidget(after);
    for (int i = 0; i < 5; ++i)
        list->appendRow(Row(u"a", u"s"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, MessageListView::kColumnSubject)).center());
    QSignalSpy selected(list, &MessageListView::itemSelected);
    // Tab goes forward to the field after the list, Shift+Tab back to the one before it. Focus
    // returns to the list at the start of each step.
    const std::vector<std::pair<Qt::KeyboardModifiers, QWidget*>> steps = {{{}, after}, {Qt::ShiftModifier, before}};
    for (const auto& [modifiers, expected] : steps) {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Tab, modifiers);
        EXPECT_EQ(QApplication::focusWidget(), expected) << modifiers;
        EXPECT_EQ(list->getFirstSelectedRow(), 1);
    }
    EXPECT_EQ(selected.count(), 0);
}

TEST(ItemView, CaptionsNameTheFolderAndCount)
{
    MessageListPane view;
    QSignalSpy shown(&view, &MessageListPane::captionChanged);
    EXPECT_EQ(view.caption(), "Item List");
    for (int i = 0; i < 3; ++i)
        view.list()->appendRow(Row(u"a", u"s"));
    view.showFolderCaption("Inbox");
    EXPECT_EQ(view.caption(), "Inbox (Item Count = 3)");
    // An empty caption leaves the current one in place, but the change signal is still sent, which
    // the second recorded signal below confirms.
    view.setCaption(QString());
    EXPECT_EQ(view.caption(), "Inbox (Item Count = 3)");
    view.list()->removeAllRows();
    view.showFolderCaption("Empty");
    EXPECT_EQ(view.caption(), "Empty (Item Count = 0)");
    // One signal for each of the three caption calls; adding or removing rows sends none.
    ASSERT_EQ(shown.count(), 3);
    EXPECT_EQ(shown.at(1).at(0).toString(), "Inbox (Item Count = 3)");
}

}  // namespace
