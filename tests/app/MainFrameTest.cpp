/*
 * Drives the main window through its commands, its folder tree and its selection handlers, and
 * checks the effects on the other parts. What would reach the user or the system is read from the
 * fixture's seams: they supply answers and a chosen folder, and hold the questions, notices and
 * opened addresses or files. Every test gets its window from NewFrame, and the seams are cleared
 * where earlier records would spoil a count.
 */
#include "CaptionBar.h"
#include "CheckBoxBCGPGridCtrl.h"
#include "CommandIds.h"
#include "MainFrame.h"
#include "ProductInfo.h"
#include "SCFoldersTree.h"
#include "SCItemList.h"
#include "SCItemView.h"
#include "SCPreviewView.h"
#include "SearchEMLFolders.h"
#include "ShellTest.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

const QString kCloseQuestion = QStringLiteral("Are you sure you want to close the application?");

QString Str(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

}  // namespace

TEST_F(ShellTest, ClosingAsksFirstFromExitAndFromTheCloseBox)
{
    // Two ways of closing, each with both answers: whichever way is taken, the question and the
    // outcome for an answer must be the same.
    struct Case {
        const char* name;
        std::function<void(CMainFrame*)> close;
        bool answerYes;
    };
    const Case cases[] = {
        {"Exit, No", [](CMainFrame* f) { f->Action(ID_APP_EXIT)->trigger(); }, false},
        {"close box, No", [](CMainFrame* f) { f->close(); }, false},
        {"Exit, Yes", [](CMainFrame* f) { f->Action(ID_APP_EXIT)->trigger(); }, true},
        {"close box, Yes", [](CMainFrame* f) { f->close(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame* frame = NewFrame();
        // Cleared once the window exists, so the single question expected below comes from the
        // close alone and not from an earlier case.
        m_seams.Clear();
        m_seams.answerYes = c.answerYes;

        c.close(frame);
        // Pending deletions have to run before m_frame is read, since it is expected to be null
        // only when the window is really gone.
        FlushDeletes();

        ASSERT_EQ(m_seams.questions.size(), 1u);
        EXPECT_EQ(m_seams.questions[0].text, kCloseQuestion);
        EXPECT_EQ(m_seams.questions[0].caption, QStringLiteral("Confirmation"));
        EXPECT_FALSE(m_seams.questions[0].withIcon);
        if (c.answerYes) {
            EXPECT_TRUE(m_frame.isNull());
            EXPECT_EQ(m_seams.openedUrls, QStringList{GetProductSettings().homePage});
        } else {
            ASSERT_FALSE(m_frame.isNull());
            EXPECT_TRUE(frame->isVisible());
            EXPECT_TRUE(m_seams.openedUrls.isEmpty());
            // A refused close leaves the window alive; it is deleted here because the next case
            // makes its own.
            delete frame;
        }
    }
}

TEST_F(ShellTest, HomePageOpensTheMakersPage)
{
    CMainFrame* frame = NewFrame();
    frame->Action(ID_HOME_PAGE)->trigger();
    EXPECT_EQ(m_seams.openedUrls, QStringList{GetProductSettings().homePage});
    EXPECT_FALSE(GetProductSettings().homePage.isEmpty());
}

TEST_F(ShellTest, CloseAndPropertiesNeedAFolderInTheTree)
{
    CMainFrame* frame = NewFrame();
    QAction* closeFolders = frame->Action(ID_CLOSE_FOLDERS);
    QAction* properties = frame->Action(ID_FOLDER_PROPERTY);
    EXPECT_FALSE(closeFolders->isEnabled());
    EXPECT_FALSE(properties->isEnabled());

    CEMLFolderList added;
    added.Append(u"/mail/Inbox", u"Inbox");
    frame->FoldersTree()->AddFolders(added);
    EXPECT_TRUE(closeFolders->isEnabled());
    EXPECT_TRUE(properties->isEnabled());

    // The list is emptied directly, so the tree is rebuilt from it before the commands are
    // expected to be off again.
    frame->FoldersTree()->Folders().RemoveAll();
    frame->FoldersTree()->RebuildTree();
    EXPECT_FALSE(closeFolders->isEnabled());
    EXPECT_FALSE(properties->isEnabled());
}

TEST_F(ShellTest, AddHandsTheDialogsFoldersToTheTree)
{
    CMainFrame* frame = NewFrame();
    CSCFoldersTree* tree = frame->FoldersTree();
    QTemporaryDir mail;
    ASSERT_TRUE(QDir(mail.path()).mkpath(QStringLiteral("Inbox")));
    QFile message(mail.filePath(QStringLiteral("Inbox/one.eml")));
    ASSERT_TRUE(message.open(QIODevice::WriteOnly));
    message.write("From: a@example.com\r\n\r\n");
    message.close();
    m_seams.folderToChoose = mail.filePath(QStringLiteral("Inbox"));
    // The trigger below returns only when the modal dialog closes, so the steps to be done inside
    // it are queued first. The timer fires in the dialog's own event loop, where the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CSearchEMLFolders*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->OnBrowse();
        dialog->OnAdd();  // one folder, given its default hierarchy
        dialog->FolderGrid().RowCheckClicked(0);
        dialog->OnOK();
        if (dialog->isVisible())
            dialog->close();  // never leave the test waiting on a refused OK
    });
    frame->Action(ID_ADD_EML_FOLDERS)->trigger();
    ASSERT_EQ(tree->Folders().Count(), 1u);
    const auto& record = *tree->Folders().begin();
    EXPECT_EQ(Str(record->strFolderPath), m_seams.folderToChoose);
    EXPECT_EQ(Str(record->strFolderHierarchy), QStringLiteral("Inbox"));
    EXPECT_TRUE(frame->Action(ID_CLOSE_FOLDERS)->isEnabled());

    // The second dialog is closed without OnOK, so the tree must still hold just the one folder
    // from the first round.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();  // cancelled
    });
    frame->Action(ID_ADD_EML_FOLDERS)->trigger();
    EXPECT_EQ(tree->Folders().Count(), 1u);
}

