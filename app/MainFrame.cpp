/*
 * Builds the main window and runs its commands. Each command is one QAction stored under its id
 * and shared by ribbon and menus, so its enabled or checked state is the same wherever it shows.
 * Selecting a folder fills the list behind a modal progress dialog. Selecting a row shows its
 * header at once and asks the preview worker for the page, which returns through a queued call and
 * is dropped if a newer request exists. The worker uses the session, so it has to be reset before
 * the session is opened or closed.
 */
#include "MainFrame.h"

#include "AboutQuenby.h"
#include "AppIcons.h"
#include "AppSettings.h"
#include "CaptionBar.h"
#include "CommandIds.h"
#include "DlgCloseEMLFolder.h"
#include "DlgEMLFolderProperty.h"
#include "DlgItemProgress.h"
#include "MessageBoxes.h"
#include "PreviewCycle.h"
#include "PreviewFiles.h"
#include "ProductInfo.h"
#include "RibbonBar.h"
#include "RibbonCategory.h"
#include "RibbonPanel.h"
#include "SCFolderView.h"
#include "SCFoldersTree.h"
#include "SCItemList.h"
#include "SCItemView.h"
#include "SCPreviewView.h"
#include "SearchEMLFolders.h"
#include "ShellOpener.h"
#include "VisualStyles.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const char kHelpFileName[] = "TalvexZOZAdizuv.chm";
constexpr QSize kPreferredSize(1180, 780);
constexpr int kFolderPaneWidth = 200;
constexpr int kPreviewPaneHeight = 300;

// Each side is limited by itself to nine tenths of the available area. With 1920 x 1040 available
// the limit is 1728 x 936 and the preferred 1180 x 780 stays; with 1280 x 720 the result is 1152 x
// 648.
QSize InitialSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kPreferredSize;
    const QSize available = screen->availableGeometry().size() * 9 / 10;
    return kPreferredSize.boundedTo(available);
}

}  // namespace

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    // Closing the window deletes it, so it has to be created with new and must not be used after
    // an accepted close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(GetProductTitle());
    setWindowIcon(ShellIcon(ShellImage::Application));

    // The order of these calls matters: CreateRibbon looks up the actions that CreateCommands
    // stores, and ConnectSelections needs the list from the central view and the tree from the
    // folder pane.
    CreateCentralView();
    CreateCommands();
    CreateRibbon();
    setStatusBar(new QStatusBar(this));
    CreatePanes();
    connect(m_pItemView, &CSCItemView::captionChanged, this, &CMainFrame::SetCaptionBarText);
    // Comes after the connect, so that a caption change signalled here reaches the caption bar.
    m_pItemView->SetCaption(QString());
    ConnectSelections();
    UpdateCommandStates();

    // Needs the style actions and the caption bar, which exist by now: it checks the one and
    // repaints the other.
    SetVisualStyle(ReadRecentVisualTheme(CVisualStyles::DefaultStoredValue));
    resize(InitialSize());
    // The panes are sized last, once the window has the size they have to share.
    resizeDocks({m_wndFolderView}, {kFolderPaneWidth}, Qt::Horizontal);
    resizeDocks({m_wndPreviewView}, {kPreviewPaneHeight}, Qt::Vertical);
}

CMainFrame::~CMainFrame()
{
    // Has to come before m_session.Close() below, because the worker was built on that session.
    m_previews.reset();  // abandons a preview in progress and ends its thread
    OnHomePage();
    // The constructor reads this value back at the next start.
    WriteRecentVisualTheme(m_nVisualStyle);
    // The panes go after this object's own part: their last signals must not reach it.
    for (const QObject* sender : std::initializer_list<const QObject*>{
             FoldersTree(), FoldersTree()->model(), m_pItemView, m_pItemView->List()})
        disconnect(sender, nullptr, this, nullptr);
    m_session.Close();
}

CSCFoldersTree* CMainFrame::FoldersTree() const
{
    return m_wndFolderView->Tree();
}

void CMainFrame::OnStartup()
{
    setWindowTitle(GetProductTitle());
    m_wndPreviewView->ShowPage(QString());
    // Opened before the Add dialog, so that the session has been set up by the time the user can
    // select a message from an added folder.
    OpenOutlookSession();
    FoldersTree()->ExpandRoot();
    OnAddEmlFolders();
}

