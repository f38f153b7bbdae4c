/*
 * Builds the main window and ties its parts together, leaving most of the work behind a command to
 * controller objects for folders, previews, printing, search, help, layout and pane focus. The
 * constructor creates the controllers first, then the central view, commands, ribbon and docks,
 * because later steps use what earlier ones stored. Selecting a tree node clears the list and the
 * preview, fills the list through a modal progress dialog and then sets the caption, while
 * selecting a row goes straight to the preview controller. Commands are actions kept by id, so
 * menus, ribbon buttons and the preview pane share one enabled and checked state. Stored settings
 * are read during construction, and the look, layout and open folders are written back in the
 * destructor.
 */
#include "app/MainWindow.h"

#include "app/AppIcons.h"
#include "app/AppSettings.h"
#include "app/CaptionBar.h"
#include "app/CharsetChoices.h"
#include "app/FolderController.h"
#include "app/PreviewController.h"
#include "app/PrintController.h"
#include "app/CommandIds.h"
#include "app/HelpController.h"
#include "app/PaneNavigator.h"
#include "app/LayoutKeeper.h"
#include "preview/AttachmentActions.h"
#include "preview/MessagePage.h"
#include "views/ListingProgressDialog.h"
#include "uibase/MessageBoxes.h"
#include "preview/rendering/PreviewCycle.h"
#include "preview/mailcomponent/MessageTextReader.h"
#include "uibase/ProductInfo.h"
#include "app/RibbonBar.h"
#include "app/RibbonCategory.h"
#include "app/RibbonPanel.h"
#include "app/SearchController.h"
#include "views/FolderPane.h"
#include "views/FolderTree.h"
#include "views/MessageListView.h"
#include "views/MessageListPane.h"
#include "views/SearchBar.h"
#include "preview/PreviewPane.h"
#include "preview/MessagePrinter.h"
#include "preview/web/MessageWebView.h"
#include "app/VisualStyles.h"
#include "app/WindowLayout.h"
#include "mailread/AnsiCodePage.h"
#include "folders/OpenTarget.h"
#include "uibase/LosslessLocalPath.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <string_view>
#include <utility>

namespace {

constexpr QSize kPreferredSize(1180, 780);
constexpr int kFolderPaneWidth = 200;
constexpr int kPreviewPaneHeight = 300;

// Each side is limited on its own to nine tenths of the free screen area. With 1280 x 800
// available the limit is 1152 x 720, smaller than 1180 x 780 both ways, so the window gets 1152 x
// 720; with 1920 x 1080 the limit is 1728 x 972 and the preferred size stands. Without a primary
// screen there is nothing to measure and the preferred size is used as it is.
QSize initialSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kPreferredSize;
    const QSize available = screen->availableGeometry().size() * 9 / 10;
    return kPreferredSize.boundedTo(available);
}

