/*
 * Tests CSCFoldersTree from two sides: the nodes it builds from folder hierarchies, and its
 * answers to clicks and keys. For the first, AddFolders gets small record lists and the result is
 * flattened to text, so one comparison covers names, images, nesting and order. For the second, a
 * fixture shows the tree in a docked pane and aims events at the text or check box of a node.
 * Selection is watched through folderSelected, whose count must rise only when another node
 * becomes selected.
 */
#include "FolderTreeDelegate.h"
#include "FolderTreeItem.h"
#include "SCFolderView.h"
#include "SCFoldersTree.h"
#include "ShownText.h"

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
QString Dump(const QTreeWidgetItem* node)
{
    // The cast fails for a node that is not a CFolderTreeItem, which then prints as -1 and makes
    // the comparison fail. Two siblings under the root read "EML Folders:0{Inbox:2,Sent:2}".
    const auto* folderNode = dynamic_cast<const CFolderTreeItem*>(node);
    QString out = node->text(0) + u':' + QString::number(folderNode ? folderNode->ImageIndex() : -1);
    if (node->childCount() > 0) {
        out += u'{';
        for (int i = 0; i < node->childCount(); ++i)
            out += (i ? QStringLiteral(",") : QString()) + Dump(node->child(i));
        out += u'}';
    }
    return out;
}

QString NodePath(const void* node)
{
    // Walks up through the parents and prepends each name, so the root comes first, as in "EML
    // Folders/B/x". The argument must really be a tree item's address, since a cast from void
    // checks nothing; null yields an empty path.
    QStringList names;
    for (auto* up = static_cast<const QTreeWidgetItem*>(node); up; up = up->parent())
        names.prepend(up->text(0));
    return names.join(u'/');
}

CEMLFolderList Records(const std::vector<std::u16string>& hierarchies)
{
    CEMLFolderList list;
    // Path and hierarchy differ by the "/mail/" prefix, so a test reading the wrong field of a
    // record fails.
    for (const std::u16string& hierarchy : hierarchies)
        list.Append(u"/mail/" + hierarchy, hierarchy);
    return list;
}

void ExpectCheckMarks(const QTreeWidgetItem* node, bool isRoot)
{
    // Expects every node but the root to start checked. Failures name the node, because one call
    // covers a whole tree.
    EXPECT_EQ(node->checkState(0), isRoot ? Qt::Unchecked : Qt::Checked) << node->text(0).toStdString();
    for (int i = 0; i < node->childCount(); ++i)
        ExpectCheckMarks(node->child(i), false);
}

// Makes a hierarchy of the given depth from one repeated name: Names(2) is N\N. Counts of 1 and
// less give plain N.
std::u16string Names(int count)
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
    // Image 0 stands on the root, 1 on nodes that are only passed through, 2 where a hierarchy
    // ends; "A\" ends in a backslash and stays at 1. In A\\B\C the first name is A, the part from
    // the second backslash up to C forms the single node \B\, and C is the leaf.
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
        // Made anew for each case, as records from an earlier AddFolders call would stay and turn
        // up in the next dump.
        CSCFoldersTree tree;
        tree.AddFolders(Records(c.hierarchies));
        EXPECT_EQ(Dump(tree.Root()), c.tree);
        ExpectCheckMarks(tree.Root(), true);
        std::vector<QString> paths;
        // Goes by record, not by node: the paths must come out in the order added, though the
        // siblings in the tree are sorted.
        for (const auto& record : tree.Folders())
            paths.push_back(NodePath(record->hTreeItem));
        EXPECT_EQ(paths, c.nodePaths);
        // Adding folders must not select one by itself.
        EXPECT_TRUE(tree.selectedItems().isEmpty());
    }
}

