/*
 * Drives the main window through the looks of the Style menu and checks that what each one paints
 * stays legible. The tests that measure contrast share one path: find the menu on the ribbon,
 * trigger its actions in turn, let the pending events run, then grab widgets into images or read
 * their palettes and compare the WCAG ratio with 3:1. A table of expected entries is the reference
 * for the menu's order, texts, stored values and accent colours. The remaining tests check that a
 * chosen look carries over to the next window through the settings, and that the help page names
 * the looks.
 */
#include "app/AccessKeys.h"
#include "app/AppSettings.h"
#include "app/MainWindow.h"
#include "uibase/ProductInfo.h"
#include "app/RibbonBar.h"
#include "app/VisualStyles.h"
#include "preview/MessagePage.h"
#include "preview/PreviewPane.h"
#include "tests/app/ShellTest.h"
#include "views/FolderTree.h"
#include "views/FolderTreeDelegate.h"
#include "views/MessageListPane.h"
#include "views/MessageListView.h"
#include "views/QuickFilterBar.h"
#include "views/SearchBar.h"
#include "views/ViewIcons.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QMenu>
#include <QPalette>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// One expected entry of the menu. The text is kept raw, with its access key ampersands, because it
// is compared with the action's text as it is.
struct StyleRow {
    int command;
    // What visualStyle() reports and the settings keep. It does not follow the menu order: 12
    // comes after 15.
    int storedValue;
    const char* menuText;
    bool greenAccent;
};

// The Style menu in its order.
const std::vector<StyleRow> kStyles = {
    {32831, 5, "Office 2007 &Blue Theme", false},
    {32832, 6, "Office 2007 B&lack Theme", false},
    {32833, 7, "Office 2007 &Silver Theme", false},
    {32834, 8, "Office 2007 &Aqua Theme", false},
    {32937, 13, "Office 2010 Bl&ue Theme", false},
    {32938, 14, "Office 2010 Blac&k Theme", false},
    {32939, 15, "Office 2010 Sil&ver Theme", false},
    {32940, 12, "Windows &7/8/10 Theme", false},
    {32941, 19, "Office 2013 &White Theme", true},
    {32942, 20, "Office 2013 &Light Gray Theme", true},
    {32947, 21, "Office 2013 &Dark Gray Theme", true},
    {32948, 25, "Office 2016 &Colorful", true},
    {32949, 26, "Office 2016 &Dark Gray Theme", true},
    {32950, 27, "Office 2016 &White Theme", true},
    {32951, 28, "Office 2016 &Blac&k Gray Theme", true},
};

// Looks the button up by its text without the access key, so moving the ampersand does not break
// the tests. The result is null when no button has that text or the button has no menu, so callers
// assert it before use.
QMenu* styleMenu(MainWindow* frame)
{
    for (QToolButton* button : frame->ribbonBar()->findChildren<QToolButton*>()) {
        if (withoutAccessKey(button->text()) == QStringLiteral("Style"))
            return button->menu();
    }
    return nullptr;
}

// WCAG 2: relative luminance of sRGB colours and the ratio of two of them.
double luminance(const QColor& colour)
{
    // Undoes the sRGB gamma of one channel in 0..1, with a straight line near black. A channel of
    // 0.5 becomes about 0.214.
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The order of the arguments does not matter, as the lighter colour always goes on top. Equal
// colours give 1, black and white give 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The largest contrast of any pixel of `image` with its most frequent colour, taken for its background.
double strongestContrast(const QImage& image)
{
    // Counting first means that each distinct colour is compared only once below, however many
    // pixels have it.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    // Starts at zero so that the first colour is taken. When two colours are equally frequent, the
    // hash's iteration order decides, so callers crop their images such that the background
    // clearly prevails.
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            std::tie(background, most) = std::pair{it.key(), it.value()};
    // The ratio of a colour with itself. An empty or single-coloured image therefore gives 1 and
    // fails a 3:1 check instead of passing unnoticed.
    double strongest = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        strongest = std::max(strongest, contrast(QColor(it.key()), QColor(background)));
    return strongest;
}

}  // namespace