// The local files of a drop, with the bytes of their names as the URL's percent-encoding gives them.
std::vector<std::u16string> droppedPaths(const QMimeData* data)
{
    std::vector<std::u16string> paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        const QByteArray bytes = localPathBytes(url);
        // URLs that give no local path bytes are skipped, so a drop of nothing but such URLs ends
        // as an empty list, which both drop handlers take as nothing to open.
        if (!bytes.isEmpty())
            paths.push_back(absoluteOpenPath(std::string_view(bytes.constData(), bytes.size())));
    }
    return paths;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // Qt deletes the window once a close is accepted, so it has to be created with new, and
    // pointers to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    setWindowTitle(getProductTitle());
    setWindowIcon(shellIcon(ShellImage::Application));
    // File-type icons of attachments come from the desktop's theme, else from this one, which
    // the program brings along, so a bare desktop shows them too.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // The controllers are children of the window and come before the widgets, since the set-up
    // below connects signals to some of them directly. m_print has to precede m_preview, which
    // receives that pointer by value.
    m_folders = new FolderController(this);
    m_print = new PrintController(this);
    m_preview = new PreviewController(this, m_print);
    m_layout = new LayoutKeeper(this);
    m_search = new SearchController(this);
    m_help = new HelpController(this);
    m_panes = new PaneNavigator(this);

    // This order matters. The ribbon looks up actions that createCommands() registered,
    // createPanes() hands the print and PDF actions to the preview page, and connectSelections()
    // needs both the list from the central view and the tree from the folder pane.
    // updateCommandStates() needs the tree as well as the actions, so it comes last.
    createCentralView();
    createCommands();
    createRibbon();
    setStatusBar(new QStatusBar(this));
    createPanes();
    // The stored zoom is set before the signal is connected, so restoring it does not write the
    // same setting back.
    m_previewView->itemPage()->setPreviewZoom(readPreviewZoom());
    connect(m_previewView->itemPage(), &MessagePage::previewZoomChanged, this, &writePreviewZoom);
    // Connected ahead of the first setCaption(), so that a change signalled by that call already
    // reaches the caption bar.
    connect(m_itemView, &MessageListPane::captionChanged, this, &MainWindow::setCaptionBarText);
    m_itemView->setCaption(QString());
    m_itemView->setTextSource(std::make_shared<MessageTextReader>());
    connect(m_itemView->searchBar(), &SearchBar::searchRequested, m_search, &SearchController::startSearch);
    connectSelections();
    updateCommandStates();

    setVisualStyle(readRecentVisualTheme(VisualStyles::DefaultStoredValue));
    // Uses the apply step alone: setTextWithoutCharset() would also write the setting just read
    // and list the selected folder again.
    applyTextWithoutCharset(readTextWithoutCharset(AnsiCodePage::kWestern));
    resize(initialSize());
    resizeDocks({m_folderView}, {kFolderPaneWidth}, Qt::Horizontal);
    resizeDocks({m_previewView}, {kPreviewPaneHeight}, Qt::Vertical);
    // The share is the pane's part of the window height: 300 of 780 is about 0.38, and 300 of 720
    // about 0.42. The cast is needed because dividing the two integers would give 0. It is
    // computed after resize(), as it depends on the final height, and before restore(), so that a
    // stored layout can replace these defaults.
    m_layout->setPreviewShare(static_cast<double>(kPreviewPaneHeight) / height());
    m_layout->restore(readWindowLayout());
    // Connected last, so placing the docks during construction and restoring does not count as the
    // user moving the preview pane.
    connect(m_previewView, &QDockWidget::dockLocationChanged, m_layout, &LayoutKeeper::notePreviewShare);
}

MainWindow::~MainWindow()
{
    // Previews are stopped before anything else is taken down. The child widgets and actions still
    // exist throughout this body, as Qt deletes them later in the base class destructor, so the
    // check marks, layout and open folders can still be read here.
    m_preview->stop();
    if (action(CommandId::HomePageOnClose)->isChecked())
        m_help->openHomePage();
    writeRecentVisualTheme(m_visualStyle);
    writeWindowLayout(m_layout->current());
    writeOpenFolders(m_folders->openFolders());
    // The panes go after this object's own part: their last signals must not reach it.
    for (const QObject* sender : std::initializer_list<const QObject*>{
             foldersTree(), foldersTree()->model(), m_itemView, m_itemView->list()})
        disconnect(sender, nullptr, this, nullptr);
    m_preview->closeSession();
}

FolderTree* MainWindow::foldersTree() const
{
    return m_folderView->tree();
}

// Runs after construction. The session is opened before the folder controller starts, so folders
// brought in by start() find that step done. The check mark of the reopen switch, loaded from the
// settings in createCommands(), is passed on as it stands at this moment.
void MainWindow::onStartup()
{
    setWindowTitle(getProductTitle());
    m_previewView->showPage(QString());
    m_previewView->itemPage()->prepareBrowser();
    m_preview->openSession();
    foldersTree()->expandRoot();
    m_folders->start(action(CommandId::ReopenFolders)->isChecked());
}

void MainWindow::setStartupPaths(std::vector<std::u16string> paths)
{
    m_folders->setStartupPaths(std::move(paths));
}

