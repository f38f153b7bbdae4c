/*
 * Drives the about box and the preview pane as real widgets and reads their labels, lists and
 * geometry back by object name through Child. The pane tests follow one path: ShowMessage fills
 * the header, ShowPage with a path brings the message page forward, and ShowPage with an empty
 * path returns to the default panel. Tests that read visibility or layout show the pane first,
 * since Qt reports a child as visible only once its window is shown. The about box test swaps the
 * shell opener, so that a click on the link is recorded.
 */
#include "AboutQuenby.h"
#include "DlgDefultPriview.h"
#include "DlgItemPriview.h"
#include "ProductInfo.h"
#include "SCPreviewView.h"
#include "ShellOpener.h"
#include "ShownText.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands in for the shell opener for as long as it lives. It must be declared before the widget
// that uses it, so that it is destroyed after that widget; the destructor withdraws the pointer
// before it dangles.
class RecordingOpener : public IShellOpener {
public:
    RecordingOpener() { SetShellOpenerForTesting(this); }
    ~RecordingOpener() override { SetShellOpenerForTesting(nullptr); }
    bool OpenUrl(const QString& address) override
    {
        urls << address;
        return true;
    }
    bool OpenFile(const QString&) override { return false; }
    QStringList urls;
};

// EXPECT_NE is used because gtest's ASSERT macros need a function returning void. A wrong name is
// therefore printed as a failure, and null still goes back to the caller.
template <typename T = QLabel>
T* Child(const QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

TEST(AboutBox, CaptionTextsAndLink)
{
    RecordingOpener opener;
    CAboutQuenby about;
    EXPECT_EQ(about.windowTitle(), "About Talvex ZOZ Adizuv");
    // Equal minimum and maximum sizes mean that the box cannot be resized.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(Child(&about, "productTitle")->text(), "Talvex ZOZ Adizuv");
    EXPECT_EQ(Child(&about, "legalNotice")->text(), GetProductSettings().legalNotice);
    auto* link = Child<QPushButton>(&about, "webLink");
    ASSERT_FALSE(GetProductSettings().webAddress.isEmpty());
    EXPECT_EQ(link->text(), GetProductSettings().webAddress);
    QTest::mouseClick(link, Qt::LeftButton);
    // Comparing the whole list also proves that one click opens exactly one address.
    EXPECT_EQ(opener.urls, QStringList{GetProductSettings().webAddress});
    EXPECT_TRUE(Child<QPushButton>(&about, "okButton")->isDefault());
}

TEST(PreviewPane, DefaultPanelHasItsTextsBeforeItIsShown)
{
    // The pane is not shown in this test, so every text checked must already be set by
    // construction.
    CSCPreviewView pane;
    EXPECT_EQ(pane.windowTitle(), "Item Preview");
    EXPECT_TRUE(pane.IsShowingDefault());
    const CDlgDefultPriview* panel = pane.DefaultPanel();
    EXPECT_EQ(Child(panel, "companyName")->text(), GetProductSettings().companyName);
    EXPECT_EQ(Child(panel, "productTitle")->text(), "Talvex ZOZ Adizuv");
    const QString advice = Child(panel, "adviceText")->text();
    EXPECT_TRUE(advice.startsWith("Export EML items to PST file, Exchange Server mailbox, Office365 mailbox, or more "
                                  "email services which can get configured in Microsoft Outlook, please download ZAD "
                                  "Ovozodira software from "));
    EXPECT_TRUE(advice.endsWith(GetProductSettings().webAddress));
    EXPECT_FALSE(Child(panel, "productIcon")->pixmap().isNull());
    EXPECT_TRUE(Child(panel, "productTitle")->font().italic());
}

TEST(PreviewPane, DefaultPanelLabelsKeepTheirPlaces)
{
    CSCPreviewView pane;
    pane.resize(900, 500);
    pane.show();
    const QRect before = Child(pane.DefaultPanel(), "adviceText")->geometry();
    const QPoint titleAt = Child(pane.DefaultPanel(), "productTitle")->pos();
    pane.resize(600, 200);
    // Runs the event loop, so that the resize and the layout work it causes are done before the
    // geometry is read.
    QTest::qWait(10);
    const QRect after = Child(pane.DefaultPanel(), "adviceText")->geometry();
    EXPECT_EQ(after.topLeft(), before.topLeft());
    EXPECT_EQ(Child(pane.DefaultPanel(), "productTitle")->pos(), titleAt);
    // The advice wraps within a narrower pane instead of running past its edge.
    EXPECT_LE(after.right(), pane.DefaultPanel()->width());
    // The same text in less width needs at least as many lines.
    EXPECT_GE(after.height(), before.height());
}

TEST(PreviewPane, SwitchesBetweenDefaultPanelAndMessagePage)
{
    CSCPreviewView pane;
    pane.resize(1000, 600);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    auto* panels = pane.findChild<QStackedWidget*>();
    CDlgItemPriview* page = pane.ItemPage();

    pane.ShowMessage("<b>Hello</b> & more", "Ann <ann@example.com>", "Bob", "Mon,01 Jan 2024 10:00:00",
                     {"a.pdf", "", "b.txt"});
    EXPECT_TRUE(pane.IsShowingDefault());  // the header waits for the page
    pane.ShowPage("/tmp/page.html");
    EXPECT_FALSE(pane.IsShowingDefault());
    EXPECT_EQ(panels->currentWidget(), page);
    EXPECT_EQ(page->PagePath(), "/tmp/page.html");
    EXPECT_EQ(Child(page, "subjectLabel")->text(), "<b>Hello</b> & more");
    EXPECT_EQ(Child(page, "subjectLabel")->textFormat(), Qt::PlainText);
    EXPECT_EQ(Child(page, "fromLabel")->text(), "Ann <ann@example.com>");
    EXPECT_EQ(Child(page, "toLabel")->text(), "Bob");
    EXPECT_EQ(Child(page, "dateLabel")->text(), "Mon,01 Jan 2024 10:00:00");
    EXPECT_EQ(Child(page, "sentCaption")->text(), "Sent:");
    for (const char* caption : {"dateCaption", "sentCaption", "toCaption", "attachmentCaption"}) {
        QLabel* label = Child(page, caption);
        // A style may adjust a widget's palette as late as when it is polished, so this comes
        // before reading the colour.
        label->ensurePolished();
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255)) << caption;
    }
    auto* names = Child<QListWidget>(page, "attachmentList");
    ASSERT_EQ(names->count(), 3);
    // The empty name between two real ones keeps its row and icon, so rows still match the
    // positions in the list passed in.
    EXPECT_EQ(names->item(1)->text(), "");
    EXPECT_FALSE(names->item(1)->icon().isNull());
    EXPECT_TRUE(names->isVisible());
    // Leaves 7 pixels at the left, right and bottom: the area starts at 82 and is height - 89
    // tall, so it ends at height - 7.
    EXPECT_EQ(page->PageArea()->geometry(), QRect(7, 82, page->width() - 14, page->height() - 89));

    // A second message on the same page shows that the earlier attachments are cleared, not just
    // hidden.
    pane.ShowMessage("Plain", "Ann", "Bob", "d", {});
    pane.ShowPage("/tmp/other.html");
    EXPECT_FALSE(names->isVisible());
    EXPECT_FALSE(Child(page, "attachmentCaption")->isVisible());
    EXPECT_EQ(names->count(), 0);
    EXPECT_TRUE(Child(page, "subjectLabel")->isVisible());

    pane.ShowPage(QString());
    EXPECT_TRUE(pane.IsShowingDefault());
    EXPECT_EQ(panels->currentWidget(), pane.DefaultPanel());
}

