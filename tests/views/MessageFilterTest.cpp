/*
 * Tests the quick filter of the message list, from the filter model alone up to the pane with its
 * filter bar, caption and date pickers. Rows built by the helpers go into a list, the filter is
 * set directly or through the bar, and the result is read back through the list, whose row numbers
 * count shown rows only. The five inbox() rows are chosen together, so changing a text, day or
 * attachment there alters expected results in many tests. Text put into the bar's field is
 * followed by a wait until the filter has taken it over; calls on the filter model are checked
 * right away.
 */
#include "views/MessageFilterModel.h"
#include "views/MessageListPane.h"
#include "views/MessageListView.h"
#include "views/QuickFilterBar.h"

#include "folders/ListRow.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Day 0 stands for a message without a known date. The row still gets 1 March 2024 in its date
// field, so a filter that ignored dateKnown would be caught: the case "up to 10 March" expects
// 4.eml to be missing.
ListRow Row(std::u16string file, std::u16string from, std::u16string subject, int day = 0,
            std::u16string attachments = u"")
{
    ListRow row;
    row.filePath = u"/mail/Inbox/" + file;
    row.from = std::move(from);
    row.subject = std::move(subject);
    row.to = u"team@example.com";
    row.attachments = std::move(attachments);
    row.dateText = u"some day";
    row.dateKnown = day != 0;
    row.date = LocalDateTime{2024, 3, day == 0 ? 1 : day, 12, 0, 0, true};
    return row;
}

std::vector<ListRow> inbox()
{
    // The rows differ in what they test: accents in 1.eml, the same two words in a different order
    // in 2.eml and 3.eml, an unknown date in 4.eml, and a search word found only in the file name
    // in resume-old.eml.
    return {
        Row(u"1.eml", u"Zoë Ångström <zoe@x>", u"Résumé attached", 1, u"cv.pdf"),
        Row(u"2.eml", u"Bob <bob@x>", u"The annual report", 5),
        Row(u"3.eml", u"Carol <carol@x>", u"Report, annual", 10, u"figures.xlsx"),
        Row(u"4.eml", u"Dave <dave@x>", u"Lunch?"),
        Row(u"resume-old.eml", u"Eve <eve@x>", u"Old files", 20),
    };
}

// The files of the rows shown, in display order.
QStringList shownFiles(const MessageListView& list)
{
    QStringList files;
    // section() with -1 takes what follows the last slash, so "/mail/Inbox/3.eml" becomes "3.eml".
    for (int row = 0; row < list.numberOfRows(); ++row)
        files << list.cellText(row, MessageListView::kColumnFileName).section(u'/', -1);
    return files;
}

TEST(QuickFilter, NarrowsTheRows)
{
    struct Case {
        const char* query;
        bool attachmentsOnly;
        QDate from;
        QDate to;
        QStringList shown;
    };
    // Unquoted words match in any order, so annual report finds both 2.eml and 3.eml, while the
    // quoted phrase finds 2.eml alone. Case and accents do not count: RESUME finds "Résumé". A
    // prefix limits the search to one field, and both ends of a date range are included, as 5
    // March to 5 March still shows 2.eml.
    const Case cases[] = {
        {"", false, {}, {}, {"1.eml", "2.eml", "3.eml", "4.eml", "resume-old.eml"}},
        {"   ", false, {}, {}, {"1.eml", "2.eml", "3.eml", "4.eml", "resume-old.eml"}},
        {"RESUME", false, {}, {}, {"1.eml", "resume-old.eml"}},
        {"subject:resume", false, {}, {}, {"1.eml"}},
        {"file:resume", false, {}, {}, {"resume-old.eml"}},
        {"annual report", false, {}, {}, {"2.eml", "3.eml"}},
        {"\"annual report\"", false, {}, {}, {"2.eml"}},
        {"attachment:xlsx", false, {}, {}, {"3.eml"}},
        {"from:angstrom", false, {}, {}, {"1.eml"}},
        {"", true, {}, {}, {"1.eml", "3.eml"}},
        {"report", true, {}, {}, {"3.eml"}},
        {"", false, QDate(2024, 3, 5), {}, {"2.eml", "3.eml", "resume-old.eml"}},
        {"", false, {}, QDate(2024, 3, 10), {"1.eml", "2.eml", "3.eml"}},
        {"", false, QDate(2024, 3, 5), QDate(2024, 3, 5), {"2.eml"}},
    };
    MessageListView list;
    for (const ListRow& row : inbox())
        list.appendRow(row);
    MessageFilterModel* filter = list.filter();
    for (const Case& c : cases) {
        // All three settings are set anew for each case, since they add up and one left over from
        // the case before would narrow the next result.
        filter->setQuery(QString::fromUtf8(c.query));
        filter->setAttachmentsOnly(c.attachmentsOnly);
        filter->setDateRange(c.from, c.to);
        EXPECT_EQ(shownFiles(list), c.shown) << c.query << " " << c.attachmentsOnly;
        // The filter hides rows without removing them, so the full count stays at 5.
        EXPECT_EQ(list.numberOfAllRows(), 5);
    }
}

