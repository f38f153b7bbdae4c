#pragma once

#include "folders/ui/CheckableFolderTable.h"

// The folder list of the Close EML Folders dialog.
class AddedFolderTable : public CheckableFolderTable {
    Q_OBJECT
public:
    explicit AddedFolderTable(const QStringList& headings, QWidget* parent = nullptr);
    ~AddedFolderTable() override;

    // Some row is checked; the header box does not count.
    bool anyRowChecked() const;
};