TEST_F(ShellTest, HelpOpensTheGuideBesideTheProgramOrSaysItIsMissing)
{
    CMainFrame* frame = NewFrame();
    const QString helpFile = QCoreApplication::applicationDirPath() + QStringLiteral("/TalvexZOZAdizuv.chm");
    // A guide left in the program's folder by an earlier run would hide the missing case; the
    // removal at the end keeps this test from leaving one itself.
    QFile::remove(helpFile);

    frame->Action(ID_HELP_FILE)->trigger();
    ASSERT_EQ(m_seams.notices.size(), 1u);
    EXPECT_EQ(m_seams.notices[0].text, QStringLiteral("Help file not found please reinstall the software."));
    EXPECT_EQ(m_seams.notices[0].caption, GetProductTitle());
    EXPECT_TRUE(m_seams.openedFiles.isEmpty());

    m_seams.Clear();
    QFile file(helpFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content is not looked at here: a file of four bytes is enough for the command to open it
    // instead of giving the notice.
    file.write("ITSF");
    file.close();
    frame->Action(ID_HELP_FILE)->trigger();
    EXPECT_TRUE(m_seams.notices.empty());
    EXPECT_EQ(m_seams.openedFiles, QStringList{helpFile});
    QFile::remove(helpFile);
}

TEST_F(ShellTest, SelectingAFolderListsItAndNamesItInTheCaptionBar)
{
    const char message[] = "From: Ann <ann@example.com>\r\nTo: Bob <bob@example.com>\r\nSubject: Hello\r\n"
                           "Date: Tue, 3 Dec 2019 10:00:00 +0000\r\n\r\nBody\r\n";
    // Two of the three files count as messages: the suffixes .eml and .EMLX are taken, the second
    // in capitals, and notes.txt is passed over. That gives the two rows and the item count of 2
    // below.
    m_dir.Write("mail/Inbox/one.eml", message);
    m_dir.Write("mail/Inbox/two.EMLX", message);
    m_dir.Write("mail/Inbox/notes.txt", "not a message");
    CMainFrame* frame = NewFrame();
    CSCFoldersTree* tree = frame->FoldersTree();
    CSCItemList* list = frame->ItemView()->List();
    EXPECT_EQ(frame->CaptionBar()->Text(), QStringLiteral("Item List"));

    CEMLFolderList added;
    added.Append(m_dir.Path16() + u"/mail/Inbox", u"Inbox");
    tree->AddFolders(added);
    QTreeWidgetItem* inbox = tree->FindChildNode(QStringLiteral("Inbox"), tree->Root());
    // An assertion that ends the test, since the selection below would otherwise be handed a null
    // item.
    ASSERT_NE(inbox, nullptr);

    frame->OnFolderSelected(inbox);
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(frame->CaptionBar()->Text(), QStringLiteral("Inbox (Item Count = 2)"));

    // An item is selected first, so that the check for the default preview below is about a return
    // to it.
    frame->OnItemSelected(0);
    frame->OnFolderSelected(tree->Root());  // no folder of its own
    // The root empties the list and resets the preview, but the caption bar keeps the name and
    // count of the folder selected before.
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_TRUE(frame->PreviewView()->IsShowingDefault());
    EXPECT_EQ(frame->CaptionBar()->Text(), QStringLiteral("Inbox (Item Count = 2)"));
}
