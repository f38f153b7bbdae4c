/*
 * Checks how the viewer starts, meets a second start and ends. The first test drives
 * ViewerApplication inside the test process, where m_desktop records the boxes and opened
 * addresses. The others start child processes through ViewerProcess, since a killed owner, paths
 * handed across and signals need processes of their own. Those children share the fixture's
 * runtime folder, where their lock and socket appear, and are judged from outside by stderr text,
 * exit code and the files they leave.
 */
#include "app/ViewerApplication.h"
#include "app/MainWindow.h"
#include "uibase/ProductInfo.h"
#include "views/FolderTree.h"
#include "preview/PreviewPane.h"
#include "tests/app/ShellTest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>

#include <unistd.h>

namespace {

// Compared whole in the first test and searched for in the children's stderr. If the notice is
// reworded, change it here too: the checks that it is absent would go on passing.
const QString kAnotherInstance = QStringLiteral("Another instance running.");

// The scripted build of the viewer as a separate process, answering its boxes on stderr.
class ViewerProcess {
public:
    // Starts from the test's own environment and overrides what must differ, so the child needs no
    // display and keeps to the test's folders. TMPDIR is set just for tests that look at preview
    // pages. start() does not wait; a failed start shows later as NotRunning.
    ViewerProcess(const QString& configHome, const QString& runtimeDir, const QStringList& arguments = {},
                  const QString& tempDir = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        if (!tempDir.isEmpty())
            env.insert(QStringLiteral("TMPDIR"), tempDir);
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(ZOZ_VIEWER_PATH), arguments);
    }
    ~ViewerProcess()
    {
        // A failed ASSERT leaves the test early, so a child may still be running here and has to
        // end before its QProcess goes.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Reads stderr until `text` shows or the process ends.
    bool waitForOutput(const QString& text)
    {
        const QDeadlineTimer deadline(60000);
        while (!m_output.contains(text)) {
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            m_process.waitForReadyRead(200);
            m_output += QString::fromUtf8(m_process.readAllStandardError());
        }
        return true;
    }
    // True when the process still runs after `ms` milliseconds (reading its stderr meanwhile).
    bool runsFor(int ms)
    {
        // Returns early when the process ends, so a pass takes the full time and doubles as the
        // wait for start-up to finish. A process still in the Starting state at the end counts as
        // not running.
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(100);
            m_output += QString::fromUtf8(m_process.readAllStandardError());
        }
        return m_process.state() == QProcess::Running;
    }
    bool waitForExit()
    {
        // Call this while the process is still running: waitForFinished returns false for one that
        // has already finished. The stderr is read after the end, so output() then holds the last
        // lines as well.
        const bool finished = m_process.waitForFinished(60000);
        m_output += QString::fromUtf8(m_process.readAllStandardError());
        return finished;
    }
    void kill()
    {
        m_process.kill();  // SIGKILL: the lock file stays behind
        // Waiting also reaps the child, so its process id is gone before the next viewer starts.
        m_process.waitForFinished();
    }
    // The leading :: picks the system call; a plain kill would name the member above.
    void sendSignal(int signal) { ::kill(static_cast<pid_t>(m_process.processId()), signal); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    int exitCode() const { return m_process.exitCode(); }
    // Holds what the waiting methods have read so far and reads nothing itself.
    QString output() const { return m_output; }

private:
    QProcess m_process;
    QString m_output;
};

}  // namespace

TEST_F(ShellTest, StartupShowsTheWindowThenOpensTheAddDialog)
{
    ViewerApplication app;
    QString dialogTitle;
    bool frameVisibleThen = false;

    ASSERT_TRUE(app.initInstance());
    MainWindow* frame = app.mainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    // Queued after initInstance so that it fires while the dialog is up; closing the dialog lets
    // processEvents return. With no modal widget the title stays empty and the comparison below
    // fails.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        dialogTitle = dialog->windowTitle();
        frameVisibleThen = frame->isVisible();
        dialog->close();
    });
    QCoreApplication::processEvents();  // the start-up step runs from the event loop
    EXPECT_EQ(dialogTitle, QStringLiteral("Add EML Files Folder"));
    EXPECT_TRUE(frameVisibleThen);
    EXPECT_EQ(frame->windowTitle(), getProductTitle());
    EXPECT_TRUE(frame->foldersTree()->rootNode()->isExpanded());
    EXPECT_TRUE(frame->previewView()->isShowingDefault());

    ViewerApplication second;  // while the first holds the marker
    EXPECT_FALSE(second.initInstance());
    EXPECT_EQ(second.mainFrame(), nullptr);
    ASSERT_EQ(m_desktop.notices().size(), 1u);
    EXPECT_EQ(m_desktop.notices()[0].text, kAnotherInstance);
    EXPECT_EQ(m_desktop.notices()[0].caption, getProductTitle());
    EXPECT_FALSE(m_desktop.notices()[0].withIcon);

    // The code passed in comes back unchanged, and the home page is the one address opened during
    // the whole test.
    EXPECT_EQ(app.exitInstance(3), 3);
    EXPECT_EQ(m_desktop.openedUrls, QStringList{getProductSettings().homePage});
}