// The queued part of dropEvent() comes through here too; it names no leftOut and so takes the
// declared default.
void MainWindow::openPaths(const std::vector<std::u16string>& paths, std::size_t leftOut)
{
    m_folders->openPaths(paths, leftOut);
}

bool MainWindow::isOpeningPaths() const
{
    return m_folders->isOpeningPaths();
}

void MainWindow::bringToFront()
{
    // Clears just the minimized bit and adds the active one, so a window that was maximized before
    // it was minimized comes back maximized. A plain showNormal() would lose that.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::onFolderSelected(QTreeWidgetItem* node)
{
    // The search result is left first, so that the rows removed and listed below belong to the
    // folder view. The root node is handed to scopeName() as null, so it is not treated as a
    // folder of its own. The node itself must not be null, because its text is read on both ways
    // out of this method.
    m_itemView->leaveSearch();
    m_itemView->searchBar()->setScope(m_search->scopeName(node == foldersTree()->rootNode() ? nullptr : node));
    MessageListView* list = m_itemView->list();
    list->removeAllRows();
    onItemSelected(-1);  // no message shown, so none for the message commands
    const FolderRecord* record = foldersTree()->findFolderRecord(node);
    // A node without a folder of its own lists nothing: the caption says so rather than name the last folder.
    if (!record || record->folderPath.empty()) {
        m_itemView->showFolderCaption(node->text(0));
        return;
    }

    // exec() keeps this call waiting in an event loop of its own until the dialog ends, with the
    // window blocked by it. The caption and the item layout therefore follow the listing and not
    // its start.
    ListingProgressDialog progress(this);
    progress.setFolderPath(QString::fromStdU16String(record->folderPath));
    progress.setItemList(list);
    progress.exec();

    m_itemView->showFolderCaption(node->text(0));
    list->doItemsLayout();
}

// A row of -1 stands for no message; onFolderSelected() passes it after emptying the list, so the
// preview does not keep a message whose row is gone.
void MainWindow::onItemSelected(int row)
{
    m_preview->showRow(row);
}

void MainWindow::setCaptionBarText(const QString& text)
{
    m_captionBar->setText(text, m_itemView->captionToolTip());
}

void MainWindow::setVisualStyle(int storedValue)
{
    // The looked-up style's own value is kept, not the argument, so an unknown number is replaced
    // by the default and the destructor later stores a known one. The default must itself be in
    // the style table, since its entry is used without another check.
    const VisualStyle* style = VisualStyles::findByStoredValue(storedValue);
    if (!style)
        style = VisualStyles::findByStoredValue(VisualStyles::DefaultStoredValue);
    m_visualStyle = style->storedValue;
    // m_visualStyle is set before this point because onVisualStyleChanged() derives the accent
    // colour from it. The preview is restyled last, when the look and the colour are both in
    // place. Checking the action emits toggled but not triggered, so the menu's handler does not
    // call back into this method.
    VisualStyles::apply(m_visualStyle);
    if (QAction* styleAction = action(style->commandId))
        styleAction->setChecked(true);
    onVisualStyleChanged();
    m_preview->restyle();
}

void MainWindow::setTextWithoutCharset(unsigned codePage)
{
    // A code page outside the offered choices changes nothing, neither the running choice nor the
    // stored one. Otherwise the new choice is applied before the folder is listed again, so the
    // fresh listing reads with it. Listing again also leaves a search result, and with no node
    // selected the list stays as it is.
    if (!isCharsetChoice(codePage))
        return;
    applyTextWithoutCharset(codePage);
    writeTextWithoutCharset(codePage);
    const QList<QTreeWidgetItem*> selected = foldersTree()->selectedItems();
    if (!selected.isEmpty())
        onFolderSelected(selected.first());
}

// The listing and preview threads read the choice at each file.
void MainWindow::applyTextWithoutCharset(unsigned codePage)
{
    // Each item's check mark is set from its stored code page, so a value matching no item leaves
    // them all unchecked. setChecked() does not emit triggered, so this loop cannot start another
    // change of the setting.
    m_textWithoutCharset = codePage;
    AnsiCodePage::setChoice(codePage);
    for (QAction* item : m_charsetActions->actions())
        item->setChecked(item->data().toUInt() == codePage);
}

// The splitters between the panes belong to the window: a drag ends with a release here.
bool MainWindow::event(QEvent* event)
{
    // The base class handles the release first, so a splitter drag is finished before the pane's
    // share is noted. Its result is returned unchanged: noting the share neither consumes nor
    // blocks the event.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::MouseButtonRelease)
        m_layout->notePreviewShare();
    return handled;
}

// The window's own resizing squeezes the preview pane, and growing would give all
// the room to the list: the pane gets back the share the user left it.
void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    m_layout->windowResized();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The Exit command calls close() and so meets the same question. Accepting leads on to
    // deletion of the window, where the destructor saves its state; ignoring the event leaves the
    // window and its previews running.
    const bool close = messageBoxes().askYesNo(this, QStringLiteral("Are you sure you want to close the application?"),
                                               QStringLiteral("Confirmation"), false);
    if (close)
        event->accept();
    else
        event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is not accepted here gets no drop event from Qt, so the cursor already shows
    // that such data cannot be opened.
    if (!droppedPaths(event->mimeData()).empty())
        event->acceptProposedAction();
}