// Subject, sender, recipients, date and attachment names come from the message:
// labels, the subject's tooltip and the attachment names with their tooltips
// show them as written.
TEST(PreviewPane, MessageTextsShowAsWritten)
{
    CSCPreviewView pane;
    pane.resize(1000, 600);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    CDlgItemPriview* page = pane.ItemPage();
    auto* names = Child<QListWidget>(page, "attachmentList");
    for (const QString& text : kMarkupTexts) {
        SCOPED_TRACE(text.toStdString());
        pane.ShowMessage(text, text, text, text, {text, QStringLiteral("plain.txt")});
        pane.ShowPage(QStringLiteral("/tmp/page.html"));
        for (const char* name : {"fromLabel", "toLabel", "dateLabel"}) {
            const QLabel* label = Child(page, name);
            // Compares what the label would display in its format, so markup taken as rich text
            // would differ from the message's text.
            EXPECT_EQ(TextAsShown(label->text(), label->textFormat()), text) << name;
        }
        const QLabel* subject = Child(page, "subjectLabel");
        EXPECT_EQ(TextAsShown(subject->text(), subject->textFormat()), text);
        // A tooltip has no format to pass along; Qt itself decides whether its text looks like
        // rich text.
        EXPECT_EQ(TextAsShown(subject->toolTip()), text);
        ASSERT_EQ(names->count(), 2);
        EXPECT_EQ(names->item(0)->text(), text);
        EXPECT_EQ(TextAsShown(names->item(0)->toolTip()), text);
        EXPECT_EQ(TextAsShown(names->item(1)->toolTip()), QStringLiteral("plain.txt"));
    }
}

TEST(PreviewPane, MessagePageStartsWithoutHeader)
{
    CDlgItemPriview page;
    page.resize(800, 400);
    page.show();
    EXPECT_TRUE(page.IsHeaderHidden());
    // Without the header the area starts at 14 instead of 82: 800 - 14 = 786 wide and 400 - 14 - 7
    // = 379 high.
    EXPECT_EQ(page.PageArea()->geometry(), QRect(7, 14, 786, 379));
}

}  // namespace