TEST(FoldersTree, RebuildDropsRecordsWithoutPlaceAndSelectsNothing)
{
    CSCFoldersTree tree;
    QSignalSpy selected(&tree, &CSCFoldersTree::folderSelected);
    tree.AddFolders(Records({u"Inbox", u"Sent"}));
    QTreeWidgetItem* inbox = tree.FindChildNode("Inbox", tree.Root());
    ASSERT_NE(inbox, nullptr);
    inbox->setSelected(true);
    // Must hold before the emission is read: at(0).at(0) is the first argument of the first
    // signal.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<QTreeWidgetItem*>(), inbox);
    // The call without an argument returns the record of the selected node, so it is null again
    // after the second AddFolders drops the selection.
    ASSERT_NE(tree.FindFolderRecord(), nullptr);
    EXPECT_EQ(tree.FindFolderRecord()->strFolderPath, u"/mail/Inbox");

    // 100 names fit below the root, 101 do not.
    tree.AddFolders(Records({Names(101), u"Drafts", Names(100)}));
    // The count stays at 1, so the rebuild deselects Inbox without telling listeners.
    EXPECT_EQ(selected.count(), 1);
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    EXPECT_EQ(tree.FindFolderRecord(), nullptr);
    std::vector<std::u16string> kept;
    for (const auto& record : tree.Folders()) {
        kept.push_back(record->strFolderHierarchy);
        EXPECT_NE(record->hTreeItem, nullptr);
    }
    // Two old records plus two of the three new ones, in the order added; the hierarchy that is
    // one name too deep is removed altogether.
    EXPECT_EQ(kept, (std::vector<std::u16string>{u"Inbox", u"Sent", u"Drafts", Names(100)}));
    QTreeWidgetItem* chain = tree.FindChildNode("N", tree.Root());
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->childCount(), 1);  // the refused hierarchy left no nodes of its own

    // With a node given, the lookup doesn't depend on the selection, which is empty at this point.
    const ST_EML_ITEM_FOLDER_INFO* sent = tree.FindFolderRecord(tree.FindChildNode("Sent", tree.Root()));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->strFolderPath, u"/mail/Sent");
    // Neither a root without a folder of its own nor a search below null gives a result; both
    // return null.
    EXPECT_EQ(tree.FindFolderRecord(tree.Root()), nullptr);
    EXPECT_EQ(tree.FindChildNode("Sent", nullptr), nullptr);
}

// Node names come from display hierarchies, which come from folder names or
// the user: nodes and any tooltip show them as written.
TEST(FoldersTree, NodesShowFolderNamesAsWritten)
{
    std::vector<std::u16string> hierarchies;
    for (const QString& text : kMarkupTexts)
        hierarchies.push_back(u"Mail\\" + text.toStdU16String());
    CSCFoldersTree tree;
    tree.AddFolders(Records(hierarchies));
    QTreeWidgetItem* mail = tree.FindChildNode("Mail", tree.Root());
    ASSERT_NE(mail, nullptr);
    // One child for each text, so no two names were taken as equal and none was lost on the way.
    ASSERT_EQ(mail->childCount(), kMarkupTexts.size());
    for (const QString& text : kMarkupTexts) {
        SCOPED_TRACE(text.toStdString());
        const QTreeWidgetItem* node = tree.FindChildNode(text, mail);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text(0), text);
        // A tooltip that looks like markup is rendered by Qt as rich text, so the raw string alone
        // doesn't tell what the user reads. An empty one passes.
        const QString tip = TextAsShown(node->data(0, Qt::ToolTipRole).toString());
        EXPECT_TRUE(tip.isEmpty() || tip == text) << tip.toStdString();
    }
}

