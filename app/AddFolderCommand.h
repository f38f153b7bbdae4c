#pragma once

#include <QString>

class CSCFoldersTree;
class QWidget;

// Adds one chosen folder to the tree. Stands in for the Add EML Files
// Folder dialog until that dialog replaces it.
class CAddFolderCommand {
public:
    CAddFolderCommand(QWidget* owner, CSCFoldersTree* tree);

    // Asks for a folder; true when one was added (a folder already in the tree is not added again).
    bool Run();
    bool AddFolder(const QString& path);

    // The folder's last name; for a path ending in "/" (the root among them) the whole
    // path with "\" for "/" and no leading "\".
    static QString HierarchyForFolder(const QString& path);

private:
    bool IsInTree(const QString& path) const;

    QWidget* m_owner;
    CSCFoldersTree* m_tree;
};
