/*
 * Checks what the preview pane shows in its two states, an idle default panel and a message page,
 * and how the page lays out its header. A message arrives in two steps: showMessage() hands over
 * the header texts, and showPage() with a path brings the page up; an empty path goes back to the
 * default panel. Tests find labels by object name and compare text, visibility and geometry. After
 * a resize they let the event loop run before measuring, since layout may follow later. Some tests
 * use a MessagePage alone, where the pane plays no part.
 */
#include "preview/IdlePreviewPanel.h"
#include "preview/MessagePage.h"
#include "uibase/ProductInfo.h"
#include "preview/PreviewPane.h"
#include "preview/RemoteContentBar.h"
#include "tests/support/ShownText.h"
#include "tests/support/gui/NamedChild.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PreviewPane, DefaultPanelHasItsTextsBeforeItIsShown)
{
    // The pane is never shown here, so the texts must be set on construction and not by a show or
    // resize event.
    PreviewPane pane;
    EXPECT_EQ(pane.windowTitle(), "Item Preview");
    EXPECT_TRUE(pane.isShowingDefault());
    const IdlePreviewPanel* panel = pane.defaultPanel();
    EXPECT_EQ(child(panel, "companyName")->text(), getProductSettings().companyName);
    EXPECT_EQ(child(panel, "productTitle")->text(), "Talvex ZOZ Adizuv");
    const QString advice = child(panel, "adviceText")->text();
    EXPECT_TRUE(advice.startsWith("Export EML items to PST file, Exchange Server mailbox, Office365 mailbox, or more "
                                  "email services which can get configured in Microsoft Outlook, please download ZAD "
                                  "Ovozodira software from "));
    // The advice is a fixed text followed by the web address from the product settings, so the two
    // ends are checked apart.
    EXPECT_TRUE(advice.endsWith(getProductSettings().webAddress));
    EXPECT_FALSE(child(panel, "productIcon")->pixmap().isNull());
    EXPECT_TRUE(child(panel, "productTitle")->font().italic());
}

TEST(PreviewPane, DefaultPanelLabelsKeepTheirPlaces)
{
    PreviewPane pane;
    pane.resize(900, 500);
    pane.show();
    const QRect before = child(pane.defaultPanel(), "adviceText")->geometry();
    const QPoint titleAt = child(pane.defaultPanel(), "productTitle")->pos();
    pane.resize(600, 200);
    // Gives pending resize and layout events time to arrive; measuring at once could still read
    // the old geometry.
    QTest::qWait(10);
    const QRect after = child(pane.defaultPanel(), "adviceText")->geometry();
    EXPECT_EQ(after.topLeft(), before.topLeft());
    EXPECT_EQ(child(pane.defaultPanel(), "productTitle")->pos(), titleAt);
    // The advice wraps within a narrower pane instead of running past its edge.
    EXPECT_LE(after.right(), pane.defaultPanel()->width());
    // Width lost to the narrower pane has to come back as height. Equal height is allowed, as the
    // text may already fit on the same number of lines.
    EXPECT_GE(after.height(), before.height());
}