// The old rows and preview are cleared before the record is looked up, so a node without a record,
// or with an empty path, leaves both empty instead of showing the previous folder's messages.
void CMainFrame::OnFolderSelected(QTreeWidgetItem* node)
{
    CSCItemList* list = m_pItemView->List();
    list->RemoveAllRows();
    if (m_previews)
        m_previews->Clear();
    m_wndPreviewView->ShowPage(QString());
    const ST_EML_ITEM_FOLDER_INFO* record = FoldersTree()->FindFolderRecord(node);
    if (!record || record->strFolderPath.empty())
        return;

    // The dialog has to be given its folder and list before exec(), which blocks until it closes.
    // The caption and the layout follow only then, when the list has its rows.
    CDlgItemProgress progress(this);
    progress.m_strFolderPath = QString::fromStdU16String(record->strFolderPath);
    progress.m_pItemList = list;
    progress.exec();

    m_pItemView->ShowFolderCaption(node->text(0));
    list->doItemsLayout();
}

// A negative row means that no message is selected. The worker is then cleared as well as the
// page. It does not exist until the first preview is requested, hence the test.
void CMainFrame::OnItemSelected(int row)
{
    if (row >= 0) {
        RunPreviewCycle(row);
        return;
    }
    if (m_previews)
        m_previews->Clear();
    m_wndPreviewView->ShowPage(QString());
}

void CMainFrame::SetCaptionBarText(const QString& text)
{
    m_wndCaptionBar->SetText(text);
}

void CMainFrame::SetVisualStyle(int storedValue)
{
    // The value may come from the stored settings and match no style; the default is used then.
    // The default itself has to be in the table, since `style` is used unconditionally below.
    // m_nVisualStyle takes the value of the style found, so the destructor never writes back an
    // unknown one.
    const ST_VISUAL_STYLE* style = CVisualStyles::FindByStoredValue(storedValue);
    if (!style)
        style = CVisualStyles::FindByStoredValue(CVisualStyles::DefaultStoredValue);
    m_nVisualStyle = style->storedValue;
    CVisualStyles::Apply(m_nVisualStyle);
    // setChecked() does not emit triggered(), so this does not call SetVisualStyle again. The
    // exclusive group unchecks the style used before.
    if (QAction* action = Action(style->commandId))
        action->setChecked(true);
    OnVisualStyleChanged();
}

// The Exit command ends up here too, through QWidget::close, so it asks the same question.
// Ignoring the event keeps the window open; accepting it leads to its deletion.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    const bool close = MessageBoxes().AskYesNo(this, QStringLiteral("Are you sure you want to close the application?"),
                                               QStringLiteral("Confirmation"), false);
    if (close)
        event->accept();
    else
        event->ignore();
}

// The window owns the action, and Action() finds it by its id afterwards. Icon, handler and check
// state are left to the caller.
QAction* CMainFrame::AddCommand(int commandId, const QString& text, const QString& toolTip,
                                const QString& description)
{
    auto* action = new QAction(text, this);
    action->setToolTip(toolTip);
    action->setStatusTip(description);
    m_actions.insert(commandId, action);
    return action;
}

