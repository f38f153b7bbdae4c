/*
 * Checks how folder hierarchies become tree nodes and how the tree reacts to mouse and keyboard.
 * The placement tests feed backslash-separated names through addFolders, then compare the whole
 * tree as one string and follow each record back to its node. The input tests show the tree inside
 * its dock in a real window, because click positions come from the laid-out items. Signal spies
 * count folderSelected throughout, so a missing notification shows up as readily as a surplus one.
 */
#include "views/FolderTreeDelegate.h"
#include "views/FolderTreeItem.h"
#include "views/FolderPane.h"
#include "views/FolderTree.h"
#include "tests/support/ShownText.h"

#include <QApplication>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "text:image", children in braces in tree order.
QString dump(const QTreeWidgetItem* node)
{
    // A node of another class is printed with image -1, so it can't pass for a FolderTreeItem. A
    // root with one folder below it reads "EML Folders:0{Inbox:2}".
    const auto* folderNode = dynamic_cast<const FolderTreeItem*>(node);
    QString out = node->text(0) + u':' + QString::number(folderNode ? folderNode->imageIndex() : -1);
    if (node->childCount() > 0) {
        out += u'{';
        for (int i = 0; i < node->childCount(); ++i)
            out += (i ? QStringLiteral(",") : QString()) + dump(node->child(i));
        out += u'}';
    }
    return out;
}

QString nodePath(const void* node)
{
    // Climbs from the node to the root and puts each name in front, giving "EML
    // Folders/Mail/Inbox". The record's pointer is untyped and the cast checks nothing, so it must
    // hold a QTreeWidgetItem address. Null gives an empty string, which matches no expected path.
    QStringList names;
    for (auto* up = static_cast<const QTreeWidgetItem*>(node); up; up = up->parent())
        names.prepend(up->text(0));
    return names.join(u'/');
}

FolderRecordList Records(const std::vector<std::u16string>& hierarchies)
{
    FolderRecordList list;
    // Only the path gets the "/mail/" prefix, so a test can tell the two fields of a record apart.
    for (const std::u16string& hierarchy : hierarchies)
        list.append(u"/mail/" + hierarchy, hierarchy);
    return list;
}

void expectCheckMarks(const QTreeWidgetItem* node, bool isRoot)
{
    // The root is the one node expected to be unchecked; the recursion passes false, so every node
    // below it must be checked.
    EXPECT_EQ(node->checkState(0), isRoot ? Qt::Unchecked : Qt::Checked) << node->text(0).toStdString();
    for (int i = 0; i < node->childCount(); ++i)
        expectCheckMarks(node->child(i), false);
}

// Builds a chain of equal names for the depth limit: names(3) is N\N\N. The first name is there
// before the loop, so a count below 1 also gives a single N.
std::u16string names(int count)
{
    std::u16string hierarchy = u"N";
    for (int i = 1; i < count; ++i)
        hierarchy += u"\\N";
    return hierarchy;
}

struct PlacementCase {
    const char* name;
    std::vector<std::u16string> hierarchies;
    QString tree;                   // Dump of the root
    std::vector<QString> nodePaths;  // the node of each record, in order
};

