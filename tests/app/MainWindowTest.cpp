/*
 * Drives the application's main window from the outside, through its commands, key presses and
 * close box, and checks what a user would then see or find stored. Most tests build a window with
 * newFrame(), act on it, and compare its widgets with expected values; m_desktop queues the
 * answers to questions and records notices, opened addresses and opened files. Tests about
 * remembered settings end one window before creating the next, since the second must get its state
 * from storage. A window ends either by a confirmed close followed by flushDeletes(), or by a
 * plain delete. One test calls the access key helpers without a window.
 */
#include "app/AccessKeys.h"
#include "app/AppSettings.h"
#include "app/CaptionBar.h"
#include "folders/ui/FoundFolderTable.h"
#include "app/CommandIds.h"
#include "app/WindowLayout.h"
#include "app/MainWindow.h"
#include "app/RibbonBar.h"
#include "app/RibbonCategory.h"
#include "mailread/AnsiCodePage.h"
#include "uibase/ProductInfo.h"
#include "views/FolderTree.h"
#include "views/MessageListView.h"
#include "views/MessageListPane.h"
#include "views/QuickFilterBar.h"
#include "views/MessageSearchRunner.h"
#include "views/SearchBar.h"
#include "preview/MessagePage.h"
#include "preview/PreviewPane.h"
#include "preview/web/MessageWebView.h"
#include "folders/ui/AddFoldersDialog.h"
#include "tests/app/ShellTest.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QLineEdit>
#include <QTest>
#include <QFile>
#include <QMenu>
#include <QToolButton>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <tuple>

