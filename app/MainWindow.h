#pragma once

#include "app/CommandIds.h"
#include "preview/rendering/PreviewSession.h"
#include "preview/rendering/PreviewWorker.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <memory>

class CaptionBar;
class RibbonBar;
class FolderPane;
class FolderTree;
class MessageListPane;
class PreviewPane;
class QAction;
class QActionGroup;
class QMenu;
class QTreeWidgetItem;
struct TempFolderState;

// The single top-level window: ribbon, folder pane on the left, item list
// under a caption bar, preview pane at the bottom, empty status bar. Routes
// every command and relays the folder and message selections.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // Opens the maker's web page, as the Home Page command does, and keeps the look for the next start.
    ~MainWindow() override;

    // The start-up step, run once the window is on screen.
    Q_INVOKABLE void onStartup();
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
    CaptionBar* captionBar() const { return m_captionBar; }
    FolderPane* folderView() const { return m_folderView; }
    FolderTree* foldersTree() const;
    MessageListPane* itemView() const { return m_itemView; }
    PreviewPane* previewView() const { return m_previewView; }
    // Read it only while no preview is being made: the preview thread uses it then.
    const PreviewSession& previewSession() const { return m_session; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool isPreviewBeside() const;  // docked left or right of the list
    void notePreviewShare();
    QAction* addCommand(int commandId, const QString& text, const QString& toolTip, const QString& description);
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

    void onAddEmlFolders();
    void closeFolders();
    void showFolderProperty();
    void onAbout();
    void onHelpFile();
    void onHomePage();
    void openPreviewSession();
    void tellRefusedTempFolder(const TempFolderState& temp);
    PreviewWorker& previews();
    void runPreviewCycle(int row);
    void onPreviewReady(std::uint64_t request, const PreviewPage& page);

    RibbonBar* m_ribbonBar = nullptr;
    CaptionBar* m_captionBar = nullptr;
    FolderPane* m_folderView = nullptr;
    PreviewPane* m_previewView = nullptr;
    // The preview pane's share of the window's height (or width, docked left or
    // right) as the user left it; a window that grows back gives the pane its share.
    double m_previewShare = 0.0;
    MessageListPane* m_itemView = nullptr;
    QHash<int, QAction*> m_actions;
    QActionGroup* m_styleActions = nullptr;
    QActionGroup* m_charsetActions = nullptr;
    unsigned m_textWithoutCharset = 0;
    int m_visualStyle = 0;
    QColor m_accentColor;
    PreviewSession m_session;
    // The row's header texts while its page is being made.
    struct PreviewHeader {
        QString subject, from, to, date;
    } m_previewHeader;
    std::unique_ptr<PreviewWorker> m_previews;  // uses m_session on its own thread; stopped first
};
