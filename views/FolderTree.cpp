/*
 * Turns each folder record's hierarchy into a chain of nodes and links the record to the node at
 * its end. addFolders appends records and calls rebuildTree, which drops the nodes and places the
 * records again through insertFolderPath; that reuses the nodes it finds and has insertChildNodes
 * create the rest. findFolderRecord goes back from a node to its record by comparing pointers, so
 * a node pointer kept from before a rebuild must not be used after it. The mouse handlers first
 * settle whether a left press belongs to a check box and leave the rest to the base class.
 */
#include "views/FolderTree.h"

#include "views/FolderTreeDelegate.h"
#include "views/FolderTreeItem.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <vector>

namespace {

// Names below the root at most. Deeper hierarchies are refused: each level
// costs stack when nodes are destroyed and painted, and no real folder needs more.
constexpr int kMaxNodeDepth = 100;

// Strips both ends only: "\Archive" gives "Archive", inner backslashes stay, and a text of nothing
// but backslashes gives an empty string.
QString stripBackslashes(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u'\\')
        ++first;
    while (last > first && text[last - 1] == u'\\')
        --last;
    return text.mid(first, last - first);
}

// The root has depth 0, its children 1.
int depthBelowRoot(const QTreeWidgetItem* node)
{
    int depth = 0;
    for (const QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        ++depth;
    return depth;
}

// Where a child named `text` goes among the (sorted) children of `parent`: after its equals.
int sortedPosition(const QTreeWidgetItem* parent, const QString& text)
{
    // Binary search for the first child that sorts after the text; it relies on the children
    // already being in nameLess order. Among Alpha, Beta, Delta, a new "Beta" moves low to 2, then
    // high to 2, and goes in at 2, behind the existing Beta.
    int low = 0;
    int high = parent->childCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (FolderTreeItem::nameLess(text, FolderTreeItem::nameOf(parent->child(middle))))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void setImage(QTreeWidgetItem* node, FolderTreeItem::Image image)
{
    // The type check makes the cast valid; a node of another type keeps its icon.
    if (node->type() == FolderTreeItem::kItemType)
        static_cast<FolderTreeItem*>(node)->setImage(image);
}

}  // namespace

FolderTree::FolderTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    // The column grows with its widest name, so long or deeply nested names scroll sideways
    // instead of being cut off at the view's edge.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    // Lets the view measure one row for all, which holds while each row is a single line with an
    // icon of the same size.
    setUniformRowHeights(true);
    setItemDelegate(new FolderTreeDelegate(this));
    // No menu of its own; the right button does nothing (see the mouse handlers).
    setContextMenuPolicy(Qt::NoContextMenu);
    // Siblings are kept sorted by inserting each node at its place
    // (FolderTreeItem's order); the view's own sorting would sort all
    // siblings again after every insertion.
    connect(this, &QTreeWidget::itemSelectionChanged, this, &FolderTree::onSelectionChanged);
    insertRoot();
}

QTreeWidgetItem* FolderTree::rootNode() const
{
    return topLevelItem(0);
}

bool FolderTree::hasFolders() const
{
    const QTreeWidgetItem* root = rootNode();
    return root && root->childCount() > 0;
}

void FolderTree::expandRoot()
{
    if (QTreeWidgetItem* root = rootNode())
        root->setExpanded(true);
}

void FolderTree::insertRoot()
{
    auto* root = new FolderTreeItem(QStringLiteral("EML Folders"), FolderTreeItem::Image::Root);
    // The checkable flag alone draws no box; it appears once a check state is set.
    root->setCheckState(0, Qt::Unchecked);
    addTopLevelItem(root);
}

QTreeWidgetItem* FolderTree::insertChild(const QString& text, QTreeWidgetItem* parent)
{
    // A parent at depth 99 may still get a child, at depth 100; one at depth 100 may not. The type
    // must match because insertChildNode is reached through a cast.
    if (!parent || parent->type() != FolderTreeItem::kItemType || depthBelowRoot(parent) >= kMaxNodeDepth)
        return nullptr;
    auto* node = new FolderTreeItem(text, FolderTreeItem::Image::Box);
    node->setCheckState(0, Qt::Checked);
    static_cast<FolderTreeItem*>(parent)->insertChildNode(sortedPosition(parent, text), node);
    parent->setExpanded(true);
    return node;
}

// Names match exactly, letter case included, so "mail" and "Mail" are two nodes although they sort
// side by side.
QTreeWidgetItem* FolderTree::findChildNode(const QString& name, QTreeWidgetItem* parent) const
{
    if (!parent)
        return nullptr;
    if (parent->type() == FolderTreeItem::kItemType)
        return static_cast<const FolderTreeItem*>(parent)->childNamed(name);
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (FolderTreeItem::nameOf(child) == name)
            return child;
    }
    return nullptr;
}

// Creates a node for each name without looking for existing ones, so callers search first. "a\b"
// puts a under the parent and b under a; a trailing backslash adds nothing, and an empty chain
// returns the parent itself.
QTreeWidgetItem* FolderTree::insertChildNodes(QString chain, QTreeWidgetItem* parent)
{
    QTreeWidgetItem* node = parent;
    qsizetype slash = 0;
    while (!chain.isEmpty() && (slash = chain.indexOf(u'\\')) >= 1) {
        node = insertChild(chain.left(slash), node);
        if (!node)
            return nullptr;
        chain.remove(0, slash + 1);
    }
    if (!chain.isEmpty())
        node = insertChild(chain, node);
    return node;
}