TEST(PreviewPane, SwitchesBetweenDefaultPanelAndMessagePage)
{
    PreviewPane pane;
    pane.resize(1000, 600);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    // The stack tells which widget is really in front, independently of what isShowingDefault()
    // reports.
    auto* panels = pane.findChild<QStackedWidget*>();
    MessagePage* page = pane.itemPage();

    // The subject holds markup and an ampersand, and the middle attachment has an empty name. Both
    // must come through unchanged further down.
    pane.showMessage("<b>Hello</b> & more", "Ann <ann@example.com>", "Bob", "Mon,01 Jan 2024 10:00:00",
                     {"a.pdf", "", "b.txt"});
    EXPECT_TRUE(pane.isShowingDefault());  // the header waits for the page
    pane.showPage("/tmp/page.html");
    EXPECT_FALSE(pane.isShowingDefault());
    EXPECT_EQ(panels->currentWidget(), page);
    EXPECT_EQ(page->pagePath(), "/tmp/page.html");
    EXPECT_EQ(child(page, "subjectLabel")->text(), "<b>Hello</b> & more");
    // With QLabel's default format the subject would be taken for rich text and show a bold Hello
    // without its tags.
    EXPECT_EQ(child(page, "subjectLabel")->textFormat(), Qt::PlainText);
    EXPECT_EQ(child(page, "fromLabel")->text(), "Ann <ann@example.com>");
    EXPECT_EQ(child(page, "toLabel")->text(), "Bob");
    EXPECT_EQ(child(page, "dateLabel")->text(), "Mon,01 Jan 2024 10:00:00");
    EXPECT_EQ(child(page, "sentCaption")->text(), "Sent:");
    for (const char* caption : {"dateCaption", "sentCaption", "toCaption", "attachmentCaption"}) {
        QLabel* label = child(page, caption);
        // A style may set a widget's properties as late as polishing, which normally happens on
        // first show. Forcing it makes the colour role final before it is read.
        label->ensurePolished();
        EXPECT_EQ(label->foregroundRole(), QPalette::Link) << caption;  // the look's link colour
    }
    auto* names = child<QListWidget>(page, "attachmentList");
    // The nameless attachment keeps its row, so rows still match the attachments by index: three
    // names, three rows.
    ASSERT_EQ(names->count(), 3);
    EXPECT_EQ(names->item(1)->text(), "");
    EXPECT_FALSE(names->item(1)->icon().isNull());
    EXPECT_TRUE(names->isVisible());
    // The page area keeps 7 pixels free at the left, right and bottom and starts at 82, below the
    // header. That gives a width less 2 * 7 = 14 and a height less 82 + 7 = 89.
    EXPECT_EQ(page->pageArea()->geometry(), QRect(7, 82, page->width() - 14, page->height() - 89));

    pane.showMessage("Plain", "Ann", "Bob", "d", {});
    pane.showPage("/tmp/other.html");
    // Without attachments both the list and its caption go, and the rows of the previous message
    // are cleared, not just hidden.
    EXPECT_FALSE(names->isVisible());
    EXPECT_FALSE(child(page, "attachmentCaption")->isVisible());
    EXPECT_EQ(names->count(), 0);
    EXPECT_TRUE(child(page, "subjectLabel")->isVisible());

    // A null path means there is no page to show, which brings the default panel back.
    pane.showPage(QString());
    EXPECT_TRUE(pane.isShowingDefault());
    EXPECT_EQ(panels->currentWidget(), pane.defaultPanel());
}

// Subject, sender, recipients, date and attachment names come from the message:
// labels, the subject's tooltip and the attachment names with their tooltips
// show them as written.
TEST(PreviewPane, MessageTextsShowAsWritten)
{
    PreviewPane pane;
    pane.resize(1000, 600);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    MessagePage* page = pane.itemPage();
    auto* names = child<QListWidget>(page, "attachmentList");
    // One pane is used for all the texts, so each round also checks that nothing of the previous
    // text remains.
    for (const QString& text : kMarkupTexts) {
        SCOPED_TRACE(text.toStdString());
        pane.showMessage(text, text, text, text, {text, QStringLiteral("plain.txt")});
        pane.showPage(QStringLiteral("/tmp/page.html"));
        for (const char* name : {"fromLabel", "toLabel", "dateLabel"}) {
            const QLabel* label = child(page, name);
            // The label's format goes along with its text, because the same string looks different
            // as plain and as rich text. What counts is what the reader sees.
            EXPECT_EQ(textAsShown(label->text(), label->textFormat()), text) << name;
        }
        const QLabel* subject = child(page, "subjectLabel");
        EXPECT_EQ(textAsShown(subject->text(), subject->textFormat()), text);
        // A tooltip has no format property: Qt guesses from the string whether it is rich text. A
        // text that looks like markup must therefore be escaped to appear as written.
        EXPECT_EQ(textAsShown(subject->toolTip()), text);
        ASSERT_EQ(names->count(), 2);
        EXPECT_EQ(names->item(0)->text(), text);
        EXPECT_EQ(textAsShown(names->item(0)->toolTip()), text);
        // The harmless name beside it must read back unchanged too, so escaping may not leave
        // visible traces in an ordinary tooltip.
        EXPECT_EQ(textAsShown(names->item(1)->toolTip()), QStringLiteral("plain.txt"));
    }
}

