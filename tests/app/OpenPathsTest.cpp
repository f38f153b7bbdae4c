// Folders and message files opened from the command line (the start-up step) and by a drop on the window.
#include "app/AppSettings.h"
#include "app/CommandIds.h"
#include "app/MainWindow.h"
#include "base/NativePath.h"
#include "folders/FolderRecordList.h"
#include "preview/MessagePage.h"
#include "preview/PreviewPane.h"
#include "tests/app/ShellTest.h"
#include "views/FolderTree.h"
#include "views/MessageListPane.h"
#include "views/MessageListView.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The three messages differ in their Subject, which is what the tests compare to tell which row is
// selected and which message is previewed.
const char kReport[] = "From: Ann <ann@example.com>\r\nSubject: Quarterly report\r\n\r\nNumbers.\r\n";
const char kPlain[] = "From: Cy <cy@example.com>\r\nSubject: Plain\r\n\r\nJust text.\r\n";
const char kNote[] = "From: Di <di@example.com>\r\nSubject: Note\r\n\r\nA note.\r\n";

// Each test gives paths to a window (at start, through openPaths, by a drop or from the recent
// folders menu) and calls opened() before it looks at the tree, the list, the preview or the
// message boxes in m_desktop. Without that wait the checks would run while the paths are still
// being looked at.
class OpenPathsTest : public ShellTest {
protected:
    void SetUp() override
    {
        // An override replaces the base's SetUp in GoogleTest, so it has to be called here by
        // hand, before m_dir is used.
        ShellTest::SetUp();
        // Inbox holds two messages and a text file, so the two rows expected of it also show that
        // notes.txt is not listed.
        m_dir.write("mail/Inbox/report.eml", kReport);
        m_dir.write("mail/Inbox/plain.eml", kPlain);
        m_dir.write("mail/Inbox/notes.txt", "not a message");
        m_dir.write("mail/Other/note.emlx", kNote);
        // The byte 0xFF occurs in no valid UTF-8 text, so this folder is found again only if its
        // name is carried byte for byte.
        m_dir.write("mail/Odd\xff/odd.eml", kNote);
        m_dir.makeDir("mail/Empty");
    }

    // Expected paths go through pathFromNative too, so that even the folder with the odd byte can
    // be compared with what the tree holds.
    std::u16string at(const std::string& relative) const { return pathFromNative(m_dir.join(relative)); }

    // The names come in the order of the tree's records, so a comparison with a list checks the
    // order of adding as well as the names.
    static std::vector<std::u16string> hierarchies(MainWindow* frame)
    {
        std::vector<std::u16string> names;
        for (const auto& record : frame->foldersTree()->folders())
            names.push_back(record->hierarchy);
        return names;
    }

    // The subject of the selected row, and the one the preview's header shows.
    static QString selectedSubject(MainWindow* frame)
    {
        const MessageListView* list = frame->itemView()->list();
        const int row = list->getFirstSelectedRow();
        // No selected row gives a null string, which Qt compares equal to an empty one; a case
        // that expects no selection can therefore leave `previewed` as {}.
        return row < 0 ? QString() : list->cellText(row, MessageListView::kColumnSubject);
    }
    static QString previewSubject(MainWindow* frame)
    {
        // The default page counts as no subject, whatever the header's label holds, so this agrees
        // with selectedSubject when nothing is selected.
        if (frame->previewView()->isShowingDefault())
            return {};
        return frame->previewView()->itemPage()->findChild<QLabel*>(QStringLiteral("subjectLabel"))->text();
    }

    // The paths are looked at on a pool thread; waits (within a bound against a hang) until they are opened.
    static bool opened(MainWindow* frame)
    {
        return QTest::qWaitFor([frame] { return !frame->isOpeningPaths(); }, 30000);
    }

