#pragma once

#include <QDockWidget>

class FolderTree;

// The docking pane "MBOX" on the left: holds the folder tree.
class FolderPane : public QDockWidget {
    Q_OBJECT
public:
    explicit FolderPane(QWidget* parent = nullptr);
    FolderTree* tree() const { return m_tree; }

private:
    FolderTree* m_tree;
};