// Opened from the event loop, so the drag source is released before any listing or message box.
void MainWindow::dropEvent(QDropEvent* event)
{
    std::vector<std::u16string> paths = droppedPaths(event->mimeData());
    if (paths.empty())
        return;
    event->acceptProposedAction();
    // The lambda owns the path list, because the drop event and its data are gone by the time it
    // runs. With the window as context object, Qt discards the pending call if the window is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [this, paths = std::move(paths)] { openPaths(paths); }, Qt::QueuedConnection);
}

// Makes the action, owned by the window, and registers it under its id, by which the ribbon, panes
// and state updates find it again. Use an id for one command only. Icons, keys and the handler are
// left to the callers.
QAction* MainWindow::addCommand(int commandId, const QString& text, const QString& toolTip,
                                const QString& description)
{
    auto* action = new QAction(text, this);
    action->setToolTip(toolTip);
    action->setStatusTip(description);
    m_actions.insert(commandId, action);
    return action;
}

void MainWindow::createCommands()
{
    const auto key = [](QKeyCombination combination) { return QList<QKeySequence>{QKeySequence(combination)}; };
    // Turns a zoom method into a handler that prepares the browser before asking the page for it.
    // The preview pane is looked up when the command runs, not when the handler is made, which is
    // why commands can be created before createPanes() sets m_previewView.
    const auto browser = [this](void (MessageWebView::*change)()) {
        return [this, change] {
            m_previewView->itemPage()->prepareBrowser();
            (m_previewView->itemPage()->browser()->*change)();
        };
    };
    // Commands without an icon have no ribbon button: their keys work wherever the focus is.
    const Command commands[] = {
        {CommandId::AddEmlFolders, "Add", "Add a folder of EML files to the folder tree", shellIcon(ShellImage::Add),
         {}, [this] { m_folders->addFolders(); }},
        {CommandId::CloseFolders, "Close Folders", "Remove added folders from the folder tree",
         shellIcon(ShellImage::CloseFolders), {}, [this] { m_folders->closeFolders(); }},
        {CommandId::FolderProperties, "Properties", "Show the added folders and how many message files each holds",
         shellIcon(ShellImage::FolderProperty), {}, [this] { m_folders->showProperties(); }},
        {CommandId::Filter, "Filter", "Show only the messages of the list that hold the words typed (Ctrl+F)",
         shellIcon(ShellImage::Filter),
         {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)},
         [this] { m_search->focusQuickFilter(); }},
        {CommandId::Search, "Search", "Find messages in every added folder, or in the folders of the selected tree node",
         shellIcon(ShellImage::Search), key(Qt::CTRL | Qt::SHIFT | Qt::Key_F), [this] { m_search->openSearchBar(); }},
        {CommandId::About, "About", "Show the program's name, version and maker", shellIcon(ShellImage::About), {},
         [this] { m_help->showAbout(); }},
        {CommandId::HelpFile, "Help", "Open the user guide", shellIcon(ShellImage::Help), {}, [this] { m_help->openHelpFile(); }},
        {CommandId::HomePage, "Home Page", "Open the maker's web page for this viewer", shellIcon(ShellImage::HomePage),
         {}, [this] { m_help->openHomePage(); }},
        {CommandId::ViewSource, "View Source", "Show the raw text of the selected message",
         shellIcon(ShellImage::ViewSource), key(Qt::CTRL | Qt::Key_U), [this] { m_preview->viewSource(); }},
        {CommandId::Print, "Print...", "Print the previewed message with its header", shellIcon(ShellImage::Print),
         key(Qt::CTRL | Qt::Key_P), [this] { m_print->print(); }},
        {CommandId::ExportPdf, "Export to PDF...", "Save the previewed message with its header as a PDF file",
         shellIcon(ShellImage::ExportPdf), key(Qt::CTRL | Qt::SHIFT | Qt::Key_E), [this] { m_print->exportPdf(); }},
        {CommandId::Exit, "Exit", "Close the application", shellIcon(ShellImage::Exit), {}, [this] { close(); }},
        // Ctrl+= is Ctrl++ without Shift on many keyboards.
        {CommandId::ZoomIn, "Zoom In", "Zoom In on the message page", QIcon(),
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         browser(&MessageWebView::zoomIn)},
        {CommandId::ZoomOut, "Zoom Out", "Zoom Out on the message page", QIcon(), key(Qt::CTRL | Qt::Key_Minus),
         browser(&MessageWebView::zoomOut)},
        {CommandId::ZoomReset, "Actual Size", "Actual Size on the message page", QIcon(), key(Qt::CTRL | Qt::Key_0),
         browser(&MessageWebView::resetZoom)},
        {CommandId::PreviousMessage, "Previous Message", "Select the message above in the list", QIcon(),
         key(Qt::ALT | Qt::Key_Up), [this] { m_itemView->list()->choosePreviousRow(); }},
        {CommandId::NextMessage, "Next Message", "Select the message below in the list", QIcon(),
         key(Qt::ALT | Qt::Key_Down), [this] { m_itemView->list()->chooseNextRow(); }},
        {CommandId::NextPane, "Next Pane", "Move to the next of folder tree, message list and preview", QIcon(),
         key(Qt::Key_F6), [this] { m_panes->focusPane(1); }},
        {CommandId::PreviousPane, "Previous Pane", "Move to the previous of folder tree, message list and preview",
         QIcon(), key(Qt::SHIFT | Qt::Key_F6), [this] { m_panes->focusPane(-1); }},
    };
    for (const Command& command : commands)
        addCommand(command);
    // Comes after the loop, when the message actions exist; with no message selected yet, they
    // start out disabled.
    m_preview->enableMessageCommands(false, false);
    // Two switches of the application menu, each stored as soon as it changes.
    const struct {
        CommandId id;
        const char* text;
        const char* description;
        bool on;
        void (*store)(bool);
    } switches[] = {
        {CommandId::ReopenFolders, "Reopen folders at start",
         "Bring back the folders of the tree and the selected folder when the viewer starts again",
         readReopenFolders(), &writeReopenFolders},
        {CommandId::HomePageOnClose, "Open the home page when closing",
         "Open the maker's web page for this viewer in the browser when the viewer closes", readOpenHomePageOnClose(),
         &writeOpenHomePageOnClose},
    };
    // The stored state is set before toggled is connected, so loading a switch does not write it
    // back. From then on toggled passes the new state straight to the switch's store function.
    for (const auto& item : switches) {
        const QString text = QString::fromLatin1(item.text);
        QAction* toggle = addCommand(static_cast<int>(item.id), text, text, QString::fromLatin1(item.description));
        toggle->setCheckable(true);
        toggle->setChecked(item.on);
        connect(toggle, &QAction::toggled, this, item.store);
    }
    createCharsetCommands();

    m_styleActions = new QActionGroup(this);
    m_styleActions->setExclusive(true);
    // The handler hangs on triggered, which a user's choice emits and setChecked() does not, so
    // setVisualStyle() can tick the matching entry without running itself again. The exclusive
    // group unticks the previous look.
    for (const VisualStyle& style : VisualStyles::table()) {
        const QString text = QString::fromLatin1(style.menuText);
        QAction* action = addCommand(style.commandId, text, QString::fromLatin1(style.lookName),
                                     QStringLiteral("Switch to the %1 look").arg(QLatin1String(style.lookName)));
        action->setCheckable(true);
        m_styleActions->addAction(action);
        const int storedValue = style.storedValue;
        connect(action, &QAction::triggered, this, [this, storedValue] { setVisualStyle(storedValue); });
    }
}