// Made narrow, the header's texts stay inside the page and whole or elided (the tooltip holds
// the whole text), never cut at the page's edge; the date and attachment column keeps clear of
// the texts left of it; widened again, everything shows in full.
TEST(PreviewPane, NarrowHeaderElidesInsteadOfCutting)
{
    PreviewPane pane;
    pane.resize(1000, 380);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    MessagePage* page = pane.itemPage();
    const QString date = QStringLiteral("Monday, 01 January 2024 10:00:00 +0100");
    pane.showMessage("A subject long enough to need the room of a wide page", "Ann Example <ann@example.com>",
                     "Bob Example <bob@example.com>", date, {"report.pdf"});
    pane.showPage("/tmp/page.html");

    const std::pair<const char*, QString> texts[] = {{"dateCaption", "Date"}, {"attachmentCaption", "Attachment"},
                                                     {"dateLabel", date}, {"fromLabel", "Ann Example <ann@example.com>"},
                                                     {"toLabel", "Bob Example <bob@example.com>"}};
    // 1000 comes first and last: the first round shows that everything fits, the last that texts
    // cut short on the way down are restored from the full ones and not from their elided forms.
    for (int width : {1000, 520, 380, 300, 1000}) {
        SCOPED_TRACE(width);
        pane.resize(width, 380);
        QTest::qWait(10);
        const int pageRight = page->width();
        bool anyElided = false;
        for (const auto& [name, full] : texts) {
            SCOPED_TRACE(name);
            const QLabel* label = child(page, name);
            EXPECT_GE(label->x(), 0);
            // Measures the text itself, since a label's own rectangle can end inside the page
            // while its text is longer and gets clipped.
            EXPECT_LE(label->x() + label->fontMetrics().horizontalAdvance(label->text()), pageRight);
            // A text shown in full needs no further check; the ones below apply to shortened
            // texts.
            if (label->text() == full)
                continue;
            anyElided = true;
            // 0x2026 is the single ellipsis character, not three dots.
            EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
            EXPECT_EQ(textAsShown(label->toolTip()), full);
        }
        if (width == 1000) {
            EXPECT_FALSE(anyElided);
        }
        // At 300 something has to be shortened, or the loop would never have tried the eliding.
        // The widths 520 and 380 are left open, as the result there depends on the font.
        if (width == 300) {
            EXPECT_TRUE(anyElided);
        }
        const QLabel* subject = child(page, "subjectLabel");
        // right() is the last pixel inside a rectangle, so strictly less means that the columns do
        // not share a single pixel.
        EXPECT_LT(subject->geometry().right(), child(page, "dateCaption")->x());
        EXPECT_LT(child(page, "fromLabel")->geometry().right(), child(page, "attachmentCaption")->x());
        EXPECT_LT(child(page, "attachmentCaption")->geometry().right(), child<QListWidget>(page, "attachmentList")->x());
    }
}

TEST(PreviewPane, MessagePageStartsWithoutHeader)
{
    MessagePage page;
    page.resize(800, 400);
    page.show();
    EXPECT_TRUE(page.isHeaderHidden());
    // Without a header the area starts at 14 instead of 82. From 800 x 400 that leaves 800 - 2 * 7
    // = 786 in width and 400 - 14 - 7 = 379 in height.
    EXPECT_EQ(page.pageArea()->geometry(), QRect(7, 14, 786, 379));
}