    // Plays a drag as the window system would: the enter event first, and the drop only if the
    // window accepted it, since a refused drag never ends in a drop.
    void drop(MainWindow* frame, const QList<QUrl>& urls, bool expectAccepted)
    {
        // The events keep only a pointer to this data, so it has to live until both have been
        // handled.
        QMimeData data;
        data.setUrls(urls);
        const QPoint centre = frame->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &enter);
        EXPECT_EQ(enter.isAccepted(), expectAccepted);
        if (!expectAccepted)
            return;
        QDropEvent dropped(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &dropped);
        QCoreApplication::processEvents();  // the drop opens its paths from the event loop
        // qWaitFor tests its condition before it waits, so a window that had not yet begun with
        // the paths would pass as finished; that is why the events are processed first.
        EXPECT_TRUE(opened(frame));
    }
};

// Runs each case in a window of its own. The selected row and the preview's header are both held
// against `previewed`, so a message that is selected but not previewed, or the reverse, fails.
TEST_F(OpenPathsTest, StartupPathsAreAddedListedAndPreviewed)
{
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::vector<std::u16string> hierarchies;
        int listedRows;  // -1: nothing listed
        QString previewed;
        std::vector<std::string> told;  // the paths the one message box names
    };
    // A message file brings in the folder it lies in: report.eml gives the hierarchy Inbox with
    // both its rows and itself selected, while the folder alone selects nothing. In the case of
    // several paths, gone and Empty are told, Inbox and Other are added, and the last one,
    // note.emlx, decides what is shown: one row, "Note". In the last case plain.eml adds no second
    // Inbox but is still selected.
    const std::vector<Case> cases = {
        {"folder", {"mail/Inbox"}, {u"Inbox"}, 2, {}, {}},
        {"message file", {"mail/Inbox/report.eml"}, {u"Inbox"}, 2, QStringLiteral("Quarterly report"), {}},
        {"missing path", {"mail/gone.eml"}, {}, -1, {}, {"mail/gone.eml"}},
        {"not a message file", {"mail/Inbox/notes.txt"}, {}, -1, {}, {"mail/Inbox/notes.txt"}},
        {"several, the last one shown, the bad ones told together",
         {"mail/Inbox", "mail/gone", "mail/Empty", "mail/Other/note.emlx"},
         {u"Inbox", u"Other"},
         1,
         QStringLiteral("Note"),
         {"mail/gone", "mail/Empty"}},
        {"a folder twice is added once",
         {"mail/Inbox", "mail/Inbox/plain.eml"},
         {u"Inbox"},
         2,
         QStringLiteral("Plain"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_desktop.clear();
        writeOpenFolders({});  // each case starts as the first start did, without the last case's folders
        MainWindow* frame = newFrame();
        std::vector<std::u16string> paths;
        for (const std::string& path : c.paths)
            paths.push_back(at(path));
        // The paths have to be set before onStartup, the step that opens them.
        frame->setStartupPaths(paths);
        frame->onStartup();
        ASSERT_TRUE(opened(frame));

        EXPECT_EQ(hierarchies(frame), c.hierarchies);
        const int rows = frame->itemView()->list()->numberOfRows();
        EXPECT_EQ(rows, c.listedRows < 0 ? 0 : c.listedRows);
        EXPECT_EQ(selectedSubject(frame), c.previewed);
        EXPECT_EQ(previewSubject(frame), c.previewed);
        if (c.told.empty()) {
            // What follows << is evaluated only when the expectation fails, so takeOnly is not
            // called on an empty list of boxes.
            EXPECT_TRUE(m_desktop.shown.empty()) << m_desktop.takeOnly().toStdString();
        } else {
            ASSERT_EQ(m_desktop.notices().size(), 1u);
            const QString text = m_desktop.notices()[0].text;
            for (const std::string& path : c.told)
                EXPECT_TRUE(text.contains(QString::fromStdU16String(at(path)))) << text.toStdString();
            // One line for each path and nothing else: two bad paths make one line break, and 1 +
            // 1 = 2.
            EXPECT_EQ(text.count(u'\n') + 1, static_cast<qsizetype>(c.told.size()));
        }
        delete frame;
        flushDeletes();
    }
}

// A long list of paths that cannot be opened, and paths handed over beyond those opened at once,
// are told in a box of a few lines.
TEST_F(OpenPathsTest, ManyProblemsAreToldInAFewLines)
{
    MainWindow* frame = newFrame();
    std::vector<std::u16string> paths;
    for (int i = 0; i < 25; ++i)
        paths.push_back(at("mail/gone" + std::to_string(i)));
    // The second argument is the number of paths handed over beyond those in the list. It makes
    // one problem more, so 25 missing paths give 26 problems.
    frame->openPaths(paths, 499990);
    ASSERT_TRUE(opened(frame));
    ASSERT_EQ(m_desktop.notices().size(), 1u);
    const QString text = m_desktop.notices()[0].text;
    // Ten problems are written out, gone0 to gone9, and the eleventh line sums up the other 26 -
    // 10 = 16. gone10 is thus the first that must not appear.
    EXPECT_EQ(text.count(u'\n') + 1, 11) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdU16String(at("mail/gone9")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromStdU16String(at("mail/gone10")))) << text.toStdString();
    EXPECT_TRUE(text.endsWith("... and 16 more.")) << text.toStdString();

    m_desktop.clear();
    // With a single missing path there are only two problems, so the line about the paths left out
    // is not cut off and its wording can be checked.
    frame->openPaths({at("mail/gone")}, 499990);
    ASSERT_TRUE(opened(frame));
    ASSERT_EQ(m_desktop.notices().size(), 1u);
    EXPECT_TRUE(m_desktop.notices()[0].text.contains(QStringLiteral("499,990 more were not opened: at most 1,000 paths")))
        << m_desktop.notices()[0].text.toStdString();
}

