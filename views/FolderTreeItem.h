#pragma once

#include <QHash>
#include <QTreeWidgetItem>

// A node of the folder tree. It knows which of the three tree images it
// shows, and orders itself among its siblings by name: letter case ignored
// first, then exact code units, so the order never depends on the locale.
class CFolderTreeItem : public QTreeWidgetItem {
public:
    enum { kRootImage = 0, kBoxImage = 1, kFolderImage = 2 };
    static constexpr int kItemType = QTreeWidgetItem::UserType + 1;

    CFolderTreeItem(const QString& text, int image);

    // The node's text, kept aside: reading it through the item's data costs
    // a variant copy, and the tree compares names on every insertion.
    const QString& Name() const { return m_strName; }
    // The name of any node of the folder tree.
    static QString NameOf(const QTreeWidgetItem* node);

    // Children are added only here, at `position` of the sorted siblings, so
    // that a name finds its first child without a walk over all of them (they
    // go only with the whole tree).
    void InsertChildNode(int position, CFolderTreeItem* child);
    // The first child, in sibling order, named exactly `name`; null when none is.
    QTreeWidgetItem* ChildNamed(const QString& name) const { return m_childByName.value(name); }

    int ImageIndex() const { return m_nImage; }
    void SetImageIndex(int image);

    bool operator<(const QTreeWidgetItem& other) const override;
    static bool NameLess(const QString& left, const QString& right);

private:
    QString m_strName;
    int m_nImage = kBoxImage;
    QHash<QString, CFolderTreeItem*> m_childByName;
};