// A command with keys is a window action, so they work without the ribbon, and its
// tooltip tells the first of them.
void MainWindow::addCommand(const Command& command)
{
    const QString text = QString::fromLatin1(command.text);
    QAction* action = addCommand(static_cast<int>(command.id), text, text, QString::fromLatin1(command.description));
    action->setIcon(command.icon);
    connect(action, &QAction::triggered, this, command.run);
    if (command.keys.isEmpty())
        return;
    // Filter, for example, answers to both Ctrl+F and Ctrl+Shift+K, but its tooltip names just the
    // first, as in "Filter (Ctrl+F)". Commands without keys return above and keep the plain text
    // as tooltip.
    action->setShortcuts(command.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(text + QStringLiteral(" (") + command.keys.first().toString(QKeySequence::NativeText) +
                       QLatin1Char(')'));
    // A shortcut works only while its action belongs to a widget, so the action is added to the
    // window itself; without this, commands that have no ribbon button would not react to their
    // keys.
    addAction(action);
}

// Tab goes from the folder tree to the item list and on to the preview, Shift+Tab from the list
// back to the tree, as F6 does; the filter and search fields come after the panes.
bool MainWindow::focusNextPrevChild(bool next)
{
    // When the pane navigator does not take the step, Qt's usual focus order applies.
    if (m_panes->stepWithTab(next))
        return true;
    return QMainWindow::focusNextPrevChild(next);
}

void MainWindow::createCharsetCommands()
{
    m_charsetActions = new QActionGroup(this);
    m_charsetActions->setExclusive(true);
    for (const CharsetChoice& choice : charsetChoices()) {
        // Giving the group as parent also puts the action into it, which makes the choices
        // exclusive and lets applyTextWithoutCharset() find them through the group. These actions
        // have no command id and are not registered with the others. The code page kept as data is
        // what that method compares.
        auto* item = new QAction(QString::fromLatin1(choice.menuText), m_charsetActions);
        item->setCheckable(true);
        item->setData(choice.codePage);
        item->setStatusTip(QStringLiteral("Read header text that names no character set in this one"));
        const unsigned codePage = choice.codePage;
        connect(item, &QAction::triggered, this, [this, codePage] { setTextWithoutCharset(codePage); });
    }
}

QMenu* MainWindow::createStyleMenu()
{
    auto* menu = new QMenu(this);
    // The menu shows the group's own actions rather than copies, so its tick follows the look
    // however it was changed.
    menu->addActions(m_styleActions->actions());
    return menu;
}

void MainWindow::createRibbon()
{
    m_ribbonBar = new RibbonBar(this);

    auto* mainMenu = new QMenu(QStringLiteral("Main Menu"), this);
    mainMenu->addAction(action(CommandId::AddEmlFolders));
    m_recentMenu = mainMenu->addMenu(QStringLiteral("Recent Folders"));
    m_recentMenu->setObjectName(QStringLiteral("RecentFoldersMenu"));
    // The submenu is filled each time it is about to open, so it needs no update when the recent
    // folders change.
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { m_folders->fillRecentFoldersMenu(m_recentMenu); });
    mainMenu->addSeparator();
    mainMenu->addAction(action(CommandId::ReopenFolders));
    mainMenu->addAction(action(CommandId::HomePageOnClose));
    mainMenu->addSeparator();
    mainMenu->addAction(action(CommandId::Exit));
    // The button has no text to mark: Alt+F opens it, as the first tab of many programs.
    m_ribbonBar->setApplicationButton(
        shellIcon(ShellImage::Application), QStringLiteral("Main Button (Alt+F)"),
        QStringLiteral("Click here to add folders of .eml and .emlx message files (or a mail program's mailboxes), "
                       "open a recent folder, choose what happens at start and close, or exit"),
        mainMenu);
    m_ribbonBar->applicationButton()->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F));

    // Alt with the underlined letter presses a button; each letter once in the window.
    RibbonCategory* category = m_ribbonBar->addCategory(QStringLiteral("ZOZ Adizuv"), u'Z');
    // Letters used in this method are F for the main button, Z for the category, A, C, R, I, S, U,
    // P, E, B, H, M and X for the large buttons, and T and Y for the two menus. Pick another for a
    // new button, since Qt treats a shortcut held twice as ambiguous and triggers neither.
    RibbonPanel* actions = category->addPanel(QStringLiteral("Actions"), shellIcon(ShellImage::Add));
    actions->addLargeButton(action(CommandId::AddEmlFolders), u'A');
    actions->addLargeButton(action(CommandId::CloseFolders), u'C');
    actions->addLargeButton(action(CommandId::FolderProperties), u'R');
    actions->addLargeButton(action(CommandId::Filter), u'I');
    actions->addLargeButton(action(CommandId::Search), u'S');
    RibbonPanel* message = category->addPanel(QStringLiteral("Message"), shellIcon(ShellImage::ViewSource));
    message->addLargeButton(action(CommandId::ViewSource), u'U');
    message->addLargeButton(action(CommandId::Print), u'P');
    message->addLargeButton(action(CommandId::ExportPdf), u'E');
    RibbonPanel* help = category->addPanel(QStringLiteral("Help"), shellIcon(ShellImage::About));
    help->addLargeButton(action(CommandId::About), u'B');
    help->addLargeButton(action(CommandId::HelpFile), u'H');
    help->addLargeButton(action(CommandId::HomePage), u'M');
    RibbonPanel* exit = category->addPanel(QStringLiteral("Exit"), shellIcon(ShellImage::Exit));
    exit->addLargeButton(action(CommandId::Exit), u'X');

    m_ribbonBar->addTabRowButton(action(CommandId::About));
    m_ribbonBar->addTabRowButton(action(CommandId::HelpFile));
    m_ribbonBar->addTabRowButton(action(CommandId::HomePage));
    auto* charsetMenu = new QMenu(this);
    const QList<QAction*> charsetItems = m_charsetActions->actions();
    // The last choice is set apart by a separator: of four items, the first three come before it
    // and the fourth after. The table of choices must therefore not be empty and must keep its
    // automatic entry at the end.
    charsetMenu->addActions(charsetItems.mid(0, charsetItems.size() - 1));
    charsetMenu->addSeparator();
    charsetMenu->addAction(charsetItems.last());  // Automatic
    m_ribbonBar->addTabRowMenuButton(
        QStringLiteral("Text without a character set"), u'T', charsetMenu, QStringLiteral("Text without a character set"),
        QStringLiteral("Choose the character set of header text that does not name its own; the selected folder is "
                       "listed again"));
    m_ribbonBar->addTabRowMenuButton(QStringLiteral("Style"), u'Y', createStyleMenu(),
                                        QStringLiteral("Modify Visual Style"),
                                        QStringLiteral("Choose one of the following looks:\nBlue, Black, Silver or Aqua"));
    // The ribbon takes the place of the menu bar, above the dock areas, and the main window owns
    // it from here on.
    setMenuWidget(m_ribbonBar);
}