namespace {

// Compared as a whole with the recorded question, so a change of wording in the window has to be
// made here as well.
const QString kCloseQuestion = QStringLiteral("Are you sure you want to close the application?");

// Folder records and the test directory hold UTF-16 standard strings, while the expected values
// are QStrings; this brings both to one type for comparing.
QString str(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

}  // namespace

// Each way of closing is tried with both answers, because the menu command and the close box could
// reach the question by different routes. One question must appear in all four cases; the answer
// decides whether the window goes and whether the home page opens.
TEST_F(ShellTest, ClosingAsksFirstFromExitAndFromTheCloseBox)
{
    struct Case {
        const char* name;
        std::function<void(MainWindow*)> close;
        bool answerYes;
    };
    const Case cases[] = {
        {"Exit, No", [](MainWindow* f) { f->action(CommandId::Exit)->trigger(); }, false},
        {"close box, No", [](MainWindow* f) { f->close(); }, false},
        {"Exit, Yes", [](MainWindow* f) { f->action(CommandId::Exit)->trigger(); }, true},
        {"close box, Yes", [](MainWindow* f) { f->close(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow* frame = newFrame();
        // Clearing comes before the answer is queued, so that the counts checked below belong to
        // this case alone and the answer is still there when the question is asked.
        m_desktop.clear();
        m_desktop.answers = {c.answerYes};

        c.close(frame);
        // The closed window is destroyed by a deferred deletion, so pending deletions must run
        // before m_frame can tell whether the window still exists.
        flushDeletes();

        ASSERT_EQ(m_desktop.questions().size(), 1u);
        EXPECT_EQ(m_desktop.questions()[0].text, kCloseQuestion);
        EXPECT_EQ(m_desktop.questions()[0].caption, QStringLiteral("Confirmation"));
        EXPECT_FALSE(m_desktop.questions()[0].withIcon);
        if (c.answerYes) {
            // After Yes the local pointer may no longer be used, as the window is gone; m_frame is
            // checked instead because it turns null with the window.
            EXPECT_TRUE(m_frame.isNull());
            EXPECT_EQ(m_desktop.openedUrls, QStringList{getProductSettings().homePage});
        } else {
            ASSERT_FALSE(m_frame.isNull());
            EXPECT_TRUE(frame->isVisible());
            EXPECT_TRUE(m_desktop.openedUrls.isEmpty());
            // After No the window is still alive, so the test deletes it itself before the next
            // case creates another.
            delete frame;
        }
    }
}

// The layout is stored when the viewer ends (closed by the user) and the next window comes back as it was left.
TEST_F(ShellTest, LayoutIsRememberedFromOneStartToTheNext)
{
    // Ends a window the way a user does, with a fresh Yes for each close. The ASSERT inside leaves
    // just this lambda when it fails, not the whole test, because the lambda is a function of its
    // own.
    const auto closeByUser = [this](MainWindow* frame) {
        m_desktop.answers = {true};
        frame->close();
        flushDeletes();
        ASSERT_TRUE(m_frame.isNull());
    };
    MainWindow* frame = newFrame();
    frame->setGeometry(40, 50, 700, 520);
    frame->addDockWidget(Qt::RightDockWidgetArea, frame->previewView());
    QHeaderView* header = frame->itemView()->list()->horizontalHeader();
    // moveSection() takes visual positions, while the column constants are logical indexes, so the
    // current position is looked up first. resizeSection() and setSortIndicator() below take the
    // logical index directly.
    header->moveSection(header->visualIndex(MessageListView::kColumnSubject), 0);
    header->resizeSection(MessageListView::kColumnFrom, 222);
    header->setSortIndicator(MessageListView::kColumnDateTime, Qt::DescendingOrder);
    closeByUser(frame);

    frame = newFrame();
    // Every value set on the first window differs in kind: geometry, dock area, column order,
    // column width and sorting. They are checked one by one so that a failure tells which part of
    // the layout was lost.
    EXPECT_EQ(frame->geometry(), QRect(40, 50, 700, 520));
    EXPECT_EQ(frame->dockWidgetArea(frame->previewView()), Qt::RightDockWidgetArea);
    header = frame->itemView()->list()->horizontalHeader();
    EXPECT_EQ(header->visualIndex(MessageListView::kColumnSubject), 0);
    EXPECT_EQ(header->sectionSize(MessageListView::kColumnFrom), 222);
    EXPECT_EQ(header->sortIndicatorSection(), MessageListView::kColumnDateTime);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // The second window is maximized and closed in turn. The third then has to come back maximized
    // and still have the preview at the right, which shows that a restored dock area is stored
    // again without the user touching it.
    frame->showMaximized();
    closeByUser(frame);

    frame = newFrame();
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->dockWidgetArea(frame->previewView()), Qt::RightDockWidgetArea);
}

// A header stored before the list had its Folder column would put that column last: it comes after Subject,
// the user's order of the others kept. A header stored since keeps the Folder column where the user put it.
TEST_F(ShellTest, StoredHeaderPutsTheFolderColumnAfterSubject)
{
    // The model has kColumnFolder columns, numbered 0 to kColumnFolder - 1, so it stops just short
    // of the Folder column. The header state saved from it therefore has no section for that
    // column, as a state stored before the column existed.
    QStandardItemModel olderColumns(0, MessageListView::kColumnFolder);
    QHeaderView older(Qt::Horizontal);
    older.setModel(&olderColumns);
    // Subject goes to the front so that the place after it is position 1, which can't be mistaken
    // for the end of the header.
    older.moveSection(older.visualIndex(MessageListView::kColumnSubject), 0);
    WindowLayout layout;
    layout.listHeader = older.saveState();
    // The layout must be written before newFrame(), since the window is expected to come up with
    // it.
    writeWindowLayout(layout);

    MainWindow* frame = newFrame();
    QHeaderView* header = frame->itemView()->list()->horizontalHeader();
    EXPECT_EQ(header->visualIndex(MessageListView::kColumnSubject), 0);
    EXPECT_EQ(header->visualIndex(MessageListView::kColumnFolder), 1);
    // The Folder column is now moved to the end, the very place it is kept from when an older
    // header is read. If the next window moved it behind Subject again, the user's own choice
    // would be lost, and the check below would fail.
    header->moveSection(header->visualIndex(MessageListView::kColumnFolder), header->count() - 1);
    m_desktop.answers = {true};  // closed by the user: the layout is stored
    frame->close();
    flushDeletes();

    frame = newFrame();
    header = frame->itemView()->list()->horizontalHeader();
    EXPECT_EQ(header->visualIndex(MessageListView::kColumnFolder), header->count() - 1);
    EXPECT_EQ(header->visualIndex(MessageListView::kColumnSubject), 0);
}

// A window too narrow for every ribbon label shows the buttons' pictures alone, never labels run
// together or buttons over each other; wide again, the labels come back.
TEST_F(ShellTest, NarrowWindowShowsRibbonPicturesWithoutLabels)
{
    MainWindow* frame = newFrame();
    frame->show();
    // The ribbon's positions mean something only after the window has been shown and laid out, so
    // the test waits for that before it looks at buttons.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    auto* category = frame->findChild<RibbonCategory*>();
    ASSERT_NE(category, nullptr);
    const QList<QToolButton*> buttons = category->findChildren<QToolButton*>();
    // Guards the loops below: with an empty or nearly empty list they would pass without having
    // compared much.
    ASSERT_GE(buttons.size(), 10);
    // The widths go from wide to narrow and back, so the last step checks that labels return and
    // not just that they were there at the start. The window's minimum width is read once, when
    // this list is built, before the first resize.
    for (const int width : {1400, 700, frame->minimumWidth(), 1400}) {
        SCOPED_TRACE(width);
        frame->resize(width, 700);
        // Gives the event loop time to lay out the ribbon at the new width; the geometry read
        // below would otherwise be that of the step before.
        QTest::qWait(50);
        const bool labels = width == 1400;
        EXPECT_EQ(category->showsLabels(), labels);
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->toolButtonStyle(), labels ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
            // Buttons may sit in nested widgets with coordinates of their own, so each place is
            // mapped to the category. There it can be compared with the category's rectangle and
            // with other buttons.
            const QRect place(buttons[i]->mapTo(category, QPoint(0, 0)), buttons[i]->size());
            EXPECT_TRUE(category->rect().contains(place)) << buttons[i]->text().toStdString();
            if (i > 0) {
                // Each button is compared with the one before it in the order findChildren()
                // returned, which is enough to notice neighbours that run into each other.
                const QRect before(buttons[i - 1]->mapTo(category, QPoint(0, 0)), buttons[i - 1]->size());
                EXPECT_FALSE(place.intersects(before)) << buttons[i]->text().toStdString();
            }
        }
    }
}

// A geometry stored on a larger screen, or stored bytes that are not a layout, still give a window on screen.
TEST_F(ShellTest, StoredLayoutThatDoesNotFitKeepsTheWindowOnScreen)
{
    // This widget is never shown. It serves to obtain geometry bytes in Qt's own format,
    // describing a window at 3000, 2000 with a size of 2600 x 1900, without needing a screen that
    // large.
    QWidget largeScreenWindow;
    largeScreenWindow.setGeometry(3000, 2000, 2600, 1900);
    struct Case {
        const char* name;
        QByteArray geometry;
    };
    const Case cases[] = {
        {"larger and beyond the screen", largeScreenWindow.saveGeometry()},
        {"not a geometry", QByteArray("\x01\xD9\xD0\xCB junk", 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowLayout layout;
        layout.geometry = c.geometry;
        // The dock state and the header are unusable in both cases, so the window has to fall back
        // to its own arrangement for them whatever happens to the geometry.
        layout.dockState = layout.listHeader = QByteArray("junk");
        writeWindowLayout(layout);

        MainWindow* frame = newFrame();
        // No larger than the screen, unless the window's own smallest size is (the test screen is 800 x 600).
        const QRect available = frame->screen()->availableGeometry();
        // expandedTo() takes the larger value of each dimension separately. With 800 x 600
        // available and a smallest size of 900 x 500, for example, the limit becomes 900 x 600.
        const QSize largest = available.size().expandedTo(frame->minimumSizeHint());
        const QRect shown = frame->geometry();
        // The top left corner alone is checked for lying on the screen, because a window whose
        // smallest size exceeds the screen can't lie on it completely.
        EXPECT_TRUE(available.contains(shown.topLeft())) << shown.x() << "," << shown.y();
        EXPECT_LE(shown.width(), largest.width());
        EXPECT_LE(shown.height(), largest.height());
        // With no readable dock state the preview must be at the bottom, its place in a window
        // without a stored layout.
        EXPECT_EQ(frame->dockWidgetArea(frame->previewView()), Qt::BottomDockWidgetArea);
        delete frame;
    }
}

// "Open the home page when closing" is on at first; turned off it is remembered and closing opens nothing.
TEST_F(ShellTest, ClosingOpensTheHomePageUnlessTurnedOff)
{
    MainWindow* frame = newFrame();
    QAction* homePage = frame->action(CommandId::HomePageOnClose);
    ASSERT_TRUE(homePage->isCheckable());
    EXPECT_TRUE(homePage->isChecked());
    // trigger() flips a checkable action as a click on the menu entry would, so the switch is off
    // from here on. The window is then closed with that choice.
    homePage->trigger();
    m_desktop.answers = {true};
    frame->close();
    flushDeletes();
    ASSERT_TRUE(m_frame.isNull());
    EXPECT_TRUE(m_desktop.openedUrls.isEmpty());

    frame = newFrame();
    EXPECT_FALSE(frame->action(CommandId::HomePageOnClose)->isChecked());
    // Turning the switch on again in the second window checks the other direction. Nothing was
    // opened by the first close, so the list of opened addresses needs no clearing and must hold
    // exactly one entry after this one.
    frame->action(CommandId::HomePageOnClose)->trigger();
    m_desktop.answers = {true};
    frame->close();
    flushDeletes();
    EXPECT_EQ(m_desktop.openedUrls, QStringList{getProductSettings().homePage});
}

// The application menu and its button speak of the files this program reads.
TEST_F(ShellTest, ApplicationMenuHoldsItsSwitchesAndSaysWhatItWorksOn)
{
    MainWindow* frame = newFrame();
    QToolButton* button = frame->ribbonBar()->applicationButton();
    EXPECT_TRUE(button->statusTip().contains(QStringLiteral(".eml and .emlx"))) << button->statusTip().toStdString();
    EXPECT_FALSE(button->statusTip().contains(QStringLiteral("OST")));
    QStringList texts;
    for (const QAction* item : button->menu()->actions())
        texts << item->text();
    // The empty strings stand for the menu's separators, which are actions without text. The
    // comparison thus fixes the entries, their order and their grouping together.
    EXPECT_EQ(texts, (QStringList{"Add", "Recent Folders", "", "Reopen folders at start",
                                  "Open the home page when closing", "", "Exit"}));
}

TEST_F(ShellTest, HomePageOpensTheMakersPage)
{
    MainWindow* frame = newFrame();
    frame->action(CommandId::HomePage)->trigger();
    EXPECT_EQ(m_desktop.openedUrls, QStringList{getProductSettings().homePage});
    // Without this the comparison above would also hold if the product had an empty address and
    // the command opened just that.
    EXPECT_FALSE(getProductSettings().homePage.isEmpty());
}

// The ribbon's Filter and both shortcuts take the keyboard to the filter field.
TEST_F(ShellTest, FilterCommandAndShortcutsFocusTheFilterField)
{
    MainWindow* frame = newFrame();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QWidget* field = frame->itemView()->filterBar()->findChild<QLineEdit*>(QStringLiteral("QuickFilterField"));
    ASSERT_NE(field, nullptr);
    // Each way is a function that performs the action at the moment it is called, so the loop can
    // first put the focus back on the list. The key presses go to the window and not to the field,
    // as the shortcuts must work from elsewhere.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"ribbon", [&] { frame->action(CommandId::Filter)->trigger(); }},
        {"Ctrl+F", [&] { QTest::keyClick(frame, Qt::Key_F, Qt::ControlModifier); }},
        {"Ctrl+Shift+K", [&] { QTest::keyClick(frame, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"Alt+I, the ribbon button's access key", [&] { QTest::keyClick(frame, Qt::Key_I, Qt::AltModifier); }},
    };
    for (const auto& [name, way] : ways) {
        // The focus must leave the filter field before each try; otherwise the field would still
        // have it from the previous way and the check would pass without the command doing
        // anything.
        frame->itemView()->list()->setFocus();
        QApplication::processEvents();
        way();
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000)) << name;  // a button shows its press first
    }
}

TEST_F(ShellTest, CloseAndPropertiesNeedAFolderInTheTree)
{
    MainWindow* frame = newFrame();
    QAction* closeFolders = frame->action(CommandId::CloseFolders);
    QAction* properties = frame->action(CommandId::FolderProperties);
    // A new window has no folders, so both commands start disabled. The test then follows them
    // through adding a folder and removing it again.
    EXPECT_FALSE(closeFolders->isEnabled());
    EXPECT_FALSE(properties->isEnabled());

    FolderRecordList added;
    added.append(u"/mail/Inbox", u"Inbox");
    frame->foldersTree()->addFolders(added);
    EXPECT_TRUE(closeFolders->isEnabled());
    EXPECT_TRUE(properties->isEnabled());

    // removeAll() works on the record list beneath the tree, so rebuildTree() must follow to bring
    // the nodes in line. The commands are checked after both steps.
    frame->foldersTree()->folders().removeAll();
    frame->foldersTree()->rebuildTree();
    EXPECT_FALSE(closeFolders->isEnabled());
    EXPECT_FALSE(properties->isEnabled());
}

TEST_F(ShellTest, AddHandsTheDialogsFoldersToTheTree)
{
    MainWindow* frame = newFrame();
    FolderTree* tree = frame->foldersTree();
    QTemporaryDir mail;
    ASSERT_TRUE(QDir(mail.path()).mkpath(QStringLiteral("Inbox")));
    QFile message(mail.filePath(QStringLiteral("Inbox/one.eml")));
    ASSERT_TRUE(message.open(QIODevice::WriteOnly));
    message.write("From: a@example.com\r\n\r\n");
    message.close();
    // This is the folder the dialog's browse step receives. The record added to the tree is
    // compared with the same value further down.
    m_desktop.folderToChoose = mail.filePath(QStringLiteral("Inbox"));
    // The timer has to be started before the command is triggered: the dialog is modal, and
    // trigger() does not come back until it is closed. The function therefore runs from the
    // dialog's own event loop and finds it as the active modal widget.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<AddFoldersDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->onBrowse();
        dialog->onAdd();  // one folder, given its default hierarchy
        dialog->folderGrid().rowCheckClicked(0);
        dialog->onOK();
        if (dialog->isVisible())
            dialog->close();  // never leave the test waiting on a refused OK
    });
    frame->action(CommandId::AddEmlFolders)->trigger();
    ASSERT_EQ(tree->folders().count(), 1u);
    const auto& record = *tree->folders().begin();
    EXPECT_EQ(str(record->folderPath), m_desktop.folderToChoose);
    // The test chose no hierarchy, so this is the default one: the last part of the chosen path,
    // here Inbox.
    EXPECT_EQ(str(record->hierarchy), QStringLiteral("Inbox"));
    EXPECT_TRUE(frame->action(CommandId::CloseFolders)->isEnabled());

    // The second round closes the dialog without accepting it. The count staying at 1 shows that a
    // cancelled dialog adds nothing and leaves the earlier folder alone.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();  // cancelled
    });
    frame->action(CommandId::AddEmlFolders)->trigger();
    EXPECT_EQ(tree->folders().count(), 1u);
}

