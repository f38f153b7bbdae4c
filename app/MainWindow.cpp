#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "app/AppIcons.h"
#include "app/AppSettings.h"
#include "app/CaptionBar.h"
#include "app/CharsetChoices.h"
#include "app/CommandIds.h"
#include "folders/ui/CloseFoldersDialog.h"
#include "folders/ui/FolderPropertiesDialog.h"
#include "preview/MessagePage.h"
#include "views/ListingProgressDialog.h"
#include "uibase/MessageBoxes.h"
#include "preview/rendering/PreviewCycle.h"
#include "preview/rendering/PreviewFiles.h"
#include "uibase/ProductInfo.h"
#include "app/RibbonBar.h"
#include "app/RibbonCategory.h"
#include "app/RibbonPanel.h"
#include "views/FolderPane.h"
#include "views/FolderTree.h"
#include "views/MessageListView.h"
#include "views/MessageListPane.h"
#include "preview/PreviewPane.h"
#include "folders/ui/AddFoldersDialog.h"
#include "uibase/ShellOpener.h"
#include "app/VisualStyles.h"
#include "mailread/AnsiCodePage.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QResizeEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const char kHelpFileName[] = "TalvexZOZAdizuv.chm";
constexpr QSize kPreferredSize(1180, 780);
constexpr int kFolderPaneWidth = 200;
constexpr int kPreviewPaneHeight = 300;

QSize initialSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kPreferredSize;
    const QSize available = screen->availableGeometry().size() * 9 / 10;
    return kPreferredSize.boundedTo(available);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(getProductTitle());
    setWindowIcon(shellIcon(ShellImage::Application));

    createCentralView();
    createCommands();
    createRibbon();
    setStatusBar(new QStatusBar(this));
    createPanes();
    connect(m_itemView, &MessageListPane::captionChanged, this, &MainWindow::setCaptionBarText);
    m_itemView->setCaption(QString());
    connectSelections();
    updateCommandStates();

    setVisualStyle(readRecentVisualTheme(VisualStyles::DefaultStoredValue));
    applyTextWithoutCharset(readTextWithoutCharset(AnsiCodePage::kWestern));
    resize(initialSize());
    resizeDocks({m_folderView}, {kFolderPaneWidth}, Qt::Horizontal);
    resizeDocks({m_previewView}, {kPreviewPaneHeight}, Qt::Vertical);
    m_previewShare = static_cast<double>(kPreviewPaneHeight) / height();
    connect(m_previewView, &QDockWidget::dockLocationChanged, this, [this] { notePreviewShare(); });
}

MainWindow::~MainWindow()
{
    m_previews.reset();  // abandons a preview in progress and ends its thread
    onHomePage();
    writeRecentVisualTheme(m_visualStyle);
    // The panes go after this object's own part: their last signals must not reach it.
    for (const QObject* sender : std::initializer_list<const QObject*>{
             foldersTree(), foldersTree()->model(), m_itemView, m_itemView->list()})
        disconnect(sender, nullptr, this, nullptr);
    m_session.close();
}

FolderTree* MainWindow::foldersTree() const
{
    return m_folderView->tree();
}

void MainWindow::onStartup()
{
    setWindowTitle(getProductTitle());
    m_previewView->showPage(QString());
    m_previewView->itemPage()->prepareBrowser();
    openPreviewSession();
    foldersTree()->expandRoot();
    onAddEmlFolders();
}

void MainWindow::onFolderSelected(QTreeWidgetItem* node)
{
    MessageListView* list = m_itemView->list();
    list->removeAllRows();
    if (m_previews)
        m_previews->clear();
    m_previewView->showPage(QString());
    const FolderRecord* record = foldersTree()->findFolderRecord(node);
    if (!record || record->folderPath.empty())
        return;

    ListingProgressDialog progress(this);
    progress.setFolderPath(QString::fromStdU16String(record->folderPath));
    progress.setItemList(list);
    progress.exec();

    m_itemView->showFolderCaption(node->text(0));
    list->doItemsLayout();
}

void MainWindow::onItemSelected(int row)
{
    if (row >= 0) {
        runPreviewCycle(row);
        return;
    }
    if (m_previews)
        m_previews->clear();
    m_previewView->showPage(QString());
}