void MainWindow::createPanes()
{
    m_folderView = new FolderPane(this);
    // Qt recognizes docks by their object names when a window state is saved and restored, so
    // changing a name cuts the tie to states saved earlier.
    m_folderView->setObjectName(QStringLiteral("FolderPane"));
    m_folderView->setWindowTitle(QStringLiteral("MBOX"));
    m_folderView->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_folderView->setAllowedAreas(Qt::LeftDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, m_folderView);

    m_previewView = new PreviewPane(this);
    m_previewView->setObjectName(QStringLiteral("PreviewPane"));
    m_previewView->setWindowTitle(QStringLiteral("Item Preview"));
    // The preview pane can be dragged to another edge but not closed or floated, so no command is
    // needed to bring it back. The folder pane above is fixed in place altogether.
    m_previewView->setFeatures(QDockWidget::DockWidgetMovable);
    m_previewView->setAllowedAreas(Qt::AllDockWidgetAreas);
    addDockWidget(Qt::BottomDockWidgetArea, m_previewView);
    AttachmentActions* attachments = m_previewView->itemPage()->attachmentActions();
    // Set before the signal is connected, so the folder just read is not written back.
    attachments->setSaveFolder(readLastSaveFolder());
    connect(attachments, &AttachmentActions::saveFolderChanged, this, &writeLastSaveFolder);
    m_preview->connectPane();
    // The pane's own buttons run the ribbon's commands, enabled as they are.
    m_previewView->itemPage()->setPageCommands({action(CommandId::Print), action(CommandId::ExportPdf)});

    // The folder pane runs the full height; the preview pane sits under the list only.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    // The upper corner matters once the preview pane is dragged to the top edge: the folder pane
    // keeps its full height there too.
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
}