TEST_F(OpenPathsTest, HandedOverPathsWaitUntilTheOpenDialogCloses)
{
    MainWindow* frame = newFrame();
    auto* dialog = new QDialog(frame);  // a listing or a question in progress
    // Modality has to be set before the dialog is shown, as Qt ignores a change on a visible
    // window. show() returns at once, where exec() would hold up the test.
    dialog->setModal(true);
    dialog->show();
    frame->openPaths({at("mail/Inbox/plain.eml")});
    QTest::qWait(700);  // more than one retry
    // Waiting paths count as being opened, so opened() below really waits for them after the
    // dialog has closed.
    EXPECT_TRUE(frame->isOpeningPaths());
    EXPECT_FALSE(frame->foldersTree()->hasFolders());

    dialog->close();
    ASSERT_TRUE(opened(frame));
    EXPECT_EQ(hierarchies(frame), (std::vector<std::u16string>{u"Inbox"}));
    EXPECT_EQ(selectedSubject(frame), QStringLiteral("Plain"));
}

TEST_F(OpenPathsTest, DroppedFoldersAndFilesOpenKeepingTheirBytes)
{
    MainWindow* frame = newFrame();
    // A web address is refused on entering the window, even though its path ends in .eml.
    drop(frame, {QUrl(QStringLiteral("https://example.com/a.eml"))}, false);

    drop(frame, {QUrl::fromLocalFile(QString::fromStdU16String(at("mail/Inbox")))}, true);
    EXPECT_EQ(hierarchies(frame), (std::vector<std::u16string>{u"Inbox"}));
    EXPECT_EQ(frame->itemView()->list()->numberOfRows(), 2);
    EXPECT_EQ(selectedSubject(frame), QString());

    // A name that is not UTF-8 comes percent-encoded and must reach the file system unchanged.
    const QUrl odd(QStringLiteral("file://") + QString::fromLatin1(QUrl::toPercentEncoding(
                                                   QString::fromLatin1(m_dir.join("mail/Odd")), "/")) +
                   QStringLiteral("%FF/odd.eml"));
    // The URL is put together by hand because QUrl::fromLocalFile encodes its text as UTF-8, which
    // never yields a lone %FF. The slashes stay unencoded so that they still separate the folders.
    drop(frame, {odd}, true);
    // Stops the test unless there is a second record, which the next line reads with std::next.
    ASSERT_EQ(frame->foldersTree()->folders().count(), 2u);
    EXPECT_EQ((*std::next(frame->foldersTree()->folders().begin()))->folderPath, at("mail/Odd\xff"));
    EXPECT_EQ(selectedSubject(frame), QStringLiteral("Note"));
    EXPECT_TRUE(m_desktop.shown.empty());
}

