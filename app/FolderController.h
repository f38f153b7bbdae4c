#pragma once

#include "app/AppSettings.h"
#include "app/RecentFolders.h"
#include "folders/OpenTarget.h"

#include <QObject>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class MainWindow;
class QMenu;
struct FolderRecord;

// The folders of the tree as the user adds, closes, reopens and hands them over: the Add, Close
// Folders and Properties commands, paths from the command line, another start or a drop, the
// "Recent Folders" menu and the folders brought back at start. The file system is only looked at
// on pool threads; what it finds is opened on the window's thread.
class FolderController : public QObject {
    Q_OBJECT
public:
    explicit FolderController(MainWindow* window);

    // What the start-up step opens instead of showing the Add dialog.
    void setStartupPaths(std::vector<std::u16string> paths) { m_startupPaths = std::move(paths); }
    // Brings back the folders open when the viewer last closed (when `reopen`), then opens the
    // start-up paths, or shows the Add dialog when there is neither.
    void start(bool reopen);
    // See MainWindow::openPaths.
    void openPaths(const std::vector<std::u16string>& paths, std::size_t leftOut = 0);
    bool isOpeningPaths() const;
    // The folders in the tree and the selected one, kept for the next start.
    OpenFolders openFolders() const;

    void addFolders();
    void closeFolders();
    void showProperties();
    // Fills the "Recent Folders" menu; it is built anew each time it is about to show.
    void fillRecentFoldersMenu(QMenu* menu);

private:
    void openPendingPaths();
    void openStartupPaths(bool reopened);
    bool reopenFolders(const OpenFolders& reopened, const std::vector<OpenTarget>& targets);
    void classifyInBackground(std::vector<std::u16string> paths,
                              std::function<void(const std::vector<OpenTarget>&)> then);
    void openTargets(const std::vector<OpenTarget>& targets);
    void showOpenedTarget(const std::u16string& folder, const std::u16string& messageFile);
    void rememberAdded(const FolderRecord& record);
    void openRecentFolder(const RecentFolder& folder);
    void addRecentFolder(const RecentFolder& folder, OpenTargetKind kind);

    MainWindow* m_window;
    RecentFolders m_recentFolders;
    std::vector<std::u16string> m_startupPaths;
    std::vector<std::u16string> m_pendingPaths;  // handed over while a dialog was open
    std::size_t m_pathsLeftOut = 0;  // handed over beyond the paths opened at once, not told yet
    int m_classifying = 0;           // path lists being looked at on a pool thread
};