void MainWindow::createCentralView()
{
    auto* central = new QWidget(this);
    m_itemView = new MessageListPane(central);
    m_captionBar = new CaptionBar(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_captionBar);
    // The stretch of 1 gives the list the spare height, while the caption bar keeps the height it
    // asks for.
    layout->addWidget(m_itemView, 1);
    setCentralWidget(central);
}

void MainWindow::connectSelections()
{
    FolderTree* tree = foldersTree();
    connect(tree, &FolderTree::folderSelected, this, &MainWindow::onFolderSelected);
    // A click on the node already selected leaves a search result for that node's listing.
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        // Clicking a different node changes the selection first, and onFolderSelected() then
        // leaves the search, so this test fails and the folder is not listed twice. A click on the
        // node already selected changes no selection, which is why it needs a handler of its own.
        if (m_itemView->isShowingSearchResult() && node->isSelected())
            onFolderSelected(node);
    });
    connect(m_itemView->list(), &MessageListView::itemSelected, this, &MainWindow::onItemSelected);
    connect(m_itemView->list(), &MessageListView::previewPageRequested, m_panes, &PaneNavigator::pagePreview);

    // The model reports folders coming and going whichever command or start-up step caused it, so
    // those callers need not refresh the command states themselves.
    QAbstractItemModel* model = tree->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &MainWindow::updateCommandStates);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &MainWindow::updateCommandStates);
    connect(model, &QAbstractItemModel::modelReset, this, &MainWindow::updateCommandStates);
}

void MainWindow::updateCommandStates()
{
    // Adding folders is not switched off here, since it is the way out of an empty tree. The
    // constructor calls this once itself, because no model signal has arrived by then.
    const bool hasFolders = foldersTree()->hasFolders();
    action(CommandId::CloseFolders)->setEnabled(hasFolders);
    action(CommandId::FolderProperties)->setEnabled(hasFolders);
    action(CommandId::Search)->setEnabled(hasFolders);
}

void MainWindow::onVisualStyleChanged()
{
    setWindowTitle(getProductTitle());
    // update() merely schedules a repaint, which happens after this method returns, so the caption
    // bar is painted when the new accent colour has been set.
    m_captionBar->update();
    m_accentColor = VisualStyles::accentColor(m_visualStyle);
}

PreviewSession& MainWindow::previewSession()
{
    return m_preview->session();
}