TEST_F(ShellTest, SecondProcessEndsAndADeadFirstOneDoesNotBlock)
{
    ViewerProcess first(m_configHome, m_runtimeDir);
    // Still running after 1.5 seconds means the first viewer got past its instance check before
    // the second one starts.
    ASSERT_TRUE(first.runsFor(1500)) << first.output().toStdString();

    ViewerProcess second(m_configHome, m_runtimeDir);
    ASSERT_TRUE(second.waitForExit());
    EXPECT_TRUE(second.output().contains(kAnotherInstance)) << second.output().toStdString();
    EXPECT_TRUE(first.isRunning());

    first.kill();
    // Makes sure that a stale lock really is there, otherwise the third start would prove nothing.
    EXPECT_FALSE(QDir(m_runtimeDir).entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty());
    ViewerProcess third(m_configHome, m_runtimeDir);
    EXPECT_TRUE(third.runsFor(1500)) << third.output().toStdString();
    EXPECT_FALSE(third.output().contains(kAnotherInstance));
}

// The page the running viewer wrote for its preview, read as text ("" while there is none).
static QString previewPageText(const QString& tempDir)
{
    // One folder per user: user id 1000 gives zozadizuv-1000/VERADazeder under the temporary
    // folder. While it does not exist the list is empty and the result is "".
    const QDir pages(tempDir + QStringLiteral("/zozadizuv-%1/VERADazeder").arg(getuid()));
    for (const QString& name : pages.entryList({QStringLiteral("*.eml.html")}, QDir::Files)) {
        QFile file(pages.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // FF FE marks little-endian UTF-16. The text starts after these two bytes and has two
        // bytes per unit, so a 12-byte file gives 5 units. A page without the mark, such as one
        // still empty, is passed over, and callers simply ask again.
        if (bytes.startsWith("\xFF\xFE"))
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    }
    return {};
}

TEST_F(ShellTest, ASecondStartHandsItsPathsToTheRunningViewer)
{
    m_dir.write("mail/Inbox/first.eml", "From: a@example.com\r\nSubject: First\r\n\r\nThe first one.\r\n");
    const std::string second =
        m_dir.write("mail/Inbox/second.eml", "From: b@example.com\r\nSubject: Second\r\n\r\nHanded over.\r\n");
    const QString tempDir = QString::fromStdString(m_dir.makeDir("tmp"));
    // Both viewers get the same TMPDIR, so the page is found whichever of them writes it.
    ViewerProcess first(m_configHome, m_runtimeDir, {QString::fromStdString(m_dir.join("mail/Inbox"))}, tempDir);
    ASSERT_TRUE(first.runsFor(1500)) << first.output().toStdString();
    EXPECT_TRUE(previewPageText(tempDir).isEmpty());  // the folder is listed, nothing previewed

    ViewerProcess starter(m_configHome, m_runtimeDir, {QString::fromStdString(second)}, tempDir);
    ASSERT_TRUE(starter.waitForExit());
    // With a path to hand over, the second start ends with status 0 and no notice; the test above
    // covers a start without paths, which shows it.
    EXPECT_EQ(starter.exitCode(), 0);
    EXPECT_FALSE(starter.output().contains(kAnotherInstance)) << starter.output().toStdString();

    EXPECT_TRUE(QTest::qWaitFor([&] { return previewPageText(tempDir).contains(QStringLiteral("Handed over.")); },
                                60000));
    EXPECT_TRUE(first.isRunning());
    EXPECT_FALSE(first.output().contains(QStringLiteral("notice: "))) << first.output().toStdString();
}

// Ended by the session (SIGTERM at a logout, SIGHUP from a closed terminal) or by Ctrl+C, the viewer
// removes its lock, its socket and its preview files as a close does, so nothing is left behind.
TEST_F(ShellTest, EndedBySignalTheViewerLeavesNothingBehind)
{
    m_dir.write("mail/Inbox/one.eml", "From: a@example.com\r\nSubject: One\r\n\r\nShown.\r\n");
    const QString tempDir = QString::fromStdString(m_dir.makeDir("tmp"));
    const QString previewFolder = tempDir + QStringLiteral("/zozadizuv-%1/VERADazeder").arg(getuid());
    // Each round reuses the same folders, so the next viewer starts on what the last one left.
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        ViewerProcess viewer(m_configHome, m_runtimeDir, {QString::fromStdString(m_dir.join("mail/Inbox/one.eml"))},
                             tempDir);
        const QDir runtime(m_runtimeDir);
        // Page, lock and socket must all exist before the signal is sent; otherwise the checks for
        // their absence could pass because nothing had been made yet. QDir lists sockets under
        // System, not Files.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return previewPageText(tempDir).contains(QStringLiteral("Shown.")) &&
                       !runtime.entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty() &&
                       !runtime.entryList({QStringLiteral("*.socket")}, QDir::System).isEmpty();
            },
            60000));
        viewer.sendSignal(signal);
        ASSERT_TRUE(viewer.waitForExit());
        // Status 0 shows that the signal led to an ordinary exit.
        EXPECT_EQ(viewer.exitCode(), 0);
        EXPECT_TRUE(runtime.entryList({QStringLiteral("*.lock"), QStringLiteral("*.socket")},
                                      QDir::Files | QDir::System)
                        .isEmpty());
        // The folder itself has to go, not just the pages in it.
        EXPECT_FALSE(QFileInfo::exists(previewFolder));
    }
}
