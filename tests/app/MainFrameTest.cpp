#include "AddFolderCommand.h"
#include "CaptionBar.h"
#include "CommandIds.h"
#include "MainFrame.h"
#include "ProductInfo.h"
#include "SCFoldersTree.h"
#include "SCItemList.h"
#include "SCItemView.h"
#include "SCPreviewView.h"
#include "ShellTest.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>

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
        m_seams.Clear();
        m_seams.answerYes = c.answerYes;

        c.close(frame);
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

    frame->FoldersTree()->Folders().RemoveAll();
    frame->FoldersTree()->RebuildTree();
    EXPECT_FALSE(closeFolders->isEnabled());
    EXPECT_FALSE(properties->isEnabled());
}

TEST_F(ShellTest, AddPutsTheChosenFolderInTheTreeOnce)
{
    CMainFrame* frame = NewFrame();
    CSCFoldersTree* tree = frame->FoldersTree();
    m_seams.folderToChoose = QStringLiteral("/home/ann/Mail/Inbox");

    frame->Action(ID_ADD_EML_FOLDERS)->trigger();
    ASSERT_EQ(m_seams.folderRequests, QStringList{QStringLiteral("Select The Target Folder")});
    ASSERT_EQ(tree->Folders().Count(), 1u);
    const auto& record = *tree->Folders().begin();
    EXPECT_EQ(Str(record->strFolderPath), m_seams.folderToChoose);
    EXPECT_EQ(Str(record->strFolderHierarchy), QStringLiteral("Inbox"));
    EXPECT_TRUE(frame->Action(ID_CLOSE_FOLDERS)->isEnabled());

    frame->Action(ID_ADD_EML_FOLDERS)->trigger();  // the same folder again
    m_seams.folderToChoose = QStringLiteral("/home/ann/Mail/inbox");
    frame->Action(ID_ADD_EML_FOLDERS)->trigger();  // paths compare exactly
    m_seams.folderToChoose.clear();
    frame->Action(ID_ADD_EML_FOLDERS)->trigger();  // cancelled
    EXPECT_EQ(tree->Folders().Count(), 2u);
}

TEST(AddFolderCommand, HierarchyIsTheFoldersLastName)
{
    const struct {
        const char* path;
        const char* hierarchy;
    } cases[] = {
        {"/home/ann/Mail/Inbox", "Inbox"},
        {"/srv/mail", "mail"},
        {"/", ""},
        {"/srv/mail/", "srv\\mail\\"},
        {"Inbox", "Inbox"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAddFolderCommand::HierarchyForFolder(QString::fromUtf8(c.path)), QString::fromUtf8(c.hierarchy))
            << c.path;
}

TEST_F(ShellTest, HelpOpensTheGuideBesideTheProgramOrSaysItIsMissing)
{
    CMainFrame* frame = NewFrame();
    const QString helpFile = QCoreApplication::applicationDirPath() + QStringLiteral("/TalvexZOZAdizuv.chm");
    QFile::remove(helpFile);

    frame->Action(ID_HELP_FILE)->trigger();
    ASSERT_EQ(m_seams.notices.size(), 1u);
    EXPECT_EQ(m_seams.notices[0].text, QStringLiteral("Help file not found please reinstall the software."));
    EXPECT_EQ(m_seams.notices[0].caption, GetProductTitle());
    EXPECT_TRUE(m_seams.openedFiles.isEmpty());

    m_seams.Clear();
    QFile file(helpFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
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
    ASSERT_NE(inbox, nullptr);

    frame->OnFolderSelected(inbox);
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(frame->CaptionBar()->Text(), QStringLiteral("Inbox (Item Count = 2)"));

    frame->OnItemSelected(0);
    frame->OnFolderSelected(tree->Root());  // no folder of its own
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_TRUE(frame->PreviewView()->IsShowingDefault());
    EXPECT_EQ(frame->CaptionBar()->Text(), QStringLiteral("Inbox (Item Count = 2)"));
}
