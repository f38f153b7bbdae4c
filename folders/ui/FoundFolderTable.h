#pragma once

#include "folders/ui/CheckableFolderTable.h"

// The folder list of the Add EML Files Folder dialog.
class FoundFolderTable : public CheckableFolderTable {
    Q_OBJECT
public:
    explicit FoundFolderTable(const QStringList& headings, QWidget* parent = nullptr);
    ~FoundFolderTable() override;

    // Rows added since the last recount get the remembered state.
    void checkNewRows();
    // Some row is selected or is the current row.
    bool anyRowSelected() const;
};
