/*
 * Keeps the folder records and the nodes that show them in step. AddFolders appends copies of the
 * new records, then RebuildTree deletes the nodes and places every record again through
 * InsertFolderPath, storing the node in hTreeItem; FindFolderRecord follows that link back. Node
 * pointers, check marks and the selection therefore do not outlive a rebuild. The mouse handlers
 * share m_bSwallowRelease, so that a press taken by a check box also takes its release.
 */
#include "SCFoldersTree.h"

#include "FolderTreeDelegate.h"
#include "FolderTreeItem.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <vector>

namespace {

// Names below the root at most. Deeper hierarchies are refused: each level
// costs stack when nodes are destroyed and painted, and no real folder needs more.
constexpr int kMaxNodeDepth = 100;

// Trims both ends only: "\a\b\" becomes "a\b", and a text of nothing but backslashes becomes
// empty.
QString StripBackslashes(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u'\\')
        ++first;
    while (last > first && text[last - 1] == u'\\')
        --last;
    return text.mid(first, last - first);
}

// Counts the ancestors: the root gives 0, its children 1.
int DepthBelowRoot(const QTreeWidgetItem* node)
{
    int depth = 0;
    for (const QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        ++depth;
    return depth;
}

// Where a child named `text` goes among the (sorted) children of `parent`: after its equals.
int SortedPosition(const QTreeWidgetItem* parent, const QString& text)
{
    // Binary search for the first child that sorts after `text`. With children a, c, c, e and a
    // new c, the middle is 2 (not less, low = 3), then 3 (less than e, high = 3): position 3,
    // behind both equals.
    int low = 0;
    int high = parent->childCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (CFolderTreeItem::NameLess(text, CFolderTreeItem::NameOf(parent->child(middle))))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void SetImage(QTreeWidgetItem* node, int image)
{
    // The cast is valid only for this item type; other nodes are left as they are.
    if (node->type() == CFolderTreeItem::kItemType)
        static_cast<CFolderTreeItem*>(node)->SetImageIndex(image);
}

}  // namespace

CSCFoldersTree::CSCFoldersTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    // The column grows with its contents instead of stretching to the view, so long names can be
    // scrolled to.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
    setItemDelegate(new CFolderTreeDelegate(this));
    // No menu of its own; the right button does nothing (see the mouse handlers).
    setContextMenuPolicy(Qt::NoContextMenu);
    // Siblings are kept sorted by inserting each node at its place
    // (CFolderTreeItem's order); the view's own sorting would sort all
    // siblings again after every insertion.
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CSCFoldersTree::OnSelectionChanged);
    InsertRoot();
}

QTreeWidgetItem* CSCFoldersTree::Root() const
{
    return topLevelItem(0);
}

bool CSCFoldersTree::HasFolders() const
{
    const QTreeWidgetItem* root = Root();
    return root && root->childCount() > 0;
}

void CSCFoldersTree::ExpandRoot()
{
    if (QTreeWidgetItem* root = Root())
        root->setExpanded(true);
}

void CSCFoldersTree::InsertRoot()
{
    // Root() reads top-level item 0, so this must run on an empty tree, as it does in the
    // constructor and after clear().
    auto* root = new CFolderTreeItem(QStringLiteral("EML Folders"), CFolderTreeItem::kRootImage);
    root->setCheckState(0, Qt::Unchecked);
    addTopLevelItem(root);
}

QTreeWidgetItem* CSCFoldersTree::InsertChild(const QString& text, QTreeWidgetItem* parent)
{
    // The type test covers the cast below. A parent at depth 99 still takes a child, which then
    // lies at 100; one at depth 100 does not.
    if (!parent || parent->type() != CFolderTreeItem::kItemType || DepthBelowRoot(parent) >= kMaxNodeDepth)
        return nullptr;
    auto* node = new CFolderTreeItem(text, CFolderTreeItem::kBoxImage);
    node->setCheckState(0, Qt::Checked);
    static_cast<CFolderTreeItem*>(parent)->InsertChildNode(SortedPosition(parent, text), node);
    parent->setExpanded(true);
    return node;
}

QTreeWidgetItem* CSCFoldersTree::FindChildNode(const QString& name, QTreeWidgetItem* parent) const
{
    // A null parent gives null rather than a crash, so InsertFolderPath can pass on a node that
    // could not be made.
    if (!parent)
        return nullptr;
    if (parent->type() == CFolderTreeItem::kItemType)
        return static_cast<const CFolderTreeItem*>(parent)->ChildNamed(name);
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (CFolderTreeItem::NameOf(child) == name)
            return child;
    }
    return nullptr;
}

// Creates a node for every name without looking for existing ones; the caller has to search first.
// "a\b\" makes a, then b below it, and returns b; "a\b" does the same, with b left over for the
// last step. An empty chain returns `parent`.
QTreeWidgetItem* CSCFoldersTree::InsertChildNodes(QString chain, QTreeWidgetItem* parent)
{
    QTreeWidgetItem* node = parent;
    qsizetype slash = 0;
    // Ends when no backslash is left (-1) or one leads the rest (0); what remains becomes a single
    // last node.
    while (!chain.isEmpty() && (slash = chain.indexOf(u'\\')) >= 1) {
        node = InsertChild(chain.left(slash), node);
        if (!node)
            return nullptr;
        chain.remove(0, slash + 1);
    }
    if (!chain.isEmpty())
        node = InsertChild(chain, node);
    return node;
}

