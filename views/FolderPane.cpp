/*
 * Wraps the folder tree in a dock that owns it as its child.
 */
#include "views/FolderPane.h"

#include "views/FolderTree.h"

FolderPane::FolderPane(QWidget* parent)
    : QDockWidget(QStringLiteral("MBOX"), parent)
    , m_tree(new FolderTree(this))
{
    // QMainWindow's saved state finds a dock by its object name.
    setObjectName(QStringLiteral("FolderView"));
    setWidget(m_tree);
}
