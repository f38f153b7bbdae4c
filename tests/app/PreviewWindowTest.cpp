/*
 * Drives a main window through message previews and checks what the user sees and what is left on
 * disk. A test puts messages into an Inbox below m_dir, starts a frame, lists the folder and
 * selects a row; the header changes at once, while the page is made on a preview thread. Tests
 * wait for that thread, and then for the web view, which loads later. m_desktop stands in for the
 * desktop, recording notices, opened files and save requests and giving answers set beforehand.
 * Tests that change the application-wide look restore the default at their end.
 */
#include "preview/AttachmentActions.h"
#include "preview/MessagePage.h"
#include "app/MainWindow.h"
#include "app/VisualStyles.h"
#include "views/FolderTree.h"
#include "views/MessageListView.h"
#include "views/MessageListPane.h"
#include "views/MessageSearchRunner.h"
#include "views/SearchBar.h"
#include "app/CommandIds.h"
#include "preview/PreviewPane.h"
#include "preview/SourceWindow.h"
#include "preview/rendering/PreviewFiles.h"
#include "tests/app/ShellTest.h"
#include "preview/web/MessageWebView.h"
#include "preview/web/PreviewWebPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// An HTML body with one attachment. The two escaped bytes are the UTF-8 form of ö; the second
// escape ends where it should because the r after it is not a hexadecimal digit.
const char kHtmlMessage[] =
    "From: Ann <ann@example.com>\r\nTo: Bob <bob@example.com>\r\nSubject: Quarterly report\r\n"
    "Date: Tue, 3 Dec 2019 10:00:00 +0000\r\nMIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
    "--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>Hello <b>w\xC3\xB6rld</b></p>\r\n"
    "--b\r\nContent-Type: application/pdf; name=report.pdf\r\nContent-Disposition: attachment; "
    "filename=report.pdf\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0=\r\n--b--\r\n";

// No MIME headers and no attachment, so the attachment list hides for it, and there is no HTML for
// "Light background" to switch.
const char kPlainMessage[] = "From: Cy <cy@example.com>\r\nTo: Bob <bob@example.com>\r\nSubject: Plain\r\n"
                             "Date: Wed, 4 Dec 2019 10:00:00 +0000\r\n\r\nJust text.\r\n";

// A message whose only attachment is `inner`, as message/rfc822.
std::string enclosing(const std::string& subject, const std::string& inner)
{
    // The subject doubles as the multipart boundary, so messages nested in one another need
    // different subjects: with a shared one, the inner message's first boundary line would end the
    // outer part too early.
    return "From: Ann <ann@example.com>\r\nSubject: " + subject +
           "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"" + subject +
           "\"\r\n\r\n--" + subject + "\r\nContent-Type: text/plain\r\n\r\nText of " + subject + "\r\n--" +
           subject + "\r\nContent-Type: message/rfc822\r\nContent-Disposition: attachment\r\n\r\n" + inner +
           "\r\n--" + subject + "--\r\n";
}

// The helpers build on each other: files are written first, then a frame is made, started and
// given the Inbox to list. Files added after listInbox are not counted on by any test here.
class PreviewFrameTest : public ShellTest {
protected:
    // The start-up step, with the Add dialog it opens closed at once.
    static void startUp(MainWindow* frame)
    {
        // Queued before onStartup, the timer runs inside the dialog's own event loop, where the
        // dialog is the active modal widget. Without it the dialog would hold the test until
        // someone closed it; with no dialog open it does nothing.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        frame->onStartup();
    }

    // A started frame listing an Inbox of the HTML and the plain message.
    MainWindow* frameListingBothMessages()
    {
        writeBothMessages();
        MainWindow* frame = newFrame();
        startUp(frame);
        listInbox(frame);
        return frame;
    }

    void writeBothMessages()
    {
        // Tests find this message by the subject "Quarterly report" and the other by "Plain", not
        // by file name.
        m_dir.write("mail/Inbox/report.eml", kHtmlMessage);
        m_dir.write("mail/Inbox/plain.eml", kPlainMessage);
    }

    void listInbox(MainWindow* frame)
    {
        frame->onFolderSelected(addInbox(frame));
        // The tests that list through here keep to two files for this check. A failing ASSERT
        // leaves this helper only; the calling test goes on with the failure recorded.
        ASSERT_EQ(frame->itemView()->list()->numberOfRows(), 2);
    }

    static int rowWithSubject(MainWindow* frame, const QString& subject)
    {
        // Tests look rows up by subject because they do not rely on the list's sort order. With no
        // match the result is -1, which onItemSelected takes as "nothing selected", so a mistyped
        // subject shows the default view.
        const MessageListView* list = frame->itemView()->list();
        for (int row = 0; row < list->numberOfRows(); ++row) {
            if (list->cellText(row, MessageListView::kColumnSubject) == subject)
                return row;
        }
        return -1;
    }

    static QString pageText(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // A page may be UTF-16 or UTF-8, since a raw message page keeps no promise of either. With
        // the mark FF FE the two mark bytes are skipped and the rest counted in 16-bit units: FF
        // FE 48 00 is 4 bytes, so (4 - 2) / 2 = 1 character, "H". A file that cannot be opened
        // gives empty text.
        const QByteArray bytes = file.readAll();
        if (bytes.startsWith("\xFF\xFE"))
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        return QString::fromUtf8(bytes);
    }

    template <typename T>
    static T* child(QWidget* parent, const char* name)
    {
        // Searches the whole tree below `parent` by object name and type. The result is null when
        // either differs, and callers mostly use it unchecked, so renaming a widget means changing
        // the name here in the tests too.
        return parent->findChild<T*>(QLatin1String(name));
    }

    // Waits (within a bound against a hang, not a timing) until the preview thread's
    // page or notice has replaced "Loading...".
    static bool waitForPreview(MainWindow* frame)
    {
        // The waiting runs the event loop, which the preview thread's result needs to reach the
        // page. True means only that the page is ready, not that the web view has loaded it;
        // pageShows, viewHtmlComesTo or a loadFinished spy tell that.
        return QTest::qWaitFor([frame] { return !frame->previewView()->itemPage()->isLoading(); }, 30000);
    }

    // Whether the view comes to show `text` as the page's text.
    static bool pageShows(MessageWebView* browser, const QString& text)
    {
        return QTest::qWaitFor(
            [&] {
                // The view answers through a callback, perhaps after the inner wait has given up
                // at 5 seconds. Sharing ownership with the callback keeps a late answer from
                // writing into a variable that is gone.
                auto shown = std::make_shared<std::optional<QString>>();
                browser->page()->toPlainText([shown](const QString& plain) { *shown = plain; });
                // An answer without the text counts as "not yet": the outer wait then asks the
                // view again, so a page still loading is no failure until the 30 seconds are over.
                return QTest::qWaitFor([&] { return shown->has_value(); }, 5000) && (*shown)->contains(text);
            },
            30000);
    }