void MainWindow::setCaptionBarText(const QString& text)
{
    m_captionBar->setText(text);
}

void MainWindow::setVisualStyle(int storedValue)
{
    const VisualStyle* style = VisualStyles::findByStoredValue(storedValue);
    if (!style)
        style = VisualStyles::findByStoredValue(VisualStyles::DefaultStoredValue);
    m_visualStyle = style->storedValue;
    VisualStyles::apply(m_visualStyle);
    if (QAction* styleAction = action(style->commandId))
        styleAction->setChecked(true);
    onVisualStyleChanged();
}

void MainWindow::setTextWithoutCharset(unsigned codePage)
{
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
    m_textWithoutCharset = codePage;
    AnsiCodePage::setChoice(codePage);
    for (QAction* item : m_charsetActions->actions())
        item->setChecked(item->data().toUInt() == codePage);
}

bool MainWindow::isPreviewBeside() const
{
    const Qt::DockWidgetArea area = dockWidgetArea(m_previewView);
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

void MainWindow::notePreviewShare()
{
    const int whole = isPreviewBeside() ? width() : height();
    if (whole > 0 && !m_previewView->isFloating())
        m_previewShare = static_cast<double>(isPreviewBeside() ? m_previewView->width() : m_previewView->height()) / whole;
}

// The splitters between the panes belong to the window: a drag ends with a release here.
bool MainWindow::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::MouseButtonRelease)
        notePreviewShare();
    return handled;
}

// The window's own resizing squeezes the preview pane, and growing would give all
// the room to the list: the pane gets back the share the user left it.
void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_previewView->isFloating() || m_previewShare <= 0.0)
        return;
    const bool beside = isPreviewBeside();
    resizeDocks({m_previewView}, {qRound(m_previewShare * (beside ? width() : height()))},
                beside ? Qt::Horizontal : Qt::Vertical);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    const bool close = messageBoxes().askYesNo(this, QStringLiteral("Are you sure you want to close the application?"),
                                               QStringLiteral("Confirmation"), false);
    if (close)
        event->accept();
    else
        event->ignore();
}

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
    struct Command {
        CommandId id;
        const char* text;
        const char* description;
        ShellImage image;
        void (MainWindow::*handler)();
    };
    const Command commands[] = {
        {CommandId::AddEmlFolders, "Add", "Add a folder of EML files to the folder tree", ShellImage::Add,
         &MainWindow::onAddEmlFolders},
        {CommandId::CloseFolders, "Close Folders", "Remove added folders from the folder tree", ShellImage::CloseFolders,
         &MainWindow::closeFolders},
        {CommandId::FolderProperties, "Properties", "Show the added folders and how many message files each holds",
         ShellImage::FolderProperty, &MainWindow::showFolderProperty},
        {CommandId::About, "About", "Show the program's name, version and maker", ShellImage::About, &MainWindow::onAbout},
        {CommandId::HelpFile, "Help", "Open the user guide", ShellImage::Help, &MainWindow::onHelpFile},
        {CommandId::HomePage, "Home Page", "Open the maker's web page for this viewer", ShellImage::HomePage,
         &MainWindow::onHomePage},
        {CommandId::Exit, "Exit", "Close the application", ShellImage::Exit, nullptr},
    };
    for (const Command& command : commands) {
        const QString text = QString::fromLatin1(command.text);
        QAction* action = addCommand(static_cast<int>(command.id), text, text, QString::fromLatin1(command.description));
        action->setIcon(shellIcon(command.image));
        if (command.handler)
            connect(action, &QAction::triggered, this, command.handler);
    }
    connect(action(CommandId::Exit), &QAction::triggered, this, &QWidget::close);
    createCharsetCommands();

    m_styleActions = new QActionGroup(this);
    m_styleActions->setExclusive(true);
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