TEST_F(ShellTest, HelpOpensTheGuideBesideTheProgramOrSaysItIsMissing)
{
    MainWindow* frame = newFrame();
    const QString helpFile = QCoreApplication::applicationDirPath() + QStringLiteral("/TalvexZOZAdizuv.chm");
    // A guide left from an earlier run would make the first half fail, which needs the file to be
    // missing.
    QFile::remove(helpFile);

    frame->action(CommandId::HelpFile)->trigger();
    ASSERT_EQ(m_desktop.notices().size(), 1u);
    EXPECT_EQ(m_desktop.notices()[0].text, QStringLiteral("Help file not found please reinstall the software."));
    EXPECT_EQ(m_desktop.notices()[0].caption, getProductTitle());
    EXPECT_TRUE(m_desktop.openedFiles.isEmpty());

    // The notice of the first half is dropped, so that the empty list below means that no new one
    // was shown.
    m_desktop.clear();
    QFile file(helpFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A few bytes are enough, as the test checks that the path is handed over for opening and not
    // that the guide can be read.
    file.write("ITSF");
    file.close();
    frame->action(CommandId::HelpFile)->trigger();
    EXPECT_TRUE(m_desktop.notices().empty());
    EXPECT_EQ(m_desktop.openedFiles, QStringList{helpFile});
    // Removed again because it lies beside the test program, outside any temporary directory, and
    // would stay there after the run.
    QFile::remove(helpFile);
}

TEST_F(ShellTest, SelectingAFolderListsItAndNamesItInTheCaptionBar)
{
    const char message[] = "From: Ann <ann@example.com>\r\nTo: Bob <bob@example.com>\r\nSubject: Hello\r\n"
                           "Date: Tue, 3 Dec 2019 10:00:00 +0000\r\n\r\nBody\r\n";
    // Three files go into the folder and two count as messages: one.eml and two.EMLX, whose upper
    // case ending must be accepted, while notes.txt is passed over. That gives the 2 in the
    // caption below.
    m_dir.write("mail/Inbox/one.eml", message);
    m_dir.write("mail/Inbox/two.EMLX", message);
    m_dir.write("mail/Inbox/notes.txt", "not a message");
    MainWindow* frame = newFrame();
    FolderTree* tree = frame->foldersTree();
    MessageListView* list = frame->itemView()->list();
    EXPECT_EQ(frame->captionBar()->text(), QStringLiteral("Item List"));

    QTreeWidgetItem* inbox = addInbox(frame);
    ASSERT_NE(inbox, nullptr);

    frame->onFolderSelected(inbox);
    EXPECT_EQ(list->numberOfRows(), 2);
    EXPECT_EQ(frame->captionBar()->text(), QStringLiteral("Inbox (Item Count = 2)"));

    // A node without a folder lists nothing, and the caption and the message commands follow.
    frame->onItemSelected(0);
    EXPECT_TRUE(frame->action(CommandId::ViewSource)->isEnabled());
    frame->onFolderSelected(tree->rootNode());  // no folder of its own
    EXPECT_EQ(list->numberOfRows(), 0);
    EXPECT_TRUE(frame->previewView()->isShowingDefault());
    EXPECT_EQ(frame->captionBar()->text(), QStringLiteral("EML Folders (Item Count = 0)"));
    for (const CommandId command : {CommandId::ViewSource, CommandId::Print, CommandId::ExportPdf})
        EXPECT_FALSE(frame->action(command)->isEnabled()) << static_cast<int>(command);

    // Listed again (another folder, or the same in another character set): nothing is previewed yet.
    tree->setCurrentItem(inbox);
    frame->onItemSelected(0);
    ASSERT_TRUE(frame->action(CommandId::ViewSource)->isEnabled());
    frame->setTextWithoutCharset(1250);
    EXPECT_EQ(list->numberOfRows(), 2);
    EXPECT_FALSE(frame->action(CommandId::ViewSource)->isEnabled());
}

// The choice is on the ribbon, remembered for the next start, and lists the
// selected folder again in the chosen code page.
TEST_F(ShellTest, ZoomKeysChangeThePreviewZoomWhichIsRemembered)
{
    MainWindow* frame = newFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    frame->itemView()->list()->setFocus();
    // The zoom moves through steps and not by a fixed amount: 1.0 to 1.1, then 1.25, back to 1.1,
    // reset to 1.0 and up to 1.1 again. Ctrl with the equals key counts as zooming in, like plus.
    // The list ends on 1.1 so that the next window has a value to restore that is not the default.
    const std::vector<std::tuple<Qt::Key, Qt::KeyboardModifiers, double>> keys = {
        {Qt::Key_Plus, Qt::ControlModifier, 1.1},
        {Qt::Key_Equal, Qt::ControlModifier, 1.25},
        {Qt::Key_Minus, Qt::ControlModifier, 1.1},
        {Qt::Key_0, Qt::ControlModifier, 1.0},
        {Qt::Key_Plus, Qt::ControlModifier, 1.1},
    };
    for (const auto& [key, modifiers, zoom] : keys) {
        QTest::keyClick(frame, key, modifiers);
        ASSERT_NE(frame->previewView()->itemPage()->browser(), nullptr);
        EXPECT_DOUBLE_EQ(frame->previewView()->itemPage()->browser()->previewZoom(), zoom) << key;
        // The stored value is read after every key, so the zoom must be written with each change
        // and not just when the window closes.
        EXPECT_DOUBLE_EQ(readPreviewZoom(), zoom) << key;
    }
    EXPECT_TRUE(frame->action(CommandId::ZoomIn)->toolTip().contains(QStringLiteral("Ctrl++")));
    delete frame;

    MainWindow* second = newFrame();
    // No zoom key is pressed in this window, so the browser is asked for explicitly before its
    // zoom is read.
    second->previewView()->itemPage()->prepareBrowser();
    EXPECT_DOUBLE_EQ(second->previewView()->itemPage()->browser()->previewZoom(), 1.1);
    delete second;
}

// Each command's key, and the tooltip that tells it.
TEST_F(ShellTest, CommandsHaveTheirShortcutsInTheirTooltips)
{
    MainWindow* frame = newFrame();
    const std::vector<std::pair<CommandId, QString>> table = {
        {CommandId::ViewSource, "Ctrl+U"},       {CommandId::Print, "Ctrl+P"},
        {CommandId::ExportPdf, "Ctrl+Shift+E"},  {CommandId::ZoomIn, "Ctrl++"},
        {CommandId::ZoomOut, "Ctrl+-"},          {CommandId::ZoomReset, "Ctrl+0"},
        {CommandId::PreviousMessage, "Alt+Up"},  {CommandId::NextMessage, "Alt+Down"},
        {CommandId::NextPane, "F6"},             {CommandId::PreviousPane, "Shift+F6"},
        {CommandId::Search, "Ctrl+Shift+F"},
    };
    for (const auto& [id, key] : table) {
        QAction* command = frame->action(id);
        ASSERT_NE(command, nullptr) << key.toStdString();
        EXPECT_EQ(command->shortcut(), QKeySequence(key)) << key.toStdString();
        // For Ctrl+U the tooltip must end with " (Ctrl+U)", so the key comes after the command's
        // own text.
        EXPECT_TRUE(command->toolTip().endsWith(QStringLiteral(" (%1)").arg(key))) << command->toolTip().toStdString();
        EXPECT_TRUE(frame->actions().contains(command)) << key.toStdString();  // works without the ribbon
    }
    delete frame;
}

TEST(AccessKeys, MarkTheFirstLetterAndKeepAmpersands)
{
    // The first match is marked whatever its case: X in Exit gives E&xit. An ampersand that
    // belongs to the text is doubled, so Q&A with key A becomes Q&&&A: two for the literal one,
    // one for the mark. A letter the text lacks is appended in brackets, as in Zoom (&K).
    const struct {
        QString text;
        QChar key;
        QString marked;
    } cases[] = {
        {"Print", u'P', "&Print"},       {"View Source", u'u', "View So&urce"}, {"Exit", u'X', "E&xit"},
        {"Q&A", u'A', "Q&&&A"},           {"Zoom", u'K', "Zoom (&K)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withAccessKey(c.text, c.key), c.marked) << c.text.toStdString();
        // Taking the mark away gives back the original text, except where the letter had been
        // appended: Zoom (&K) becomes Zoom (K), since the bracket stays.
        EXPECT_EQ(withoutAccessKey(c.marked), c.key == u'K' ? c.text + " (K)" : c.text) << c.text.toStdString();
    }
}

// Alt with a letter presses the ribbon's button with that letter underlined; no letter twice in
// the window (Qt would then press neither) nor taken by a window command.
TEST_F(ShellTest, RibbonAccessKeysAreUniqueAndOpenTheirMenus)
{
    MainWindow* frame = newFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    const std::map<QString, QString> expected = {
        {"Alt+Z", "ZOZ Adizuv"},    {"Alt+A", "Add"},         {"Alt+C", "Close Folders"},
        {"Alt+R", "Properties"},    {"Alt+I", "Filter"},      {"Alt+U", "View Source"},
        {"Alt+P", "Print"},         {"Alt+E", "Export to PDF"}, {"Alt+B", "About"},
        {"Alt+H", "Help"},          {"Alt+M", "Home Page"},   {"Alt+X", "Exit"},
        {"Alt+T", "Text without a character set"},            {"Alt+Y", "Style"},
        {"Alt+S", "Search"},
        {"Alt+F", ""},  // the application button, an icon
    };
    // Collects the ribbon's keys with the texts they belong to. Buttons without a key are skipped,
    // and a repeated key is reported before it is stored, because the map would otherwise just
    // overwrite the first button and hide the clash.
    const auto ribbonKeys = [frame] {
        std::map<QString, QString> keys;
        for (QToolButton* button : frame->ribbonBar()->findChildren<QToolButton*>()) {
            const QString key = button->shortcut().toString();
            if (key.isEmpty())
                continue;
            EXPECT_FALSE(keys.count(key)) << key.toStdString() << " twice";
            keys[key] = withoutAccessKey(button->text());
        }
        return keys;
    };
    // Comparing whole maps finds a missing key, an extra one and a key that has moved to another
    // button.
    EXPECT_EQ(ribbonKeys(), expected);
    for (QAction* command : frame->actions()) {
        for (const QKeySequence& key : command->shortcuts())
            EXPECT_FALSE(expected.count(key.toString())) << key.toString().toStdString();
    }
    // The tab row repeats About, Help and Home Page without keys, also after the command changed.
    frame->action(CommandId::About)->setEnabled(false);
    // Switching the command off and on makes the action announce a change twice, which can lead
    // its buttons to take their texts from it again. The keys are then collected a second time to
    // see that none was added.
    frame->action(CommandId::About)->setEnabled(true);
    EXPECT_EQ(ribbonKeys(), expected);

    const std::pair<Qt::Key, QString> menus[] = {
        {Qt::Key_F, "Main Menu"}, {Qt::Key_Y, "Windows 7"}, {Qt::Key_T, "Big5"}};
    for (const auto& [key, item] : menus) {
        QStringList shown;
        // A repeating timer is used because an open menu may run an event loop of its own, and
        // keyClick() then doesn't return until the menu is closed. Each tick looks for an active
        // popup, notes its contents and closes it. Declared after the list it fills, the timer is
        // destroyed first and can't write to a list that is gone.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // The title is noted along with the entries, so the expected text may be either:
                // Main Menu is the application menu's title, while Big5 is part of an entry.
                shown.append(menu->title());
                for (QAction* entry : menu->actions())
                    shown.append(withoutAccessKey(entry->text()));
                menu->close();
            }
        });
        closer.start(20);
        QTest::keyClick(frame, key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000)) << item.toStdString();
        EXPECT_TRUE(shown.join('|').contains(item)) << shown.join('|').toStdString();
    }
}