    // Whether the view's page comes to satisfy `holds` (its HTML as the view has it now).
    static bool viewHtmlComesTo(MessageWebView* browser, const std::function<bool(const QString&)>& holds)
    {
        return QTest::qWaitFor(
            [&] {
                // Asked anew on each round, with the answer owned jointly as in pageShows. `holds`
                // runs only once an answer has come, so it can rely on real HTML, though perhaps
                // still that of the previous page.
                auto html = std::make_shared<std::optional<QString>>();
                browser->page()->toHtml([html](const QString& text) { *html = text; });
                return QTest::qWaitFor([&] { return html->has_value(); }, 5000) && holds(**html);
            },
            30000);
    }

    static QStringList previewFolderFiles()
    {
        // The names come sorted, which lets a test compare the whole list: for one message, the
        // name ending in .eml.html stands before the one ending in .eml.look.html.
        return QDir(QString::fromStdU16String(previewFolderPath())).entryList(QDir::Files);
    }
};

// Follows one message from its selection through the finished page and an opened attachment, and
// then checks that selecting another message cleans up after it.
TEST_F(PreviewFrameTest, SelectedMessageShowsItsPageHeaderAndAttachments)
{
    writeBothMessages();
    MainWindow* frame = newFrame();
    startUp(frame);
    EXPECT_TRUE(m_desktop.notices().empty());
    EXPECT_TRUE(frame->previewSession().hasStore());
    listInbox(frame);

    MessagePage* page = frame->previewView()->itemPage();
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Quarterly report")));
    // The row's header at once, "Loading..." until the preview thread has the page.
    EXPECT_FALSE(frame->previewView()->isShowingDefault());
    EXPECT_TRUE(page->isLoading());
    EXPECT_TRUE(child<QLabel>(page, "loadingLabel")->isVisible());
    EXPECT_EQ(child<QLabel>(page, "subjectLabel")->text(), QStringLiteral("Quarterly report"));
    ASSERT_TRUE(waitForPreview(frame));
    EXPECT_FALSE(child<QLabel>(page, "loadingLabel")->isVisible());
    // Kept as a string for later: once the next message is selected, the page object gives the new
    // path, and this one is needed to check that the old file is gone.
    const QString firstPage = page->pagePath();
    EXPECT_TRUE(firstPage.endsWith(QStringLiteral(".eml.html")));
    EXPECT_TRUE(pageText(firstPage).contains(QStringLiteral("<p>Hello <b>wörld</b></p>")));
    // The page is named after the copied message with ".html" added, so dropping 5 characters
    // turns "x.eml.html" back into the copy's own path, "x.eml".
    EXPECT_FALSE(QFile::exists(firstPage.chopped(5)));  // the copy goes after a good render
    EXPECT_EQ(child<QLabel>(page, "subjectLabel")->text(), QStringLiteral("Quarterly report"));
    EXPECT_EQ(child<QLabel>(page, "fromLabel")->text(), QStringLiteral("Ann <ann@example.com>"));
    auto* names = child<QListWidget>(page, "attachmentList");
    ASSERT_EQ(names->count(), 1);
    // The size shown is that of the decoded content: 8 base64 characters make two groups of 3
    // bytes, less 1 for the single "=", which is 5.
    EXPECT_EQ(names->item(0)->text(), QStringLiteral("report.pdf (5 bytes)"));
    ASSERT_NE(page->browser(), nullptr);
    // The page's path is known before the view has loaded it, so the load is waited for
    // separately. The signal's one argument says whether the load succeeded.
    QSignalSpy loaded(page->browser(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_EQ(page->browser()->url(), QUrl::fromLocalFile(firstPage));

    // Enter opens the attachment: a private copy handed to the desktop.
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Return);
    // The copy is made by a job, so the desktop may not have been asked yet when the key press
    // returns.
    page->attachmentActions()->waitForJobs();
    ASSERT_EQ(m_desktop.openedFiles.size(), 1);
    const QString copy = m_desktop.openedFiles.first();
    EXPECT_TRUE(copy.startsWith(QString::fromStdU16String(getTempFolderPath()) + QStringLiteral("/Attachments-")));
    EXPECT_TRUE(copy.endsWith(QStringLiteral("/report.pdf")));
    EXPECT_TRUE(QFile::exists(copy));

    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Plain")));
    ASSERT_TRUE(waitForPreview(frame));
    // Waited for as well, so that the check below does not come before work on the old attachment
    // copies is finished.
    page->attachmentActions()->waitForJobs();
    EXPECT_FALSE(QFile::exists(firstPage));  // the previous preview is gone with its folder
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).path()));  // and so are its attachments' copies
    EXPECT_TRUE(pageText(page->pagePath()).contains(QStringLiteral("Just text.")));
    EXPECT_FALSE(names->isVisible());

    // Row -1 clears the selection and brings back the pane's default view.
    frame->onItemSelected(-1);
    EXPECT_TRUE(frame->previewView()->isShowingDefault());
}

// Without the mail component the viewer still works, but shows the message file as it is: no
// rendered body and no attachment list.
TEST_F(PreviewFrameTest, MissingComponentIsToldOnceAndPreviewsShowTheRawMessage)
{
    writeBothMessages();
    MainWindow* frame = newFrame();
    // Taken away between newFrame and startUp, because start-up is when the user is told; after it
    // the notice would come too late for the check below.
    frame->previewSession().setImporter({});  // no mail component
    startUp(frame);
    ASSERT_EQ(m_desktop.notices().size(), 1u);
    EXPECT_TRUE(m_desktop.notices()[0].text.startsWith(QStringLiteral("Class not registered.\n\r\n\rSeems like Outlook")))
        << m_desktop.notices()[0].text.toStdString();
    EXPECT_FALSE(frame->previewSession().hasSession());

    listInbox(frame);
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Plain")));
    // Selected without waiting for the first preview, so two messages pass through the viewer
    // before the notices are counted again.
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Quarterly report")));
    ASSERT_TRUE(waitForPreview(frame));
    // Still the one from start-up: neither preview told the user a second time.
    EXPECT_EQ(m_desktop.notices().size(), 1u);
    const QString pagePath = frame->previewView()->itemPage()->pagePath();
    EXPECT_TRUE(pagePath.endsWith(QStringLiteral(".eml.html")));
    // The page opens with the message's own header line, which a rendered body would not contain.
    EXPECT_TRUE(pageText(pagePath).startsWith(QStringLiteral("From: Ann <ann@example.com>")));
    EXPECT_FALSE(child<QListWidget>(frame->previewView()->itemPage(), "attachmentList")->isVisible());
}