TEST(FoldersTree, PlacementRules)
{
    // In the expected dumps the root has image 0, a node that only leads to others 1, and a node
    // where a hierarchy ends 2, unless a trailing backslash leaves it at 1. Siblings sort without
    // regard to case first, so archive comes before B; between Inbox and inbox the capital goes
    // first, even when added last.
    const std::vector<PlacementCase> cases = {
        {"single name", {u"Inbox"}, "EML Folders:0{Inbox:2}", {"EML Folders/Inbox"}},
        {"names shared by two folders",
         {u"Mail\\2019\\Inbox", u"Mail\\2019\\Sent"},
         "EML Folders:0{Mail:1{2019:1{Inbox:2,Sent:2}}}",
         {"EML Folders/Mail/2019/Inbox", "EML Folders/Mail/2019/Sent"}},
        {"a folder named like an intermediate node turns it blue",
         {u"Mail\\2019\\Inbox", u"Mail"},
         "EML Folders:0{Mail:2{2019:1{Inbox:2}}}",
         {"EML Folders/Mail/2019/Inbox", "EML Folders/Mail"}},
        {"empty hierarchy attaches to the root", {u""}, "EML Folders:0", {"EML Folders"}},
        {"trailing backslash keeps the box image", {u"A\\"}, "EML Folders:0{A:1}", {"EML Folders/A"}},
        {"letter case separates names", {u"inbox", u"Inbox"}, "EML Folders:0{Inbox:2,inbox:2}",
         {"EML Folders/inbox", "EML Folders/Inbox"}},
        {"siblings sorted, not in the order added",
         {u"Sent", u"archive", u"Inbox", u"B\\x", u"B\\a"},
         "EML Folders:0{archive:2,B:1{a:2,x:2},Inbox:2,Sent:2}",
         {"EML Folders/Sent", "EML Folders/archive", "EML Folders/Inbox", "EML Folders/B/x", "EML Folders/B/a"}},
        {"outer backslashes of prefix and leaf are stripped", {u"\\\\Mail\\Inbox\\\\"},
         "EML Folders:0{Mail:1{Inbox:1}}", {"EML Folders/Mail/Inbox"}},
        {"hierarchy beginning with a backslash is one name", {u"\\Top"}, "EML Folders:0{\\Top:2}",
         {"EML Folders/\\Top"}},
        {"chain beginning with a backslash is one node", {u"A\\\\B\\C"}, "EML Folders:0{A:1{\\B\\:1{C:2}}}",
         {"EML Folders/A/\\B\\/C"}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new tree, since addFolders adds to the records already held instead of
        // replacing them.
        FolderTree tree;
        tree.addFolders(Records(c.hierarchies));
        EXPECT_EQ(dump(tree.rootNode()), c.tree);
        expectCheckMarks(tree.rootNode(), true);
        std::vector<QString> paths;
        // Records keep the order in which they were added while the nodes are sorted, so this loop
        // also shows that sorting didn't mix up the links: Sent is the first path though its node
        // comes last.
        for (const auto& record : tree.folders())
            paths.push_back(nodePath(record->treeNode));
        EXPECT_EQ(paths, c.nodePaths);
        EXPECT_TRUE(tree.selectedItems().isEmpty());
    }
}

TEST(FoldersTree, RebuildDropsRecordsWithoutPlaceAndSelectsNothing)
{
    FolderTree tree;
    QSignalSpy selected(&tree, &FolderTree::folderSelected);
    tree.addFolders(Records({u"Inbox", u"Sent"}));
    QTreeWidgetItem* inbox = tree.findChildNode("Inbox", tree.rootNode());
    ASSERT_NE(inbox, nullptr);
    inbox->setSelected(true);
    // Fatal on failure, because the next line reads the first emission, which must exist.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<QTreeWidgetItem*>(), inbox);
    // Without an argument the lookup follows the selection: the Inbox record here, null once the
    // rebuild below has cleared it.
    ASSERT_NE(tree.findFolderRecord(), nullptr);
    EXPECT_EQ(tree.findFolderRecord()->folderPath, u"/mail/Inbox");

    // 100 names fit below the root, 101 do not.
    tree.addFolders(Records({names(101), u"Drafts", names(100)}));
    // Still the one emission from before: losing the selection in a rebuild is not announced.
    EXPECT_EQ(selected.count(), 1);
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    EXPECT_EQ(tree.findFolderRecord(), nullptr);
    std::vector<std::u16string> kept;
    for (const auto& record : tree.folders()) {
        kept.push_back(record->hierarchy);
        EXPECT_NE(record->treeNode, nullptr);
    }
    // Earlier records stay in front and the new ones follow in the order given. The 101-name
    // record is gone from the list itself, not just left without a node.
    EXPECT_EQ(kept, (std::vector<std::u16string>{u"Inbox", u"Sent", u"Drafts", names(100)}));
    QTreeWidgetItem* chain = tree.findChildNode("N", tree.rootNode());
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->childCount(), 1);  // the refused hierarchy left no nodes of its own

    const FolderRecord* sent = tree.findFolderRecord(tree.findChildNode("Sent", tree.rootNode()));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->folderPath, u"/mail/Sent");
    // The root holds no folder here, so it has no record. A null parent finds nothing and doesn't
    // fall back to the top level.
    EXPECT_EQ(tree.findFolderRecord(tree.rootNode()), nullptr);
    EXPECT_EQ(tree.findChildNode("Sent", nullptr), nullptr);
}

// Node names come from display hierarchies, which come from folder names or
// the user: nodes and any tooltip show them as written.
TEST(FoldersTree, NodesShowFolderNamesAsWritten)
{
    std::vector<std::u16string> hierarchies;
    for (const QString& text : kMarkupTexts)
        hierarchies.push_back(u"Mail\\" + text.toStdU16String());
    FolderTree tree;
    tree.addFolders(Records(hierarchies));
    QTreeWidgetItem* mail = tree.findChildNode("Mail", tree.rootNode());
    ASSERT_NE(mail, nullptr);
    // Every text must have its own node under Mail; two names merged into one, or one dropped,
    // would make the count too small.
    ASSERT_EQ(mail->childCount(), kMarkupTexts.size());
    for (const QString& text : kMarkupTexts) {
        SCOPED_TRACE(text.toStdString());
        const QTreeWidgetItem* node = tree.findChildNode(text, mail);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text(0), text);
        // Qt draws a tooltip as rich text when it looks like markup, so the stored string goes
        // through textAsShown before the comparison. Having no tooltip is accepted too.
        const QString tip = textAsShown(node->data(0, Qt::ToolTipRole).toString());
        EXPECT_TRUE(tip.isEmpty() || tip == text) << tip.toStdString();
    }
}

