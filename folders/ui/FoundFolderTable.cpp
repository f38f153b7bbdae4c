/*
 * Gives newly added rows the remembered heading state and tells whether a row is chosen.
 */
#include "folders/ui/FoundFolderTable.h"

#include "folders/ui/FolderTableModel.h"

#include <QItemSelectionModel>

FoundFolderTable::FoundFolderTable(const QStringList& headings, QWidget* parent)
    : CheckableFolderTable(headings, parent)
{
}

FoundFolderTable::~FoundFolderTable() = default;

void FoundFolderTable::checkNewRows()
{
    if (m_headerCheck == 2)
        m_headerCheck = 1;
    // Starting at m_knownRows leaves the marks of earlier rows as they are.
    folderModel().setRowChecks(m_knownRows, m_headerCheck);
    m_knownRows = numberOfRows();
    recountChecks();
}

bool FoundFolderTable::anyRowSelected() const
{
    if (numberOfRows() == 0)
        return false;
    return currentIndex().isValid() || selectionModel()->hasSelection();
}
