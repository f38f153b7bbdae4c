/*
 * Creates the folder tree as the dock's content, under a fixed object name.
 */
#include "SCFolderView.h"

#include "SCFoldersTree.h"

CSCFolderView::CSCFolderView(QWidget* parent)
    : QDockWidget(QStringLiteral("MBOX"), parent)
    , m_tree(new CSCFoldersTree(this))
{
    setObjectName(QStringLiteral("FolderView"));
    setWidget(m_tree);
}