// Gives the input tests a shown dock with two checked folders, Inbox above Sent, and turns a node
// into a point to click on its text or its check box.
class FoldersTreeInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(500, 400);
        m_window.addDockWidget(Qt::LeftDockWidgetArea, m_pane);
        m_window.show();
        // Item rectangles are only meaningful once the window is laid out and on screen. A fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        tree().addFolders(Records({u"Inbox", u"Sent"}));
        m_inbox = tree().findChildNode("Inbox", tree().rootNode());
        m_sent = tree().findChildNode("Sent", tree().rootNode());
    }
    FolderTree& tree() { return *m_pane->tree(); }
    QPoint textPoint(QTreeWidgetItem* node)
    {
        const QRect rect = tree().visualItemRect(node);
        // Stays just inside the right edge, away from the check box: a rectangle from x 20 with
        // width 100 has its right edge at 119, so the click lands at 116.
        return QPoint(rect.right() - 3, rect.center().y());
    }
    QPoint checkBoxPoint(QTreeWidgetItem* node)
    {
        const QModelIndex index = tree().indexFromItem(node);
        // Rebuilds by hand the option that painting would supply, so the delegate can work out the
        // box from the item's rectangle and icon size. The tree must use a FolderTreeDelegate, as
        // the cast gives null for another class.
        QStyleOptionViewItem option;
        option.initFrom(tree().viewport());
        option.rect = tree().visualRect(index);
        option.widget = &tree();
        option.decorationSize = tree().iconSize();
        auto* delegate = qobject_cast<FolderTreeDelegate*>(tree().itemDelegate());
        return delegate->checkBoxRect(option, index).center();
    }

    QMainWindow m_window;
    // Declared after the window because its initializer passes the window's address; as the
    // window's child it is deleted with it.
    FolderPane* m_pane = new FolderPane(&m_window);
    QTreeWidgetItem* m_inbox = nullptr;
    QTreeWidgetItem* m_sent = nullptr;
};

TEST_F(FoldersTreeInput, PaneIsTheDockNamedMbox)
{
    EXPECT_EQ(m_pane->windowTitle(), "MBOX");
    EXPECT_EQ(m_pane->widget(), &tree());
}

TEST_F(FoldersTreeInput, CheckBoxClickTogglesWithoutMovingTheSelection)
{
    QSignalSpy selected(&tree(), &FolderTree::folderSelected);
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, textPoint(m_inbox));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(tree().selectedItems(), QList<QTreeWidgetItem*>{m_inbox});

    // Inbox is selected while Sent's box is clicked, so a click that also selected its row would
    // show in the selection and in the signal count.
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, checkBoxPoint(m_sent));
    EXPECT_EQ(m_sent->checkState(0), Qt::Unchecked);
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, checkBoxPoint(m_sent));
    EXPECT_EQ(m_sent->checkState(0), Qt::Checked);
    QTest::mouseDClick(tree().viewport(), Qt::LeftButton, {}, checkBoxPoint(m_inbox));
    EXPECT_EQ(m_inbox->checkState(0), Qt::Checked);  // toggled twice
    EXPECT_EQ(tree().selectedItems(), QList<QTreeWidgetItem*>{m_inbox});
    EXPECT_EQ(selected.count(), 1);

    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, textPoint(m_inbox));  // the same node again
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(FoldersTreeInput, RightButtonDoesNothing)
{
    QSignalSpy selected(&tree(), &FolderTree::folderSelected);
    // Selects Inbox first; a right click that moved the selection to Sent would then raise the
    // count to 2.
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, textPoint(m_inbox));
    bool menuShown = false;
    QTimer closer;  // a menu would block in its own loop: note it and close it
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    closer.start(50);
    QTest::mouseClick(tree().viewport(), Qt::RightButton, {}, textPoint(m_sent));
    QTest::mouseClick(tree().viewport(), Qt::RightButton, {}, checkBoxPoint(m_sent));
    // Two timer periods of 50 ms, so a menu that opens without blocking the clicks is noticed as
    // well.
    QTest::qWait(100);
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(m_sent->checkState(0), Qt::Checked);
    EXPECT_EQ(tree().selectedItems(), QList<QTreeWidgetItem*>{m_inbox});
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(FoldersTreeInput, ArrowKeysSelectAndNotify)
{
    QSignalSpy selected(&tree(), &FolderTree::folderSelected);
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, textPoint(m_inbox));
    // Keys go to the tree itself, mouse events to its viewport. Sent is the row below Inbox, so
    // one step down reaches it and makes the second emission.
    QTest::keyClick(&tree(), Qt::Key_Down);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).value<QTreeWidgetItem*>(), m_sent);
    EXPECT_EQ(tree().findFolderRecord()->hierarchy, u"Sent");
}

}  // namespace