void MainWindow::createCharsetCommands()
{
    m_charsetActions = new QActionGroup(this);
    m_charsetActions->setExclusive(true);
    for (const CharsetChoice& choice : charsetChoices()) {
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
    menu->addActions(m_styleActions->actions());
    return menu;
}

void MainWindow::createRibbon()
{
    m_ribbonBar = new RibbonBar(this);

    auto* mainMenu = new QMenu(QStringLiteral("Main Menu"), this);
    mainMenu->addAction(action(CommandId::AddEmlFolders));
    mainMenu->addSeparator();
    mainMenu->addAction(action(CommandId::Exit));
    m_ribbonBar->setApplicationButton(
        shellIcon(ShellImage::Application), QStringLiteral("Main Button"),
        QStringLiteral("Click here to see everything you can do with your selected OST file, including item saving, "
                       "exporting or search etc."),
        mainMenu);

    RibbonCategory* category = m_ribbonBar->addCategory(QStringLiteral("ZOZ Adizuv"));
    RibbonPanel* actions = category->addPanel(QStringLiteral("Actions"), shellIcon(ShellImage::Add));
    actions->addLargeButton(action(CommandId::AddEmlFolders));
    actions->addLargeButton(action(CommandId::CloseFolders));
    actions->addLargeButton(action(CommandId::FolderProperties));
    RibbonPanel* help = category->addPanel(QStringLiteral("Help"), shellIcon(ShellImage::About));
    help->addLargeButton(action(CommandId::About));
    help->addLargeButton(action(CommandId::HelpFile));
    help->addLargeButton(action(CommandId::HomePage));
    RibbonPanel* exit = category->addPanel(QStringLiteral("Exit"), shellIcon(ShellImage::Exit));
    exit->addLargeButton(action(CommandId::Exit));

    m_ribbonBar->addTabRowButton(action(CommandId::About));
    m_ribbonBar->addTabRowButton(action(CommandId::HelpFile));
    m_ribbonBar->addTabRowButton(action(CommandId::HomePage));
    auto* charsetMenu = new QMenu(this);
    const QList<QAction*> charsetItems = m_charsetActions->actions();
    charsetMenu->addActions(charsetItems.mid(0, charsetItems.size() - 1));
    charsetMenu->addSeparator();
    charsetMenu->addAction(charsetItems.last());  // Automatic
    m_ribbonBar->addTabRowMenuButton(
        QStringLiteral("Text without a character set"), charsetMenu, QStringLiteral("Text without a character set"),
        QStringLiteral("Choose the character set of header text that does not name its own; the selected folder is "
                       "listed again"));
    m_ribbonBar->addTabRowMenuButton(QStringLiteral("Style"), createStyleMenu(),
                                        QStringLiteral("Modify Visual Style"),
                                        QStringLiteral("Choose one of the following looks:\nBlue, Black, Silver or Aqua"));
    setMenuWidget(m_ribbonBar);
}

void MainWindow::createPanes()
{
    m_folderView = new FolderPane(this);
    m_folderView->setObjectName(QStringLiteral("FolderPane"));
    m_folderView->setWindowTitle(QStringLiteral("MBOX"));
    m_folderView->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_folderView->setAllowedAreas(Qt::LeftDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, m_folderView);

    m_previewView = new PreviewPane(this);
    m_previewView->setObjectName(QStringLiteral("PreviewPane"));
    m_previewView->setWindowTitle(QStringLiteral("Item Preview"));
    m_previewView->setFeatures(QDockWidget::DockWidgetMovable);
    m_previewView->setAllowedAreas(Qt::AllDockWidgetAreas);
    addDockWidget(Qt::BottomDockWidgetArea, m_previewView);

    // The folder pane runs the full height; the preview pane sits under the list only.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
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
    layout->addWidget(m_itemView, 1);
    setCentralWidget(central);
}

void MainWindow::connectSelections()
{
    FolderTree* tree = foldersTree();
    connect(tree, &FolderTree::folderSelected, this, &MainWindow::onFolderSelected);
    connect(m_itemView->list(), &MessageListView::itemSelected, this, &MainWindow::onItemSelected);

    QAbstractItemModel* model = tree->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &MainWindow::updateCommandStates);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &MainWindow::updateCommandStates);
    connect(model, &QAbstractItemModel::modelReset, this, &MainWindow::updateCommandStates);
}

void MainWindow::updateCommandStates()
{
    const bool hasFolders = foldersTree()->hasFolders();
    action(CommandId::CloseFolders)->setEnabled(hasFolders);
    action(CommandId::FolderProperties)->setEnabled(hasFolders);
}

void MainWindow::onVisualStyleChanged()
{
    setWindowTitle(getProductTitle());
    m_captionBar->update();
    m_accentColor = VisualStyles::accentColor(m_visualStyle);
}

