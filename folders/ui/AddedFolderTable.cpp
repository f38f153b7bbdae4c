/*
 * Adds to the checkable folder table a test of whether its model counts any checked row.
 */
#include "folders/ui/AddedFolderTable.h"

#include "folders/ui/FolderTableModel.h"

AddedFolderTable::AddedFolderTable(const QStringList& headings, QWidget* parent)
    : CheckableFolderTable(headings, parent)
{
}

AddedFolderTable::~AddedFolderTable() = default;

bool AddedFolderTable::anyRowChecked() const
{
    return folderModel().checkedCount() > 0;
}
