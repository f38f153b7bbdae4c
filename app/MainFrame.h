#pragma once

#include "OutlookSession.h"
#include "PreviewWorker.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <memory>

class CCaptionBar;
class CRibbonBar;
class CSCFolderView;
class CSCFoldersTree;
class CSCItemView;
class CSCPreviewView;
class QAction;
class QActionGroup;
class QMenu;
class QTreeWidgetItem;
struct TempFolderState;

// The single top-level window: ribbon, folder pane on the left, item list
// under a caption bar, preview pane at the bottom, empty status bar. Routes
// every command and relays the folder and message selections.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    // Opens the maker's web page, as the Home Page command does, and keeps the look for the next start.
    ~CMainFrame() override;

    // The start-up step, run once the window is on screen.
    Q_INVOKABLE void OnStartup();
    void OnFolderSelected(QTreeWidgetItem* node);
    void OnItemSelected(int row);
    void SetCaptionBarText(const QString& text);

    // Switches to the look with this stored value (an unknown one gives the default look).
    void SetVisualStyle(int storedValue);
    int VisualStyle() const { return m_nVisualStyle; }
    QColor AccentColor() const { return m_accentColor; }

    QAction* Action(int commandId) const { return m_actions.value(commandId); }
    CRibbonBar* RibbonBar() const { return m_wndRibbonBar; }
    CCaptionBar* CaptionBar() const { return m_wndCaptionBar; }
    CSCFolderView* FolderView() const { return m_wndFolderView; }
    CSCFoldersTree* FoldersTree() const;
    CSCItemView* ItemView() const { return m_pItemView; }
    CSCPreviewView* PreviewView() const { return m_wndPreviewView; }
    // Read it only while no preview is being made: the preview thread uses it then.
    const COutlookSession& OutlookSession() const { return m_session; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* AddCommand(int commandId, const QString& text, const QString& toolTip, const QString& description);
    void CreateCommands();
    QMenu* CreateStyleMenu();
    void CreateRibbon();
    void CreatePanes();
    void CreateCentralView();
    void ConnectSelections();
    void UpdateCommandStates();
    void OnVisualStyleChanged();

    void OnAddEmlFolders();
    void CloseFolders();
    void ShowFolderProperty();
    void OnAbout();
    void OnHelpFile();
    void OnHomePage();
    void OpenOutlookSession();
    void TellRefusedTempFolder(const TempFolderState& temp);
    PreviewWorker& Previews();
    void RunPreviewCycle(int row);
    void OnPreviewReady(std::uint64_t request, const PreviewPage& page);

    CRibbonBar* m_wndRibbonBar = nullptr;
    CCaptionBar* m_wndCaptionBar = nullptr;
    CSCFolderView* m_wndFolderView = nullptr;
    CSCPreviewView* m_wndPreviewView = nullptr;
    CSCItemView* m_pItemView = nullptr;
    QHash<int, QAction*> m_actions;
    QActionGroup* m_styleActions = nullptr;
    int m_nVisualStyle = 0;
    QColor m_accentColor;
    COutlookSession m_session;
    // The row's header texts while its page is being made.
    struct PreviewHeader {
        QString subject, from, to, date;
    } m_previewHeader;
    std::unique_ptr<PreviewWorker> m_previews;  // uses m_session on its own thread; stopped first
};