QTreeWidgetItem* FolderTree::insertFolderPath(const QString& hierarchy)
{
    // Refused whole, so that a hierarchy too deep leaves no partial chain behind.
    if (hierarchy.count(u'\\') >= kMaxNodeDepth)
        return nullptr;
    QString prefix;
    QString leaf = hierarchy;
    const qsizetype lastSlash = hierarchy.lastIndexOf(u'\\');
    // "Mail\Archive" splits at 4 into the prefix "Mail" and the leaf "Archive".
    if (lastSlash >= 1) {
        prefix = stripBackslashes(hierarchy.left(lastSlash));
        leaf = stripBackslashes(hierarchy.mid(lastSlash));
    }
    // With a closing backslash, each prefix name ends the same way for the loop. Without a prefix
    // this is a lone backslash, found at 0, so the loop does not run and the leaf goes directly
    // under the root.
    prefix += u'\\';

    QTreeWidgetItem* node = rootNode();
    qsizetype slash = 0;
    while (node && (slash = prefix.indexOf(u'\\')) >= 1) {
        QTreeWidgetItem* child = findChildNode(prefix.left(slash), node);
        // Below the first missing name nothing can exist yet, so the rest of the prefix is created
        // in one go.
        if (!child) {
            node = insertChildNodes(prefix, node);
            break;
        }
        node = child;
        prefix.remove(0, slash + 1);
    }
    // A hierarchy ending in a backslash has no leaf; the last prefix node is returned with its
    // image unchanged.
    if (leaf.isEmpty())
        return node;
    QTreeWidgetItem* leafNode = findChildNode(leaf, node);
    if (!leafNode)
        leafNode = insertChildNodes(leaf, node);
    // A node first created as a mere step on the way to another folder changes from Box to Folder
    // once a record ends at it.
    if (leafNode)
        setImage(leafNode, FolderTreeItem::Image::Folder);
    return leafNode;
}

// The new nodes below the root start checked, whatever their marks were before, and nothing is
// selected.
void FolderTree::rebuildTree()
{
    clear();
    insertRoot();
    // The nodes these pointers named were deleted by clear().
    for (const auto& record : m_folders)
        record->treeNode = nullptr;
    for (const auto& record : m_folders) {
        if (!record->treeNode)
            record->treeNode = insertFolderPath(QString::fromStdU16String(record->hierarchy));
    }
    // Records whose hierarchy was refused are gathered first, so that m_folders does not change
    // while it is being walked.
    std::vector<const FolderRecord*> unplaced;
    for (const auto& record : m_folders) {
        if (!record->treeNode)
            unplaced.push_back(record.get());
    }
    for (const FolderRecord* record : unplaced)
        m_folders.remove(record);
}

void FolderTree::addFolders(const FolderRecordList& resultList)
{
    m_folders.appendCopiesOf(resultList);
    rebuildTree();
}

const FolderRecord* FolderTree::findFolderRecord(QTreeWidgetItem* node) const
{
    if (!node) {
        const QList<QTreeWidgetItem*> selected = selectedItems();
        if (selected.isEmpty())
            return nullptr;
        node = selected.first();
    }
    const void* key = node;
    // Records with the same hierarchy share one node, and the first of them is returned. The root
    // or a node that is only a step in a path normally matches no record, which gives null.
    for (const auto& record : m_folders) {
        if (record->treeNode == key)
            return record.get();
    }
    return nullptr;
}

void FolderTree::onSelectionChanged()
{
    if (!m_notifySelection)
        return;
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (!selected.isEmpty())
        emit folderSelected(selected.first());
}

bool FolderTree::isOnCheckBox(QTreeWidgetItem* item, const QPoint& position) const
{
    const auto* delegate = qobject_cast<const FolderTreeDelegate*>(itemDelegate());
    if (!item || !delegate || !(item->flags() & Qt::ItemIsUserCheckable))
        return false;
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The style places the check box inside this rectangle, so it must be the item's own, in the
    // viewport coordinates the mouse position uses.
    option.rect = visualRect(index);
    return delegate->checkBoxRect(option, index).contains(position);
}

bool FolderTree::toggleCheckBoxAt(const QPoint& position)
{
    QTreeWidgetItem* item = itemAt(position);
    if (!isOnCheckBox(item, position))
        return false;
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return true;
}

// Only the left button acts on the tree: a press on a check box toggles the
// mark and goes no further (the selection stays); other buttons do nothing.
void FolderTree::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    if (toggleCheckBoxAt(event->position().toPoint())) {
        // The base class did not see this press, so it must not get the matching release either.
        m_swallowRelease = true;
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void FolderTree::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_swallowRelease) {
        // Another button's release leaves the flag set, as the left button may still be down.
        if (event->button() == Qt::LeftButton)
            m_swallowRelease = false;
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void FolderTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click has already toggled a check box; the
    // double click itself must not expand or collapse the node under it.
    const QPoint position = event->position().toPoint();
    if (event->button() != Qt::LeftButton || isOnCheckBox(itemAt(position), position)) {
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}