QTreeWidgetItem* CSCFoldersTree::InsertFolderPath(const QString& hierarchy)
{
    // Refused whole, so that a hierarchy too deep leaves no partial chain behind.
    if (hierarchy.count(u'\\') >= kMaxNodeDepth)
        return nullptr;
    // For "a\b\c" the prefix becomes "a\b" and the leaf "c". A trailing backslash, as in "a\b\",
    // leaves the leaf empty, and the node of b is the result.
    QString prefix;
    QString leaf = hierarchy;
    const qsizetype lastSlash = hierarchy.lastIndexOf(u'\\');
    if (lastSlash >= 1) {
        prefix = StripBackslashes(hierarchy.left(lastSlash));
        leaf = StripBackslashes(hierarchy.mid(lastSlash));
    }
    // The loop cuts a name off at the backslash behind it, so the last one needs its own. With no
    // prefix this is a bare "\", found at 0: the loop is skipped and the leaf goes right below the
    // root.
    prefix += u'\\';

    QTreeWidgetItem* node = Root();
    qsizetype slash = 0;
    while (node && (slash = prefix.indexOf(u'\\')) >= 1) {
        QTreeWidgetItem* child = FindChildNode(prefix.left(slash), node);
        if (!child) {
            // Below the first missing name nothing can exist yet, so the rest is created in one go
            // without searching.
            node = InsertChildNodes(prefix, node);
            break;
        }
        node = child;
        prefix.remove(0, slash + 1);
    }
    if (leaf.isEmpty())
        return node;
    QTreeWidgetItem* leafNode = FindChildNode(leaf, node);
    if (!leafNode)
        leafNode = InsertChildNodes(leaf, node);
    // Also applies to a node found: one made earlier as a mere parent, with the box image, changes
    // once a folder of its own arrives there.
    if (leafNode)
        SetImage(leafNode, CFolderTreeItem::kFolderImage);
    return leafNode;
}

void CSCFoldersTree::RebuildTree()
{
    clear();
    InsertRoot();
    // clear() has deleted the nodes these pointers referred to; they must be reset before anything
    // compares or follows them.
    for (const auto& record : m_folders)
        record->hTreeItem = nullptr;
    for (const auto& record : m_folders) {
        if (!record->hTreeItem)
            record->hTreeItem = InsertFolderPath(QString::fromStdU16String(record->strFolderHierarchy));
    }
    // Collected first and removed afterwards, because removing a record while looping over
    // m_folders would disturb the iteration. These are the records whose hierarchy was refused as
    // too deep.
    std::vector<const ST_EML_ITEM_FOLDER_INFO*> unplaced;
    for (const auto& record : m_folders) {
        if (!record->hTreeItem)
            unplaced.push_back(record.get());
    }
    for (const ST_EML_ITEM_FOLDER_INFO* record : unplaced)
        m_folders.Remove(record);
}

void CSCFoldersTree::AddFolders(const CEMLFolderList& resultList)
{
    m_folders.AppendCopiesOf(resultList);
    RebuildTree();
}

const ST_EML_ITEM_FOLDER_INFO* CSCFoldersTree::FindFolderRecord(QTreeWidgetItem* node) const
{
    if (!node) {
        const QList<QTreeWidgetItem*> selected = selectedItems();
        if (selected.isEmpty())
            return nullptr;
        node = selected.first();
    }
    // Only addresses are compared. A node that merely leads to deeper folders has no record and
    // gives null; if two records share a hierarchy, the first one in the list is returned.
    const void* key = node;
    for (const auto& record : m_folders) {
        if (record->hTreeItem == key)
            return record.get();
    }
    return nullptr;
}

void CSCFoldersTree::OnSelectionChanged()
{
    if (!m_bNotifySelection)
        return;
    // Clearing the tree also empties the selection and arrives here; with nothing selected, no
    // signal goes out.
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (!selected.isEmpty())
        emit folderSelected(selected.first());
}

bool CSCFoldersTree::IsOnCheckBox(QTreeWidgetItem* item, const QPoint& position) const
{
    const auto* delegate = qobject_cast<const CFolderTreeDelegate*>(itemDelegate());
    if (!item || !delegate || !(item->flags() & Qt::ItemIsUserCheckable))
        return false;
    // Rebuilds the style option the view would paint this row with, so that the delegate's box
    // rectangle is in the same viewport coordinates as `position`.
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return delegate->CheckBoxRect(option, index).contains(position);
}

bool CSCFoldersTree::ToggleCheckBoxAt(const QPoint& position)
{
    QTreeWidgetItem* item = itemAt(position);
    // Also false for a null item, so a click on empty space returns before `item` is used.
    if (!IsOnCheckBox(item, position))
        return false;
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return true;
}

// Only the left button acts on the tree: a press on a check box toggles the
// mark and goes no further (the selection stays); other buttons do nothing.
void CSCFoldersTree::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    if (ToggleCheckBoxAt(event->position().toPoint())) {
        // The base class has not seen this press, so the release that belongs to it must be
        // withheld too.
        m_bSwallowRelease = true;
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CSCFoldersTree::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_bSwallowRelease) {
        // Only the left release ends the swallowing: a right click made while the left button is
        // held on a check box leaves the flag set.
        if (event->button() == Qt::LeftButton)
            m_bSwallowRelease = false;
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void CSCFoldersTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click has already toggled a check box; the
    // double click itself must not expand or collapse the node under it.
    const QPoint position = event->position().toPoint();
    // Over empty space itemAt() is null and IsOnCheckBox false, so the base class handles the
    // event.
    if (event->button() != Qt::LeftButton || IsOnCheckBox(itemAt(position), position)) {
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}