// The item list's header icons, its rows' paper clip and the folder tree root's check box each
// have a part (an outline at least) that stands out from what is behind it by 3:1 in every look.
TEST_F(ShellTest, ListIconsAndTreeCheckBoxKeepAContrastOfThreeToOneInEveryLook)
{
    MainWindow* frame = newFrame();
    QMenu* menu = styleMenu(frame);
    ASSERT_NE(menu, nullptr);
    MessageListView* list = frame->itemView()->list();
    QHeaderView* header = list->horizontalHeader();
    FolderTree* tree = frame->foldersTree();
    // A selected root would have the highlight colour behind its check box instead of the tree's
    // normal background.
    tree->clearSelection();
    const auto* delegate = qobject_cast<const FolderTreeDelegate*>(tree->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    for (QAction* item : menu->actions()) {
        SCOPED_TRACE(item->text().toStdString());
        item->trigger();
        // Handles the events that the switch has posted, so that the images grabbed below show the
        // new look.
        QCoreApplication::processEvents();

        const QImage headerImage = header->grab().toImage();
        int icons = 0;
        // Only visible columns with an icon are measured. They are counted as well, since a loop
        // that skipped every column would otherwise pass.
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column) ||
                header->model()->headerData(column, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull())
                continue;
            ++icons;
            // The section's place in the header's viewport, which takes horizontal scrolling into
            // account, cut out over the full height.
            const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
            EXPECT_GE(strongestContrast(headerImage.copy(section)), 3.0) << "header column " << column;
        }
        EXPECT_EQ(icons, 3);  // the importance mark, the page and the paper clip

        // The clip is painted on a tile of the list's own background colour. A 16 pixel icon in a
        // 24 pixel tile leaves 576 - 256 = 320 pixels untouched, more than half, so the background
        // is sure to be the most frequent colour.
        QImage row(24, 24, QImage::Format_RGB32);
        row.fill(list->viewport()->grab().toImage().pixelColor(2, 2));
        QPainter painter(&row);
        painter.drawPixmap(4, 4, listRowImage(5).pixmap(16, 16));
        painter.end();
        EXPECT_GE(strongestContrast(row), 3.0) << "row clip";

        // Builds by hand the option a view would pass to its delegate, so that the delegate itself
        // says where it puts the box for the root's row.
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        option.rect = tree->visualItemRect(tree->rootNode());
        option.widget = tree;
        const QRect box = delegate->checkBoxRect(option, tree->model()->index(0, 0));
        // Two more pixels on each side bring the tree's background around the box into the image.
        EXPECT_GE(strongestContrast(tree->viewport()->grab(box.adjusted(-2, -2, 2, 2)).toImage()), 3.0)
            << "root check box";
    }
}

// The frames of the search and filter bars' check boxes and fields stand out from the bar by 3:1 in every
// look, also after the looks were switched (each resets the inputs' palettes).
TEST_F(ShellTest, BarInputsKeepAVisibleFrameInEveryLook)
{
    MainWindow* frame = newFrame();
    QMenu* menu = styleMenu(frame);
    ASSERT_NE(menu, nullptr);
    frame->itemView()->searchBar()->open(QStringLiteral("all folders"));
    frame->itemView()->list()->setFocus();  // a focused field's frame is the highlight colour
    // Collected once, so the same widgets are measured after each switch. A missing child is null,
    // and value() also gives null for a missing date field where an index would be out of range;
    // the loop asserts each entry.
    const QList<QWidget*> inputs = {
        frame->itemView()->searchBar()->findChild<QLineEdit*>(QStringLiteral("SearchField")),
        frame->itemView()->searchBar()->findChild<QCheckBox*>(QStringLiteral("SearchMessageText")),
        frame->itemView()->filterBar()->findChild<QLineEdit*>(QStringLiteral("QuickFilterField")),
        frame->itemView()->filterBar()->findChild<QCheckBox*>(),
        frame->itemView()->filterBar()->findChildren<QDateEdit*>().value(0),
        frame->itemView()->filterBar()->findChildren<QDateEdit*>().value(1),
    };
    for (QAction* item : menu->actions()) {
        SCOPED_TRACE(item->text().toStdString());
        item->trigger();
        QCoreApplication::processEvents();
        for (QWidget* input : inputs) {
            ASSERT_NE(input, nullptr);
            QRect frameArea = input->rect();
            // A check box's frame is that of its indicator, not of the whole widget with its
            // label, so the style is asked where the indicator lies.
            if (auto* box = qobject_cast<QCheckBox*>(input)) {
                QStyleOptionButton option;
                option.initFrom(box);
                frameArea = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            }
            // The frame's left edge and the bar beside it.
            const QPoint left = input->mapToParent(QPoint(frameArea.left(), frameArea.center().y()));
            // Grabbed from the parent, because the input's own image would not include the bar. Of
            // the three columns, two are bar and the third is the frame's left edge: 10 of 15
            // pixels are background, so the edge is measured against the bar.
            const QImage image = input->parentWidget()->grab(QRect(left.x() - 2, left.y() - 2, 3, 5)).toImage();
            EXPECT_GE(strongestContrast(image), 3.0) << input->metaObject()->className() << " " << input->objectName().toStdString();
        }
    }
}