// Two selections follow each other with no wait between them, so the first preview is overtaken
// before the test has seen it finish.
TEST_F(PreviewFrameTest, SelectingAnotherMessageWhileOneLoadsShowsOnlyTheLatest)
{
    MainWindow* frame = frameListingBothMessages();
    MessagePage* page = frame->previewView()->itemPage();

    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Quarterly report")));
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Plain")));
    EXPECT_EQ(child<QLabel>(page, "subjectLabel")->text(), QStringLiteral("Plain"));
    ASSERT_TRUE(waitForPreview(frame));
    // Checked a second time after the wait: a result for the first message that came in late would
    // have put its subject back here.
    EXPECT_EQ(child<QLabel>(page, "subjectLabel")->text(), QStringLiteral("Plain"));
    EXPECT_TRUE(pageText(page->pagePath()).contains(QStringLiteral("Just text.")));
    EXPECT_FALSE(child<QListWidget>(page, "attachmentList")->isVisible());
    // The first message's files went with it: the folder holds the page and the page in the look alone.
    EXPECT_EQ(previewFolderFiles(),
              (QStringList{QFileInfo(page->pagePath()).fileName(), QFileInfo(page->shownPagePath()).fileName()}));

    // The window goes (at the end of the test) while this preview is still being made.
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Quarterly report")));
}

// Only regular files are previewed. The names are also chosen to look like HTML, so the page must
// escape them: taken as markup, "<b>pipe&amp;" would show as a bold "pipe&" and the text
// comparison would fail.
TEST_F(PreviewFrameTest, MessageFileThatCannotBeCopiedShowsWhyOnItsPage)
{
    const std::string pipe = m_dir.join("mail/Inbox/<b>pipe&amp;.eml");
    m_dir.makeDir("mail");
    m_dir.makeDir("mail/Inbox");
    // Reading either of these would not end: opening a pipe waits for a writer that does not
    // exist, and /dev/zero has no last byte. A viewer that tried would make waitForPreview run out
    // of time.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", m_dir.join("mail/Inbox/zero.eml").c_str()), 0);
    MainWindow* frame = newFrame();
    startUp(frame);
    listInbox(frame);
    MessagePage* page = frame->previewView()->itemPage();

    struct Case {
        const char* subject;  // the listing shows the file's name where there is no subject
        QString reason;
    };
    const Case cases[] = {
        {"<b>pipe&amp;", QString::fromStdString(pipe) + QStringLiteral(" is not a regular file (it is a named pipe).")},
        {"zero", QString::fromStdString(m_dir.join("mail/Inbox/zero.eml"))
                     + QStringLiteral(" is not a regular file (it is a device).")},
    };
    for (const Case& c : cases) {
        frame->onItemSelected(rowWithSubject(frame, QString::fromLatin1(c.subject)));
        ASSERT_TRUE(waitForPreview(frame)) << c.subject;
        // A message that could not be copied has a notice in place of a page path. The two are
        // alternatives, so the path of the message shown before must be cleared too.
        EXPECT_EQ(page->notice(), c.reason);
        EXPECT_TRUE(page->pagePath().isEmpty());
        // Shown as text: the file's name is never markup.
        EXPECT_TRUE(pageShows(page->browser(), QStringLiteral("This message cannot be shown.\n\n") + c.reason))
            << c.subject;
    }
    // The notice is shown without a file of its own in the preview folder, and the refused copies
    // leave nothing behind there.
    EXPECT_TRUE(previewFolderFiles().isEmpty());
}

constexpr int kBlackLook = 28;  // dark: light text on #262626

// A file deleted since the listing gets a page that says so; a message without
// a body an empty page. Both in the look's colours, never the view's error page.
TEST_F(PreviewFrameTest, DeletedFileAndEmptyBodyShowTheirOwnPagesInTheLooksColours)
{
    m_dir.write("mail/Inbox/gone.eml", kPlainMessage);
    // The blank line after the headers ends the file, so the body is present but has no content.
    m_dir.write("mail/Inbox/empty.eml", "From: Dee <dee@example.com>\r\nSubject: Nothing inside\r\n"
                                        "Content-Type: text/plain\r\n\r\n");
    MainWindow* frame = newFrame();
    startUp(frame);
    listInbox(frame);
    VisualStyles::apply(kBlackLook);
    const QColor base = QApplication::palette().color(QPalette::Base);
    // The colours expected further down follow from this base colour. If the look did not take
    // effect, the test stops here and not at a less clear HTML comparison.
    ASSERT_EQ(base, QColor(0x262626));
    MessagePage* page = frame->previewView()->itemPage();
    page->prepareBrowser();

    const std::string gone = m_dir.join("mail/Inbox/gone.eml");
    // Deleted only after the folder was listed, so the row and its subject are still there to
    // select, while the file behind it is gone.
    ASSERT_EQ(::unlink(gone.c_str()), 0);
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Plain")));
    ASSERT_TRUE(waitForPreview(frame));
    const QString reason = QStringLiteral("The message file ") + QString::fromStdString(gone) +
                           QStringLiteral(" no longer exists (No such file or directory).");
    EXPECT_EQ(page->notice(), reason);
    EXPECT_TRUE(pageShows(page->browser(), reason));
    auto html = std::make_shared<std::optional<QString>>();
    // One request is enough here, because pageShows has already seen the notice in the view.
    page->browser()->page()->toHtml([html](const QString& text) { *html = text; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return html->has_value(); }, 5000));
    EXPECT_TRUE((*html)->contains(QStringLiteral("color: #f0f0f0; background: #262626"))) << (*html)->toStdString();

    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Nothing inside")));
    ASSERT_TRUE(waitForPreview(frame));
    EXPECT_TRUE(page->notice().isEmpty());
    EXPECT_TRUE(page->pagePath().isEmpty());  // the viewer's own empty page, not a missing file
    EXPECT_FALSE(frame->previewView()->isShowingDefault());
    // The look changes the palette of the whole application, which outlives this test's frame, so
    // the tests that follow would otherwise start dark.
    VisualStyles::apply(VisualStyles::DefaultStoredValue);
}