// Of the twelve folders f0 to f11 the menu keeps f11 down to f2, the newest first. f3, given a
// second time at the end, would head the menu if a repeated path counted as added.
TEST_F(OpenPathsTest, RecentFoldersKeepTheLastTenAddedForTheNextRun)
{
    std::vector<std::u16string> paths;
    for (int i = 0; i < 12; ++i) {
        const std::string folder = "many/f" + std::to_string(i);
        m_dir.write(folder + "/m.eml", kNote);
        paths.push_back(at(folder));
    }
    paths.push_back(at("many/f3"));  // already added: not added, so not moved up
    MainWindow* frame = newFrame();
    frame->openPaths(paths);
    ASSERT_TRUE(opened(frame));
    // Deleting the window ends the first run; the next newFrame stands for the following one.
    delete frame;
    flushDeletes();

    // Sends the signal a menu gives when the user opens it, so that the entries are up to date
    // before they are read. The texts have the order of the actions, so an index into them also
    // picks the action to trigger.
    const auto menuTexts = [](MainWindow* shown) {
        QMenu* menu = shown->recentFoldersMenu();
        emit menu->aboutToShow();
        QStringList texts;
        for (const QAction* item : menu->actions())
            texts << item->text();
        return texts;
    };
    const auto entry = [this](int i) {
        return QStringLiteral("f%1  (%2)").arg(i).arg(QString::fromStdU16String(at("many/f" + std::to_string(i))));
    };
    frame = newFrame();
    EXPECT_FALSE(frame->foldersTree()->hasFolders());  // nothing else about the folders is kept
    // Entry i stands at index 11 - i, so f5, which is chosen below, is at 6.
    QStringList expected;
    for (int i = 11; i >= 2; --i)
        expected << entry(i);
    EXPECT_EQ(menuTexts(frame), expected);

    // Chosen: added again under its hierarchy and listed.
    frame->recentFoldersMenu()->actions().at(expected.indexOf(entry(5)))->trigger();
    ASSERT_TRUE(opened(frame));
    EXPECT_EQ(hierarchies(frame), (std::vector<std::u16string>{u"f5"}));
    EXPECT_EQ(frame->itemView()->list()->numberOfRows(), 1);
    // Choosing a folder adds it to the tree again, and that moves it to the top.
    EXPECT_EQ(menuTexts(frame).first(), entry(5));

    // A folder that has gone is told and leaves the list, also for the next run.
    std::filesystem::remove_all(m_dir.join("many/f7"));
    // The index is looked up afresh because f5 has moved to the front: f7 was at 4 and is now at
    // 5. The entry is still there although its folder is gone, as it leaves only when it is
    // chosen.
    const qsizetype gone = menuTexts(frame).indexOf(entry(7));
    frame->recentFoldersMenu()->actions().at(gone)->trigger();
    ASSERT_TRUE(opened(frame));
    // The boxes have not been cleared in this test, so this also shows that nothing was told
    // before.
    ASSERT_EQ(m_desktop.notices().size(), 1u);
    EXPECT_TRUE(m_desktop.notices()[0].text.contains(QString::fromStdU16String(at("many/f7"))));
    EXPECT_EQ(hierarchies(frame), (std::vector<std::u16string>{u"f5"}));
    delete frame;
    flushDeletes();
    frame = newFrame();
    const QStringList left = menuTexts(frame);
    // Ten less the one that has gone: f0 and f1, pushed out earlier, do not come back to fill the
    // place.
    EXPECT_EQ(left.size(), 9);
    EXPECT_FALSE(left.contains(entry(7)));
}