TEST_F(ShellTest, KeysStepThroughTheMessagesAndThePanes)
{
    for (const char* name : {"a", "b", "c"})
        m_dir.write(std::string("mail/Inbox/") + name + ".eml", std::string("Subject: ") + name + "\r\n\r\nBody\r\n");
    MainWindow* frame = newFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QTreeWidgetItem* inbox = addInbox(frame);
    ASSERT_NE(inbox, nullptr);
    frame->foldersTree()->setCurrentItem(inbox);
    MessageListView* list = frame->itemView()->list();
    ASSERT_EQ(list->numberOfRows(), 3);
    list->setFocus();

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    };
    // With nothing selected the first step down goes to row 0. Alt with an arrow key and the plain
    // letters N and P move the same selection, and at either end a further step leaves it where it
    // is.
    const Step steps[] = {
        {Qt::Key_Down, Qt::AltModifier, 0}, {Qt::Key_Down, Qt::AltModifier, 1}, {Qt::Key_N, Qt::NoModifier, 2},
        {Qt::Key_N, Qt::NoModifier, 2},  // stays on the last row
        {Qt::Key_Up, Qt::AltModifier, 1}, {Qt::Key_P, Qt::NoModifier, 0}, {Qt::Key_P, Qt::NoModifier, 0},
    };
    std::vector<int> handedOver;
    QObject::connect(list, &MessageListView::itemSelected, [&](int row) { handedOver.push_back(row); });
    for (const Step& step : steps) {
        QTest::keyClick(list, step.key, step.modifiers);
        EXPECT_EQ(list->getFirstSelectedRow(), step.row) << step.key;
    }
    // Seven keys lead to five signals: the second N at row 2 and the second P at row 0 change
    // nothing and must not hand the same message over again.
    EXPECT_EQ(handedOver, (std::vector<int>{0, 1, 2, 1, 0}));

    frame->previewView()->itemPage()->prepareBrowser();
    frame->previewView()->itemPage()->browser()->show();
    frame->activateWindow();
    // QApplication::focusWidget() reports the focus of the active window, so the pane checks below
    // need this window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    list->setFocus();
    QWidget* browser = frame->previewView()->itemPage()->browser();
    // A pane counts as focused when the focus is on it or on a widget inside it, as the HTML view
    // may pass the focus to an inner widget.
    const auto holds = [](QWidget* pane) {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == pane || pane->isAncestorOf(focus));
    };
    // Ends with a plain F6 outside the HTML view: ending with Shift+F6 into the engine's widget
    // left the list selections of the tests after this one failing.
    const std::vector<std::pair<Qt::KeyboardModifiers, QWidget*>> moves = {
        {Qt::ShiftModifier, frame->foldersTree()}, {Qt::ShiftModifier, browser}, {Qt::NoModifier, frame->foldersTree()},
        {Qt::NoModifier, list}, {Qt::NoModifier, browser}, {Qt::NoModifier, frame->foldersTree()},
    };
    for (const auto& [modifiers, pane] : moves) {
        QWidget* focus = QApplication::focusWidget();
        // The key is sent to whichever widget has the focus, as from a real keyboard, so the
        // shortcut also has to work from inside the HTML view.
        QTest::keyClick(focus ? focus : frame, Qt::Key_F6, modifiers);
        EXPECT_TRUE(holds(pane)) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }
    // Tab and Shift+Tab step through the same panes, from the tree to the list and on to the preview.
    const std::tuple<QWidget*, Qt::KeyboardModifiers, QWidget*> tabs[] = {
        {frame->foldersTree(), Qt::NoModifier, list}, {list, Qt::ShiftModifier, frame->foldersTree()},
        {list, Qt::NoModifier, browser}};
    for (const auto& [from, modifiers, pane] : tabs) {
        // Each case sets its own starting pane and doesn't depend on where the one before ended.
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Tab, modifiers);
        EXPECT_TRUE(holds(pane)) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame, Qt::Key_F6);  // out of the HTML view
    delete frame;
}