// Rows that arrive while a filter is set appear when they match; sorting works on
// the shown rows, and the rows keep their own texts (the preview reads the file path).
TEST(QuickFilter, FollowsNewRowsAndSorting)
{
    MessageListView list;
    list.filter()->setQuery(QStringLiteral("report"));
    for (const ListRow& row : inbox())
        list.appendRow(row);
    EXPECT_EQ(shownFiles(list), (QStringList{"2.eml", "3.eml"}));
    list.appendRow(Row(u"6.eml", u"Ann <ann@x>", u"A report on lunch"));
    list.appendRow(Row(u"7.eml", u"Ann <ann@x>", u"Nothing to see"));
    EXPECT_EQ(shownFiles(list), (QStringList{"2.eml", "3.eml", "6.eml"}));

    // The sort also places rows hidden at this moment: 4.eml does not match "report", yet it comes
    // up in its sorted place once the query changes.
    list.model()->sort(MessageListView::kColumnSubject, Qt::AscendingOrder);
    EXPECT_EQ(shownFiles(list), (QStringList{"6.eml", "3.eml", "2.eml"}));
    EXPECT_EQ(list.cellText(0, MessageListView::kColumnSubject), "A report on lunch");
    list.filter()->setQuery(QStringLiteral("lunch"));
    EXPECT_EQ(shownFiles(list), (QStringList{"6.eml", "4.eml"}));
    list.filter()->setQuery(QString());
    EXPECT_EQ(shownFiles(list), (QStringList{"6.eml", "4.eml", "7.eml", "resume-old.eml", "3.eml", "1.eml", "2.eml"}));

    list.removeAllRows();
    // A query set while the list is empty has to apply to rows that come later.
    list.filter()->setQuery(QStringLiteral("x"));
    EXPECT_EQ(list.numberOfRows(), 0);
    list.appendRow(Row(u"8.eml", u"x <x@x>", u"after"));
    EXPECT_EQ(shownFiles(list), QStringList{"8.eml"});
}

// The listing hands rows over in batches; the filter sees them as it sees single rows,
// also when it was set before they came and after the list was sorted.
TEST(QuickFilter, FiltersRowsHandedOverInBatches)
{
    MessageListView list;
    list.appendRows(inbox());
    list.filter()->setQuery(QStringLiteral("annual"));
    EXPECT_EQ(shownFiles(list), (QStringList{"2.eml", "3.eml"}));
    list.appendRows(std::vector<ListRow>{Row(u"6.eml", u"Ann <ann@x>", u"Annual lunch"), Row(u"7.eml", u"Ann <ann@x>", u"Other")});
    EXPECT_EQ(shownFiles(list), (QStringList{"2.eml", "3.eml", "6.eml"}));
    // Descending by sender gives Carol, Bob, Ann. The order outlasts the filter changes below,
    // where Zoë comes before Carol.
    list.model()->sort(MessageListView::kColumnFrom, Qt::DescendingOrder);
    EXPECT_EQ(shownFiles(list), (QStringList{"3.eml", "2.eml", "6.eml"}));
    list.filter()->setQuery(QString());
    list.filter()->setAttachmentsOnly(true);
    EXPECT_EQ(shownFiles(list), (QStringList{"1.eml", "3.eml"}));
    list.filter()->setAttachmentsOnly(false);
    // Of the rows dated 5 to 10 March just 3.eml and 2.eml remain; the two added in the batch have
    // no known date and drop out.
    list.filter()->setDateRange(QDate(2024, 3, 5), QDate(2024, 3, 10));
    EXPECT_EQ(shownFiles(list), (QStringList{"3.eml", "2.eml"}));
}