void MainWindow::onAddEmlFolders()
{
    AddFoldersDialog dialog(foldersTree()->folders(), this);
    if (dialog.exec() == QDialog::Accepted)
        foldersTree()->addFolders(dialog.resultList());
}

void MainWindow::closeFolders()
{
    CloseFoldersDialog dialog(foldersTree()->folders(), this);
    if (dialog.exec() == QDialog::Accepted)
        foldersTree()->rebuildTree();
}

void MainWindow::showFolderProperty()
{
    FolderPropertiesDialog dialog(foldersTree()->folders(), this);
    dialog.exec();
}

void MainWindow::onAbout()
{
    AboutDialog about(this);
    about.exec();
}

void MainWindow::onHelpFile()
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kHelpFileName);
    if (!QFileInfo(path).isFile()) {
        messageBoxes().showNotice(this, QStringLiteral("Help file not found please reinstall the software."),
                                  getProductTitle(), false);
        return;
    }
    shellOpener().openFile(path);
}

void MainWindow::onHomePage()
{
    shellOpener().openUrl(getProductSettings().homePage);
}

// The session that renders previews, on a new temporary store. A failure is told once,
// when it comes with a text; previews then show the raw message. So is a refused private
// temporary folder, whose reason the previews then show.
void MainWindow::openPreviewSession()
{
    m_previews.reset();  // the session is opened before any preview thread uses it
    const TempFolderState temp = inspectTempFolder();
    if (!temp.usable())
        tellRefusedTempFolder(temp);
    const std::u16string pstPath = temp.usable() ? temp.path + u"/VZOZAdizuv.Pst" : std::u16string();
    m_session.setSupportAddress(getProductSettings().supportAddress.toStdU16String());
    std::u16string errorText;
    if (!m_session.open(pstPath, errorText) && !errorText.empty())
        messageBoxes().showNotice(this, QString::fromStdU16String(errorText), getProductTitle(), true);
}

void MainWindow::tellRefusedTempFolder(const TempFolderState& temp)
{
    messageBoxes().showNotice(this,
                              QStringLiteral("Messages cannot be previewed.\n\n%1\n\n%2")
                                  .arg(QString::fromStdU16String(temp.problem), QString::fromStdU16String(temp.remedy)),
                              getProductTitle(), true);
}

PreviewWorker& MainWindow::previews()
{
    if (!m_previews) {
        // Results come on the preview thread and are handed to this window's thread.
        m_previews = std::make_unique<PreviewWorker>(m_session, [this](std::uint64_t request, PreviewPage page) {
            QMetaObject::invokeMethod(
                this, [this, request, page = std::move(page)] { onPreviewReady(request, page); },
                Qt::QueuedConnection);
        });
    }
    return *m_previews;
}

// The row's header shows at once, with "Loading..." until the preview thread has the page.
void MainWindow::runPreviewCycle(int row)
{
    const MessageListView* list = m_itemView->list();
    m_previewHeader = {list->cellText(row, MessageListView::kColumnSubject), list->cellText(row, MessageListView::kColumnFrom),
                       list->cellText(row, MessageListView::kColumnTo), list->cellText(row, MessageListView::kColumnDateTime)};
    m_previewView->showMessage(m_previewHeader.subject, m_previewHeader.from, m_previewHeader.to,
                                  m_previewHeader.date, {});
    m_previewView->showLoading();
    previews().request(list->cellText(row, MessageListView::kColumnFileName).toStdU16String());
}

// A result of a selection that another has replaced since is dropped.
void MainWindow::onPreviewReady(std::uint64_t request, const PreviewPage& page)
{
    if (!m_previews || !m_previews->isNewest(request))
        return;
    QStringList names;
    names.reserve(static_cast<int>(page.attachmentNames.size()));
    for (const std::u16string& name : page.attachmentNames)
        names.append(QString::fromStdU16String(name));
    m_previewView->showMessage(m_previewHeader.subject, m_previewHeader.from, m_previewHeader.to,
                                  m_previewHeader.date, names);
    if (page.emptyBody)
        m_previewView->showEmptyPage();
    else if (page.notice.empty())
        m_previewView->showPage(QString::fromStdU16String(page.pagePath));
    else
        m_previewView->showNotice(QString::fromStdU16String(page.notice));
}
