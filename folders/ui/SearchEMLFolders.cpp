/*
 * Runs the dialog that gathers message folders, names them and hands over the checked ones.
 * OnSearch starts a worker whose finds come back through m_sink to OnFoldersFound as unnamed rows;
 * the queued OnSearchFinished then joins the worker, names the rows and sets their checks. OnAdd
 * appends a single, already named row without a worker. The Update column holds 1 once a row has
 * been named and 0 before, and the naming methods rely on it. OnOK validates the checked rows and
 * fills m_pResultFolders. A close during a search is put off until the worker has ended.
 */
#include "SearchEMLFolders.h"

#include "CheckBoxBCGPGridCtrl.h"
#include "DialogTemplate.h"
#include "FolderBrowser.h"
#include "FolderGridModel.h"
#include "FolderHierarchy.h"
#include "MessageBoxes.h"
#include "Text.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <chrono>
#include <unordered_set>

namespace {

const char* const kNoFolderPath =
    "Please select the folder path using browse button to search for EML file folders.";

QString ToQt(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// A message naming a value: "<<>>" is replaced at every occurrence.
QString WithValue(const char* message, const std::u16string& value)
{
    return QString::fromUtf8(message).replace(QStringLiteral("<<>>"), ToQt(value));
}

// The reasons for which OnOK can refuse a row; each leads to its own message.
enum class OkFailure { None, Empty, Duplicate, PathInTree, HierarchyInTree };

// The status line after a search that had to leave folders out.
QString SkippedFoldersText(size_t count)
{
    return count == 1 ? QStringLiteral("1 folder could not be read.")
                      : QStringLiteral("%1 folders could not be read.").arg(count);
}

// Its tooltip: the first folders left out, each with the reason, long paths
// shortened in the middle. A first line without markup keeps it plain text,
// whatever the names hold.
QString SkippedFoldersDetails(const std::vector<CFolderSearchSink::SkippedFolder>& skipped,
                              const QFontMetrics& metrics)
{
    // Limits the tooltip's length: with 23 folders left out, 20 are listed and the last line reads
    // "and 3 more".
    constexpr size_t kShown = 20;
    constexpr int kPathWidth = 400;
    QStringList lines{QStringLiteral("Folders that could not be read:")};
    for (size_t i = 0; i < skipped.size() && i < kShown; ++i) {
        const QString path = metrics.elidedText(ToQt(skipped[i].path), Qt::ElideMiddle, kPathWidth);
        lines << path + QStringLiteral(": ") + ToQt(skipped[i].reason);
    }
    if (skipped.size() > kShown)
        lines << QStringLiteral("and %1 more").arg(skipped.size() - kShown);
    return lines.join(u'\n');
}

}  // namespace

CSearchEMLFolders::CSearchEMLFolders(CEMLFolderList& treeFolders, QWidget* parent)
    : QDialog(parent),
      m_pTreeFolders(treeFolders),
      m_sink(
          this, [this](std::vector<std::u16string>&& folders) { OnFoldersFound(std::move(folders)); },
          [this](const std::u16string& text) { m_stcStatus->setText(ToQt(text)); })
{
    setWindowTitle(QStringLiteral("Add EML Files Folder"));
    CreateControls();
    m_stcHint->setText(QStringLiteral("If you want to change \"Custom Folder Hierarchy\" to Display the Hierarchy, "
                                      "then Click on \"Custom Folder Hierarchy\" Column's Item"));
    UpdateSearchButtons();
    UpdateStopButtonText();
    m_stcStatus->clear();
    EnableControls(true);
}

// Sets the stop state before joining, so that the scanner can end early; a joinable std::thread
// must not be destroyed, as that ends the program.
CSearchEMLFolders::~CSearchEMLFolders()
{
    // The worker uses the list sink and the scanner until it ends.
    m_scanner.m_nRunState = kRunStateStop;
    if (m_worker.joinable())
        m_worker.join();
}

void CSearchEMLFolders::CreateControls()
{
    m_template = std::make_unique<CDialogTemplate>(this, 429, 243);
    CDialogTemplate& t = *m_template;
    t.Place(-1, new QGroupBox(QStringLiteral("Add and Search EML Folder")), 7, 7, 415, 39);
    m_editFolderPath = new QLineEdit;
    m_editFolderPath->setReadOnly(true);
    t.Place(kIdFolderPath, m_editFolderPath, 21, 22, 225, 14);
    t.AddButton(kIdBrowse, QStringLiteral("Browse..."), 255, 22, 50, 14);
    t.AddButton(kIdSearch, QStringLiteral("Search"), 311, 22, 50, 14);
    t.AddButton(kIdAdd, QStringLiteral("Add"), 366, 22, 50, 14);
    m_stcStatus = t.AddStatic(kIdStatus, 10, 50, 236, 17);
    m_stcStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t.AddButton(kIdDefaultHierarchy, QStringLiteral("Default Hierarchy"), 245, 51, 66, 14);
    t.AddButton(kIdRemove, QStringLiteral("Remove"), 317, 51, 50, 14);
    t.AddButton(kIdRemoveAll, QStringLiteral("Remove All"), 372, 51, 50, 14);

    m_gridFolders = new CCheckBoxBCGPGridCtrl(
        {QStringLiteral("EML Files Folder Name"), QStringLiteral("Custom Folder Hierarchy"), QStringLiteral("Update")});
    t.Place(kIdFolderList, m_gridFolders, 7, 71, 415, 140);
    // With a right edge of 600, half is 300 and the columns get 280, 200 and 0. The last one has
    // no width because it carries the flag that RowFlag reads.
    const int halfRight = t.RightEdge(7, 415) / 2;
    m_gridFolders->SetColumnWidths({halfRight - 20, halfRight - 100, 0});

    m_stcHint = t.AddStatic(kIdHint, 7, 219, 301, 20);
    m_stcHint->setWordWrap(true);
    QPushButton* ok = t.AddButton(kIdOK, QStringLiteral("OK"), 317, 222, 50, 14);
    ok->setDefault(true);
    // One button serves as Stop during a search and as Cancel otherwise; UpdateStopButtonText
    // changes its label and OnStop tells the cases apart.
    t.AddButton(kIdStop, QStringLiteral("Cancel"), 372, 222, 50, 14);

    connect(t.Button(kIdBrowse), &QPushButton::clicked, this, &CSearchEMLFolders::OnBrowse);
    connect(t.Button(kIdSearch), &QPushButton::clicked, this, &CSearchEMLFolders::OnSearch);
    connect(t.Button(kIdAdd), &QPushButton::clicked, this, &CSearchEMLFolders::OnAdd);
    connect(t.Button(kIdDefaultHierarchy), &QPushButton::clicked, this, &CSearchEMLFolders::OnDefaultHierarchy);
    connect(t.Button(kIdRemove), &QPushButton::clicked, this, &CSearchEMLFolders::OnRemove);
    connect(t.Button(kIdRemoveAll), &QPushButton::clicked, this, &CSearchEMLFolders::OnRemoveAll);
    connect(ok, &QPushButton::clicked, this, &CSearchEMLFolders::OnOK);
    connect(t.Button(kIdStop), &QPushButton::clicked, this, &CSearchEMLFolders::OnStop);
}

QWidget* CSearchEMLFolders::Control(int id) const
{
    return m_template->Control(id);
}

void CSearchEMLFolders::ShowNotice(const QString& text)
{
    MessageBoxes().ShowNotice(this, text);
}

// ---- State of the controls

void CSearchEMLFolders::EnableControls(bool enable)
{
    UpdateRowButtons(enable);
    // Stays usable in both states so that a running search can be stopped, and undoes the
    // disabling done by OnStop.
    m_template->Button(kIdStop)->setEnabled(true);
    m_gridFolders->setEnabled(enable);
    m_template->Button(kIdBrowse)->setEnabled(enable);
    // Search and Add also need a folder path, so enabling goes through UpdateSearchButtons rather
    // than switching them on outright.
    if (enable) {
        UpdateSearchButtons();
    } else {
        m_template->Button(kIdSearch)->setEnabled(false);
        m_template->Button(kIdAdd)->setEnabled(false);
    }
    m_template->Button(kIdOK)->setEnabled(enable);
}

void CSearchEMLFolders::UpdateRowButtons(bool enable)
{
    const bool rowsShown = enable && m_gridFolders->RowCount() > 0;
    for (const int id : {kIdDefaultHierarchy, kIdRemove, kIdRemoveAll})
        m_template->Button(id)->setEnabled(rowsShown);
}

void CSearchEMLFolders::UpdateStopButtonText()
{
    m_template->Button(kIdStop)->setText(m_bSearching ? QStringLiteral("Stop") : QStringLiteral("Cancel"));
}

void CSearchEMLFolders::UpdateSearchButtons()
{
    const bool hasPath = !m_strFolderPath.empty();
    m_template->Button(kIdSearch)->setEnabled(hasPath);
    m_template->Button(kIdAdd)->setEnabled(hasPath);
}

// ---- Rows

std::u16string CSearchEMLFolders::CellText(int row, int column) const
{
    return m_gridFolders->Model().CellText(row, column).toStdU16String();
}

// Returns 1 for a row whose hierarchy name counts as taken and 0 for one still waiting for a
// default name.
int CSearchEMLFolders::RowFlag(int row) const
{
    return m_gridFolders->Model().CellValue(row, kColumnUpdate).toInt();
}

// Name and flag are written together, because CollectUsedNames and AssignMissingHierarchies decide
// by the flag and not by whether the name is empty. The name stays editable, the flag does not.
void CSearchEMLFolders::SetHierarchy(int row, const std::u16string& name, int flag)
{
    CFolderGridModel& model = m_gridFolders->Model();
    model.SetCell(row, kColumnHierarchy, ToQt(name), true);
    model.SetCell(row, kColumnUpdate, flag, false);
}

bool CSearchEMLFolders::IsFolderListed(const std::u16string& path) const
{
    const QString wanted = ToQt(path);
    const CFolderGridModel& model = m_gridFolders->Model();
    for (int row = 0; row < model.RowCount(); ++row) {
        if (model.CellText(row, kColumnPath) == wanted)
            return true;
    }
    return false;
}

std::vector<std::u16string> CSearchEMLFolders::ListedFolders() const
{
    std::vector<std::u16string> folders;
    folders.reserve(m_gridFolders->RowCount());
    for (int row = 0; row < m_gridFolders->RowCount(); ++row)
        folders.push_back(CellText(row, kColumnPath));
    return folders;
}

// ---- Commands

void CSearchEMLFolders::OnBrowse()
{
    // The path is taken from the box first, so an empty choice keeps what is shown there.
    m_strFolderPath = m_editFolderPath->text().toStdU16String();
    const QString chosen = FolderBrowser().ChooseFolder(this, QStringLiteral("Select The Target Folder"));
    if (!chosen.isEmpty()) {
        m_strFolderPath = chosen.toStdU16String();
        m_editFolderPath->setText(chosen);
    }
    UpdateSearchButtons();
}

void CSearchEMLFolders::OnSearch()
{
    if (m_strFolderPath.empty()) {
        ShowNotice(QString::fromUtf8(kNoFolderPath));
        return;
    }
    if (m_worker.joinable())
        m_worker.join();  // the previous search has already ended
    // OnStop leaves the state at stop, so it has to be set back before the worker starts.
    m_scanner.m_nRunState = kRunStateRun;
    EnableControls(false);
    m_bSearching = true;
    UpdateStopButtonText();
    // The listed paths are gathered before the worker starts, since widgets must not be read from
    // another thread. EnableControls(false) above keeps the user from changing the rows meanwhile.
    m_sink.SetListedRows(ListedFolders());
    m_stcStatus->setToolTip(QString());
    m_worker = std::thread(&CSearchEMLFolders::SearchThreadProc, this, m_strFolderPath);
}

void CSearchEMLFolders::SearchThreadProc(std::u16string root)
{
    // Without a root the scan is skipped, but the finish is still posted, as nothing else turns
    // the controls back on.
    if (!root.empty())
        m_scanner.SearchFolders(root, &m_sink, &m_sink, &m_sink);
    QMetaObject::invokeMethod(this, [this] { OnSearchFinished(); }, Qt::QueuedConnection);
}

// Adds one batch as unnamed rows. Flag 0 marks them for AssignMissingHierarchies, which runs once
// the search has ended and can then avoid names already taken.
void CSearchEMLFolders::OnFoldersFound(std::vector<std::u16string>&& folders)
{
    std::vector<CFolderGridModel::Row> rows;
    rows.reserve(folders.size());
    for (const std::u16string& folder : folders) {
        CFolderGridModel::Row row(3);
        row[kColumnPath].value = ToQt(folder);
        row[kColumnHierarchy].value = QString();
        row[kColumnHierarchy].editable = true;
        row[kColumnUpdate].value = 0;
        rows.push_back(std::move(row));
    }
    m_gridFolders->Model().AppendRows(std::move(rows));
}

void CSearchEMLFolders::OnSearchFinished()
{
    // Folders still waiting in the sink have to become rows before the naming and checking below,
    // or they would miss both.
    m_sink.Deliver();
    if (m_worker.joinable())
        m_worker.join();
    m_bSearching = false;
    UpdateStopButtonText();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EnableControls(true);
    m_gridFolders->viewport()->update();
    m_stcStatus->clear();
    const std::vector<CFolderSearchSink::SkippedFolder> skipped = m_sink.TakeSkippedFolders();
    if (!skipped.empty()) {
        m_stcStatus->setText(SkippedFoldersText(skipped.size()));
        m_stcStatus->setToolTip(SkippedFoldersDetails(skipped, m_stcStatus->fontMetrics()));
    }
    AssignMissingHierarchies();
    m_gridFolders->CheckNewRows();
    // Carries out a close that reject() put off. The worker is joined by now and m_bSearching is
    // false, so nothing holds the dialog open.
    if (m_bCloseWhenStopped) {
        m_bCloseWhenStopped = false;
        QDialog::reject();
    }
}

void CSearchEMLFolders::OnStop()
{
    if (m_bSearching) {
        // Prevents a second press while the worker winds down; OnSearchFinished enables the button
        // again through EnableControls.
        m_template->Button(kIdStop)->setEnabled(false);
        // This is only a request. The search counts as running until OnSearchFinished clears
        // m_bSearching, and folders found so far stay in the list.
        m_scanner.m_nRunState = kRunStateStop;
        return;
    }
    QDialog::reject();
}

// Escape and the window's close button arrive here too. During a search the wish to close is
// remembered and the worker told to stop, because the dialog has to outlive it.
void CSearchEMLFolders::reject()
{
    if (m_bSearching) {
        m_bCloseWhenStopped = true;
        OnStop();
        return;
    }
    QDialog::reject();
}

void CSearchEMLFolders::OnRemove()
{
    if (!m_gridFolders->AnyRowSelected()) {
        ShowNotice(QStringLiteral("Please Select at least one folder."));
        return;
    }
    if (!MessageBoxes().AskYesNo(this, QStringLiteral("Are you sure you want to remove selected files?"),
                                 QStringLiteral("Confirmation")))
        return;
    const int rows = m_gridFolders->RowCount();
    std::vector<bool> remove(rows, false);
    const QItemSelectionModel* selection = m_gridFolders->selectionModel();
    bool anySelected = false;
    for (int row = 0; row < rows; ++row) {
        remove[row] = selection->isRowSelected(row, QModelIndex());
        anySelected = anySelected || remove[row];
    }
    // A current row without highlighted rows is the one the user means.
    const int current = m_gridFolders->currentIndex().row();
    if (!anySelected && current >= 0 && current < rows)
        remove[current] = true;
    m_gridFolders->Model().RemoveRows(remove);
    m_gridFolders->RecountChecks();
    m_gridFolders->viewport()->update();
    // Turns the row buttons off if the list is now empty.
    UpdateRowButtons(true);
}

void CSearchEMLFolders::OnRemoveAll()
{
    m_gridFolders->Model().RemoveAllRows();
    m_gridFolders->RecountChecks();
    UpdateRowButtons(true);
}

void CSearchEMLFolders::OnAdd()
{
    if (m_strFolderPath.empty()) {
        ShowNotice(QString::fromUtf8(kNoFolderPath));
        return;
    }
    if (IsFolderListed(m_strFolderPath)) {
        ShowNotice(QStringLiteral("EML folder already exists."));
        return;
    }
    // A stopped search leaves the scanner at stop, which would otherwise still hold for this
    // check.
    m_scanner.m_nRunState = kRunStateRun;
    if (!m_scanner.FolderHasMessageFile(m_strFolderPath)) {
        ShowNotice(QStringLiteral("Selected folder have no EML File."));
        return;
    }
    // Rebuilds the list of taken names from the rows, so names of removed rows are free again and
    // the new one is measured against current names.
    CollectUsedNames();
    const std::u16string name = TakeDefaultName(m_strFolderPath);
    CFolderGridModel::Row row(3);
    row[kColumnPath].value = ToQt(m_strFolderPath);
    row[kColumnHierarchy].value = ToQt(name);
    row[kColumnHierarchy].editable = true;
    row[kColumnUpdate].value = 1;
    m_gridFolders->Model().AppendRow(std::move(row));
    UpdateRowButtons(true);
}

void CSearchEMLFolders::OnDefaultHierarchy()
{
    // All flags are cleared before any name is given. Otherwise the old names would count as
    // taken, and a folder could not get its own default name back. Names typed by the user are
    // lost.
    for (int row = 0; row < m_gridFolders->RowCount(); ++row)
        SetHierarchy(row, std::u16string(), 0);
    AssignMissingHierarchies();
}

// ---- Display hierarchies

void CSearchEMLFolders::CollectUsedNames()
{
    m_lstUsedNames.Clear();
    for (int row = 0; row < m_gridFolders->RowCount(); ++row) {
        if (RowFlag(row) == 1)
            m_lstUsedNames.Append(CellText(row, kColumnHierarchy));
    }
}

bool CSearchEMLFolders::IsNameUsed(std::u16string_view name) const
{
    return m_lstUsedNames.IsNameUsed(name);
}

std::u16string CSearchEMLFolders::MakeDefaultHierarchy(const std::u16string& path) const
{
    return ::MakeDefaultHierarchy(path, m_lstUsedNames);
}

std::u16string CSearchEMLFolders::MakeUniqueName(const std::u16string& base)
{
    return ::MakeUniqueName(base, m_lstUsedNames);
}

// Appending the name at once lets the next call see it, so two folders that would get the same
// default end up with different names.
std::u16string CSearchEMLFolders::TakeDefaultName(const std::u16string& path)
{
    std::u16string name = MakeUniqueName(MakeDefaultHierarchy(path));
    m_lstUsedNames.Append(name);
    return name;
}

// An empty path stands for the path in the row itself.
void CSearchEMLFolders::AssignDefaultHierarchy(int row, const std::u16string& path)
{
    const std::u16string name = TakeDefaultName(path.empty() ? CellText(row, kColumnPath) : path);
    SetHierarchy(row, name, 1);
}

void CSearchEMLFolders::AssignMissingHierarchies()
{
    // Names already given are collected first. With flags 1, 0, 0 the second row avoids the first
    // row's name, and the third avoids both, since TakeDefaultName adds to the list.
    CollectUsedNames();
    for (int row = 0; row < m_gridFolders->RowCount(); ++row) {
        if (RowFlag(row) == 0)
            AssignDefaultHierarchy(row, std::u16string());
    }
}

TreeMatch CSearchEMLFolders::FindInTree(const std::u16string& path, const std::u16string& hierarchy) const
{
    return CTreeFolderIndex(m_pTreeFolders).FindInTree(path, hierarchy);
}

// ---- OK

void CSearchEMLFolders::OnOK()
{
    CFolderGridModel& model = m_gridFolders->Model();
    const int rows = model.RowCount();
    if (rows == 0) {
        ShowNotice(QStringLiteral("Please add at least one EML file folder from the list by using add button or by "
                                  "using the search button."));
        return;
    }
    // Removes the red left by an earlier refused OK, also on rows that are unchecked now.
    for (int row = 0; row < rows; ++row) {
        model.SetTextColour(row, kColumnPath, CFolderGridModel::kBlack);
        model.SetTextColour(row, kColumnHierarchy, CFolderGridModel::kBlack);
    }
    if (model.CheckedCount() == 0) {
        ShowNotice(QStringLiteral("Please select at least one EML folder from the list."));
        return;
    }

    const CTreeFolderIndex tree(m_pTreeFolders);
    std::unordered_set<std::u16string> accepted;
    OkFailure failure = OkFailure::None;
    int failedRow = -1;
    std::u16string hierarchy;
    std::u16string path;
    // Ends at the first refused row, so failedRow, hierarchy and path still describe it when the
    // message is built.
    for (int row = 0; row < rows && failure == OkFailure::None; ++row) {
        // Unchecked rows are not examined, so an empty or repeated name there does not block OK.
        if (model.RowCheck(row) != 1)
            continue;
        failedRow = row;
        hierarchy = std::u16string(text::Trim(CellText(row, kColumnHierarchy)));
        path = CellText(row, kColumnPath);
        // Names are compared without outer blanks and letter case: "Inbox" followed by "inbox " is
        // a duplicate. The message shows the trimmed name in its own case.
        const std::u16string key = text::LowerAscii(hierarchy);
        if (hierarchy.empty()) {
            failure = OkFailure::Empty;
        } else if (accepted.count(key) != 0) {
            failure = OkFailure::Duplicate;
        } else {
            const TreeMatch match = tree.FindInTree(path, key);
            if (match == TreeMatch::Path)
                failure = OkFailure::PathInTree;
            else if (match == TreeMatch::Hierarchy)
                failure = OkFailure::HierarchyInTree;
            else
                accepted.insert(key);
        }
    }

    // Every refusal returns with the dialog still open, so the user can correct the marked row and
    // press OK again.
    switch (failure) {
    case OkFailure::None:
        // The result has to be complete by the time accept() closes the dialog.
        CollectCheckedFolders();
        accept();
        return;
    case OkFailure::PathInTree:
        // Gives an empty cell some text that the red can show on.
        if (path.empty())
            model.SetCellText(failedRow, kColumnPath, QStringLiteral("Unknown"));
        model.SetTextColour(failedRow, kColumnPath, CFolderGridModel::kRed);
        ShowNotice(WithValue("EML Folder \"<<>>\" already added in the Tree.", path));
        return;
    case OkFailure::HierarchyInTree:
        model.SetTextColour(failedRow, kColumnHierarchy, CFolderGridModel::kRed);
        ShowNotice(WithValue("Folder Hierarchy \"<<>>\" already added in Tree.", hierarchy));
        return;
    case OkFailure::Empty:
        model.SetCellText(failedRow, kColumnHierarchy, QStringLiteral("Unknown"));
        model.SetTextColour(failedRow, kColumnHierarchy, CFolderGridModel::kRed);
        ShowNotice(QStringLiteral("Folder Hierarchy must be required."));
        return;
    case OkFailure::Duplicate:
        model.SetTextColour(failedRow, kColumnHierarchy, CFolderGridModel::kRed);
        ShowNotice(WithValue("Folder Hierarchy \"<<>>\" cannot be same.", hierarchy));
        return;
    }
}

void CSearchEMLFolders::CollectCheckedFolders()
{
    // Starts from an empty result, so folders from an earlier call are not kept beside the new
    // ones.
    m_pResultFolders.RemoveAll();
    for (int row = 0; row < m_gridFolders->RowCount(); ++row) {
        if (m_gridFolders->Model().RowCheck(row) != 0)
            m_pResultFolders.Append(CellText(row, kColumnPath), CellText(row, kColumnHierarchy));
    }
}
