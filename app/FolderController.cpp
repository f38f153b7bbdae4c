/*
 * Brings folders and messages into the window's folder tree, from the last session, start-up and
 * handed-over paths, the recent list and the dialogs. Paths that do not come from a dialog are
 * examined on a pool thread by classifyInBackground, whose callback changes the tree back on the
 * controller's thread. Handed-over paths that meet an open modal dialog wait in m_pendingPaths
 * until a timer tries again. New records go into the tree's folder list first, then the tree is
 * rebuilt, and only then is a node selected.
 */
#include "app/FolderController.h"

#include "app/HandOverReader.h"
#include "app/MainWindow.h"
#include "folders/ui/AddFoldersDialog.h"
#include "folders/ui/CloseFoldersDialog.h"
#include "folders/ui/FolderPropertiesDialog.h"
#include "uibase/MessageBoxes.h"
#include "uibase/ProductInfo.h"
#include "views/FolderTree.h"
#include "views/MessageListPane.h"
#include "views/MessageListView.h"

#include <QAction>
#include <QApplication>
#include <QFutureWatcher>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <iterator>
#include <utility>

namespace {

// How long opening handed-over paths waits for an open dialog before it looks again.
constexpr int kPendingPathsRetryMs = 300;

// The text starts from a missing path and changes for two kinds, so any other kind passed in is
// reported as not existing.
QString cannotOpenText(const OpenTarget& target)
{
    const char* reason = "it does not exist";
    if (target.kind == OpenTargetKind::NotMessage)
        reason = "it is neither a message file (.eml, .emlx) nor a folder";
    else if (target.kind == OpenTargetKind::NoMessageFiles)
        reason = "the folder holds no message files";
    // The two-argument form of arg fills both places in one pass, so a "%2" inside the path stays
    // as it is.
    return QStringLiteral("Cannot open \"%1\": %2.").arg(QString::fromStdU16String(target.path), QLatin1String(reason));
}

// A count with its thousands grouped, as the window's English texts write it ("499,990").
QString countText(std::size_t count)
{
    return QLocale(QLocale::English).toString(static_cast<qulonglong>(count));
}

// At most a screenful of lines: a long list ends with how many more there are.
QString shortenedList(const QStringList& lines)
{
    // Thirteen lines show the first ten, then "... and 3 more."
    constexpr qsizetype kMostLines = 10;
    if (lines.size() <= kMostLines)
        return lines.join(u'\n');
    return lines.mid(0, kMostLines).join(u'\n') +
           QStringLiteral("\n... and %1 more.").arg(countText(static_cast<std::size_t>(lines.size() - kMostLines)));
}

}  // namespace

FolderController::FolderController(MainWindow* window)
    : QObject(window)
    , m_window(window)
{
}

// Run once the window is on screen and its preview session is open.
void FolderController::start(bool reopen)
{
    const OpenFolders reopened = reopen ? readOpenFolders() : OpenFolders();
    if (reopened.folders.empty()) {
        openStartupPaths(false);
        return;
    }
    std::vector<std::u16string> paths;
    for (const RecentFolder& folder : reopened.folders)
        paths.push_back(folder.path);
    // `reopened` is captured by value because start has returned by the time the callback runs.
    classifyInBackground(paths, [this, reopened](const std::vector<OpenTarget>& targets) {
        // The argument is evaluated first, so the old folders are in the tree before the start-up
        // paths are added.
        openStartupPaths(reopenFolders(reopened, targets));
    });
}

// The paths given at start are added to the folders reopened; without either the Add dialog opens.
void FolderController::openStartupPaths(bool reopened)
{
    // The exchange empties the member, so the start-up paths are opened once.
    if (!m_startupPaths.empty())
        openPaths(std::exchange(m_startupPaths, {}));
    else if (!reopened)
        addFolders();
}

// The folders that are still there come back under their hierarchies, the one selected then
// selected (and listed) again; those gone are told in one message. True when any came back.
bool FolderController::reopenFolders(const OpenFolders& reopened, const std::vector<OpenTarget>& targets)
{
    QStringList gone;
    bool added = false;
    // The targets stand in the same order as the folders, so one index serves both.
    for (size_t i = 0; i < reopened.folders.size() && i < targets.size(); ++i) {
        const RecentFolder& folder = reopened.folders[i];
        // A folder that has lost its message files still exists and comes back, although
        // openTargets turns such a folder down when it is newly given.
        if (targets[i].kind != OpenTargetKind::Folder && targets[i].kind != OpenTargetKind::NoMessageFiles)
            gone << QString::fromStdU16String(folder.path);
        else if (addFolderOnce(m_window->foldersTree()->folders(), folder.path, folder.hierarchy))
            added = true;
    }
    if (added) {
        m_window->foldersTree()->rebuildTree();
        // Start-up paths choose what is shown, so the old selection gives way to them.
        if (!reopened.selected.empty() && m_startupPaths.empty())
            showOpenedTarget(reopened.selected, {});
    }
    if (!gone.isEmpty())
        messageBoxes().showNotice(
            m_window, QStringLiteral("These folders no longer exist and were not opened again:\n%1").arg(gone.join(u'\n')),
            getProductTitle(), true);
    return added;
}

