/*
 * Drives the attachment list of a message page from a real MIME message on disk to the files that
 * opening, saving, copying and dragging leave behind. The fixture loads the message, shows the
 * page and makes an empty output folder. A test first scripts the answers the desktop will give (a
 * chosen file or folder, a button number), then starts the action, calls waitForJobs(), and after
 * that looks at the recorded questions, notices and files. The answers must be in place before the
 * action starts, and files are read after the wait because the work is done in jobs.
 */
#include "preview/AttachmentActions.h"
#include "preview/MessagePage.h"
#include "preview/rendering/OpenedMessage.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/NamedChild.h"
#include "tests/support/gui/ScriptedDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// "SGVsbG8sIHdvcmxkIQ==" is "Hello, world!"; the second part has no name.
const char kMessage[] =
    "Subject: files\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
    "--b\r\nContent-Type: text/plain\r\n\r\nsee the files\r\n"
    "--b\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=\"../hello.txt\"\r\n"
    "Content-Transfer-Encoding: base64\r\n\r\nSGVsbG8sIHdvcmxkIQ==\r\n"
    "--b\r\nContent-Type: image/png\r\nContent-Disposition: attachment\r\n\r\nPNG\r\n--b--\r\n";

// A file that cannot be opened reads as "<missing>", so a comparison fails with a telling text and
// cannot be mistaken for an empty file.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// Members are destroyed in reverse order of declaration: the page goes first, while the scripted
// desktop and the temporary folder it works with still exist. Keep m_page below those two.
class AttachmentActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_page.resize(900, 400);
        m_page.setHeader(QStringLiteral("files"), QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("d"), {});
        m_page.setAttachments(loadMessage());
        m_page.showPage(QStringLiteral("/tmp/page.html"));
        m_page.show();
        // A fatal failure in SetUp() keeps the test body from running, so no test works on a page
        // that never came up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
        m_out = QString::fromStdString(m_dir.makeDir("out"));
    }
    // Writes the same message again under the same name and loads it as a new object. Tests call
    // it a second time to replace the page's message with an equal one, which shows what happens
    // to the private copies of the first.
    std::shared_ptr<OpenedMessage> loadMessage()
    {
        auto message = std::make_shared<OpenedMessage>();
        // EXPECT is used because ASSERT macros return without a value and so cannot stand in a
        // function that returns something. The second argument is the folder under which the
        // private copies are later found.
        EXPECT_TRUE(message->load(m_dir.write("m.eml", kMessage), m_dir.makeDir("private")));
        return message;
    }
    QString out(const QString& name) const { return QDir(m_out).filePath(name); }
    AttachmentActions* actions() const { return m_page.attachmentActions(); }

    TempDir m_dir;
    ScriptedDesktop m_desktop;
    MessagePage m_page;
    QString m_out;
};

TEST_F(AttachmentActionsTest, ListShowsCleanNamesWithSizes)
{
    auto* list = child<QListWidget>(&m_page, "attachmentList");
    ASSERT_EQ(list->count(), 2);
    // The message names this part "../hello.txt"; the shown name has no path separator left, so it
    // cannot lead out of a folder. The size is that of the decoded text: 13 bytes, not the 20
    // base64 characters in the message.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("_hello.txt (13 bytes)"));
    // A part without a name gets one from its place among the attachments and its type. The image
    // is the third part of the message but the second attachment, hence 2, and image/png gives the
    // ending.
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("attachment-2.png (3 bytes)"));
    EXPECT_FALSE(list->item(1)->icon().isNull());

    // Sizes are counted in 1024s, and labelled so.
    const std::string kibibytes(3 * 1024 + 512, 'k');
    const std::string message = "Subject: big\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                                "--b\r\nContent-Type: text/plain\r\n\r\nbody\r\n--b\r\nContent-Type: application/octet-stream\r\n"
                                "Content-Disposition: attachment; filename=big.bin\r\n\r\n" + kibibytes + "\r\n--b--\r\n";
    auto big = std::make_shared<OpenedMessage>();
    // The second message gets a private folder of its own, as the first one is still held by the
    // page at this point.
    ASSERT_TRUE(big->load(m_dir.write("big.eml", message), m_dir.makeDir("private-big")));
    m_page.setAttachments(big);
    ASSERT_EQ(list->count(), 1);
    // 3 * 1024 + 512 = 3584 bytes, and 3584 / 1024 = 3.5. Counting in thousands would give 3.6.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("big.bin (3.5 KiB)"));
}