// The folders of the tree come back at the next start under their hierarchies, the selected one listed, and
// the Add dialog stays closed; one that has gone is told; a path given at start is added to them. With
// "Reopen folders at start" unticked the next start has an empty tree and the Add dialog again.
TEST_F(OpenPathsTest, FoldersOfTheTreeComeBackAtTheNextStart)
{
    QStringList dialogs;  // the titles of the dialogs that opened, each closed at once
    // A modal dialog may run an event loop of its own and hold up the caller; a repeating timer
    // fires in that loop too and closes it. It runs for the whole test, so an unexpected dialog is
    // recorded as well.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialogs << dialog->windowTitle();
            dialog->close();
        }
    });
    closer.start(20);
    m_dir.write("mail/Temp/t.eml", kNote);
    m_dir.write("mail/New/n.eml", kNote);
    MainWindow* frame = newFrame();
    frame->onStartup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.size() == 1; }));
    FolderRecordList added;
    added.append(at("mail/Inbox"), u"Inbox");
    // This hierarchy cannot be had from the path mail/Other alone, so finding it after the restart
    // shows that the hierarchy is stored with the folder.
    added.append(at("mail/Other"), u"Work\\Other");
    added.append(at("mail/Temp"), u"Temp");
    FolderTree* tree = frame->foldersTree();
    tree->addFolders(added);
    tree->setCurrentItem(tree->findChildNode(QStringLiteral("Inbox"), tree->rootNode()));
    ASSERT_EQ(frame->itemView()->list()->numberOfRows(), 2);
    delete frame;
    flushDeletes();
    // Removed between the two runs, so that the next start remembers a folder which no longer
    // exists.
    std::filesystem::remove_all(m_dir.join("mail/Temp"));

    // Stands for a new run of the program. Boxes and titles are cleared first, so that what is
    // counted afterwards belongs to this start. The wait uses EXPECT because a failing ASSERT
    // returns without a value, which a lambda returning the window cannot do.
    const auto start = [&](std::vector<std::u16string> paths) {
        m_desktop.clear();
        dialogs.clear();
        MainWindow* started = newFrame();
        started->setStartupPaths(std::move(paths));
        started->onStartup();
        EXPECT_TRUE(opened(started));
        return started;
    };
    frame = start({});
    EXPECT_EQ(hierarchies(frame), (std::vector<std::u16string>{u"Inbox", u"Work\\Other"}));
    EXPECT_EQ(frame->foldersTree()->selectedItems().value(0)->text(0), QStringLiteral("Inbox"));
    EXPECT_EQ(frame->itemView()->list()->numberOfRows(), 2);
    EXPECT_TRUE(dialogs.isEmpty());
    ASSERT_EQ(m_desktop.notices().size(), 1u);
    EXPECT_TRUE(m_desktop.notices()[0].text.contains(QString::fromStdU16String(at("mail/Temp"))));
    delete frame;
    flushDeletes();

    frame = start({at("mail/New")});
    EXPECT_EQ(hierarchies(frame), (std::vector<std::u16string>{u"Inbox", u"Work\\Other", u"New"}));
    // The path given at start wins over the remembered selection, which was Inbox.
    EXPECT_EQ(frame->foldersTree()->selectedItems().value(0)->text(0), QStringLiteral("New"));
    EXPECT_TRUE(dialogs.isEmpty());
    QAction* reopen = frame->action(CommandId::ReopenFolders);
    ASSERT_TRUE(reopen->isChecked());
    // Triggering a ticked action unticks it. The next start checks that the tick itself is
    // remembered, not only that the tree is empty.
    reopen->trigger();
    delete frame;
    flushDeletes();

    frame = start({});
    EXPECT_FALSE(frame->action(CommandId::ReopenFolders)->isChecked());
    EXPECT_FALSE(frame->foldersTree()->hasFolders());
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("Add EML Files Folder")});
}

}  // namespace