void CMainFrame::CreateCommands()
{
    struct Command {
        int id;
        const char* text;
        const char* description;
        ShellImage image;
        // Null for a command that is connected separately. Exit is one: QWidget::close returns
        // bool and so does not fit this pointer type.
        void (CMainFrame::*handler)();
    };
    const Command commands[] = {
        {ID_ADD_EML_FOLDERS, "Add", "Add a folder of EML files to the folder tree", ShellImage::Add,
         &CMainFrame::OnAddEmlFolders},
        {ID_CLOSE_FOLDERS, "Close Folders", "Remove added folders from the folder tree", ShellImage::CloseFolders,
         &CMainFrame::CloseFolders},
        {ID_FOLDER_PROPERTY, "Properties", "Show the added folders and how many message files each holds",
         ShellImage::FolderProperty, &CMainFrame::ShowFolderProperty},
        {ID_ABOUT, "About", "Show the program's name, version and maker", ShellImage::About, &CMainFrame::OnAbout},
        {ID_HELP_FILE, "Help", "Open the user guide", ShellImage::Help, &CMainFrame::OnHelpFile},
        {ID_HOME_PAGE, "Home Page", "Open the maker's web page for this viewer", ShellImage::HomePage,
         &CMainFrame::OnHomePage},
        {ID_APP_EXIT, "Exit", "Close the application", ShellImage::Exit, nullptr},
    };
    for (const Command& command : commands) {
        const QString text = QString::fromLatin1(command.text);
        QAction* action = AddCommand(command.id, text, text, QString::fromLatin1(command.description));
        action->setIcon(ShellIcon(command.image));
        if (command.handler)
            connect(action, &QAction::triggered, this, command.handler);
    }
    connect(Action(ID_APP_EXIT), &QAction::triggered, this, &QWidget::close);

    // Exclusive, so that checking one style unchecks the others, whether the user picks it or
    // SetVisualStyle sets it.
    m_styleActions = new QActionGroup(this);
    m_styleActions->setExclusive(true);
    for (const ST_VISUAL_STYLE& style : CVisualStyles::Table()) {
        const QString text = QString::fromLatin1(style.menuText);
        QAction* action = AddCommand(style.commandId, text, QString::fromLatin1(style.lookName),
                                     QStringLiteral("Switch to the %1 look").arg(QLatin1String(style.lookName)));
        action->setCheckable(true);
        m_styleActions->addAction(action);
        // Copied so that the lambda keeps the number itself and does not depend on the loop's
        // reference.
        const int storedValue = style.storedValue;
        connect(action, &QAction::triggered, this, [this, storedValue] { SetVisualStyle(storedValue); });
    }
}

// The menu shows the group's own actions rather than copies, so its check mark follows
// SetVisualStyle.
QMenu* CMainFrame::CreateStyleMenu()
{
    auto* menu = new QMenu(this);
    menu->addActions(m_styleActions->actions());
    return menu;
}

// Buttons and menu entries are made from the stored actions, so CreateCommands has to run first.
// Some actions appear in several places; disabling the action, as UpdateCommandStates does, is
// enough for all of them.
void CMainFrame::CreateRibbon()
{
    m_wndRibbonBar = new CRibbonBar(this);

    auto* mainMenu = new QMenu(QStringLiteral("Main Menu"), this);
    mainMenu->addAction(Action(ID_ADD_EML_FOLDERS));
    mainMenu->addSeparator();
    mainMenu->addAction(Action(ID_APP_EXIT));
    m_wndRibbonBar->SetApplicationButton(
        ShellIcon(ShellImage::Application), QStringLiteral("Main Button"),
        QStringLiteral("Click here to see everything you can do with your selected OST file, including item saving, "
                       "exporting or search etc."),
        mainMenu);

    CRibbonCategory* category = m_wndRibbonBar->AddCategory(QStringLiteral("ZOZ Adizuv"));
    CRibbonPanel* actions = category->AddPanel(QStringLiteral("Actions"), ShellIcon(ShellImage::Add));
    actions->AddLargeButton(Action(ID_ADD_EML_FOLDERS));
    actions->AddLargeButton(Action(ID_CLOSE_FOLDERS));
    actions->AddLargeButton(Action(ID_FOLDER_PROPERTY));
    CRibbonPanel* help = category->AddPanel(QStringLiteral("Help"), ShellIcon(ShellImage::About));
    help->AddLargeButton(Action(ID_ABOUT));
    help->AddLargeButton(Action(ID_HELP_FILE));
    help->AddLargeButton(Action(ID_HOME_PAGE));
    CRibbonPanel* exit = category->AddPanel(QStringLiteral("Exit"), ShellIcon(ShellImage::Exit));
    exit->AddLargeButton(Action(ID_APP_EXIT));

    m_wndRibbonBar->AddTabRowButton(Action(ID_ABOUT));
    m_wndRibbonBar->AddTabRowButton(Action(ID_HELP_FILE));
    m_wndRibbonBar->AddTabRowButton(Action(ID_HOME_PAGE));
    m_wndRibbonBar->AddTabRowMenuButton(QStringLiteral("Style"), CreateStyleMenu(),
                                        QStringLiteral("Modify Visual Style"),
                                        QStringLiteral("Choose one of the following looks:\nBlue, Black, Silver or Aqua"));
    // Puts the ribbon where a menu bar would be, above the docked panes.
    setMenuWidget(m_wndRibbonBar);
}

