/*
 * Keeps each node's name, icon and name lookup in step as the tree is built.
 */
#include "views/FolderTreeItem.h"

#include "views/ViewIcons.h"

FolderTreeItem::FolderTreeItem(const QString& text, Image image)
    : QTreeWidgetItem(kItemType)
    , m_name(text)
{
    setText(0, text);
    // Leaving out ItemIsEditable matters: an edit in the view would change the shown text but not
    // m_name, which sorting and lookup use.
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    setImage(image);
}

void FolderTreeItem::setImage(Image image)
{
    m_image = image;
    setIcon(0, folderTreeImage(static_cast<int>(image)));
}

void FolderTreeItem::insertChildNode(int position, FolderTreeItem* child)
{
    insertChild(position, child);
    // An equal name stands after its equals, so the child already known stays the first.
    if (!m_childByName.contains(child->name()))
        m_childByName.insert(child->name(), child);
}

QString FolderTreeItem::nameOf(const QTreeWidgetItem* node)
{
    return node->type() == kItemType ? static_cast<const FolderTreeItem*>(node)->m_name : node->text(0);
}

bool FolderTreeItem::operator<(const QTreeWidgetItem& other) const
{
    return nameLess(m_name, nameOf(&other));
}

bool FolderTreeItem::nameLess(const QString& left, const QString& right)
{
    // "alpha" and "Alpha" are equal when folded, so code units decide and "Alpha" comes first;
    // returning equal here would leave their order to chance of insertion.
    const int folded = QString::compare(left, right, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : left < right;
}
