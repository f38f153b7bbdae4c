#include "FolderTreeItem.h"

#include "ViewIcons.h"

CFolderTreeItem::CFolderTreeItem(const QString& text, int image)
    : QTreeWidgetItem(kItemType)
    , m_strName(text)
{
    setText(0, text);
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    SetImageIndex(image);
}

void CFolderTreeItem::SetImageIndex(int image)
{
    m_nImage = image;
    setIcon(0, FolderTreeImage(image));
}

void CFolderTreeItem::InsertChildNode(int position, CFolderTreeItem* child)
{
    insertChild(position, child);
    // An equal name stands after its equals, so the child already known stays the first.
    if (!m_childByName.contains(child->Name()))
        m_childByName.insert(child->Name(), child);
}

QString CFolderTreeItem::NameOf(const QTreeWidgetItem* node)
{
    return node->type() == kItemType ? static_cast<const CFolderTreeItem*>(node)->m_strName : node->text(0);
}

bool CFolderTreeItem::operator<(const QTreeWidgetItem& other) const
{
    return NameLess(m_strName, NameOf(&other));
}

bool CFolderTreeItem::NameLess(const QString& left, const QString& right)
{
    const int folded = QString::compare(left, right, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : left < right;
}