TEST_F(ShellTest, TextWithoutACharsetIsChosenOnTheRibbonAndRemembered)
{
    // The subject holds raw bytes and no character set is named, so the reading depends on the
    // chosen code page. The same four bytes give four characters in Windows-1252, the second being
    // a plain d, and two characters in Big5.
    m_dir.write("mail/Inbox/big5.eml", "Subject: \xB9\x64\xC3\xFB\r\n\r\nBody\r\n");
    MainWindow* frame = newFrame();
    QMenu* menu = nullptr;
    for (QToolButton* button : frame->ribbonBar()->findChildren<QToolButton*>())
        if (withoutAccessKey(button->text()) == QStringLiteral("Text without a character set"))
            menu = button->menu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    QAction* big5 = nullptr;
    for (QAction* item : menu->actions()) {
        texts.append(item->text().remove(QLatin1Char('&')));
        if (item->text().contains(QStringLiteral("Big5")))
            big5 = item;
    }
    EXPECT_EQ(texts.size(), 17);  // fifteen code pages, a separator and Automatic
    EXPECT_TRUE(texts.first().contains(QStringLiteral("Windows-1252")));
    // The first entry, Windows-1252, is the choice as long as nothing else has been stored, and
    // the subject is first read that way.
    EXPECT_TRUE(menu->actions().first()->isChecked());
    EXPECT_TRUE(texts.last().contains(QStringLiteral("Automatic")));
    ASSERT_NE(big5, nullptr);

    FolderTree* tree = frame->foldersTree();
    QTreeWidgetItem* inbox = addInbox(frame);
    ASSERT_NE(inbox, nullptr);
    tree->setCurrentItem(inbox);
    MessageListView* list = frame->itemView()->list();
    ASSERT_EQ(list->numberOfRows(), 1);
    EXPECT_EQ(list->cellText(0, MessageListView::kColumnSubject), QStringLiteral(u"\u00B9d\u00C3\u00FB"));

    big5->trigger();
    EXPECT_TRUE(big5->isChecked());
    // The choice lists the folder again, so the row is checked anew before its subject is read;
    // the text must now be the Big5 reading.
    ASSERT_EQ(list->numberOfRows(), 1);
    EXPECT_EQ(list->cellText(0, MessageListView::kColumnSubject), QStringLiteral(u"鉅靡"));
    delete frame;

    MainWindow* second = newFrame();
    // 950 is the code page behind the Big5 entry triggered in the first window. The second window
    // can have it from storage alone.
    EXPECT_EQ(second->textWithoutCharset(), 950u);
    second->setTextWithoutCharset(AnsiCodePage::kAutomatic);
    EXPECT_EQ(readTextWithoutCharset(1252), AnsiCodePage::kAutomatic);
    second->setTextWithoutCharset(12345);  // not a choice: nothing changes
    EXPECT_EQ(second->textWithoutCharset(), AnsiCodePage::kAutomatic);
    delete second;

    // Written straight to the settings, past the window's own check of the value. The next window
    // must then fall back to the Western code page, both in what it reports and in the choice the
    // message reading uses.
    writeTextWithoutCharset(12345);
    MainWindow* third = newFrame();
    EXPECT_EQ(third->textWithoutCharset(), AnsiCodePage::kWestern);
    EXPECT_EQ(AnsiCodePage::choice(), AnsiCodePage::kWestern);
}

