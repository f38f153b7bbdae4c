/*
 * Offers the folders of the caller's list for closing, one grid row to a record. The constructor
 * lays out the controls and then copies path and hierarchy into the grid, after which the dialog
 * works on those copies until OK. OK goes back to the list by path, not by position, and shortens
 * it in place; leaving by Cancel changes nothing.
 */
#include "DlgCloseEMLFolder.h"

#include "CheckBoxBCGPReportCtrl.h"
#include "DialogTemplate.h"
#include "FolderGridModel.h"
#include "MessageBoxes.h"

#include <QLabel>
#include <QPushButton>

CDlgCloseEMLFolder::CDlgCloseEMLFolder(CEMLFolderList& treeFolders, QWidget* parent)
    : QDialog(parent), m_pTreeFolders(treeFolders)
{
    setWindowTitle(QStringLiteral("Close EML Folders"));
    // Creates the prompt and the grid, which are null until then and are needed just below.
    CreateControls();
    m_stcPrompt->setText(QStringLiteral("Please select a folder which you want to close."));
    FillRows();
}

CDlgCloseEMLFolder::~CDlgCloseEMLFolder() = default;

void CDlgCloseEMLFolder::CreateControls()
{
    m_template = std::make_unique<CDialogTemplate>(this, 362, 199);
    CDialogTemplate& t = *m_template;
    m_stcPrompt = t.AddStatic(kIdPrompt, 7, 7, 348, 8);
    m_gridFolders = new CCheckBoxBCGPReportCtrl(
        {QStringLiteral("EML Files Folder Name"), QStringLiteral("Display Folder Hierarchy")});
    t.Place(kIdFolderList, m_gridFolders, 7, 26, 348, 144);
    // Measured from the dialog's left side, so it includes the grid's margin. A right edge of 640
    // gives 320, and columns of 300 and 240.
    const int halfRight = t.RightEdge(7, 348) / 2;
    m_gridFolders->SetColumnWidths({halfRight - 20, halfRight - 80});
    m_gridFolders->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QPushButton* ok = t.AddButton(kIdOK, QStringLiteral("OK"), 239, 178, 50, 14);
    ok->setDefault(true);
    QPushButton* cancel = t.AddButton(kIdCancel, QStringLiteral("Cancel"), 305, 178, 50, 14);
    connect(ok, &QPushButton::clicked, this, &CDlgCloseEMLFolder::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDlgCloseEMLFolder::reject);
}

void CDlgCloseEMLFolder::FillRows()
{
    std::vector<CFolderGridModel::Row> rows;
    rows.reserve(m_pTreeFolders.Count());
    for (const auto& record : m_pTreeFolders) {
        CFolderGridModel::Row row(2);
        row[0].value = QString::fromStdU16String(record->strFolderPath);
        row[1].value = QString::fromStdU16String(record->strFolderHierarchy);
        rows.push_back(std::move(row));
    }
    // Handing over the rows in one batch makes the model announce a single insertion.
    m_gridFolders->Model().AppendRows(std::move(rows));
}

QWidget* CDlgCloseEMLFolder::Control(int id) const
{
    return m_template->Control(id);
}

void CDlgCloseEMLFolder::OnOK()
{
    // With nothing ticked the dialog stays open, so an accepted result means that at least one row
    // was ticked.
    if (!m_gridFolders->AnyRowChecked()) {
        MessageBoxes().ShowNotice(this, QStringLiteral("Please select at least one EML folder from the list to close."));
        return;
    }
    const CFolderGridModel& model = m_gridFolders->Model();
    for (int row = 0; row < model.RowCount(); ++row) {
        if (model.RowCheck(row) != 0)
            m_pTreeFolders.RemoveFolderByPath(model.CellText(row, 0).toStdU16String());
    }
    accept();
}