// Cc and Reply-To show in lines of their own under To when the message has them, the page
// moving down by as many lines; "Show all headers" shows every field as plain text above it.
TEST(PreviewPane, CcReplyToAndAllHeaders)
{
    PreviewPane pane;
    pane.resize(1000, 600);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    MessagePage* page = pane.itemPage();
    pane.showMessage("Subject", "Ann <a@x>", "Bob <b@x>", "today", {});
    pane.showPage(QStringLiteral("/tmp/page.html"));
    // The top of the page for a message without extra lines, kept as the measure for both the move
    // down and the return at the end.
    const int plainTop = page->pageArea()->y();
    for (const char* name : {"ccLabel", "ccCaption", "replyToLabel", "replyToCaption"})
        EXPECT_FALSE(child(page, name)->isVisible()) << name;

    const QString all = QStringLiteral("From: Ann <a@x>\nCc: <b>Cy</b> <c@x>\nX-Note: caf\u00E9");
    pane.showMessage("Subject", "Ann <a@x>", "Bob <b@x>", "today", {});
    // The details are handed over between showMessage() and showPage(), so that they belong to the
    // new message and are there when its page appears.
    page->setHeaderDetails(QStringLiteral("<b>Cy</b> <c@x>"), QStringLiteral("List <l@x>"), all);
    pane.showPage(QStringLiteral("/tmp/page.html"));
    const QLabel* cc = child(page, "ccLabel");
    const QLabel* replyTo = child(page, "replyToLabel");
    ASSERT_TRUE(cc->isVisible());
    ASSERT_TRUE(replyTo->isVisible());
    EXPECT_EQ(textAsShown(cc->text(), cc->textFormat()), QStringLiteral("<b>Cy</b> <c@x>"));
    EXPECT_EQ(replyTo->text(), QStringLiteral("List <l@x>"));
    EXPECT_GT(cc->y(), child(page, "toLabel")->y());
    EXPECT_GT(replyTo->y(), cc->y());
    // The page has to begin below the last extra line; having moved down at all would not rule out
    // an overlap.
    EXPECT_GE(page->pageArea()->y(), replyTo->geometry().bottom());
    EXPECT_GT(page->pageArea()->y(), plainTop);

    EXPECT_FALSE(page->allHeadersView()->isVisible());
    page->allHeadersButton()->click();
    EXPECT_TRUE(page->allHeadersView()->isVisible());
    // The text holds tags, line breaks and an accented letter. Equality shows that none of them is
    // interpreted or lost on the way into the view.
    EXPECT_EQ(page->allHeadersView()->toPlainText(), all);
    EXPECT_GE(page->pageArea()->y(), page->allHeadersView()->geometry().bottom());
    // The same button closes the view again, so a click toggles it.
    page->allHeadersButton()->click();
    EXPECT_FALSE(page->allHeadersView()->isVisible());

    // The next message starts without the last one's details.
    pane.showMessage("Other", "Dee <d@x>", "Bob <b@x>", "today", {});
    pane.showPage(QStringLiteral("/tmp/page.html"));
    EXPECT_FALSE(cc->isVisible());
    // Exactly the earlier position: a line that was hidden but still took up room would show here.
    EXPECT_EQ(page->pageArea()->y(), plainTop);
}

// The remote content line stays one line high however tall the pane: the page takes the room.
TEST(PreviewPane, RemoteContentBarKeepsItsHeight)
{
    MessagePage page;
    page.resize(900, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.setHeader("Remote", "Ann", "Bob", "Mon,01 Jan 2024 10:00:00", {});
    page.showPage("/tmp/page.html");
    RemoteContentBar* bar = page.remoteContentBar();
    ASSERT_NE(bar, nullptr);
    bar->setBlockedCount(3);
    // Taken after the count is set, because the hint depends on what the bar contains at that
    // moment.
    const int lineHeight = bar->sizeHint().height();
    // The pane grows to four times its first height, from 300 to 1200. A bar that shared in the
    // extra room would be taller than its hint by then.
    for (const int height : {300, 700, 1200}) {
        SCOPED_TRACE(height);
        page.resize(900, height);
        QTest::qWait(10);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->height(), lineHeight);
    }
}

}  // namespace