// Ctrl+Shift+F opens the search bar; a search reads the folders of the selected node (all of them
// for the root), streams its matches into the list with a Folder column, and selecting a folder
// lists it again without that column.
TEST_F(ShellTest, SearchReadsTheFoldersOfTheSelectedNode)
{
    const auto message = [](const std::string& subject, const std::string& body) {
        return "From: Ann <ann@example.com>\r\nSubject: " + subject + "\r\n\r\n" + body + "\r\n";
    };
    m_dir.write("mail/Work/A/1.eml", message("Budget", "Figures"));
    m_dir.write("mail/Work/A/2.eml", message("Lunch", "Soup"));
    m_dir.write("mail/Work/B/3.eml", message("Final budget", "Figures"));
    // The word is in this body and not in the subject, and it stands between HTML tags. The
    // message therefore separates a search of the message text from one without it.
    m_dir.write("mail/Work/B/4.eml", message("Numbers", "<p>The <b>budget</b> is attached</p>"));
    m_dir.write("mail/Home/5.eml", message("Budget at home", "Figures"));
    MainWindow* frame = newFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QAction* searchCommand = frame->action(CommandId::Search);
    EXPECT_FALSE(searchCommand->isEnabled());
    FolderRecordList added;
    // Work has no record of its own; its node comes from the hierarchies Work\A and Work\B. A
    // search from it must therefore gather the folders of its children, four messages in all.
    added.append(m_dir.path16() + u"/mail/Work/A", u"Work\\A");
    added.append(m_dir.path16() + u"/mail/Work/B", u"Work\\B");
    added.append(m_dir.path16() + u"/mail/Home", u"Home");
    FolderTree* tree = frame->foldersTree();
    tree->addFolders(added);
    EXPECT_TRUE(searchCommand->isEnabled());
    QTreeWidgetItem* work = tree->findChildNode(QStringLiteral("Work"), tree->rootNode());
    ASSERT_NE(work, nullptr);
    tree->setCurrentItem(work);

    MessageListPane* pane = frame->itemView();
    MessageListView* list = pane->list();
    SearchBar* bar = pane->searchBar();
    EXPECT_FALSE(bar->isVisible());
    QTest::keyClick(frame, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(bar->isVisible());
    auto* field = bar->findChild<QLineEdit*>(QStringLiteral("SearchField"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus());
    // Runs one search as a user would, from typing to Return, and comes back when the runner has
    // stopped. The checks after it thus see the complete list, although matches arrive in it bit
    // by bit.
    const auto searchFor = [&](const char* query, bool messageText) {
        field->setText(QString::fromUtf8(query));
        bar->setSearchesMessageText(messageText);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pane->searchRunner()->isRunning(); }, 30000));
    };
    const auto subjects = [&] {
        QStringList texts;
        for (int row = 0; row < list->numberOfRows(); ++row)
            texts << list->cellText(row, MessageListView::kColumnSubject);
        // Sorted because the test is about which messages match, not about the order in which they
        // reach the list.
        texts.sort();
        return texts;
    };
    struct Case {
        QTreeWidgetItem* node;
        const char* query;
        bool messageText;
        QStringList subjects;
        QString caption;
    };
    // Under Work the first search finds Budget and Final budget, so case is ignored; searching the
    // text as well adds Numbers, making 3 of 4. From the root the home folder joins in, giving 3
    // of 5 without the text, and the caption speaks of all folders.
    const Case cases[] = {
        {work, "budget", false, {"Budget", "Final budget"}, "Search \"budget\" in Work: 2 matches in 4 messages"},
        {work, "budget", true, {"Budget", "Final budget", "Numbers"}, "Search \"budget\" in Work: 3 matches in 4 messages"},
        {tree->rootNode(), "budget", false, {"Budget", "Budget at home", "Final budget"},
         "Search \"budget\" in all folders: 3 matches in 5 messages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        tree->setCurrentItem(c.node);
        searchFor(c.query, c.messageText);
        EXPECT_EQ(subjects(), c.subjects);
        EXPECT_EQ(frame->captionBar()->text(), c.caption);
        EXPECT_TRUE(list->isFolderColumnShown());
    }
    // The cell is expected to show the folder's full path and not its name in the tree.
    EXPECT_TRUE(list->cellText(0, MessageListView::kColumnFolder).startsWith(str(m_dir.path16()) + "/mail/"));

    QTreeWidgetItem* home = tree->findChildNode(QStringLiteral("Home"), tree->rootNode());
    ASSERT_NE(home, nullptr);
    tree->setCurrentItem(home);
    EXPECT_FALSE(list->isFolderColumnShown());
    EXPECT_EQ(list->numberOfRows(), 1);
    EXPECT_EQ(frame->captionBar()->text(), QStringLiteral("Home (Item Count = 1)"));

    // A click on the selected node lists it again after a search of its own folders.
    searchFor("budget", false);
    // With a single message the caption uses the singular for both words, unlike the captions
    // above.
    EXPECT_EQ(frame->captionBar()->text(), QStringLiteral("Search \"budget\" in Home: 1 match in 1 message"));
    // Home is already the current node, so this click changes no selection, and the tree has to
    // react to the click itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(home).center());
    EXPECT_FALSE(list->isFolderColumnShown());
    EXPECT_EQ(frame->captionBar()->text(), QStringLiteral("Home (Item Count = 1)"));

    // Escape in the field closes the bar when no search runs.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    delete frame;
}