// Sets up the window, the pane and two folders for each input test, and finds the pixel to click
// for a given node.
class FoldersTreeInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(500, 400);
        m_window.addDockWidget(Qt::LeftDockWidgetArea, m_pane);
        m_window.show();
        // Positions are taken from the laid-out tree, so the window has to be exposed first. If
        // this fails, the fatal assertion in SetUp makes the framework skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        Tree().AddFolders(Records({u"Inbox", u"Sent"}));
        m_inbox = Tree().FindChildNode("Inbox", Tree().Root());
        m_sent = Tree().FindChildNode("Sent", Tree().Root());
    }
    CSCFoldersTree& Tree() { return *m_pane->Tree(); }
    QPoint TextPoint(QTreeWidgetItem* node)
    {
        const QRect rect = Tree().visualItemRect(node);
        // Three pixels inside the right edge, so the click meets the text side of the row and not
        // the check box; with a right edge of 119 that is x 116.
        return QPoint(rect.right() - 3, rect.center().y());
    }
    QPoint CheckBoxPoint(QTreeWidgetItem* node)
    {
        const QModelIndex index = Tree().indexFromItem(node);
        // Fills in what the delegate needs to place the box: the viewport's style state, the row's
        // rectangle and the icon size. Asking the delegate itself keeps the click on the box if
        // its layout changes.
        QStyleOptionViewItem option;
        option.initFrom(Tree().viewport());
        option.rect = Tree().visualRect(index);
        option.widget = &Tree();
        option.decorationSize = Tree().iconSize();
        auto* delegate = qobject_cast<CFolderTreeDelegate*>(Tree().itemDelegate());
        return delegate->CheckBoxRect(option, index).center();
    }

    QMainWindow m_window;
    // The window must be constructed first, hence the order of these members. It owns the pane as
    // its child, so the fixture deletes nothing.
    CSCFolderView* m_pane = new CSCFolderView(&m_window);
    QTreeWidgetItem* m_inbox = nullptr;
    QTreeWidgetItem* m_sent = nullptr;
};

TEST_F(FoldersTreeInput, PaneIsTheDockNamedMbox)
{
    EXPECT_EQ(m_pane->windowTitle(), "MBOX");
    EXPECT_EQ(m_pane->widget(), &Tree());
}

TEST_F(FoldersTreeInput, CheckBoxClickTogglesWithoutMovingTheSelection)
{
    QSignalSpy selected(&Tree(), &CSCFoldersTree::folderSelected);
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, TextPoint(m_inbox));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(Tree().selectedItems(), QList<QTreeWidgetItem*>{m_inbox});

    // Sent is not the selected node, so toggling its box also proves that the selection stays on
    // Inbox and no signal is sent.
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, CheckBoxPoint(m_sent));
    EXPECT_EQ(m_sent->checkState(0), Qt::Unchecked);
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, CheckBoxPoint(m_sent));
    EXPECT_EQ(m_sent->checkState(0), Qt::Checked);
    QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, CheckBoxPoint(m_inbox));
    EXPECT_EQ(m_inbox->checkState(0), Qt::Checked);  // toggled twice
    EXPECT_EQ(Tree().selectedItems(), QList<QTreeWidgetItem*>{m_inbox});
    EXPECT_EQ(selected.count(), 1);

    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, TextPoint(m_inbox));  // the same node again
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(FoldersTreeInput, RightButtonDoesNothing)
{
    QSignalSpy selected(&Tree(), &CSCFoldersTree::folderSelected);
    // Gives the test a selection to lose: without it, an unchanged count after the right clicks
    // would say less.
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, TextPoint(m_inbox));
    bool menuShown = false;
    QTimer closer;  // a menu would block in its own loop: note it and close it
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    closer.start(50);
    QTest::mouseClick(Tree().viewport(), Qt::RightButton, {}, TextPoint(m_sent));
    QTest::mouseClick(Tree().viewport(), Qt::RightButton, {}, CheckBoxPoint(m_sent));
    // The timer fires every 50 ms, so waiting 100 ms also catches a menu that appears only after
    // the clicks have returned.
    QTest::qWait(100);
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(m_sent->checkState(0), Qt::Checked);
    EXPECT_EQ(Tree().selectedItems(), QList<QTreeWidgetItem*>{m_inbox});
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(FoldersTreeInput, ArrowKeysSelectAndNotify)
{
    QSignalSpy selected(&Tree(), &CSCFoldersTree::folderSelected);
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, TextPoint(m_inbox));
    // The key event is sent to the tree, while clicks go to the viewport. Starting from Inbox, one
    // step down selects Sent and adds the second signal.
    QTest::keyClick(&Tree(), Qt::Key_Down);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).value<QTreeWidgetItem*>(), m_sent);
    EXPECT_EQ(Tree().FindFolderRecord()->strFolderHierarchy, u"Sent");
}

}  // namespace