void CMainFrame::CreatePanes()
{
    m_wndFolderView = new CSCFolderView(this);
    m_wndFolderView->setObjectName(QStringLiteral("FolderPane"));
    m_wndFolderView->setWindowTitle(QStringLiteral("MBOX"));
    // Without features the user can neither move, float nor close the folder pane.
    m_wndFolderView->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_wndFolderView->setAllowedAreas(Qt::LeftDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, m_wndFolderView);

    m_wndPreviewView = new CSCPreviewView(this);
    m_wndPreviewView->setObjectName(QStringLiteral("PreviewPane"));
    m_wndPreviewView->setWindowTitle(QStringLiteral("Item Preview"));
    // Movable only: the preview can be dragged to another edge, but not floated or closed.
    m_wndPreviewView->setFeatures(QDockWidget::DockWidgetMovable);
    m_wndPreviewView->setAllowedAreas(Qt::AllDockWidgetAreas);
    addDockWidget(Qt::BottomDockWidgetArea, m_wndPreviewView);

    // The folder pane runs the full height; the preview pane sits under the list only.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    // Matters once the user docks the preview pane at the top: the folder pane keeps its full
    // height there too.
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
}

void CMainFrame::CreateCentralView()
{
    auto* central = new QWidget(this);
    m_pItemView = new CSCItemView(central);
    m_wndCaptionBar = new CCaptionBar(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_wndCaptionBar);
    // The stretch factor gives the spare height to the item view, so the caption bar does not grow
    // with the window.
    layout->addWidget(m_pItemView, 1);
    setCentralWidget(central);
}

void CMainFrame::ConnectSelections()
{
    CSCFoldersTree* tree = FoldersTree();
    connect(tree, &CSCFoldersTree::folderSelected, this, &CMainFrame::OnFolderSelected);
    connect(m_pItemView->List(), &CSCItemList::itemSelected, this, &CMainFrame::OnItemSelected);

    // Inserted rows, removed rows and a reset all update the commands, so code that changes the
    // tree need not do it. A further sender connected to this window here belongs in the
    // destructor's disconnect list as well.
    QAbstractItemModel* model = tree->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &CMainFrame::UpdateCommandStates);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CMainFrame::UpdateCommandStates);
    connect(model, &QAbstractItemModel::modelReset, this, &CMainFrame::UpdateCommandStates);
}

// Closing folders and showing their properties need at least one folder. The constructor calls
// this once itself, because no model signal has arrived by then.
void CMainFrame::UpdateCommandStates()
{
    const bool hasFolders = FoldersTree()->HasFolders();
    Action(ID_CLOSE_FOLDERS)->setEnabled(hasFolders);
    Action(ID_FOLDER_PROPERTY)->setEnabled(hasFolders);
}

void CMainFrame::OnVisualStyleChanged()
{
    setWindowTitle(GetProductTitle());
    // update() only queues the repaint, so the accent colour below is set before the bar is
    // painted.
    m_wndCaptionBar->update();
    m_accentColor = CVisualStyles::AccentColor(m_nVisualStyle);
}

void CMainFrame::OnAddEmlFolders()
{
    // The dialog is given the folders already in the tree; cancelling it leaves the tree as it
    // was.
    CSearchEMLFolders dialog(FoldersTree()->Folders(), this);
    if (dialog.exec() == QDialog::Accepted)
        FoldersTree()->AddFolders(dialog.ResultList());
}

void CMainFrame::CloseFolders()
{
    CDlgCloseEMLFolder dialog(FoldersTree()->Folders(), this);
    // Unlike AddFolders above, RebuildTree is handed no result from the dialog. It runs only after
    // the dialog was accepted.
    if (dialog.exec() == QDialog::Accepted)
        FoldersTree()->RebuildTree();
}

void CMainFrame::ShowFolderProperty()
{
    CDlgEMLFolderProperty dialog(FoldersTree()->Folders(), this);
    dialog.exec();
}

void CMainFrame::OnAbout()
{
    CAboutQuenby about(this);
    about.exec();
}

void CMainFrame::OnHelpFile()
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kHelpFileName);
    // Checked first, so that a missing file gives a clear message instead of a failed attempt to
    // open it.
    if (!QFileInfo(path).isFile()) {
        MessageBoxes().ShowNotice(this, QStringLiteral("Help file not found please reinstall the software."),
                                  GetProductTitle(), false);
        return;
    }
    ShellOpener().OpenFile(path);
}