// Folding ahead (when the field gets the focus) goes in slices between events;
// a query that comes before it is done, and rows added meanwhile, are still found.
TEST(QuickFilter, FoldingAheadIsInterruptedByAQuery)
{
    MessageListView list;
    std::vector<ListRow> rows;
    // Every tenth of the 5000 rows says "Ärger", which makes 500 matches; the late row, spelled
    // "ARGER", is number 501.
    for (int i = 0; i < 5000; ++i)
        rows.push_back(Row(QStringLiteral("m%1.eml").arg(i).toStdU16String(), u"Bob <bob@x>",
                           i % 10 == 0 ? u"Ärger" : u"plain"));
    list.appendRows(rows);
    list.filter()->foldAhead();
    // A single round of events lets the folding begin; the late row and the query then arrive
    // without waiting for it to end.
    QCoreApplication::processEvents();
    list.appendRows(std::vector<ListRow>{Row(u"late.eml", u"Bob <bob@x>", u"ARGER later")});
    list.filter()->setQuery(QStringLiteral("arger"));
    EXPECT_EQ(list.numberOfRows(), 501);
    // Rows keep their order of arrival, so the late row is the last one, at index 500.
    EXPECT_EQ(list.cellText(500, MessageListView::kColumnFileName), "/mail/Inbox/late.eml");
}

TEST(QuickFilter, SelectionHandsOverTheShownRow)
{
    MessageListView list;
    for (const ListRow& row : inbox())
        list.appendRow(row);
    list.filter()->setQuery(QStringLiteral("annual"));
    list.resize(600, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy selected(&list, &MessageListView::itemSelected);
    // Row 1 of the filtered list is 3.eml, which is row 2 among all rows. The signal has to carry
    // the shown number, because cellText() counts shown rows as well.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(1, 3)).center());
    ASSERT_EQ(selected.size(), 1);
    const int row = selected.at(0).at(0).toInt();
    EXPECT_EQ(list.cellText(row, MessageListView::kColumnFileName), "/mail/Inbox/3.eml");
}

// The bar drives the list; the caption counts shown against all; Escape clears everything.
TEST(QuickFilter, BarCaptionAndEscape)
{
    MessageListPane pane;
    for (const ListRow& row : inbox())
        pane.list()->appendRow(row);
    pane.showFolderCaption(QStringLiteral("Inbox"));
    QuickFilterBar* bar = pane.filterBar();
    auto* field = bar->findChild<QLineEdit*>(QStringLiteral("QuickFilterField"));
    ASSERT_NE(field, nullptr);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));

    bar->focusField();
    QTest::keyClicks(field, QStringLiteral("annual"));
    // Typed text takes effect after a while, hence the wait; the check box and Escape below are
    // expected to act at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane.caption() == "Inbox (Item Count = 2 of 5)"; })) << pane.caption().toStdString();
    bar->findChild<QCheckBox*>()->setChecked(true);
    // Both conditions apply together: of the two "annual" messages just 3.eml has an attachment.
    EXPECT_EQ(pane.caption(), "Inbox (Item Count = 1 of 5)");

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(bar->attachmentsOnly());
    // Without a filter the caption drops the "of" part and gives a single count.
    EXPECT_EQ(pane.caption(), "Inbox (Item Count = 5)");
    EXPECT_EQ(bar->fromDate(), QDate());
}