OpenFolders FolderController::openFolders() const
{
    OpenFolders open;
    for (const auto& record : m_window->foldersTree()->folders())
        open.folders.push_back({record->folderPath, record->hierarchy});
    const QList<QTreeWidgetItem*> selected = m_window->foldersTree()->selectedItems();
    // Without a selection, or when the selected node has no record, `selected` stays empty.
    if (const FolderRecord* record = selected.isEmpty() ? nullptr : m_window->foldersTree()->findFolderRecord(selected.first()))
        open.selected = record->folderPath;
    return open;
}

void FolderController::openPaths(const std::vector<std::u16string>& paths, std::size_t leftOut)
{
    // Added up rather than replaced, so a count that arrives while a dialog is open survives until
    // openTargets reports it.
    m_pathsLeftOut += leftOut;
    if (!QApplication::activeModalWidget()) {
        classifyInBackground(paths, [this](const std::vector<OpenTarget>& targets) { openTargets(targets); });
        return;
    }
    // A list that is not empty already has a timer running, so later paths just join it.
    if (m_pendingPaths.empty())
        QTimer::singleShot(kPendingPathsRetryMs, this, &FolderController::openPendingPaths);
    m_pendingPaths.insert(m_pendingPaths.end(), paths.begin(), paths.end());
}

// Covers both stages, paths being examined and paths waiting for a dialog to close.
bool FolderController::isOpeningPaths() const
{
    return m_classifying > 0 || !m_pendingPaths.empty();
}

// The file system is looked at on a pool thread, so a slow or hung folder never stops the window.
void FolderController::classifyInBackground(std::vector<std::u16string> paths,
                                      std::function<void(const std::vector<OpenTarget>&)> then)
{
    // Raised before the work starts and lowered only after `then` returns, so isOpeningPaths stays
    // true while the callback changes the tree or shows a notice.
    ++m_classifying;
    auto* watcher = new QFutureWatcher<std::vector<OpenTarget>>(this);
    // With `this` as context the callback runs on the controller's thread and is dropped if the
    // controller is destroyed. It is connected before setFuture so that a quick result is not
    // missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, then = std::move(then)] {
        // Deleted later because the watcher is still sending its signal at this point.
        watcher->deleteLater();
        then(watcher->result());
        --m_classifying;
    });
    // The task owns its paths, so the pool thread shares no data with the window.
    watcher->setFuture(QtConcurrent::run([paths = std::move(paths)] {
        std::vector<OpenTarget> targets;
        targets.reserve(paths.size());
        for (const std::u16string& path : paths)
            targets.push_back(classifyOpenTarget(path));
        return targets;
    }));
}

void FolderController::openTargets(const std::vector<OpenTarget>& targets)
{
    if (QApplication::activeModalWidget()) {  // a dialog opened meanwhile: wait for it
        std::vector<std::u16string> paths;
        for (const OpenTarget& target : targets)
            paths.push_back(target.path);
        // The left-out count is not passed again: it is still in m_pathsLeftOut and would be
        // counted twice.
        openPaths(paths);
        return;
    }
    QStringList problems;
    bool added = false;
    // Points into `targets`, which outlives its use below; with several paths the last one that
    // can be opened wins.
    const OpenTarget* shown = nullptr;
    for (const OpenTarget& target : targets) {
        if (target.kind != OpenTargetKind::Folder && target.kind != OpenTargetKind::MessageFile) {
            problems << cannotOpenText(target);
            continue;
        }
        if (addFolderOnce(m_window->foldersTree()->folders(), target.folder)) {
            // A newly added record stands at the end of the list.
            rememberAdded(**std::prev(m_window->foldersTree()->folders().end()));
            added = true;
        }
        // Also set when the folder was in the tree already, so giving a path again still brings it
        // into view.
        shown = &target;
    }
    if (added)
        m_window->foldersTree()->rebuildTree();
    if (shown)
        showOpenedTarget(shown->folder, shown->kind == OpenTargetKind::MessageFile ? shown->path : std::u16string());
    // The exchange resets the count, so it is told once and does not return with the next batch.
    if (const std::size_t leftOut = std::exchange(m_pathsLeftOut, 0); leftOut > 0)
        problems << QStringLiteral("%1 more were not opened: at most %2 paths are opened at once.")
                        .arg(countText(leftOut), countText(HandOverReader::kMaxPaths));
    if (!problems.isEmpty())
        messageBoxes().showNotice(m_window, shortenedList(problems), getProductTitle(), true);
}