// The preview header's captions stand out from the page by at least 3:1 in every look.
TEST_F(ShellTest, PreviewCaptionsKeepAContrastOfThreeToOneInEveryLook)
{
    MainWindow* frame = newFrame();
    MessagePage* page = frame->previewView()->itemPage();
    QMenu* menu = styleMenu(frame);
    ASSERT_NE(menu, nullptr);
    for (QAction* item : menu->actions()) {
        item->trigger();
        QCoreApplication::processEvents();
        // Read anew after each switch, as the page's palette may change with the look.
        const QColor background = page->palette().color(page->backgroundRole());
        for (const char* name : {"dateCaption", "sentCaption", "toCaption", "attachmentCaption"}) {
            auto* caption = page->findChild<QLabel*>(QLatin1String(name));
            ASSERT_NE(caption, nullptr);
            // A widget may get its final palette only when it is polished, which can be as late as
            // its first showing. Without this call the colour read next could be a stale one.
            caption->ensurePolished();
            const QColor shown = caption->palette().color(caption->foregroundRole());
            // Compares the palette's colours rather than pixels, so the smoothing of the glyphs'
            // edges has no influence.
            EXPECT_GE(contrast(shown, background), 3.0)
                << item->text().toStdString() << " " << name << " " << shown.name().toStdString() << " on "
                << background.name().toStdString();
        }
    }
}

TEST_F(ShellTest, StyleMenuOffersTheFifteenLooksAndMarksTheCurrentOne)
{
    MainWindow* frame = newFrame();
    QMenu* menu = styleMenu(frame);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    // The loop below pairs actions and rows by position, so a different count has to end the test
    // here.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(kStyles.size()));

    const QColor green(51, 153, 51);
    const QColor blue(0, 122, 204);
    for (size_t i = 0; i < kStyles.size(); ++i) {
        const StyleRow& row = kStyles[i];
        SCOPED_TRACE(row.menuText);
        QAction* item = items[static_cast<qsizetype>(i)];
        EXPECT_EQ(item->text(), QString::fromLatin1(row.menuText));
        // The menu must hold the very action that is registered under the command number, not a
        // second one with the same text.
        EXPECT_EQ(item, frame->action(row.command));

        // Spoils the title first, so that finding the product title afterwards proves that
        // switching the look sets it again.
        frame->setWindowTitle(QStringLiteral("something else"));
        item->trigger();
        EXPECT_EQ(frame->windowTitle(), getProductTitle());
        EXPECT_EQ(frame->visualStyle(), row.storedValue);
        const QColor accent = row.greenAccent ? green : blue;
        EXPECT_EQ(frame->accentColor(), accent);
        EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), accent);
        // Exactly one action may be checked, so the previous look's mark has to go as the new one
        // appears.
        for (QAction* other : items)
            EXPECT_EQ(other->isChecked(), other == item) << other->text().toStdString();
    }
}

// Each window is deleted before its successor is made, so the look can reach the next one only
// through what was stored.
TEST_F(ShellTest, LookIsRememberedForTheNextStart)
{
    MainWindow* first = newFrame();
    EXPECT_EQ(first->visualStyle(), 27);  // the first start: Office 2016 White
    EXPECT_TRUE(first->action(32950)->isChecked());
    first->action(32947)->trigger();  // Office 2013 Dark Gray
    delete first;
    EXPECT_EQ(readRecentVisualTheme(0), 21);

    MainWindow* second = newFrame();
    EXPECT_EQ(second->visualStyle(), 21);
    EXPECT_TRUE(second->action(32947)->isChecked());
    delete second;

    // The stored number is replaced by one outside the table. The next window must then fall back
    // to 27, the look of a first start, and not to the 21 used before.
    writeRecentVisualTheme(99);  // not a look
    MainWindow* third = newFrame();
    EXPECT_EQ(third->visualStyle(), 27);
}

// The guide names every look as the Style menu shows it, the dark one included.
TEST(VisualStyleTable, TheGuideNamesEachLookAsTheMenuShowsIt)
{
    QFile guide(QStringLiteral(ZOZ_HELP_DIR "/styles.html"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    // Runs of white space become single spaces, so a name that is wrapped over two lines of the
    // page is still found.
    const QString text = QString::fromUtf8(guide.readAll()).simplified();
    for (const VisualStyle& style : VisualStyles::table()) {
        // Removes every ampersand, not just the first: "Office 2016 &Blac&k Gray Theme" is
        // searched as "Office 2016 Black Gray Theme".
        const QString shown = QString::fromLatin1(style.menuText).remove(u'&');
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("dark <b>Office 2016 Black Gray Theme</b> look")));
}

