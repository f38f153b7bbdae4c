#pragma once

#include <QDockWidget>

class CSCFoldersTree;

// The docking pane "MBOX" on the left: holds the folder tree.
class CSCFolderView : public QDockWidget {
    Q_OBJECT
public:
    explicit CSCFolderView(QWidget* parent = nullptr);
    CSCFoldersTree* Tree() const { return m_tree; }

private:
    CSCFoldersTree* m_tree;
};