TEST_F(AttachmentActionsTest, OpenHandsAPrivateCopyToTheDesktopAndTheNextMessageRemovesIt)
{
    auto* list = child<QListWidget>(&m_page, "attachmentList");
    // Emitting the signal stands for a double click or Enter on the row, without depending on
    // mouse positions or the platform's activation setting.
    emit list->itemActivated(list->item(0));
    actions()->waitForJobs();
    ASSERT_EQ(m_desktop.openedFiles.size(), 1);
    const QFileInfo copy(m_desktop.openedFiles.first());
    // The parent of the copy's folder is "private", so the copy lies one level further down, in a
    // subfolder. That lets it keep its plain file name.
    EXPECT_EQ(QFileInfo(copy.path()).path(), QString::fromStdString(m_dir.join("private")));
    EXPECT_EQ(copy.fileName(), QStringLiteral("_hello.txt"));
    EXPECT_EQ(readText(copy.filePath()), QStringLiteral("Hello, world!"));
    // The mask 0x7777 keeps the read, write and execute bits of owner, user, group and others.
    // Since the expected value has owner and user bits alone, one bit for group or others fails
    // the test.
    EXPECT_EQ(QFile::permissions(copy.path()) & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                           QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);

    m_page.setAttachments(loadMessage());
    actions()->waitForJobs();
    // The check is on the copy's folder, not just the file, so an empty folder left behind fails
    // too.
    EXPECT_FALSE(QFileInfo::exists(copy.path()));
}