void CMainFrame::OnHomePage()
{
    ShellOpener().OpenUrl(GetProductSettings().homePage);
}

// The session that renders previews, on a new temporary store. A failure is told once,
// when it comes with a text; previews then show the raw message. So is a refused private
// temporary folder, whose reason the previews then show.
void CMainFrame::OpenOutlookSession()
{
    m_previews.reset();  // the session is opened before any preview thread uses it
    const TempFolderState temp = InspectTempFolder();
    if (!temp.Usable())
        TellRefusedTempFolder(temp);
    // With a refused folder the path is empty, but Open is still called. If it then fails with a
    // text, the user sees a second notice after the one about the folder.
    const std::u16string pstPath = temp.Usable() ? temp.path + u"/VZOZAdizuv.Pst" : std::u16string();
    m_session.SetSupportAddress(GetProductSettings().supportAddress.toStdU16String());
    std::u16string errorText;
    if (!m_session.Open(pstPath, errorText) && !errorText.empty())
        MessageBoxes().ShowNotice(this, QString::fromStdU16String(errorText), GetProductTitle(), true);
}

void CMainFrame::TellRefusedTempFolder(const TempFolderState& temp)
{
    // Both texts go in with a single arg() call: with two calls, a "%2" inside the first text
    // would be taken for a placeholder.
    MessageBoxes().ShowNotice(this,
                              QStringLiteral("Messages cannot be previewed.\n\n%1\n\n%2")
                                  .arg(QString::fromStdU16String(temp.problem), QString::fromStdU16String(temp.remedy)),
                              GetProductTitle(), true);
}

// Created on first use, so after OpenOutlookSession has reset it, the next request gets a worker
// on the newly opened session. The callback holds `this`, which is why the destructor resets the
// worker first. The queued call has the window as its context, so one still waiting is dropped
// when the window goes.
PreviewWorker& CMainFrame::Previews()
{
    if (!m_previews) {
        // Results come on the preview thread and are handed to this window's thread.
        m_previews = std::make_unique<PreviewWorker>(m_session, [this](std::uint64_t request, PreviewPage page) {
            QMetaObject::invokeMethod(
                this, [this, request, page = std::move(page)] { OnPreviewReady(request, page); },
                Qt::QueuedConnection);
        });
    }
    return *m_previews;
}

// The row's header shows at once, with "Loading..." until the preview thread has the page.
void CMainFrame::RunPreviewCycle(int row)
{
    const CSCItemList* list = m_pItemView->List();
    // Kept in a member because OnPreviewReady shows the header again when the page arrives,
    // without going back to the list, whose rows may have changed by then.
    m_previewHeader = {list->CellText(row, CSCItemList::Subject), list->CellText(row, CSCItemList::From),
                       list->CellText(row, CSCItemList::To), list->CellText(row, CSCItemList::DateTime)};
    m_wndPreviewView->ShowMessage(m_previewHeader.subject, m_previewHeader.from, m_previewHeader.to,
                                  m_previewHeader.date, {});
    m_wndPreviewView->ShowLoading();
    // Returns without waiting for the page, so the window stays usable while the message is
    // rendered.
    Previews().Request(list->CellText(row, CSCItemList::FileName).toStdU16String());
}

// A result of a selection that another has replaced since is dropped.
void CMainFrame::OnPreviewReady(std::uint64_t request, const PreviewPage& page)
{
    // The worker may have been reset while this call was still queued, so it is tested before it
    // is asked about the request.
    if (!m_previews || !m_previews->IsNewest(request))
        return;
    QStringList names;
    names.reserve(static_cast<int>(page.attachmentNames.size()));
    for (const std::u16string& name : page.attachmentNames)
        names.append(QString::fromStdU16String(name));
    // The header is shown a second time because the attachment names are known only now; the first
    // time the list was empty.
    m_wndPreviewView->ShowMessage(m_previewHeader.subject, m_previewHeader.from, m_previewHeader.to,
                                  m_previewHeader.date, names);
    // A notice takes precedence: the page path is used only when the notice is empty.
    if (page.notice.empty())
        m_wndPreviewView->ShowPage(QString::fromStdU16String(page.pagePath));
    else
        m_wndPreviewView->ShowNotice(QString::fromStdU16String(page.notice));
}
