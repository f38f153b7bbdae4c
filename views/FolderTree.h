#pragma once

#include "folders/FolderRecordList.h"

#include <QTreeWidget>

// The tree of added folders below the single root "EML Folders". It owns the
// folder records for the whole run; nodes are placed by each folder's
// display hierarchy ("\"-separated names), siblings sorted.
class FolderTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderTree(QWidget* parent = nullptr);

    FolderRecordList& folders() { return m_folders; }
    QTreeWidgetItem* rootNode() const;
    bool hasFolders() const;  // the root has at least one child
    void expandRoot();

    QTreeWidgetItem* insertFolderPath(const QString& hierarchy);
    QTreeWidgetItem* findChildNode(const QString& name, QTreeWidgetItem* parent) const;
    QTreeWidgetItem* insertChildNodes(QString chain, QTreeWidgetItem* parent);
    void rebuildTree();
    void addFolders(const FolderRecordList& resultList);
    // The record a node shows; null node means the selected one.
    const FolderRecord* findFolderRecord(QTreeWidgetItem* node = nullptr) const;

signals:
    // Every change of the selected node to a node (never for "no node").
    void folderSelected(QTreeWidgetItem* node);

    // (implementation details are the implementer's)
protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void insertRoot();
    // One child node, image 1, checked, at its sorted place; its parent is expanded.
    // Null when the parent is null or the node would lie deeper than the tree allows.
    QTreeWidgetItem* insertChild(const QString& text, QTreeWidgetItem* parent);
    void onSelectionChanged();
    bool isOnCheckBox(QTreeWidgetItem* item, const QPoint& position) const;
    // Toggles the check box under `position`; false when there is none.
    bool toggleCheckBoxAt(const QPoint& position);

    FolderRecordList m_folders;
    bool m_notifySelection = true;
    bool m_swallowRelease = false;  // the press went to a check box
};
