/*
 * Lets the user gather message folders in a table, by a search or one at a time, and name each
 * before OK copies the checked rows to m_resultFolders. A search runs on m_worker, which reports
 * through m_sink and a final queued call; onSearch, onSearchFinished and endSearch follow one
 * another, and m_searching stays true until the last. The Update column holds 0 for a row still to
 * be named and 1 for one whose name counts as taken; the naming methods work from that flag and
 * m_usedNames.
 */
#include "folders/ui/AddFoldersDialog.h"

#include "uibase/DialogFrame.h"
#include "folders/AddFolderValidation.h"
#include "folders/ui/FoundFolderTable.h"
#include "uibase/DialogTemplate.h"
#include "uibase/FolderBrowser.h"
#include "folders/ui/FolderTableModel.h"
#include "folders/FolderHierarchy.h"
#include "uibase/MessageBoxes.h"
#include "base/Text.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>


namespace {

constexpr int kSearchEndPauseMs = 400;

const char* const kNoFolderPath =
    "Please select the folder path using browse button to search for EML file folders.";

QString toQt(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// A message naming a value: "<<>>" is replaced at every occurrence.
QString withValue(const char* message, const std::u16string& value)
{
    return QString::fromUtf8(message).replace(QStringLiteral("<<>>"), toQt(value));
}

// The status line after a search that had to leave folders out.
QString skippedFoldersText(size_t count)
{
    return count == 1 ? QStringLiteral("1 folder could not be read.")
                      : QStringLiteral("%1 folders could not be read.").arg(count);
}

// Its tooltip: the first folders left out, each with the reason, long paths
// shortened in the middle. A first line without markup keeps it plain text,
// whatever the names hold.
QString skippedFoldersDetails(const std::vector<FolderSearchSink::SkippedFolder>& skipped,
                              const QFontMetrics& metrics)
{
    constexpr size_t kShown = 20;
    constexpr int kPathWidth = 400;
    QStringList lines{QStringLiteral("Folders that could not be read:")};
    for (size_t i = 0; i < skipped.size() && i < kShown; ++i) {
        // Only the path is shortened, to 400 pixels in the given font; the reason stays whole.
        const QString path = metrics.elidedText(toQt(skipped[i].path), Qt::ElideMiddle, kPathWidth);
        lines << path + QStringLiteral(": ") + toQt(skipped[i].reason);
    }
    // With 23 folders left out, 20 are listed and the last line reads "and 3 more".
    if (skipped.size() > kShown)
        lines << QStringLiteral("and %1 more").arg(skipped.size() - kShown);
    return lines.join(u'\n');
}

}  // namespace

// The sink's callbacks use the table and the status label, which createControls makes, so no
// search may start before it has run.
AddFoldersDialog::AddFoldersDialog(FolderRecordList& treeFolders, QWidget* parent)
    : QDialog(parent, dialogWindowFlags()),
      m_treeFolders(treeFolders),
      m_sink(
          this, [this](std::vector<std::u16string>&& folders) { onFoldersFound(std::move(folders)); },
          [this](const std::u16string& text) { m_status->setText(toQt(text)); })
{
    setWindowTitle(QStringLiteral("Add EML Files Folder"));
    createControls();
    m_hint->setText(QStringLiteral("If you want to change \"Custom Folder Hierarchy\" to Display the Hierarchy, "
                                      "then Click on \"Custom Folder Hierarchy\" Column's Item"));
    updateSearchButtons();
    updateStopButtonText();
    m_status->clear();
    // While there is no path and no row, this leaves Browse, OK and Cancel as the only usable
    // buttons.
    enableControls(true);
}

AddFoldersDialog::~AddFoldersDialog()
{
    // The worker uses the list sink and the scanner until it ends.
    m_scanner.runControl().stop();
    // Destroying a std::thread that is still joinable ends the program, so the join is needed even
    // when the worker has already returned.
    if (m_worker.joinable())
        m_worker.join();
}

void AddFoldersDialog::createControls()
{
    // Made before anything else, because every later lookup of a control by its id goes through
    // it.
    m_template = std::make_unique<DialogTemplate>(this, 429, 243);
    DialogTemplate& t = *m_template;
    t.place(-1, new QGroupBox(QStringLiteral("Add and Search EML Folder")), 7, 7, 415, 39);
    m_editFolderPath = new QLineEdit;
    // The user cannot type here, so a new path comes through onBrowse, which keeps m_folderPath in
    // step with the field.
    m_editFolderPath->setReadOnly(true);
    t.place(kIdFolderPath, m_editFolderPath, 21, 22, 225, 14);
    t.addButton(kIdBrowse, QStringLiteral("Browse..."), 255, 22, 50, 14);
    t.addButton(kIdSearch, QStringLiteral("Search"), 311, 22, 50, 14);
    t.addButton(kIdAdd, QStringLiteral("Add"), 366, 22, 50, 14);
    m_status = t.addStatic(kIdStatus, 10, 50, 236, 17);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t.addButton(kIdDefaultHierarchy, QStringLiteral("Default Hierarchy"), 245, 51, 66, 14);
    t.addButton(kIdRemove, QStringLiteral("Remove"), 317, 51, 50, 14);
    t.addButton(kIdRemoveAll, QStringLiteral("Remove All"), 372, 51, 50, 14);

    m_gridFolders = new FoundFolderTable(
        {QStringLiteral("EML Files Folder Name"), QStringLiteral("Custom Folder Hierarchy"), QStringLiteral("Update")});
    t.place(kIdFolderList, m_gridFolders, 7, 71, 415, 140);
    // Half the right edge is the base for both text columns: at 600 they get 280 and 200. The
    // Update column gets 0, as it holds the naming flag and not something to read.
    const int halfRight = t.rightEdge(7, 415) / 2;
    m_gridFolders->setColumnWidths({halfRight - 20, halfRight - 100, 0});

    m_hint = t.addStatic(kIdHint, 7, 219, 301, 20);
    m_hint->setWordWrap(true);
    QPushButton* ok = t.addButton(kIdOK, QStringLiteral("OK"), 317, 222, 50, 14);
    ok->setDefault(true);
    // One button does two jobs: updateStopButtonText sets its label and onStop picks its action,
    // both from m_searching.
    t.addButton(kIdStop, QStringLiteral("Cancel"), 372, 222, 50, 14);

    connect(t.button(kIdBrowse), &QPushButton::clicked, this, &AddFoldersDialog::onBrowse);
    connect(t.button(kIdSearch), &QPushButton::clicked, this, &AddFoldersDialog::onSearch);
    connect(t.button(kIdAdd), &QPushButton::clicked, this, &AddFoldersDialog::onAdd);
    connect(t.button(kIdDefaultHierarchy), &QPushButton::clicked, this, &AddFoldersDialog::onDefaultHierarchy);
    connect(t.button(kIdRemove), &QPushButton::clicked, this, &AddFoldersDialog::onRemove);
    connect(t.button(kIdRemoveAll), &QPushButton::clicked, this, &AddFoldersDialog::onRemoveAll);
    connect(ok, &QPushButton::clicked, this, &AddFoldersDialog::onOK);
    connect(t.button(kIdStop), &QPushButton::clicked, this, &AddFoldersDialog::onStop);
}

QWidget* AddFoldersDialog::control(int id) const
{
    return m_template->control(id);
}

void AddFoldersDialog::showNotice(const QString& text)
{
    messageBoxes().showNotice(this, text);
}

// ---- State of the controls

void AddFoldersDialog::enableControls(bool enable)
{
    updateRowButtons(enable);
    // Stays usable while the rest is locked, since it is the way to end a search. This also brings
    // it back after onStop has switched it off.
    m_template->button(kIdStop)->setEnabled(true);
    m_gridFolders->setEnabled(enable);
    m_template->button(kIdBrowse)->setEnabled(enable);
    // Switching the controls on still leaves Search and Add off until a path is chosen.
    if (enable) {
        updateSearchButtons();
    } else {
        m_template->button(kIdSearch)->setEnabled(false);
        m_template->button(kIdAdd)->setEnabled(false);
    }
    m_template->button(kIdOK)->setEnabled(enable);
}

void AddFoldersDialog::updateRowButtons(bool enable)
{
    // The row count has its say even when `enable` is true, so callers can pass true after adding
    // or removing rows and get the right state.
    const bool rowsShown = enable && m_gridFolders->numberOfRows() > 0;
    for (const int id : {kIdDefaultHierarchy, kIdRemove, kIdRemoveAll})
        m_template->button(id)->setEnabled(rowsShown);
}

void AddFoldersDialog::updateStopButtonText()
{
    m_template->button(kIdStop)->setText(m_searching ? QStringLiteral("Stop") : QStringLiteral("Cancel"));
}

void AddFoldersDialog::updateSearchButtons()
{
    const bool hasPath = !m_folderPath.empty();
    m_template->button(kIdSearch)->setEnabled(hasPath);
    m_template->button(kIdAdd)->setEnabled(hasPath);
}

// ---- Rows

std::u16string AddFoldersDialog::cellText(int row, int column) const
{
    return m_gridFolders->folderModel().cellText(row, column).toStdU16String();
}

// Reads the naming flag: 1 for a row whose hierarchy is settled, 0 for one that
// assignMissingHierarchies will name.
int AddFoldersDialog::rowFlag(int row) const
{
    return m_gridFolders->folderModel().cellValue(row, kColumnUpdate).toInt();
}

// Name and flag are written together. A name left with flag 0 would not count as taken and would
// be replaced at the next assignMissingHierarchies.
void AddFoldersDialog::setHierarchy(int row, const std::u16string& name, int flag)
{
    FolderTableModel& model = m_gridFolders->folderModel();
    model.setCell(row, kColumnHierarchy, toQt(name), true);
    model.setCell(row, kColumnUpdate, flag, false);
}

// Compares the exact text, so a path differing only in case counts as another folder. The tree is
// not looked at here; onOK checks against it.
bool AddFoldersDialog::isFolderListed(const std::u16string& path) const
{
    const QString wanted = toQt(path);
    const FolderTableModel& model = m_gridFolders->folderModel();
    for (int row = 0; row < model.numberOfRows(); ++row) {
        if (model.cellText(row, kColumnPath) == wanted)
            return true;
    }
    return false;
}

std::vector<std::u16string> AddFoldersDialog::listedFolders() const
{
    std::vector<std::u16string> folders;
    folders.reserve(m_gridFolders->numberOfRows());
    for (int row = 0; row < m_gridFolders->numberOfRows(); ++row)
        folders.push_back(cellText(row, kColumnPath));
    return folders;
}

// ---- Commands

void AddFoldersDialog::onBrowse()
{
    m_folderPath = m_editFolderPath->text().toStdU16String();
    const QString chosen = folderBrowser().chooseFolder(this, QStringLiteral("Select The Target Folder"));
    // An empty result means nothing was chosen, and then both the field and m_folderPath keep the
    // old path.
    if (!chosen.isEmpty()) {
        m_folderPath = chosen.toStdU16String();
        m_editFolderPath->setText(chosen);
    }
    updateSearchButtons();
}

void AddFoldersDialog::onSearch()
{
    if (m_folderPath.empty()) {
        showNotice(QString::fromUtf8(kNoFolderPath));
        return;
    }
    if (m_worker.joinable())
        m_worker.join();  // the previous search has already ended
    // Lifts the stop that an earlier onStop may have left on the scanner, which is shared by all
    // searches of this dialog.
    m_scanner.runControl().resume();
    enableControls(false);
    m_searching = true;
    updateStopButtonText();
    // The listed paths are copied out of the table before the worker starts, because widgets may
    // be used only on the user-interface thread.
    m_sink.setListedRows(listedFolders());
    // Indexed by path once per search, so onFoldersFound looks each folder up instead of walking
    // the tree for it.
    m_treeHierarchies.clear();
    for (const auto& record : m_treeFolders)
        m_treeHierarchies.emplace(record->folderPath, record->hierarchy);
    m_status->setToolTip(QString());
    // The join above must come first, as assigning over a joinable std::thread ends the program.
    // The worker gets its own copy of the path.
    m_worker = std::thread(&AddFoldersDialog::searchThreadProc, this, m_folderPath);
}

void AddFoldersDialog::searchThreadProc(std::u16string root)
{
    // An empty root skips the walk but not the call below, without which the controls would stay
    // locked.
    if (!root.empty())
        m_scanner.searchFolders(root, &m_sink, &m_sink, &m_sink);
    // Queued, so that it runs on the dialog's thread: onSearchFinished joins this worker, which
    // the worker cannot do itself.
    QMetaObject::invokeMethod(this, [this] { onSearchFinished(); }, Qt::QueuedConnection);
}

// Builds the rows of a batch first and appends them in one call, so the table changes once per
// batch and not once per folder.
void AddFoldersDialog::onFoldersFound(std::vector<std::u16string>&& folders)
{
    std::vector<FolderTableModel::Row> rows;
    rows.reserve(folders.size());
    for (const std::u16string& folder : folders) {
        FolderTableModel::Row row(3);
        row[kColumnPath].value = toQt(folder);
        row[kColumnHierarchy].value = QString();
        row[kColumnHierarchy].editable = true;
        // 0 leaves the naming to endSearch, when all rows are in the table. A folder from the tree
        // gets 1 below and so keeps the tree's name.
        row[kColumnUpdate].value = 0;
        // A folder already in the tree shows under its name there, greyed, and is not checked.
        const auto inTree = m_treeHierarchies.find(folder);
        if (inTree != m_treeHierarchies.end()) {
            row[kColumnHierarchy].value = toQt(inTree->second);
            row[kColumnUpdate].value = 1;
            row[kColumnPath].textColour = FolderTableModel::kGreyed;
            row[kColumnHierarchy].textColour = FolderTableModel::kGreyed;
        }
        rows.push_back(std::move(row));
    }
    m_gridFolders->folderModel().appendRows(std::move(rows));
}

void AddFoldersDialog::onSearchFinished()
{
    // Whatever the sink still holds must be in the table before endSearch, which names and checks
    // the rows it finds there.
    m_sink.deliver();
    // Posting this call was the worker's last step, so the join does not hold up the window for
    // long.
    if (m_worker.joinable())
        m_worker.join();
    // The last rows stay in view a moment before the controls come back.
    QTimer::singleShot(kSearchEndPauseMs, Qt::PreciseTimer, this, [this] { endSearch(); });
}

void AddFoldersDialog::endSearch()
{
    // Cleared before the button text is updated, since the text is chosen from it.
    m_searching = false;
    updateStopButtonText();
    enableControls(true);
    m_gridFolders->viewport()->update();
    // Removes the last progress text; the line stays empty unless folders were left out.
    m_status->clear();
    const std::vector<FolderSearchSink::SkippedFolder> skipped = m_sink.takeSkippedFolders();
    if (!skipped.empty()) {
        m_status->setText(skippedFoldersText(skipped.size()));
        m_status->setToolTip(skippedFoldersDetails(skipped, m_status->fontMetrics()));
    }
    // Rows from the search still carry flag 0 and get their default names here; rows flagged 1,
    // such as those added by hand, are passed over.
    assignMissingHierarchies();
    m_gridFolders->checkNewRows();
    // A close asked for during the search was held back by reject() and is carried out now that
    // the worker has ended.
    if (m_closeWhenStopped) {
        m_closeWhenStopped = false;
        QDialog::reject();
    }
}

void AddFoldersDialog::onStop()
{
    if (m_searching) {
        // The stop is only a request: m_searching stays true until endSearch, so the button is
        // switched off against further clicks until then.
        m_template->button(kIdStop)->setEnabled(false);
        m_scanner.runControl().stop();
        return;
    }
    QDialog::reject();
}

// Escape and the window's close button arrive here. During a search the wish to close is only
// noted and the search stopped; endSearch then closes the dialog.
void AddFoldersDialog::reject()
{
    if (m_searching) {
        m_closeWhenStopped = true;
        onStop();
        return;
    }
    QDialog::reject();
}

void AddFoldersDialog::onRemove()
{
    if (!m_gridFolders->anyRowSelected()) {
        showNotice(QStringLiteral("Please Select at least one folder."));
        return;
    }
    if (!messageBoxes().askYesNo(this, QStringLiteral("Are you sure you want to remove selected files?"),
                                 QStringLiteral("Confirmation")))
        return;
    const int rows = m_gridFolders->numberOfRows();
    // The rows are marked first and removed together, as removing them one by one would shift the
    // numbers of those that follow.
    std::vector<bool> remove(rows, false);
    const QItemSelectionModel* selection = m_gridFolders->selectionModel();
    bool anySelected = false;
    for (int row = 0; row < rows; ++row) {
        remove[row] = selection->isRowSelected(row, QModelIndex());
        anySelected = anySelected || remove[row];
    }
    // A current row without highlighted rows is the one the user means.
    const int current = m_gridFolders->currentIndex().row();
    // The row number is -1 when there is no current row, hence the lower bound.
    if (!anySelected && current >= 0 && current < rows)
        remove[current] = true;
    m_gridFolders->folderModel().removeRows(remove);
    // Checked rows may be among those removed, so the checks are counted again.
    m_gridFolders->recountChecks();
    m_gridFolders->viewport()->update();
    // If no row is left, this switches the row buttons off.
    updateRowButtons(true);
}

void AddFoldersDialog::onRemoveAll()
{
    m_gridFolders->folderModel().removeAllRows();
    m_gridFolders->recountChecks();
    updateRowButtons(true);
}

void AddFoldersDialog::onAdd()
{
    if (m_folderPath.empty()) {
        showNotice(QString::fromUtf8(kNoFolderPath));
        return;
    }
    if (isFolderListed(m_folderPath)) {
        showNotice(QStringLiteral("EML folder already exists."));
        return;
    }
    // The check below uses the same scanner as the search, so a stop left from the last search is
    // lifted first.
    m_scanner.runControl().resume();
    if (!m_scanner.folderHasMessageFile(m_folderPath)) {
        showNotice(QStringLiteral("Selected folder have no EML File."));
        return;
    }
    // Gathered afresh each time, since rows may have been edited or removed since the last time.
    collectUsedNames();
    const std::u16string name = takeDefaultName(m_folderPath);
    FolderTableModel::Row row(3);
    row[kColumnPath].value = toQt(m_folderPath);
    row[kColumnHierarchy].value = toQt(name);
    row[kColumnHierarchy].editable = true;
    // Marks the name as settled, so that a later search does not give this row a new one.
    row[kColumnUpdate].value = 1;
    m_gridFolders->folderModel().appendRow(std::move(row));
    updateRowButtons(true);
}

void AddFoldersDialog::onDefaultHierarchy()
{
    // All flags are cleared before any name is made. The old names then no longer count as taken,
    // and a row can get its plain default back instead of a numbered one.
    for (int row = 0; row < m_gridFolders->numberOfRows(); ++row)
        setHierarchy(row, std::u16string(), 0);
    assignMissingHierarchies();
}

// ---- Display hierarchies

// The tree's hierarchies count as taken, by the same rule OK refuses a clash with them, so the
// names the dialog makes never clash.
void AddFoldersDialog::collectUsedNames()
{
    // Clearing also drops the remembered numbers, which hold only as long as no name is taken
    // away.
    m_usedNames.clear();
    for (const auto& record : m_treeFolders)
        m_usedNames.append(record->hierarchy);
    for (int row = 0; row < m_gridFolders->numberOfRows(); ++row) {
        // A row flagged 0 is about to be named, so its present text blocks nothing.
        if (rowFlag(row) == 1)
            m_usedNames.append(cellText(row, kColumnHierarchy));
    }
}

bool AddFoldersDialog::isNameUsed(std::u16string_view name) const
{
    return m_usedNames.isNameUsed(name);
}

std::u16string AddFoldersDialog::makeDefaultHierarchy(const std::u16string& path) const
{
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide.
    return ::makeDefaultHierarchy(path, m_usedNames);
}

std::u16string AddFoldersDialog::makeUniqueName(const std::u16string& base)
{
    return ::makeUniqueName(base, m_usedNames);
}

// Relies on collectUsedNames having been called for the present state of the table.
std::u16string AddFoldersDialog::takeDefaultName(const std::u16string& path)
{
    std::u16string name = makeUniqueName(makeDefaultHierarchy(path));
    // Recorded at once, so that the next folder with the same default name gets a different one.
    m_usedNames.append(name);
    return name;
}

void AddFoldersDialog::assignDefaultHierarchy(int row, const std::u16string& path)
{
    // An empty path stands for the one in the row's own path cell.
    const std::u16string name = takeDefaultName(path.empty() ? cellText(row, kColumnPath) : path);
    setHierarchy(row, name, 1);
}

void AddFoldersDialog::assignMissingHierarchies()
{
    // Once before the loop is enough, because takeDefaultName adds each new name as it goes.
    collectUsedNames();
    for (int row = 0; row < m_gridFolders->numberOfRows(); ++row) {
        if (rowFlag(row) == 0)
            assignDefaultHierarchy(row, std::u16string());
    }
}

TreeMatch AddFoldersDialog::findInTree(const std::u16string& path, const std::u16string& hierarchy) const
{
    return TreeFolderIndex(m_treeFolders).findInTree(path, hierarchy);
}

// ---- OK

void AddFoldersDialog::onOK()
{
    FolderTableModel& model = m_gridFolders->folderModel();
    const int rows = model.numberOfRows();
    if (rows == 0) {
        showNotice(QStringLiteral("Please add at least one EML file folder from the list by using add button or by "
                                  "using the search button."));
        return;
    }
    // Takes away the red that an earlier refusal left, so that only the row refused this time
    // stands out.
    for (int row = 0; row < rows; ++row) {
        for (const int column : {kColumnPath, kColumnHierarchy}) {
            if (model.textColour(row, column) != FolderTableModel::kGreyed)  // greyed rows stay grey
                model.setTextColour(row, column, FolderTableModel::kBlack);
        }
    }
    if (model.checkedCount() == 0) {
        showNotice(QStringLiteral("Please select at least one EML folder from the list."));
        return;
    }

    // Unchecked rows are passed too, with their check state, so an index into this list is also
    // the row number in the table.
    std::vector<AddFolderRow> checkRows(rows);
    for (int row = 0; row < rows; ++row)
        checkRows[row] = {cellText(row, kColumnPath), cellText(row, kColumnHierarchy), model.rowCheck(row) == 1};
    const AddFolderValidation check = validateFoldersToAdd(checkRows, m_treeFolders);
    const int failedRow = check.row;
    if (check.failure != AddFolderFailure::None) {
        // The refused row may lie anywhere in a long search result: it is brought into view.
        m_gridFolders->selectRow(failedRow);
        m_gridFolders->scrollTo(model.index(failedRow, kColumnHierarchy));
    }
    const std::u16string& path = check.path;
    const std::u16string& hierarchy = check.hierarchy;
    // Only None closes the dialog; each failure marks a cell, tells the user and leaves the table
    // open for changes.
    switch (check.failure) {
    case AddFolderFailure::None:
        // Filled before accept(), so the result is complete when the dialog closes.
        collectCheckedFolders();
        accept();
        return;
    case AddFolderFailure::PathInTree:
        // An empty cell has no text for the red to show on, so it is given a word first.
        if (path.empty())
            model.setCellText(failedRow, kColumnPath, QStringLiteral("Unknown"));
        model.setTextColour(failedRow, kColumnPath, FolderTableModel::kRed);
        showNotice(withValue("EML Folder \"<<>>\" already added in the Tree.", path));
        return;
    case AddFolderFailure::HierarchyInTree:
        model.setTextColour(failedRow, kColumnHierarchy, FolderTableModel::kRed);
        showNotice(withValue("Folder Hierarchy \"<<>>\" already added in Tree.", hierarchy));
        return;
    case AddFolderFailure::Empty:
        model.setCellText(failedRow, kColumnHierarchy, QStringLiteral("Unknown"));
        model.setTextColour(failedRow, kColumnHierarchy, FolderTableModel::kRed);
        showNotice(QStringLiteral("Folder Hierarchy must be required."));
        return;
    case AddFolderFailure::Duplicate:
        model.setTextColour(failedRow, kColumnHierarchy, FolderTableModel::kRed);
        showNotice(withValue("Folder Hierarchy \"<<>>\" cannot be same.", hierarchy));
        return;
    }
}

void AddFoldersDialog::collectCheckedFolders()
{
    // Emptied first, so the result holds just the rows checked at this OK, in table order.
    m_resultFolders.removeAll();
    for (int row = 0; row < m_gridFolders->numberOfRows(); ++row) {
        if (m_gridFolders->folderModel().rowCheck(row) != 0)
            m_resultFolders.append(cellText(row, kColumnPath), cellText(row, kColumnHierarchy));
    }
}
