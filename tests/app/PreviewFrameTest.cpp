/*
 * Selects messages in the main window and checks what the preview pane shows: the header, the page
 * file, the attachments, or a notice where there is no page. Each test puts two entries into
 * mail/Inbox, makes a frame, runs StartUp, lists the folder with ListInbox and selects rows by
 * subject. Whatever is to go wrong at start, such as a missing component or a refused temporary
 * folder, has to be arranged before the frame is made. The page comes from another thread, so
 * WaitForPreview stands between a selection and any look at its result.
 */
#include "DlgItemPriview.h"
#include "MailComponent.h"
#include "MailSessionInterface.h"
#include "MainFrame.h"
#include "ProgIdRegistry.h"
#include "SCFoldersTree.h"
#include "SCItemList.h"
#include "SCItemView.h"
#include "SCPreviewView.h"
#include "PreviewFiles.h"
#include "ShellTest.h"
#include "WebBrowser2.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace {

// An HTML body and one attachment, separated by the boundary b. The bytes C3 B6 are "ö" in UTF-8,
// and the second escape ends before the "r" because that is no hexadecimal digit.
const char kHtmlMessage[] =
    "From: Ann <ann@example.com>\r\nTo: Bob <bob@example.com>\r\nSubject: Quarterly report\r\n"
    "Date: Tue, 3 Dec 2019 10:00:00 +0000\r\nMIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
    "--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>Hello <b>w\xC3\xB6rld</b></p>\r\n"
    "--b\r\nContent-Type: application/pdf; name=report.pdf\r\nContent-Disposition: attachment; "
    "filename=report.pdf\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0=\r\n--b--\r\n";

// Has no attachment, so an attachment list that stays visible for it would be left over from
// another message.
const char kPlainMessage[] = "From: Cy <cy@example.com>\r\nTo: Bob <bob@example.com>\r\nSubject: Plain\r\n"
                             "Date: Wed, 4 Dec 2019 10:00:00 +0000\r\n\r\nJust text.\r\n";

class PreviewFrameTest : public ShellTest {
protected:
    // The start-up step, with the Add dialog it opens closed at once.
    static void StartUp(CMainFrame* frame)
    {
        // Queued before OnStartup because the dialog may keep that call from returning until it is
        // closed; the timer then fires in the dialog's own event loop.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        frame->OnStartup();
    }

    // Expects exactly two entries in mail/Inbox, so a test has to write both before it calls this.
    // A failing ASSERT leaves only this helper, not the test that called it.
    void ListInbox(CMainFrame* frame)
    {
        CEMLFolderList added;
        added.Append(m_dir.Path16() + u"/mail/Inbox", u"Inbox");
        frame->FoldersTree()->AddFolders(added);
        frame->OnFolderSelected(frame->FoldersTree()->FindChildNode(QStringLiteral("Inbox"), frame->FoldersTree()->Root()));
        ASSERT_EQ(frame->ItemView()->List()->RowCount(), 2);
    }

    // Rows are found by subject, so the tests do not depend on how the list is sorted. Without a
    // match the result is -1, which OnItemSelected takes as no selection.
    static int RowWithSubject(CMainFrame* frame, const QString& subject)
    {
        const CSCItemList* list = frame->ItemView()->List();
        for (int row = 0; row < list->RowCount(); ++row) {
            if (list->CellText(row, CSCItemList::Subject) == subject)
                return row;
        }
        return -1;
    }

    static QString PageText(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        // A page that starts with the byte order mark FF FE is UTF-16: the mark is skipped and the
        // remaining bytes are halved into code units, so 10 bytes give (10 - 2) / 2 = 4. Others
        // are read as UTF-8. A file that cannot be opened gives an empty text, which fails the
        // callers' checks.
        if (bytes.startsWith("\xFF\xFE"))
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        return QString::fromUtf8(bytes);
    }

    // Looks through all levels below `parent` and gives null if no T has that name. The tests use
    // the result directly, so name and type have to match the widget.
    template <typename T>
    static T* Child(QWidget* parent, const char* name)
    {
        return parent->findChild<T*>(QLatin1String(name));
    }

