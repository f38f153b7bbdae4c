#pragma once

#include <QHash>
#include <QTreeWidgetItem>

// A node of the folder tree. It knows which of the three tree images it
// shows, and orders itself among its siblings by name: letter case ignored
// first, then exact code units, so the order never depends on the locale.
class FolderTreeItem : public QTreeWidgetItem {
public:
    // Indexes into the folder tree's images.
    enum class Image { Root = 0, Box = 1, Folder = 2 };
    static constexpr int kItemType = QTreeWidgetItem::UserType + 1;

    FolderTreeItem(const QString& text, Image image);

    // The node's text, kept aside: reading it through the item's data costs
    // a variant copy, and the tree compares names on every insertion.
    const QString& name() const { return m_name; }
    // The name of any node of the folder tree.
    static QString nameOf(const QTreeWidgetItem* node);

    // Children are added only here, at `position` of the sorted siblings, so
    // that a name finds its first child without a walk over all of them (they
    // go only with the whole tree).
    void insertChildNode(int position, FolderTreeItem* child);
    // The first child, in sibling order, named exactly `name`; null when none is.
    QTreeWidgetItem* childNamed(const QString& name) const { return m_childByName.value(name); }

    int imageIndex() const { return static_cast<int>(m_image); }
    void setImage(Image image);

    bool operator<(const QTreeWidgetItem& other) const override;
    static bool nameLess(const QString& left, const QString& right);

private:
    QString m_name;
    Image m_image = Image::Box;
    QHash<QString, FolderTreeItem*> m_childByName;
};
