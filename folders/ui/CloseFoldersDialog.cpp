/*
 * Lets the user tick folders and takes the ticked ones out of the caller's list. The list is held
 * by reference: its records are copied into grid rows when the dialog is built, and OK removes
 * folders from it directly, so the caller sees the change without fetching a result. Cancel leaves
 * the list untouched. The list must outlive the dialog.
 */
#include "folders/ui/CloseFoldersDialog.h"

#include "uibase/DialogFrame.h"
#include "folders/ui/AddedFolderTable.h"
#include "uibase/DialogTemplate.h"
#include "folders/ui/FolderTableModel.h"
#include "uibase/MessageBoxes.h"

#include <QLabel>
#include <QPushButton>

CloseFoldersDialog::CloseFoldersDialog(FolderRecordList& treeFolders, QWidget* parent)
    : QDialog(parent, dialogWindowFlags()), m_treeFolders(treeFolders)
{
    setWindowTitle(QStringLiteral("Close EML Folders"));
    // Has to run before the next two steps, which use the prompt and the grid it creates.
    createControls();
    m_prompt->setText(QStringLiteral("Please select a folder which you want to close."));
    fillRows();
}

CloseFoldersDialog::~CloseFoldersDialog() = default;

void CloseFoldersDialog::createControls()
{
    m_template = std::make_unique<DialogTemplate>(this, 362, 199);
    DialogTemplate& t = *m_template;
    m_prompt = t.addStatic(kIdPrompt, 7, 7, 348, 8);
    m_gridFolders = new AddedFolderTable(
        {QStringLiteral("EML Files Folder Name"), QStringLiteral("Display Folder Hierarchy")});
    t.place(kIdFolderList, m_gridFolders, 7, 26, 348, 144);
    const int halfRight = t.rightEdge(7, 348) / 2;
    // The two widths add up to about 100 pixels less than the grid's right edge: an edge at 600
    // gives 300, hence columns of 280 and 220.
    m_gridFolders->setColumnWidths({halfRight - 20, halfRight - 80});
    m_gridFolders->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QPushButton* ok = t.addButton(kIdOK, QStringLiteral("OK"), 239, 178, 50, 14);
    ok->setDefault(true);
    QPushButton* cancel = t.addButton(kIdCancel, QStringLiteral("Cancel"), 305, 178, 50, 14);
    connect(ok, &QPushButton::clicked, this, &CloseFoldersDialog::onOK);
    connect(cancel, &QPushButton::clicked, this, &CloseFoldersDialog::reject);
}

void CloseFoldersDialog::fillRows()
{
    std::vector<FolderTableModel::Row> rows;
    rows.reserve(m_treeFolders.count());
    for (const auto& record : m_treeFolders) {
        FolderTableModel::Row row(2);
        // This text is also the key by which onOK removes the folder, so it must stay the full,
        // unaltered path.
        row[0].value = QString::fromStdU16String(record->folderPath);
        row[1].value = QString::fromStdU16String(record->hierarchy);
        rows.push_back(std::move(row));
    }
    m_gridFolders->folderModel().appendRows(std::move(rows));
}

QWidget* CloseFoldersDialog::control(int id) const
{
    return m_template->control(id);
}

void CloseFoldersDialog::onOK()
{
    if (!m_gridFolders->anyRowChecked()) {
        messageBoxes().showNotice(this, QStringLiteral("Please select at least one EML folder from the list to close."));
        return;
    }
    const FolderTableModel& model = m_gridFolders->folderModel();
    // The loop runs over the grid's own copy, so row numbers stay valid while the list shrinks.
    for (int row = 0; row < model.numberOfRows(); ++row) {
        if (model.rowCheck(row) != 0)
            m_treeFolders.removeFolderByPath(model.cellText(row, 0).toStdU16String());
    }
    accept();
}
