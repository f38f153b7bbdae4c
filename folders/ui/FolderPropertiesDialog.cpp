/*
 * Shows the given folders in a read-only table and fills in their message counts from a worker
 * thread. The constructor builds the controls and rows and then starts the worker, which counts
 * folder by folder and posts the numbers to the user-interface thread, followed by one last call
 * that ends the counting phase. While m_counting is set, OK, Cancel and Enter merely ask the
 * worker to stop, and the dialog closes when that last call arrives. The worker itself does not
 * touch the table or the widgets.
 */
#include "folders/ui/FolderPropertiesDialog.h"

#include "uibase/DialogFrame.h"
#include "uibase/DialogTemplate.h"
#include "folders/ui/FolderTableModel.h"
#include "folders/MessageFiles.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

FolderPropertiesDialog::FolderPropertiesDialog(const FolderRecordList& treeFolders, QWidget* parent)
    : QDialog(parent, dialogWindowFlags()), m_treeFolders(treeFolders)
{
    setWindowTitle(QStringLiteral("EML Folders Property"));
    createControls();
    fillRows();
    std::vector<std::u16string> folders;
    folders.reserve(m_treeFolders.count());
    for (const auto& record : m_treeFolders)
        folders.push_back(record->folderPath);
    // The worker gets its own copy of the paths, so it does not read the record list. It starts
    // last because its posted counts refer to rows that must exist.
    m_worker = std::thread(&FolderPropertiesDialog::countThreadProc, this, std::move(folders));
}

// The stop request comes before the join so that the wait stays short, and the join is needed
// because destroying a joinable std::thread ends the program. Calls still queued to the dialog are
// dropped by QObject's destructor.
FolderPropertiesDialog::~FolderPropertiesDialog()
{
    m_countRun.stop();
    if (m_worker.joinable())
        m_worker.join();
}

void FolderPropertiesDialog::createControls()
{
    m_template = std::make_unique<DialogTemplate>(this, 366, 183);
    DialogTemplate& t = *m_template;
    m_rows = new FolderTableModel({QStringLiteral("EML Files Folder Name"), QStringLiteral("Display Folder Hierarchy"),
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
    t.place(kIdFolderList, m_gridFolders, 7, 7, 352, 148);
    // The widths add up to 40 less than the right edge: with an edge of 600, half is 300 and the
    // columns get 280, 180 and 100.
    const int halfRight = t.rightEdge(7, 352) / 2;
    m_gridFolders->setColumnWidth(kColumnPath, halfRight - 20);
    m_gridFolders->setColumnWidth(kColumnHierarchy, halfRight - 120);
    m_gridFolders->setColumnWidth(kColumnItemCount, 100);

    QPushButton* ok = t.addButton(kIdOK, QStringLiteral("OK"), 205, 162, 50, 14);
    ok->setDefault(true);
    ok->hide();
    QPushButton* cancel = t.addButton(kIdCancel, QStringLiteral("Cancel"), 309, 162, 50, 14);
    connect(ok, &QPushButton::clicked, this, &FolderPropertiesDialog::onOK);
    connect(cancel, &QPushButton::clicked, this, &FolderPropertiesDialog::onCancel);
}

void FolderPropertiesDialog::fillRows()
{
    std::vector<FolderTableModel::Row> rows;
    rows.reserve(m_treeFolders.count());
    for (const auto& record : m_treeFolders) {
        // The count cell keeps an invalid QVariant, so it shows blank until setItemCount fills it.
        FolderTableModel::Row row(3);
        row[kColumnPath].value = QString::fromStdU16String(record->folderPath);
        row[kColumnHierarchy].value = QString::fromStdU16String(record->hierarchy);
        rows.push_back(std::move(row));
    }
    m_rows->appendRows(std::move(rows));
}

QWidget* FolderPropertiesDialog::control(int id) const
{
    return m_template->control(id);
}

// ---- The counting worker

void FolderPropertiesDialog::countThreadProc(std::vector<std::u16string> folders)
{
    fillItemCounts(folders);
    // Posted even after a stop, since a close put off by onOK or onCancel waits for it. Queued
    // calls to one object run in posting order, so it comes after the last count.
    QMetaObject::invokeMethod(this, [this] { onCountFinished(); }, Qt::QueuedConnection);
}

void FolderPropertiesDialog::fillItemCounts(const std::vector<std::u16string>& folders)
{
    for (size_t row = 0; row < folders.size(); ++row) {
        if (isCloseRequested())
            return;
        const int count = countMessageFiles(folders[row], m_countRun);
        if (isCloseRequested())
            return;  // the count was cut short
        const int rowNumber = static_cast<int>(row);
        QMetaObject::invokeMethod(this, [this, rowNumber, count] { setItemCount(rowNumber, count); },
                                  Qt::QueuedConnection);
    }
}

void FolderPropertiesDialog::setItemCount(int row, int count)
{
    m_rows->setCell(row, kColumnItemCount, count, false);
}

void FolderPropertiesDialog::onCountFinished()
{
    // The worker posted this call as its last step, so the join hardly waits.
    if (m_worker.joinable())
        m_worker.join();
    if (isCloseRequested())
        done(QDialog::Accepted);
    m_counting = 0;
}

// ---- Closing

void FolderPropertiesDialog::onOK()
{
    if (m_counting) {
        m_countRun.stop();
        return;
    }
    // done() is called directly because accept() is overridden to call onOK and would recurse.
    done(QDialog::Accepted);
}

void FolderPropertiesDialog::onCancel()
{
    if (m_counting) {
        m_countRun.stop();
        return;
    }
    done(QDialog::Rejected);
}

// The hidden OK button stays the Enter key's target.
void FolderPropertiesDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter on the numeric keypad carries KeypadModifier. QDialog clicks a default button only
    // while it is visible, so the hidden OK needs this handling.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            onOK();
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