    // Waits (within a bound against a hang, not a timing) until the preview thread's
    // page or notice has replaced "Loading...".
    static bool WaitForPreview(CMainFrame* frame)
    {
        return QTest::qWaitFor([frame] { return !frame->PreviewView()->ItemPage()->IsLoading(); }, 30000);
    }

    // Whether the view comes to show `text` as the page's text.
    static bool PageShows(CWebBrowser2* browser, const QString& text)
    {
        // Asks again and again, because the page may still be loading when the first answer comes.
        return QTest::qWaitFor(
            [&] {
                // The answer comes later through a callback, perhaps after the inner wait has
                // given up. The callback shares ownership of the result, so a late answer still
                // has somewhere to go, and a new one for each try keeps it from being taken for
                // the current answer.
                auto shown = std::make_shared<std::optional<QString>>();
                browser->page()->toPlainText([shown](const QString& plain) { *shown = plain; });
                QTest::qWaitFor([&] { return shown->has_value(); }, 5000);
                return shown->has_value() && (*shown)->contains(text);
            },
            30000);
    }

    // Lists plain files only, not subfolders. A folder that does not exist also gives an empty
    // list.
    static QStringList PreviewFolderFiles()
    {
        return QDir(QString::fromStdU16String(PreviewFolderPath())).entryList(QDir::Files);
    }
};