// In a dark look an HTML body shows darkened; "Light background" shows it as written, for that
// message only: the next message is dark again. Changing the look writes the page on show anew.
TEST_F(PreviewFrameTest, DarkLookDarkensHtmlUntilLightBackgroundIsChosenForThatMessageOnly)
{
    MainWindow* frame = frameListingBothMessages();
    frame->setVisualStyle(kBlackLook);
    MessagePage* page = frame->previewView()->itemPage();
    QToolButton* light = page->lightBackgroundButton();
    // The message's own "Hello" is asked for as well, so that an empty page or the page of another
    // message in the look's colours does not pass.
    const auto isDark = [](const QString& html) {
        return html.contains("Hello") && html.contains("color-scheme:dark") &&
               html.contains("background-color:#262626");
    };
    // The message brings no style sheet of its own, so a <style> element in the view can only have
    // been added for the look.
    const auto isAsWritten = [](const QString& html) { return html.contains("Hello") && !html.contains("<style>"); };
    const auto showReport = [&] {
        frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Quarterly report")));
        return waitForPreview(frame);
    };

    // Under the page, what shows before it paints: the look's page colour, white under a page as written.
    const auto canvas = [&] { return page->browser()->page()->backgroundColor(); };

    ASSERT_TRUE(showReport());
    EXPECT_TRUE(page->shownPagePath().endsWith(QStringLiteral(".eml.look.html")));
    // isHidden tells whether the button itself was hidden, whether or not the window around it is
    // on screen.
    EXPECT_FALSE(light->isHidden());
    EXPECT_FALSE(light->isChecked());
    EXPECT_TRUE(viewHtmlComesTo(page->browser(), isDark));
    EXPECT_EQ(canvas(), QColor(0x262626));

    light->click();
    // The page as written already exists beside the one in the look, so the switch only changes
    // which of the two is shown; the path is right at once, with no wait for the preview thread.
    EXPECT_EQ(page->shownPagePath(), page->pagePath());
    EXPECT_TRUE(viewHtmlComesTo(page->browser(), isAsWritten));
    EXPECT_EQ(canvas(), QColor(Qt::white));
    light->click();  // and back
    EXPECT_TRUE(viewHtmlComesTo(page->browser(), isDark));
    EXPECT_EQ(canvas(), QColor(0x262626));
    // Left switched on when the next message is selected. The unchecked button and the dark page
    // after coming back then prove that the choice was dropped, not that it was never made.
    light->click();
    EXPECT_TRUE(viewHtmlComesTo(page->browser(), isAsWritten));

    // A plain-text body is in the look's colours, with nothing to switch.
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Plain")));
    ASSERT_TRUE(waitForPreview(frame));
    EXPECT_TRUE(light->isHidden());
    EXPECT_TRUE(viewHtmlComesTo(page->browser(), [](const QString& html) { return html.contains("Just text."); }));

    ASSERT_TRUE(showReport());
    EXPECT_FALSE(light->isHidden());
    EXPECT_FALSE(light->isChecked());
    EXPECT_TRUE(viewHtmlComesTo(page->browser(), isDark));

    frame->setVisualStyle(VisualStyles::DefaultStoredValue);
    // Changing the look makes the page anew, so this waits as after a selection. In the default
    // look an HTML message needs no second page, and both paths are the same again.
    ASSERT_TRUE(waitForPreview(frame));
    EXPECT_TRUE(light->isHidden());
    EXPECT_EQ(page->shownPagePath(), page->pagePath());
    EXPECT_TRUE(viewHtmlComesTo(page->browser(), isAsWritten));
    EXPECT_EQ(canvas(), QColor(Qt::white));
}

// Changing the look makes the message's page anew: remote content the user loaded for it stays loaded,
// and the next message is blocked again.
TEST_F(PreviewFrameTest, ChangingTheLookKeepsRemoteContentLoadedForTheMessage)
{
    // The picture's address points to this machine, so the test needs no network even when remote
    // content is allowed.
    m_dir.write("mail/Inbox/remote.eml",
                "From: Ann <ann@example.com>\r\nSubject: Remote\r\nMIME-Version: 1.0\r\n"
                "Content-Type: text/html; charset=utf-8\r\n\r\n<p>Pictured</p><img src=\"http://127.0.0.1:9/pixel.png\">\r\n");
    m_dir.write("mail/Inbox/plain.eml", kPlainMessage);
    MainWindow* frame = newFrame();
    startUp(frame);
    listInbox(frame);
    MessagePage* page = frame->previewView()->itemPage();
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Remote")));
    ASSERT_TRUE(waitForPreview(frame));
    PreviewWebPage* web = page->browser()->previewPage();
    // The count rises only when the view asks for the picture while loading the page, which may be
    // after the preview thread is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->blockedRemoteCount() >= 1; }, 30000));
    // Attached only now, so that the load waited for below is the one loadRemoteContent starts,
    // which shows the page again with the picture allowed.
    QSignalSpy loaded(page->browser(), &QWebEngineView::loadFinished);
    web->loadRemoteContent();
    ASSERT_TRUE(loaded.wait(30000));
    ASSERT_TRUE(web->isRemoteContentLoaded());

    // Cleared so that only a load caused by the new look can satisfy the wait below.
    loaded.clear();
    frame->setVisualStyle(kBlackLook);
    ASSERT_TRUE(waitForPreview(frame));
    // Looks at what the spy has collected instead of calling its wait: the load may have finished
    // during waitForPreview, and QSignalSpy::wait would then wait for yet another one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 30000));
    EXPECT_TRUE(page->shownPagePath().endsWith(QStringLiteral(".eml.look.html")));
    EXPECT_TRUE(web->isRemoteContentLoaded());
    EXPECT_EQ(web->blockedRemoteCount(), 0);

    loaded.clear();
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Plain")));
    ASSERT_TRUE(waitForPreview(frame));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 30000));
    // The permission belonged to the message before. The spy was emptied first, so the page loaded
    // by now is the plain one.
    EXPECT_FALSE(web->isRemoteContentLoaded());
    frame->setVisualStyle(VisualStyles::DefaultStoredValue);
}

// A plain-text body is shown in the look's text and background colours, light looks and dark.
TEST_F(PreviewFrameTest, PlainTextShowsInTheLooksColours)
{
    MainWindow* frame = frameListingBothMessages();
    frame->show();
    // The pixel check below needs a window that is really painted, which a frame not yet exposed
    // need not be.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    MessagePage* page = frame->previewView()->itemPage();
    const struct {
        int look;
        const char* text;
        const char* background;
    } cases[] = {{VisualStyles::DefaultStoredValue, "#262626", "#ffffff"}, {5, "#000000", "#ffffff"},
                 {kBlackLook, "#f0f0f0", "#262626"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        frame->setVisualStyle(c.look);
        frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Plain")));
        ASSERT_TRUE(waitForPreview(frame));
        // The table lists text before background, the style has them the other way round. For the
        // black look this gives "background-color:#262626!important;color:#f0f0f0!important".
        const QString colours =
            QStringLiteral("background-color:%1!important;color:%2!important").arg(c.background, c.text);
        EXPECT_TRUE(viewHtmlComesTo(page->browser(), [&](const QString& html) {
            return html.contains("Just text.") && html.contains(colours);
        }));
        // What the user sees: the page's ground, beside the text, is the look's.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Taken 20 pixels in from the right edge at half the height, well away from the
                // one short line of text at the top left. Repeated because painting comes after
                // the HTML has arrived.
                const QImage shown = page->browser()->grab().toImage();
                return shown.pixelColor(shown.width() - 20, shown.height() / 2) == QColor(c.background);
            },
            10000));
        EXPECT_TRUE(page->lightBackgroundButton()->isHidden());
    }
    frame->setVisualStyle(VisualStyles::DefaultStoredValue);
}