void FolderController::openPendingPaths()
{
    // Emptied before the call, because openPaths queues the same paths again and needs an empty
    // list to start the next timer.
    openPaths(std::exchange(m_pendingPaths, {}));
}

// Selects the folder's node, which lists it, then the message's row, which previews it.
void FolderController::showOpenedTarget(const std::u16string& folder, const std::u16string& messageFile)
{
    QTreeWidgetItem* node = nullptr;
    for (const auto& record : m_window->foldersTree()->folders()) {
        if (record->folderPath == folder)
            node = static_cast<QTreeWidgetItem*>(const_cast<void*>(record->treeNode));
    }
    // No record has this path, or its node has not been built yet.
    if (!node)
        return;
    FolderTree* tree = m_window->foldersTree();
    tree->scrollToItem(node);
    // Setting the current item again would not change the selection, so the handler is called
    // directly.
    if (node->isSelected())
        m_window->onFolderSelected(node);  // listed again, so a message added since shows
    else
        tree->setCurrentItem(node);
    if (messageFile.empty())
        return;
    MessageListView* list = m_window->itemView()->list();
    // The whole path is compared with the column's text; if no row matches, the folder stays
    // listed and no row is chosen here.
    const QString wanted = QString::fromStdU16String(messageFile);
    for (int row = 0; row < list->numberOfRows(); ++row) {
        if (list->cellText(row, MessageListView::kColumnFileName) == wanted) {
            list->chooseRow(row);
            return;
        }
    }
}

void FolderController::rememberAdded(const FolderRecord& record)
{
    m_recentFolders.remember(RecentFolder{record.folderPath, record.hierarchy});
}

void FolderController::fillRecentFoldersMenu(QMenu* menu)
{
    menu->clear();
    if (m_recentFolders.entries().empty()) {
        menu->addAction(QStringLiteral("(none)"))->setEnabled(false);
        return;
    }
    for (const RecentFolder& folder : m_recentFolders.entries()) {
        // Menu texts read "&" as a mnemonic mark; names are shown as written.
        const QString hierarchy = QString::fromStdU16String(folder.hierarchy);
        // Both texts are filled in before the replacement, so an "&" in the path is doubled as
        // well as one in the hierarchy.
        const QString text = QStringLiteral("%1  (%2)")
                                 .arg(hierarchy, QString::fromStdU16String(folder.path))
                                 .replace(u'&', QStringLiteral("&&"));
        QAction* item = menu->addAction(text);
        // The entry is copied into the callback, since the recent list can change before the item
        // is picked.
        connect(item, &QAction::triggered, this, [this, folder] { openRecentFolder(folder); });
    }
}

// Added again under its remembered hierarchy (numbered when the tree has taken it) and listed.
void FolderController::openRecentFolder(const RecentFolder& folder)
{
    classifyInBackground({folder.path}, [this, folder](const std::vector<OpenTarget>& targets) {
        // One path goes in, so exactly one target comes back.
        addRecentFolder(folder, targets.front().kind);
    });
}

void FolderController::addRecentFolder(const RecentFolder& folder, OpenTargetKind kind)
{
    // As when reopening, a folder without message files counts as present; other kinds drop the
    // entry from the recent list.
    if (kind != OpenTargetKind::Folder && kind != OpenTargetKind::NoMessageFiles) {
        m_recentFolders.forget(folder.path);
        messageBoxes().showNotice(m_window,
                                  QStringLiteral("The folder \"%1\" no longer exists. It has been removed from Recent "
                                                 "Folders.")
                                      .arg(QString::fromStdU16String(folder.path)),
                                  getProductTitle(), true);
        return;
    }
    // When the folder is not added because the tree has it, it is still shown below and the recent
    // list stays as it is.
    if (addFolderOnce(m_window->foldersTree()->folders(), folder.path, folder.hierarchy)) {
        rememberAdded(**std::prev(m_window->foldersTree()->folders().end()));
        m_window->foldersTree()->rebuildTree();
    }
    showOpenedTarget(folder.path, {});
}

void FolderController::addFolders()
{
    AddFoldersDialog dialog(m_window->foldersTree()->folders(), m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reached only after the dialog is accepted, so a cancelled one changes neither the tree nor
    // the recent list.
    m_window->foldersTree()->addFolders(dialog.resultList());
    std::vector<RecentFolder> added;
    for (const auto& record : dialog.resultList())
        added.push_back({record->folderPath, record->hierarchy});
    m_recentFolders.remember(added);
}

void FolderController::closeFolders()
{
    CloseFoldersDialog dialog(m_window->foldersTree()->folders(), m_window);
    // The dialog was given the tree's own folder list, so after acceptance the nodes only have to
    // be rebuilt from it.
    if (dialog.exec() == QDialog::Accepted)
        m_window->foldersTree()->rebuildTree();
}

void FolderController::showProperties()
{
    FolderPropertiesDialog dialog(m_window->foldersTree()->folders(), m_window);
    dialog.exec();
}