TEST_F(PreviewFrameTest, SelectedMessageShowsItsPageHeaderAndAttachments)
{
    m_dir.Write("mail/Inbox/report.eml", kHtmlMessage);
    m_dir.Write("mail/Inbox/plain.eml", kPlainMessage);
    CMainFrame* frame = NewFrame();
    StartUp(frame);
    EXPECT_TRUE(m_seams.notices.empty());
    EXPECT_TRUE(frame->OutlookSession().HasStore());
    ListInbox(frame);

    CDlgItemPriview* page = frame->PreviewView()->ItemPage();
    frame->OnItemSelected(RowWithSubject(frame, QStringLiteral("Quarterly report")));
    // The row's header at once, "Loading..." until the preview thread has the page.
    EXPECT_FALSE(frame->PreviewView()->IsShowingDefault());
    EXPECT_TRUE(page->IsLoading());
    // Looked at before the wait below, after which the same label has to be hidden.
    EXPECT_TRUE(Child<QLabel>(page, "loadingLabel")->isVisible());
    EXPECT_EQ(Child<QLabel>(page, "subjectLabel")->text(), QStringLiteral("Quarterly report"));
    ASSERT_TRUE(WaitForPreview(frame));
    EXPECT_FALSE(Child<QLabel>(page, "loadingLabel")->isVisible());
    const QString firstPage = page->PagePath();
    EXPECT_TRUE(firstPage.endsWith(QStringLiteral(".eml.html")));
    EXPECT_TRUE(PageText(firstPage).contains(QStringLiteral("<p>Hello <b>wörld</b></p>")));
    // Taking off the five characters of ".html" turns x.eml.html into x.eml, the path of the copy.
    EXPECT_FALSE(QFile::exists(firstPage.chopped(5)));  // the copy goes after a good render
    EXPECT_EQ(Child<QLabel>(page, "subjectLabel")->text(), QStringLiteral("Quarterly report"));
    EXPECT_EQ(Child<QLabel>(page, "fromLabel")->text(), QStringLiteral("Ann <ann@example.com>"));
    auto* names = Child<QListWidget>(page, "attachmentList");
    ASSERT_EQ(names->count(), 1);
    EXPECT_EQ(names->item(0)->text(), QStringLiteral("report.pdf"));
    ASSERT_NE(page->Browser(), nullptr);
    // The spy sees only signals sent after it is made, so nothing that runs the event loop may
    // come between the wait for the page and this line.
    QSignalSpy loaded(page->Browser(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_EQ(page->Browser()->url(), QUrl::fromLocalFile(firstPage));

    frame->OnItemSelected(RowWithSubject(frame, QStringLiteral("Plain")));
    ASSERT_TRUE(WaitForPreview(frame));
    // firstPage still holds the old path, while PagePath() by now gives that of the new page.
    EXPECT_FALSE(QFile::exists(firstPage));  // the previous preview is gone with its folder
    EXPECT_TRUE(PageText(page->PagePath()).contains(QStringLiteral("Just text.")));
    EXPECT_FALSE(names->isVisible());

    frame->OnItemSelected(-1);
    EXPECT_TRUE(frame->PreviewView()->IsShowingDefault());
}

TEST_F(PreviewFrameTest, MissingComponentIsToldOnceAndPreviewsShowTheRawMessage)
{
    m_dir.Write("mail/Inbox/report.eml", kHtmlMessage);
    m_dir.Write("mail/Inbox/plain.eml", kPlainMessage);
    // The registry is shared by the whole process, and the component has to be missing before the
    // frame starts up.
    ProgIdRegistry::Global().Remove(mailsession::kProgId);
    CMainFrame* frame = NewFrame();
    StartUp(frame);
    // Put back before the first ASSERT, which could end the test early and leave later tests
    // without the component. The frame stays without a session all the same, as the checks below
    // show.
    RegisterMailComponent(ProgIdRegistry::Global());
    ASSERT_EQ(m_seams.notices.size(), 1u);
    EXPECT_TRUE(m_seams.notices[0].text.startsWith(QStringLiteral("Class not registered.\n\r\n\rSeems like Outlook")))
        << m_seams.notices[0].text.toStdString();
    EXPECT_FALSE(frame->OutlookSession().HasSession());

    ListInbox(frame);
    // Two previews are asked for, so that a notice given for each of them would show in the count
    // below.
    frame->OnItemSelected(RowWithSubject(frame, QStringLiteral("Plain")));
    frame->OnItemSelected(RowWithSubject(frame, QStringLiteral("Quarterly report")));
    ASSERT_TRUE(WaitForPreview(frame));
    EXPECT_EQ(m_seams.notices.size(), 1u);
    const QString pagePath = frame->PreviewView()->ItemPage()->PagePath();
    EXPECT_TRUE(pagePath.endsWith(QStringLiteral(".eml.html")));
    // The raw message starts with its first header line, where the rendered page of the same
    // message holds its HTML body.
    EXPECT_TRUE(PageText(pagePath).startsWith(QStringLiteral("From: Ann <ann@example.com>")));
    EXPECT_FALSE(Child<QListWidget>(frame->PreviewView()->ItemPage(), "attachmentList")->isVisible());
}

TEST_F(PreviewFrameTest, SelectingAnotherMessageWhileOneLoadsShowsOnlyTheLatest)
{
    m_dir.Write("mail/Inbox/report.eml", kHtmlMessage);
    m_dir.Write("mail/Inbox/plain.eml", kPlainMessage);
    CMainFrame* frame = NewFrame();
    StartUp(frame);
    ListInbox(frame);
    CDlgItemPriview* page = frame->PreviewView()->ItemPage();

    frame->OnItemSelected(RowWithSubject(frame, QStringLiteral("Quarterly report")));
    // Selected without a wait in between, so the first message is still loading. It has an
    // attachment and this one has none, so a late result of the first would show in the attachment
    // list.
    frame->OnItemSelected(RowWithSubject(frame, QStringLiteral("Plain")));
    EXPECT_EQ(Child<QLabel>(page, "subjectLabel")->text(), QStringLiteral("Plain"));
    ASSERT_TRUE(WaitForPreview(frame));
    EXPECT_EQ(Child<QLabel>(page, "subjectLabel")->text(), QStringLiteral("Plain"));
    EXPECT_TRUE(PageText(page->PagePath()).contains(QStringLiteral("Just text.")));
    EXPECT_FALSE(Child<QListWidget>(page, "attachmentList")->isVisible());
    // The first message's files went with it: the folder holds the shown page alone.
    EXPECT_EQ(PreviewFolderFiles(), QStringList{QFileInfo(page->PagePath()).fileName()});
}

TEST_F(PreviewFrameTest, MessageFileThatCannotBeCopiedShowsWhyOnItsPage)
{
    // Read as markup, this name would lose its <b> and turn &amp; into &, so the page's text would
    // differ from the expected reason.
    const std::string pipe = m_dir.Join("mail/Inbox/<b>pipe&amp;.eml");
    m_dir.MakeDir("mail");
    m_dir.MakeDir("mail/Inbox");
    // Opening a named pipe to read normally blocks until someone writes to it, and /dev/zero below
    // never ends. A preview that just read either of them would not finish within the bound of
    // WaitForPreview.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", m_dir.Join("mail/Inbox/zero.eml").c_str()), 0);
    CMainFrame* frame = NewFrame();
    StartUp(frame);
    ListInbox(frame);
    CDlgItemPriview* page = frame->PreviewView()->ItemPage();

    struct Case {
        const char* subject;  // the listing shows the file's name where there is no subject
        QString reason;
    };
    const Case cases[] = {
        {"<b>pipe&amp;", QString::fromStdString(pipe) + QStringLiteral(" is not a regular file (it is a named pipe).")},
        {"zero", QString::fromStdString(m_dir.Join("mail/Inbox/zero.eml"))
                     + QStringLiteral(" is not a regular file (it is a device).")},
    };
    for (const Case& c : cases) {
        frame->OnItemSelected(RowWithSubject(frame, QString::fromLatin1(c.subject)));
        ASSERT_TRUE(WaitForPreview(frame)) << c.subject;
        EXPECT_EQ(page->Notice(), c.reason);
        // There is no page file for a notice, so its text is looked for in the browser itself.
        EXPECT_TRUE(page->PagePath().isEmpty());
        // Shown as text: the file's name is never markup.
        EXPECT_TRUE(PageShows(page->Browser(), QStringLiteral("This message cannot be shown.\n\n") + c.reason))
            << c.subject;
    }
    EXPECT_TRUE(PreviewFolderFiles().isEmpty());
}

TEST_F(PreviewFrameTest, RefusedTempFolderIsToldOnceAtStartAndPreviewsShowWhy)
{
    const TempDir temp;
    const QByteArray savedTemp = qgetenv("TMPDIR");
    // Has to come before the frame is made, because the folder is already checked at start-up,
    // where the problem is told.
    qputenv("TMPDIR", temp.Path().c_str());
    const std::string privateFolder = temp.Join("zozadizuv-" + std::to_string(::getuid()));
    // Puts a link where the private folder belongs, so that the name is taken by something other
    // than a folder.
    ASSERT_EQ(::symlink(m_dir.MakeDir("elsewhere").c_str(), privateFolder.c_str()), 0);
    m_dir.Write("mail/Inbox/report.eml", kHtmlMessage);
    m_dir.Write("mail/Inbox/plain.eml", kPlainMessage);

    CMainFrame* frame = NewFrame();
    StartUp(frame);
    const QString problem = QStringLiteral("The private temporary folder %1 is a link.").arg(QString::fromStdString(privateFolder));
    ASSERT_EQ(m_seams.notices.size(), 1u);
    EXPECT_EQ(m_seams.notices[0].text, QStringLiteral("Messages cannot be previewed.\n\n") + problem
                                           + QStringLiteral("\n\nRemove it (it is not the viewer's own folder), "
                                                            "then start the viewer again."));
    ListInbox(frame);
    frame->OnItemSelected(RowWithSubject(frame, QStringLiteral("Plain")));
    ASSERT_TRUE(WaitForPreview(frame));
    // Put back only once the preview has come, so that start-up and preview both run with the
    // changed folder.
    qputenv("TMPDIR", savedTemp);
    EXPECT_TRUE(frame->PreviewView()->ItemPage()->Notice().startsWith(problem));
    EXPECT_EQ(m_seams.notices.size(), 1u);
    // Nothing was created through the link in the folder it points to.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_dir.Join("elsewhere/VERADazeder"))));
}

}  // namespace