// The pane's Print and Export buttons are the ribbon's commands: disabled without a previewed
// message, and Export writes the PDF of the message on show, black on white in a dark look too.
TEST_F(PreviewFrameTest, PaneButtonsRunPrintAndExport)
{
    MainWindow* frame = frameListingBothMessages();
    // Set before the export, so that a PDF in the look's dark colours would be caught by the pixel
    // checks below.
    frame->setVisualStyle(kBlackLook);
    const QList<QToolButton*>& buttons = frame->previewView()->itemPage()->pageCommandButtons();
    ASSERT_EQ(buttons.size(), 2);
    // The buttons carry the very same action objects as the ribbon, so text, shortcut, enabled
    // state and what a click does cannot drift apart.
    EXPECT_EQ(buttons[0]->defaultAction(), frame->action(CommandId::Print));
    EXPECT_EQ(buttons[1]->defaultAction(), frame->action(CommandId::ExportPdf));
    EXPECT_EQ(buttons[1]->toolTip(), QStringLiteral("Export to PDF... (Ctrl+Shift+E)"));
    for (QToolButton* button : buttons)
        EXPECT_FALSE(button->isEnabled());

    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Quarterly report")));
    ASSERT_TRUE(waitForPreview(frame));
    for (QToolButton* button : buttons)
        EXPECT_TRUE(button->isEnabled());
    const QString written = QString::fromStdString(m_dir.makeDir("out")) + "/from the pane.pdf";
    // The save dialog's answer has to be in place before the click, as the export asks for it
    // while the click is handled.
    m_desktop.saveFileToChoose = written;
    buttons[1]->click();
    ASSERT_EQ(m_desktop.saveRequests.size(), 1);
    // The PDF is written after the click has returned, so the test waits for a file with content
    // and does not go by its name alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(written).size() > 0; }, 60000));
    QProcess text;
    // The "-" sends the text to standard output. The tool must be installed: if it cannot start,
    // waitForFinished returns false and the test stops here.
    text.start("pdftotext", {written, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains("Quarterly report")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Hello w\u00F6rld"))) << shown.toStdString();
    QProcess picture;
    // Draws one page at 50 dots per inch. With -singlefile the output is the given name plus
    // ".png" and no page number, here "from the pane.pdf.png".
    picture.start("pdftoppm", {"-r", "50", "-png", "-singlefile", written, written});
    ASSERT_TRUE(picture.waitForFinished(30000));
    const QImage printed(written + ".png");
    ASSERT_FALSE(printed.isNull());
    // The short message leaves the lower half of the page empty: white, not the look's ground. Its
    // texts are dark: dark dots beside the rule under the header, which is a row of its own.
    int notWhite = 0;
    int darkTextDots = 0;
    for (int y = 0; y < printed.height(); ++y) {
        int darkDots = 0;
        for (int x = 0; x < printed.width(); ++x) {
            const QColor dot = printed.pixelColor(x, y);
            // Lightness runs from 0 for black to 255 for white, so the soft edges of small letters
            // count only where they are clearly dark.
            darkDots += dot.lightness() < 100 ? 1 : 0;
            notWhite += y >= printed.height() / 2 && dot != QColor(Qt::white) ? 1 : 0;
        }
        // A row that is dark over at least half its width is taken for the rule and adds nothing.
        // In a picture 400 dots wide, a row with 30 dark dots adds 30, one with 380 adds 0.
        darkTextDots += darkDots < printed.width() / 2 ? darkDots : 0;
    }
    EXPECT_EQ(notWhite, 0);
    EXPECT_GT(darkTextDots, 50);

    frame->onItemSelected(-1);
    for (QToolButton* button : buttons)
        EXPECT_FALSE(button->isEnabled());
    frame->setVisualStyle(VisualStyles::DefaultStoredValue);
}

// In a narrow pane the buttons at the top right stay inside the page and keep off the header's texts.
TEST_F(PreviewFrameTest, HeaderButtonsKeepOffTheTextsInANarrowPane)
{
    MainWindow* frame = frameListingBothMessages();
    // The dark look and an HTML body are both needed for "Light background" to appear, and the
    // checks below want all three buttons visible.
    frame->setVisualStyle(kBlackLook);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Quarterly report")));
    ASSERT_TRUE(waitForPreview(frame));
    MessagePage* page = frame->previewView()->itemPage();
    // A copy of the page's list, so adding the third button changes nothing in the page itself.
    QList<QToolButton*> buttons = page->pageCommandButtons();
    buttons.append(page->lightBackgroundButton());
    for (const int width : {1400, 1180, 800, 560}) {
        SCOPED_TRACE(width);
        frame->resize(width, 800);
        // Gives the layouts a moment to settle; the positions read right after resize could still
        // be the old ones.
        QTest::qWait(50);
        // The date ends before "Light background", whole or elided with all of it in its tooltip.
        const auto* date = child<QLabel>(page, "dateLabel");
        // Adds the width of the drawn text to the label's left edge, because the label itself may
        // be wider or narrower than its text. A date starting at 80 and 150 wide ends at 230, so
        // the button may start at 230 but not before.
        EXPECT_LE(date->x() + date->fontMetrics().horizontalAdvance(date->text()), page->lightBackgroundButton()->x());
        // Any other text means that the date was shortened to fit; it must then end in an
        // ellipsis, and the tooltip must still give the year.
        if (date->text() != QStringLiteral("Tue,03 Dec 2019 10:00:00")) {
            EXPECT_TRUE(date->text().endsWith(QChar(0x2026))) << date->text().toStdString();
            EXPECT_TRUE(date->toolTip().contains(QStringLiteral("2019"))) << date->toolTip().toStdString();
        }
        for (QToolButton* button : buttons) {
            ASSERT_TRUE(button->isVisible());
            EXPECT_TRUE(page->rect().contains(button->geometry())) << button->objectName().toStdString();
            for (const char* name :
                 {"subjectLabel", "dateCaption", "dateLabel", "attachmentCaption", "attachmentList"}) {
                QWidget* text = child<QWidget>(page, name);
                // A hidden widget keeps some geometry, which would give false overlaps, so only
                // texts on show are compared.
                if (text->isVisible()) {
                    EXPECT_FALSE(button->geometry().intersects(text->geometry())) << name;
                }
            }
        }
        // The attachment list gives up width rather than push itself or its buttons past the page's edge.
        QWidget* list = child<QWidget>(page, "attachmentList");
        ASSERT_TRUE(list->isVisible());
        EXPECT_TRUE(page->rect().contains(list->geometry()));
        // Covers the tool buttons anywhere below the page, not just the three at the top right;
        // those not on show are passed over.
        for (QToolButton* button : page->findChildren<QToolButton*>()) {
            if (button->isVisible()) {
                EXPECT_TRUE(page->rect().contains(button->geometry())) << button->objectName().toStdString();
            }
        }
    }
    frame->setVisualStyle(VisualStyles::DefaultStoredValue);
}

// Shrinking the window and enlarging it again gives the page all the room the pane has.
TEST_F(PreviewFrameTest, PageTakesThePanesRoomAfterTheWindowShrankAndGrew)
{
    MainWindow* frame = frameListingBothMessages();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Quarterly report")));
    ASSERT_TRUE(waitForPreview(frame));
    MessagePage* page = frame->previewView()->itemPage();
    int paneHeight = 0;
    for (const QSize size : {QSize(1200, 800), QSize(520, 380), QSize(1200, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        frame->resize(size);
        QTest::qWait(50);
        // QRect::bottom is the last row inside the rectangle. In a page 500 high it must be 492,
        // which leaves rows 493 to 499, 7 pixels, below the page area.
        EXPECT_EQ(page->pageArea()->geometry().bottom(), page->height() - 8);
        // Kept from the first size only. The loop ends at that same size, so the height read after
        // it can be compared directly, with 8 pixels allowed either way.
        if (size.height() == 800 && paneHeight == 0)
            paneHeight = frame->previewView()->height();
    }
    EXPECT_NEAR(frame->previewView()->height(), paneHeight, 8);
    EXPECT_GT(page->pageArea()->height(), 100);
}

// The private folder's name is taken by a link before the viewer starts. The viewer must refuse
// it, say so once, and give the same reason on the page of a selected message.
TEST_F(PreviewFrameTest, RefusedTempFolderIsToldOnceAtStartAndPreviewsShowWhy)
{
    const TempDir temp;
    const QByteArray savedTemp = qgetenv("TMPDIR");
    // Pointed at a folder of this test's own, so the link does not meet the real private folder of
    // the user running it. Both steps come before newFrame, so the frame finds the link from the
    // beginning.
    qputenv("TMPDIR", temp.path().c_str());
    const std::string privateFolder = temp.join("zozadizuv-" + std::to_string(::getuid()));
    ASSERT_EQ(::symlink(m_dir.makeDir("elsewhere").c_str(), privateFolder.c_str()), 0);
    writeBothMessages();

    MainWindow* frame = newFrame();
    startUp(frame);
    const QString problem = QStringLiteral("The private temporary folder %1 is a link.").arg(QString::fromStdString(privateFolder));
    ASSERT_EQ(m_desktop.notices().size(), 1u);
    EXPECT_EQ(m_desktop.notices()[0].text, QStringLiteral("Messages cannot be previewed.\n\n") + problem
                                           + QStringLiteral("\n\nRemove it (it is not the viewer's own folder), "
                                                            "then start the viewer again."));
    listInbox(frame);
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Plain")));
    ASSERT_TRUE(waitForPreview(frame));
    // Put back only when the preview is done, since the refusal has to last until then; the checks
    // that follow need just the recorded text.
    qputenv("TMPDIR", savedTemp);
    EXPECT_TRUE(frame->previewView()->itemPage()->notice().startsWith(problem));
    EXPECT_EQ(m_desktop.notices().size(), 1u);
    // Looks inside the folder the link points to: following the link would have left something of
    // the viewer's there.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_dir.join("elsewhere/VERADazeder"))));
}

TEST_F(PreviewFrameTest, ViewSourceOpensTheSelectedMessagesRawText)
{
    MainWindow* frame = frameListingBothMessages();
    QAction* viewSource = frame->action(CommandId::ViewSource);
    EXPECT_FALSE(viewSource->isEnabled());
    EXPECT_EQ(viewSource->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    EXPECT_EQ(viewSource->toolTip(), QStringLiteral("View Source (Ctrl+U)"));

    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Plain")));
    // Available as soon as a row is selected, because the source is read from the message file and
    // does not need the finished page, unlike Export.
    ASSERT_TRUE(viewSource->isEnabled());
    viewSource->trigger();
    auto* window = frame->findChild<SourceWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->messagePath().ends_with(u"/plain.eml"));
    EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isLoading(); }, 30000));
    // The text widget ends lines with a bare line feed, so the expected message is converted from
    // CR LF before the two are compared.
    EXPECT_EQ(window->textView()->toPlainText(), QString::fromLatin1(kPlainMessage).replace("\r\n", "\n"));
    window->close();

    frame->onItemSelected(-1);
    EXPECT_FALSE(viewSource->isEnabled());
}

// The PDF carries the header; a name already taken is asked about, and "Keep Both" numbers the new one.
TEST_F(PreviewFrameTest, ExportToPdfWritesTheMessageWithItsHeaderUnderItsSubject)
{
    MainWindow* frame = frameListingBothMessages();
    QAction* exportPdf = frame->action(CommandId::ExportPdf);
    EXPECT_EQ(exportPdf->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    EXPECT_EQ(frame->action(CommandId::Print)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_FALSE(exportPdf->isEnabled());

    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Quarterly report")));
    EXPECT_FALSE(exportPdf->isEnabled());  // not before the page is there
    ASSERT_TRUE(waitForPreview(frame));
    ASSERT_TRUE(exportPdf->isEnabled());
    const QString out = QString::fromStdString(m_dir.makeDir("out"));
    // Takes the suggested name in advance, which is what makes the export ask. Both the name and
    // the answer are set before the trigger, since they are used while the command runs.
    m_dir.write("out/Quarterly report.pdf", "older");
    m_desktop.saveFileToChoose = out + "/Quarterly report.pdf";
    m_desktop.choices.push_back(1);  // Keep Both
    exportPdf->trigger();
    ASSERT_EQ(m_desktop.saveRequests.size(), 1);
    EXPECT_TRUE(m_desktop.saveRequests[0].endsWith("/Quarterly report.pdf"));
    EXPECT_EQ(m_desktop.saveFilters, QStringList{QStringLiteral("PDF files (*.pdf)")});
    // With the first name taken, the new file gets the first free number. The older file must keep
    // its content, which is checked once the new one has been written.
    const QString written = out + "/Quarterly report (1).pdf";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(written).size() > 0; }, 60000));
    EXPECT_EQ(readFileBytes((out + "/Quarterly report.pdf").toStdString()), "older");
    QProcess text;
    text.start("pdftotext", {written, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains("Quarterly report"));
    EXPECT_TRUE(shown.contains("Ann <ann@example.com>"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Hello w\u00F6rld")));
    // The attachment's name is in the printed header, although its content is not part of the
    // PDF's text.
    EXPECT_TRUE(shown.contains("report.pdf"));
    EXPECT_TRUE(m_desktop.notices().empty());

    frame->onItemSelected(-1);
    EXPECT_FALSE(exportPdf->isEnabled());
}

}  // namespace

namespace {

TEST_F(PreviewFrameTest, EnclosedMessagesOpenInThePaneThreeLevelsDeepAndBack)
{
    const std::string innermost = "From: Cy <cy@example.com>\r\nSubject: Level 3\r\n\r\nText of Level 3\r\n";
    m_dir.write("mail/Inbox/nested.eml",
                enclosing("Level0", enclosing("Level1", enclosing("Level2", innermost))));
    m_dir.write("mail/Inbox/plain.eml", kPlainMessage);
    MainWindow* frame = newFrame();
    startUp(frame);
    listInbox(frame);
    MessagePage* page = frame->previewView()->itemPage();
    auto* subject = child<QLabel>(page, "subjectLabel");
    auto* back = child<QToolButton>(page, "backButton");
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Level0")));
    ASSERT_TRUE(waitForPreview(frame));
    EXPECT_FALSE(back->isVisible());

    const QString privateFolder = QString::fromStdU16String(getTempFolderPath());
    for (const char* expected : {"Level1", "Level2", "Level 3"}) {
        auto* names = child<QListWidget>(page, "attachmentList");
        ASSERT_EQ(names->count(), 1) << expected;
        emit names->itemActivated(names->item(0));
        // The order matters: the enclosed message is first taken out by a job, and only then does
        // the page begin to load. Waiting for the preview first could end at once on the page
        // still showing.
        page->attachmentActions()->waitForJobs();
        ASSERT_TRUE(waitForPreview(frame));
        EXPECT_EQ(subject->text(), QString::fromLatin1(expected));
        EXPECT_TRUE(back->isVisible());
        EXPECT_TRUE(pageText(page->pagePath()).contains(QStringLiteral("Text of ") + QString::fromLatin1(expected)));
    }
    EXPECT_EQ(child<QLabel>(page, "fromLabel")->text(), QStringLiteral("Cy <cy@example.com>"));
    EXPECT_TRUE(m_desktop.openedFiles.isEmpty());  // never handed to another program
    // One click goes up one level, so the subjects come back in reverse, each with its own text
    // and not just its header.
    for (const char* expected : {"Level2", "Level1", "Level0"}) {
        back->click();
        ASSERT_TRUE(waitForPreview(frame));
        EXPECT_EQ(subject->text(), QString::fromLatin1(expected));
        EXPECT_TRUE(pageText(page->pagePath()).contains(QStringLiteral("Text of ") + QString::fromLatin1(expected)));
    }
    EXPECT_FALSE(back->isVisible());
    // Leaving the message removes every private copy its enclosed messages needed.
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Plain")));
    ASSERT_TRUE(waitForPreview(frame));
    page->attachmentActions()->waitForJobs();
    // Looks for folders by the same "Attachments-" prefix that opened attachments use, as enclosed
    // messages are copied out in the same way.
    EXPECT_TRUE(QDir(privateFolder).entryList({QStringLiteral("Attachments-*")}, QDir::Dirs).isEmpty());
}

}  // namespace

// A search result is previewed as a listed message is: its header at once, then its page.
TEST_F(PreviewFrameTest, SearchResultPreviewsAsAListedMessageDoes)
{
    writeBothMessages();
    MainWindow* frame = newFrame();
    startUp(frame);
    // Only adds the folder and does not select it, so the single row below comes from the search.
    addInbox(frame);
    MessageListPane* pane = frame->itemView();
    pane->searchBar()->setQuery(QStringLiteral("subject:quarterly"));
    frame->action(CommandId::Search)->trigger();
    QTest::keyClick(pane->searchBar()->findChild<QLineEdit*>(QStringLiteral("SearchField")), Qt::Key_Return);
    // The search goes on after the key press returns; the rows are counted only once it has
    // stopped.
    ASSERT_TRUE(QTest::qWaitFor([pane] { return !pane->searchRunner()->isRunning(); }, 30000));
    MessageListView* list = pane->list();
    ASSERT_EQ(list->numberOfRows(), 1);

    // Goes through the list's own selection, not onItemSelected, so the link between list and
    // preview is tested too.
    list->chooseRow(0);
    MessagePage* page = frame->previewView()->itemPage();
    EXPECT_EQ(child<QLabel>(page, "subjectLabel")->text(), QStringLiteral("Quarterly report"));
    ASSERT_TRUE(waitForPreview(frame));
    EXPECT_TRUE(pageText(page->pagePath()).contains(QStringLiteral("<p>Hello <b>wörld</b></p>")));
    EXPECT_EQ(child<QListWidget>(page, "attachmentList")->count(), 1);
    EXPECT_TRUE(frame->action(CommandId::Print)->isEnabled());
}

namespace {

// A plain message long enough for several pages of the preview.
std::string longMessage(const std::string& subject)
{
    std::string text = "From: Ann <ann@example.com>\r\nSubject: " + subject + "\r\n\r\n";
    for (int line = 1; line <= 400; ++line)
        text += "Line " + std::to_string(line) + " of " + subject + "\r\n";
    return text;
}

// Space pages through the preview and moves on at its end; Shift+Space pages back and stays at the top.
TEST_F(PreviewFrameTest, SpaceInTheListReadsOnThroughThePreviewAndTheNextMessage)
{
    m_dir.write("mail/Inbox/a.eml", longMessage("First"));
    m_dir.write("mail/Inbox/b.eml", longMessage("Second"));
    MainWindow* frame = newFrame();
    startUp(frame);
    listInbox(frame);
    MessageListView* list = frame->itemView()->list();
    MessagePage* page = frame->previewView()->itemPage();
    const int first = 0;
    // Read from the list, because either message may be in the first row.
    const QString firstSubject = list->cellText(first, MessageListView::kColumnSubject);
    const QString nextSubject = list->cellText(first + 1, MessageListView::kColumnSubject);
    list->chooseRow(first);
    ASSERT_TRUE(waitForPreview(frame));
    // Waits for the very last line: with only part of the page there, the end would seem to come
    // too early.
    ASSERT_TRUE(pageShows(page->browser(), QStringLiteral("Line 400 of ") + firstSubject));
    QWebEnginePage* web = page->browser()->page();
    const auto top = [web] { return web->scrollPosition().y(); };
    list->setFocus();

    QTest::keyClick(list, Qt::Key_Space);
    // The view scrolls some time after the key press, so the position is waited for, not read at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() > 0; }, 10000));
    QTest::keyClick(list, Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == 0; }, 10000));
    QTest::keyClick(list, Qt::Key_Space, Qt::ShiftModifier);  // at the top it stays
    // Nothing should happen here, so there is no condition to wait for; a fixed pause gives a
    // wrong move time to show.
    QTest::qWait(200);
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(list->getFirstSelectedRow(), first);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(first, {}));  // Space never toggles the selection

    // Page by page to the end (zoomed, which scales the page and its scrolling), each press
    // moving the page, then the next message from its top.
    page->browser()->setPreviewZoom(1.5);
    // The bound is 1.4 × 400 × 10 = 5600 pixels: ten for each of the 400 lines, times a little
    // less than the zoom.
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->contentsSize().height() > 1.4 * 400 * 10; }, 10000));
    bool endShown = false;
    // The limit of 200 presses only stops a page that never moves on from running the test
    // forever.
    for (int press = 0; press < 200 && list->getFirstSelectedRow() == first; ++press) {
        const double lastTop = top();
        // Worked out before each press, so after the loop it describes the position from which the
        // last press left. The 1 allows for fractions: with a view 600 high and 9000 of content,
        // 8399.5 counts as the end, as 9000.5 is enough, while 8000 gives 8601 and does not.
        endShown = lastTop + page->browser()->height() + 1 >= web->contentsSize().height();
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor([&] { return top() != lastTop || list->getFirstSelectedRow() != first; }, 5000))
            << press;
        // While the same message is selected, the press must have moved the page down; a jump back
        // to the top would also satisfy the wait above.
        if (list->getFirstSelectedRow() == first) {
            EXPECT_GT(top(), lastTop) << press;
        }
    }
    // It moved on from the end of the page, not before.
    EXPECT_TRUE(endShown);
    ASSERT_EQ(list->getFirstSelectedRow(), first + 1);
    ASSERT_TRUE(waitForPreview(frame));
    ASSERT_TRUE(pageShows(page->browser(), QStringLiteral("Line 1 of ") + nextSubject));
    EXPECT_EQ(top(), 0);
}

