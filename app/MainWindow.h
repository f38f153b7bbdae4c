#pragma once

#include "app/AppSettings.h"
#include "app/CommandIds.h"
#include "preview/rendering/PreviewSession.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CaptionBar;
class RibbonBar;
class FolderController;
class FolderPane;
class FolderTree;
class HelpController;
class LayoutKeeper;
class MessageListPane;
class PaneNavigator;
class PreviewPane;
class PreviewController;
class PrintController;
class SearchController;
class QAction;
class QActionGroup;
class QMenu;
class QTreeWidgetItem;
struct FolderRecord;

// The single top-level window: ribbon, folder pane on the left, item list
// under a caption bar, preview pane at the bottom, empty status bar. Routes
// every command and relays the folder and message selections.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // Opens the maker's web page, as the Home Page command does (unless the user turned that off), and
    // keeps the look, the layout and the folders for the next start.
    ~MainWindow() override;

    // What the start-up step opens instead of showing the Add dialog.
    void setStartupPaths(std::vector<std::u16string> paths);
    // The start-up step, run once the window is on screen.
    Q_INVOKABLE void onStartup();
    // Adds each folder and each message file's folder (once, with its default hierarchy), lists
    // the last one and previews it when it is a message; paths that are neither are told in one
    // message box. Waits while a dialog is open, so no listing or question is interrupted.
    // `leftOut` more paths were handed over than are opened at once: the user is told.
    void openPaths(const std::vector<std::u16string>& paths, std::size_t leftOut = 0);
    // True until the paths handed to openPaths have been looked at and opened.
    bool isOpeningPaths() const;
    // Unminimised, raised and activated, for paths that came from another start.
    void bringToFront();
    void onFolderSelected(QTreeWidgetItem* node);
    void onItemSelected(int row);
    void setCaptionBarText(const QString& text);

    // Switches to the look with this stored value (an unknown one gives the default look).
    void setVisualStyle(int storedValue);
    int visualStyle() const { return m_visualStyle; }
    // "Text without a character set": stored, and the selected folder listed again.
    void setTextWithoutCharset(unsigned codePage);
    unsigned textWithoutCharset() const { return m_textWithoutCharset; }
    QColor accentColor() const { return m_accentColor; }

    QAction* action(int commandId) const { return m_actions.value(commandId); }
    QAction* action(CommandId id) const { return action(static_cast<int>(id)); }
    RibbonBar* ribbonBar() const { return m_ribbonBar; }
    // "Recent Folders" in the application menu, filled each time it is about to show.
    QMenu* recentFoldersMenu() const { return m_recentMenu; }
    CaptionBar* captionBar() const { return m_captionBar; }
    FolderPane* folderView() const { return m_folderView; }
    FolderTree* foldersTree() const;
    MessageListPane* itemView() const { return m_itemView; }
    PreviewPane* previewView() const { return m_previewView; }
    // Use it only while no preview is being made: the preview thread uses it then.
    PreviewSession& previewSession();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // One command of the window: its icon puts it on the ribbon, its keys make it a window shortcut.
    struct Command {
        CommandId id;
        const char* text;
        const char* description;
        QIcon icon;
        QList<QKeySequence> keys;
        std::function<void()> run;
    };
    QAction* addCommand(int commandId, const QString& text, const QString& toolTip, const QString& description);
    void addCommand(const Command& command);
    void createCommands();
    void createCharsetCommands();
    void applyTextWithoutCharset(unsigned codePage);
    QMenu* createStyleMenu();
    void createRibbon();
    void createPanes();
    void createCentralView();
    void connectSelections();
    void updateCommandStates();
    void onVisualStyleChanged();


    RibbonBar* m_ribbonBar = nullptr;
    CaptionBar* m_captionBar = nullptr;
    FolderPane* m_folderView = nullptr;
    PreviewPane* m_previewView = nullptr;
    MessageListPane* m_itemView = nullptr;
    QHash<int, QAction*> m_actions;
    QActionGroup* m_styleActions = nullptr;
    QMenu* m_recentMenu = nullptr;
    FolderController* m_folders = nullptr;
    PrintController* m_print = nullptr;
    PreviewController* m_preview = nullptr;
    LayoutKeeper* m_layout = nullptr;
    SearchController* m_search = nullptr;
    HelpController* m_help = nullptr;
    PaneNavigator* m_panes = nullptr;
    QActionGroup* m_charsetActions = nullptr;
    unsigned m_textWithoutCharset = 0;
    int m_visualStyle = 0;
    QColor m_accentColor;
};
