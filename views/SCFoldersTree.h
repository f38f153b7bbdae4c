#pragma once

#include "EMLFolderList.h"

#include <QTreeWidget>

// The tree of added folders below the single root "EML Folders". It owns the
// folder records for the whole run; nodes are placed by each folder's
// display hierarchy ("\"-separated names), siblings sorted.
class CSCFoldersTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CSCFoldersTree(QWidget* parent = nullptr);

    CEMLFolderList& Folders() { return m_folders; }
    QTreeWidgetItem* Root() const;
    bool HasFolders() const;  // the root has at least one child
    void ExpandRoot();

    QTreeWidgetItem* InsertFolderPath(const QString& hierarchy);
    QTreeWidgetItem* FindChildNode(const QString& name, QTreeWidgetItem* parent) const;
    QTreeWidgetItem* InsertChildNodes(QString chain, QTreeWidgetItem* parent);
    void RebuildTree();
    void AddFolders(const CEMLFolderList& resultList);
    // The record a node shows; null node means the selected one.
    const ST_EML_ITEM_FOLDER_INFO* FindFolderRecord(QTreeWidgetItem* node = nullptr) const;

signals:
    // Every change of the selected node to a node (never for "no node").
    void folderSelected(QTreeWidgetItem* node);

    // (implementation details are the implementer's)
protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void InsertRoot();
    // One child node, image 1, checked, at its sorted place; its parent is expanded.
    // Null when the parent is null or the node would lie deeper than the tree allows.
    QTreeWidgetItem* InsertChild(const QString& text, QTreeWidgetItem* parent);
    void OnSelectionChanged();
    bool IsOnCheckBox(QTreeWidgetItem* item, const QPoint& position) const;
    // Toggles the check box under `position`; false when there is none.
    bool ToggleCheckBoxAt(const QPoint& position);

    CEMLFolderList m_folders;
    bool m_bNotifySelection = true;
    bool m_bSwallowRelease = false;  // the press went to a check box
};