// An export started just before another message is selected gives the PDF of the message it was
// started for, or says why it could not; the next message shows and no print page stays behind.
TEST_F(PreviewFrameTest, ExportStartedBeforeAnotherMessageIsSelectedStaysWithItsMessage)
{
    MainWindow* frame = frameListingBothMessages();
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Quarterly report")));
    ASSERT_TRUE(waitForPreview(frame));
    const QString target = QString::fromStdString(m_dir.makeDir("out")) + "/report.pdf";
    m_desktop.saveFileToChoose = target;
    frame->action(CommandId::ExportPdf)->trigger();
    frame->onItemSelected(rowWithSubject(frame, QStringLiteral("Plain")));
    // Either outcome ends the wait: a file with content or a notice saying why there is none.
    // Which one comes depends on how far the export had got at the second selection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(target).size() > 0 || !m_desktop.notices().empty(); }, 60000));
    if (m_desktop.notices().empty()) {
        QProcess text;
        text.start("pdftotext", {target, "-"});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(shown.contains("Quarterly report"));
        EXPECT_TRUE(shown.contains(QStringLiteral("Hello w\u00F6rld")));
        // The text of the message selected later must not slip into this PDF.
        EXPECT_FALSE(shown.contains("Just text."));
    } else {
        // A failed export may not leave a file under the chosen name, not even an empty one.
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_TRUE(m_desktop.notices().front().text.contains("Another message was selected") ||
                    m_desktop.notices().front().text.contains("could not be laid out"));
    }
    ASSERT_TRUE(waitForPreview(frame));
    EXPECT_TRUE(pageShows(frame->previewView()->itemPage()->browser(), QStringLiteral("Just text.")));
    // Pages made for printing have "print-" in their names. They may go a little after the PDF is
    // done, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([] { return previewFolderFiles().filter("print-").isEmpty(); }, 10000));
}