TEST_F(AttachmentActionsTest, SaveAsNeverOverwritesWithoutAskingAndRemembersTheFolder)
{
    QSignalSpy remembered(actions(), &AttachmentActions::saveFolderChanged);
    QFile existing(out(QStringLiteral("_hello.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    // Set once, this choice serves all three saves below; what differs between them is the button
    // pressed when the name turns out to be taken.
    m_desktop.saveFileToChoose = out(QStringLiteral("_hello.txt"));

    m_desktop.choices = {2};  // Cancel
    actions()->saveAs(0);
    actions()->waitForJobs();
    // No folder has been saved to yet, so the dialog starts in the home folder with the cleaned
    // name filled in.
    EXPECT_EQ(m_desktop.saveRequests, QStringList{QDir::home().filePath(QStringLiteral("_hello.txt"))});
    ASSERT_EQ(m_desktop.questions().size(), 1u);
    EXPECT_TRUE(m_desktop.questions()[0].text.contains(QStringLiteral("\"_hello (1).txt\"")));
    EXPECT_EQ(readText(out(QStringLiteral("_hello.txt"))), QStringLiteral("mine"));
    EXPECT_EQ(QDir(m_out).count(), 3u);  // ".", ".." and the user's file
    // The folder is reported although the save was cancelled: picking a file in the dialog is
    // enough, whatever the answer to the question after it.
    ASSERT_EQ(remembered.size(), 1);
    EXPECT_EQ(remembered.first().first().toString(), m_out);

    m_desktop.choices = {1};  // Keep Both
    actions()->saveAs(0);
    actions()->waitForJobs();
    EXPECT_EQ(m_desktop.saveRequests.last(), out(QStringLiteral("_hello.txt")));  // the folder saved to last
    EXPECT_EQ(readText(out(QStringLiteral("_hello (1).txt"))), QStringLiteral("Hello, world!"));
    EXPECT_EQ(readText(out(QStringLiteral("_hello.txt"))), QStringLiteral("mine"));

    m_desktop.choices = {0};  // Replace
    actions()->saveAs(0);
    actions()->waitForJobs();
    EXPECT_EQ(readText(out(QStringLiteral("_hello.txt"))), QStringLiteral("Hello, world!"));
    EXPECT_TRUE(m_desktop.notices().empty());
}

TEST_F(AttachmentActionsTest, AWriteErrorIsToldWithTheFileAndTheReason)
{
    // The folder "gone" is never created, so the write fails with the system's "No such file or
    // directory". No button is scripted, as a name that does not exist raises no question.
    m_desktop.saveFileToChoose = out(QStringLiteral("gone/hello.txt"));
    actions()->saveAs(0);
    actions()->waitForJobs();
    ASSERT_EQ(m_desktop.notices().size(), 1u);
    EXPECT_EQ(m_desktop.notices()[0].text,
              QStringLiteral("The attachment could not be saved as\n%1\n\nNo such file or directory.")
                  .arg(out(QStringLiteral("gone/hello.txt"))));
}

TEST_F(AttachmentActionsTest, SaveAllAsksOnceAboutTakenNames)
{
    QFile existing(out(QStringLiteral("attachment-2.png")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    m_desktop.saveFolderToChoose = m_out;
    m_desktop.choices = {1};  // Keep Both
    actions()->saveAll();
    actions()->waitForJobs();
    ASSERT_EQ(m_desktop.questions().size(), 1u);
    EXPECT_TRUE(m_desktop.questions()[0].text.contains(QStringLiteral("attachment-2.png")));
    // The list is sorted by name: "_" comes before "a", and the space in "attachment-2 (1).png"
    // before the dot in "attachment-2.png". Comparing the whole list also catches stray files.
    EXPECT_EQ(QDir(m_out).entryList(QDir::Files),
              (QStringList{QStringLiteral("_hello.txt"), QStringLiteral("attachment-2 (1).png"),
                           QStringLiteral("attachment-2.png")}));
    EXPECT_EQ(readText(out(QStringLiteral("attachment-2 (1).png"))), QStringLiteral("PNG"));
}

// Attachments that share a name are numbered among themselves before anything is asked: each one's
// bytes land in a file of their own, and only a file that was in the folder before is asked about.
TEST_F(AttachmentActionsTest, SaveAllNumbersAttachmentsThatShareAName)
{
    std::string message = "Subject: same names\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                          "--b\r\nContent-Type: text/plain\r\n\r\nbody\r\n";
    // The third name is the one the second part would get by plain numbering, so B has to move
    // past it. The three equal names after it leave room for a clash with a file already in the
    // folder.
    const std::pair<const char*, const char*> parts[] = {{"one.gif", "A"}, {"one.gif", "B"}, {"one (1).gif", "C"},
                                                         {"two.gif", "D"}, {"two.gif", "E"}, {"two.gif", "F"}};
    for (const auto& [name, bytes] : parts)
        message += std::string("--b\r\nContent-Type: image/gif\r\nContent-Disposition: attachment; filename=\"") + name +
                   "\"\r\n\r\n" + bytes + "\r\n";
    message += "--b--\r\n";
    auto loaded = std::make_shared<OpenedMessage>();
    ASSERT_TRUE(loaded->load(m_dir.write("same.eml", message), m_dir.makeDir("private")));
    m_page.setAttachments(loaded);
    QFile existing(out(QStringLiteral("two (1).gif")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();

    m_desktop.saveFolderToChoose = m_out;
    m_desktop.choices = {1};  // Keep Both
    actions()->saveAll();
    actions()->waitForJobs();
    ASSERT_EQ(m_desktop.questions().size(), 1u);
    // Matching the end of the text from the blank line on proves that "two (1).gif" is the one
    // name listed; the names shared among attachments are not asked about.
    EXPECT_TRUE(m_desktop.questions()[0].text.endsWith(
        QStringLiteral("\n\ntwo (1).gif\n\nReplace them, or keep both and save the attachments under new names?")));
    // B skips "one (1).gif", which belongs to C, and becomes "one (2).gif". Among the others D
    // keeps "two.gif", while E would be "two (1).gif" and F "two (2).gif". As "two (1).gif" is
    // already on disk and is kept, E moves on; 2 is F's, so it gets 3.
    const std::map<QString, QString> expected = {
        {"one.gif", "A"},     {"one (2).gif", "B"}, {"one (1).gif", "C"}, {"two.gif", "D"},
        {"two (1).gif", "mine"}, {"two (2).gif", "F"}, {"two (3).gif", "E"}};
    std::map<QString, QString> written;
    for (const QString& name : QDir(m_out).entryList(QDir::Files))
        written[name] = readText(out(name));
    // Comparing whole maps catches a missing file, an extra one and bytes that landed under the
    // wrong name.
    EXPECT_EQ(written, expected);
}

// Copy and drag hand over file URLs of private copies; those on the clipboard stay until something else is copied.
TEST_F(AttachmentActionsTest, CopyAndDragHandOverFileUrlsOfPrivateCopies)
{
    auto* list = child<QListWidget>(&m_page, "attachmentList");
    list->selectAll();
    actions()->copy({0, 1});
    actions()->waitForJobs();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->urls().size(), 2);
    EXPECT_EQ(readText(copied->urls()[0].toLocalFile()), QStringLiteral("Hello, world!"));
    // GNOME file managers read this format: a first line with the action, then the URLs. Without
    // "copy" there they could not tell a copy from a cut.
    EXPECT_TRUE(copied->data(QStringLiteral("x-special/gnome-copied-files")).startsWith("copy\nfile://"));

    // This is the call a view makes when a drag starts, so no mouse movement is needed. The caller
    // owns the returned object, hence the unique_ptr.
    const std::unique_ptr<QMimeData> dragged(
        list->model()->mimeData({list->model()->index(0, 0), list->model()->index(1, 0)}));
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->urls(), copied->urls());  // each attachment is written once

    // The copied files outlive the message's preview while the clipboard offers them.
    const QString onClipboard = copied->urls()[0].toLocalFile();
    // Replacing the message removes an opened copy in the test above; here the clipboard still
    // refers to the file, so it has to stay.
    m_page.setAttachments(loadMessage());
    actions()->waitForJobs();
    EXPECT_EQ(readText(onClipboard), QStringLiteral("Hello, world!"));
    // New clipboard content ends the hold on the copies. It also replaces the old mime data, so
    // from here on the path saved in onClipboard is used and not the copied pointer.
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    actions()->waitForJobs();
    EXPECT_FALSE(QFileInfo::exists(onClipboard));
}

TEST_F(AttachmentActionsTest, ShortcutsSaveTheSelectedAttachmentOrAll)
{
    m_page.activateWindow();
    m_desktop.saveFileToChoose = out(QStringLiteral("one.txt"));
    m_desktop.saveFolderToChoose = m_out;
    // The test selects no row, and the text read back below is that of the first attachment.
    QTest::keyClick(&m_page, Qt::Key_S, Qt::ControlModifier);
    actions()->waitForJobs();
    EXPECT_EQ(readText(out(QStringLiteral("one.txt"))), QStringLiteral("Hello, world!"));
    QTest::keyClick(&m_page, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    actions()->waitForJobs();
    // Three files: "one.txt" from the first shortcut, then "_hello.txt" and "attachment-2.png"
    // from the second. None of these names was taken, so no button had to be scripted.
    EXPECT_EQ(QDir(m_out).entryList(QDir::Files).size(), 3);
}

}  // namespace