// A previewed message the filter hides is no longer previewed; one it keeps stays, and after Escape
// the list scrolls back to it.
TEST(QuickFilter, PreviewFollowsTheFilterAndEscapeScrollsBackToTheSelectedRow)
{
    MessageListPane pane;
    MessageListView* list = pane.list();
    for (const ListRow& row : inbox())
        list->appendRow(row);
    for (int i = 0; i < 200; ++i)
        list->appendRow(Row(QStringLiteral("more-%1.eml").arg(i).toStdU16String(), u"Fay <fay@x>", u"Minutes", 3));
    list->appendRow(Row(u"last.eml", u"Gus <gus@x>", u"Annual budget", 25));
    QuickFilterBar* bar = pane.filterBar();
    auto* field = bar->findChild<QLineEdit*>(QStringLiteral("QuickFilterField"));
    ASSERT_NE(field, nullptr);
    pane.resize(700, 300);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QSignalSpy selected(list, &MessageListView::itemSelected);
    // Waits until the filter is switched on or off, not for a particular text. That is enough here
    // because each call goes from no filter to one or back; going from one text to another would
    // return before the new text applied.
    const auto filterBy = [&](const QString& text) {
        field->setText(text);
        return QTest::qWaitFor([&] { return list->filter()->isFiltering() == !text.isEmpty(); });
    };
    // Checks the centre of the row's cell, so a row that is cut off at the edge may still count as
    // visible.
    const auto inSight = [&](int row) {
        return list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 3)).center());
    };

    // 5 inbox rows, 200 fillers and this one make 206, so its index is 205. Under "annual" it
    // becomes row 2, after 2.eml and 3.eml, and that change of number alone must not hand it over
    // again.
    list->chooseRow(list->numberOfRows() - 1);  // "Annual budget", far below
    ASSERT_EQ(selected.size(), 1);
    ASSERT_TRUE(filterBy(QStringLiteral("annual")));
    EXPECT_EQ(selected.size(), 1);  // still shown: still previewed
    bar->focusField();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(list->numberOfRows(), 206);
    ASSERT_EQ(list->getFirstSelectedRow(), 205);
    EXPECT_TRUE(inSight(205));

    ASSERT_TRUE(filterBy(QStringLiteral("lunch")));
    ASSERT_EQ(selected.size(), 2);
    // -1 tells the preview that nothing is selected, as "lunch" leaves just 4.eml.
    EXPECT_EQ(selected.at(1).at(0).toInt(), -1);
    ASSERT_TRUE(filterBy(QString()));
    EXPECT_EQ(selected.size(), 2);  // nothing was previewed any more
}

// Home and End, with Ctrl too, select the first and the last row and hand them over for preview.
TEST(ItemListKeys, HomeAndEndSelectTheFirstAndTheLastRow)
{
    MessageListView list;
    for (const ListRow& row : inbox())
        list.appendRow(row);
    list.resize(600, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setFocus();
    // Starts in the middle and before the spy exists. The keys then alternate between End and
    // Home, so each press really moves the selection and has to emit exactly once.
    list.chooseRow(2);
    QSignalSpy selected(&list, &MessageListView::itemSelected);
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_End, {}}, {Qt::Key_Home, {}}, {Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Home, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(testing::Message() << key << " " << modifiers);
        selected.clear();
        QTest::keyClick(&list, key, modifiers);
        const int expected = key == Qt::Key_Home ? 0 : list.numberOfRows() - 1;
        EXPECT_EQ(list.getFirstSelectedRow(), expected);
        EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1);
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.at(0).at(0).toInt(), expected);
    }
}

// The date pickers open at the listed messages (the oldest for From, the newest for To), at today
// without any, and at their own date once one is chosen.
TEST(QuickFilter, DatePickersOpenAtTheListedDates)
{
    MessageListPane pane;
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QList<QDateEdit*> edits = pane.filterBar()->findChildren<QDateEdit*>();
    ASSERT_EQ(edits.size(), 2);
    // Clicks 6 pixels from the right edge, where the drop-down button sits, and returns the first
    // day of the month shown, or a null date if no calendar opened. The popup is hidden again so
    // that the next click opens it afresh.
    const auto openedAt = [](QDateEdit* edit) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
        QCalendarWidget* calendar = edit->calendarWidget();
        const bool shown = calendar->isVisible();
        const QDate page(calendar->yearShown(), calendar->monthShown(), 1);
        calendar->window()->hide();
        return shown ? page : QDate();
    };
    const QDate thisMonth(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    EXPECT_EQ(openedAt(edits[0]), thisMonth);
    EXPECT_EQ(openedAt(edits[1]), thisMonth);

    for (const ListRow& row : inbox())
        pane.list()->appendRow(row);
    // Day 1 just makes the date count as known; the line below replaces it with 30 November 2019.
    // From then opens at that month, while To stays at March 2024, the month of the newest
    // message.
    ListRow old = Row(u"old.eml", u"Old <old@x>", u"Old news", 1);
    old.date = LocalDateTime{2019, 11, 30, 23, 0, 0, true};
    pane.list()->appendRow(old);
    EXPECT_EQ(openedAt(edits[0]), QDate(2019, 11, 1));
    EXPECT_EQ(openedAt(edits[1]), QDate(2024, 3, 1));
    // A date chosen in the picker wins over the listed messages, so To now opens at June 2021.
    edits[1]->setDate(QDate(2021, 6, 15));
    EXPECT_EQ(openedAt(edits[1]), QDate(2021, 6, 1));
}

}  // namespace