// No key removes a message: Delete and Shift+Delete in the tree, the list, the page and the
// attachment list leave every file, row, folder and attachment where it was.
TEST_F(PreviewFrameTest, DeleteKeysRemoveNothing)
{
    MainWindow* frame = frameListingBothMessages();
    MessageListView* list = frame->itemView()->list();
    MessagePage* page = frame->previewView()->itemPage();
    list->chooseRow(rowWithSubject(frame, QStringLiteral("Quarterly report")));
    ASSERT_TRUE(waitForPreview(frame));
    ASSERT_TRUE(pageShows(page->browser(), QStringLiteral("Hello")));
    auto* attachments = child<QListWidget>(page, "attachmentList");
    // Gives Delete something to act on; with no current attachment the key would have no target
    // and the check would prove little.
    attachments->setCurrentRow(0);
    const QStringList files = QDir(QString::fromStdString(m_dir.join("mail/Inbox"))).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2);

    // Key presses for the page go to the view's focus proxy, the inner widget that takes its
    // input. It can be null, which is why the loop checks each pane before using it.
    const std::pair<const char*, QWidget*> panes[] = {
        {"tree", frame->foldersTree()},
        {"list", list},
        {"page", page->browser()->focusProxy()},
        {"attachments", attachments},
    };
    for (const auto& [name, pane] : panes) {
        ASSERT_NE(pane, nullptr) << name;
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            pane->setFocus();
            QTest::keyClick(pane, Qt::Key_Delete, modifiers);
            // Lets a removal that is merely queued take effect before files, rows, folders and
            // attachments are counted.
            QTest::qWait(50);
            EXPECT_EQ(QDir(QString::fromStdString(m_dir.join("mail/Inbox"))).entryList(QDir::Files), files) << name;
            EXPECT_EQ(list->numberOfAllRows(), 2) << name;
            EXPECT_EQ(frame->foldersTree()->folders().count(), 1u) << name;
            EXPECT_EQ(attachments->count(), 1) << name;
            EXPECT_TRUE(m_desktop.notices().empty()) << name;
        }
    }
}

}  // namespace
