/*
 * Shows the folders at once and fills in their item counts as a worker thread delivers them. The
 * worker gets its own copy of the paths and touches neither the list nor the grid; results travel
 * to the dialog's thread as queued calls. One atomic flag asks the worker to stop. While counting
 * runs, OK and Cancel just set that flag, and the dialog closes when the worker's final queued
 * call arrives. Since accept and reject are overridden, Escape and the window's close button take
 * the same route.
 */
#include "DlgEMLFolderProperty.h"

#include "DialogTemplate.h"
#include "FolderGridModel.h"
#include "MessageFiles.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

CDlgEMLFolderProperty::CDlgEMLFolderProperty(const CEMLFolderList& treeFolders, QWidget* parent)
    : QDialog(parent), m_pTreeFolders(treeFolders)
{
    setWindowTitle(QStringLiteral("EML Folders Property"));
    CreateControls();
    FillRows();
    // Copied in the order FillRows uses, because the worker reports its counts by row number.
    std::vector<std::u16string> folders;
    folders.reserve(m_pTreeFolders.Count());
    for (const auto& record : m_pTreeFolders)
        folders.push_back(record->strFolderPath);
    // Started last, when the rows that receive the counts exist. It runs for an empty list too,
    // and its final call is what ends the counting state.
    m_worker = std::thread(&CDlgEMLFolderProperty::CountThreadProc, this, std::move(folders));
}

CDlgEMLFolderProperty::~CDlgEMLFolderProperty()
{
    // The flag goes first, or the join would wait for the whole count. The join is required:
    // destroying a std::thread that is still joinable ends the program, and the worker uses this
    // object's fields.
    m_bCloseRequested = true;
    if (m_worker.joinable())
        m_worker.join();
}

void CDlgEMLFolderProperty::CreateControls()
{
    m_template = std::make_unique<CDialogTemplate>(this, 366, 183);
    CDialogTemplate& t = *m_template;
    m_rows = new CFolderGridModel({QStringLiteral("EML Files Folder Name"), QStringLiteral("Display Folder Hierarchy"),
                                   QStringLiteral("Item Count")},
                                  false, this);
    m_gridFolders = new QTableView;
    m_gridFolders->setModel(m_rows);
    m_gridFolders->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridFolders->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridFolders->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridFolders->setWordWrap(false);
    m_gridFolders->setCornerButtonEnabled(false);
    m_gridFolders->verticalHeader()->hide();
    m_gridFolders->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_gridFolders->verticalHeader()->setDefaultSectionSize(m_gridFolders->fontMetrics().height() + 6);
    m_gridFolders->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_gridFolders->horizontalHeader()->setHighlightSections(false);
    m_gridFolders->horizontalHeader()->setSectionsClickable(false);
    m_gridFolders->horizontalHeader()->setStretchLastSection(false);
    t.Place(kIdFolderList, m_gridFolders, 7, 7, 352, 148);
    const int halfRight = t.RightEdge(7, 352) / 2;
    // Widths can be set only now that the model has given the header its sections. With a right
    // edge at 700 the columns get 330, 230 and 100 pixels.
    m_gridFolders->setColumnWidth(kColumnPath, halfRight - 20);
    m_gridFolders->setColumnWidth(kColumnHierarchy, halfRight - 120);
    m_gridFolders->setColumnWidth(kColumnItemCount, 100);

    QPushButton* ok = t.AddButton(kIdOK, QStringLiteral("OK"), 205, 162, 50, 14);
    ok->setDefault(true);
    ok->hide();
    QPushButton* cancel = t.AddButton(kIdCancel, QStringLiteral("Cancel"), 309, 162, 50, 14);
    connect(ok, &QPushButton::clicked, this, &CDlgEMLFolderProperty::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CDlgEMLFolderProperty::OnCancel);
}

void CDlgEMLFolderProperty::FillRows()
{
    std::vector<CFolderGridModel::Row> rows;
    rows.reserve(m_pTreeFolders.Count());
    for (const auto& record : m_pTreeFolders) {
        CFolderGridModel::Row row(3);
        row[kColumnPath].value = QString::fromStdU16String(record->strFolderPath);
        row[kColumnHierarchy].value = QString::fromStdU16String(record->strFolderHierarchy);
        rows.push_back(std::move(row));
    }
    m_rows->AppendRows(std::move(rows));
}

QWidget* CDlgEMLFolderProperty::Control(int id) const
{
    return m_template->Control(id);
}

// ---- The counting worker

void CDlgEMLFolderProperty::CountThreadProc(std::vector<std::u16string> folders)
{
    FillItemCounts(folders);
    // Posted even after an early stop, since a waiting close depends on it. Queued calls to one
    // object run in posting order, so the counts posted before it are in the grid by then.
    QMetaObject::invokeMethod(this, [this] { OnCountFinished(); }, Qt::QueuedConnection);
}

void CDlgEMLFolderProperty::FillItemCounts(const std::vector<std::u16string>& folders)
{
    for (size_t row = 0; row < folders.size(); ++row) {
        if (m_bCloseRequested)
            return;
        const int count = CountMessageFiles(folders[row], m_bCloseRequested);
        if (m_bCloseRequested)
            return;  // the count was cut short
        const int rowNumber = static_cast<int>(row);
        // Row number and count are captured by value, as the loop has moved on by the time the
        // call runs.
        QMetaObject::invokeMethod(this, [this, rowNumber, count] { SetItemCount(rowNumber, count); },
                                  Qt::QueuedConnection);
    }
}

void CDlgEMLFolderProperty::SetItemCount(int row, int count)
{
    // Stored as an int, not as text, which is what makes the model align it to the right.
    m_rows->SetCell(row, kColumnItemCount, count, false);
}

void CDlgEMLFolderProperty::OnCountFinished()
{
    // The worker posts this call as its last act, so the wait is short.
    if (m_worker.joinable())
        m_worker.join();
    // A close put off during counting ends here as Accepted, whichever button asked for it.
    if (m_bCloseRequested)
        done(QDialog::Accepted);
    m_bCounting = 0;
}

// ---- Closing

void CDlgEMLFolderProperty::OnOK()
{
    if (m_bCounting) {
        // If the worker is already past its last check, the queued OnCountFinished still finds the
        // flag set and closes the dialog.
        m_bCloseRequested = true;
        return;
    }
    done(QDialog::Accepted);
}

void CDlgEMLFolderProperty::OnCancel()
{
    if (m_bCounting) {
        m_bCloseRequested = true;
        return;
    }
    done(QDialog::Rejected);
}

// The hidden OK button stays the Enter key's target.
void CDlgEMLFolderProperty::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad arrives with the keypad modifier, so both cases count as plain
    // Enter. QDialog itself would press the default button only if it were visible.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            OnOK();
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
