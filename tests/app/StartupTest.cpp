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
#include <QProcess>
#include <QProcessEnvironment>

namespace {

const QString kAnotherInstance = QStringLiteral("Another instance running.");

// The scripted build of the viewer as a separate process, answering its boxes on stderr.
class ViewerProcess {
public:
    ViewerProcess(const QString& configHome, const QString& runtimeDir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(ZOZ_VIEWER_PATH), QStringList());
    }
    ~ViewerProcess()
    {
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
        const bool finished = m_process.waitForFinished(60000);
        m_output += QString::fromUtf8(m_process.readAllStandardError());
        return finished;
    }
    void kill()
    {
        m_process.kill();  // SIGKILL: the lock file stays behind
        m_process.waitForFinished();
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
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

    EXPECT_EQ(app.exitInstance(3), 3);
    EXPECT_EQ(m_desktop.openedUrls, QStringList{getProductSettings().homePage});
}

TEST_F(ShellTest, SecondProcessEndsAndADeadFirstOneDoesNotBlock)
{
    ViewerProcess first(m_configHome, m_runtimeDir);
    ASSERT_TRUE(first.runsFor(1500)) << first.output().toStdString();

    ViewerProcess second(m_configHome, m_runtimeDir);
    ASSERT_TRUE(second.waitForExit());
    EXPECT_TRUE(second.output().contains(kAnotherInstance)) << second.output().toStdString();
    EXPECT_TRUE(first.isRunning());

    first.kill();
    EXPECT_FALSE(QDir(m_runtimeDir).entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty());
    ViewerProcess third(m_configHome, m_runtimeDir);
    EXPECT_TRUE(third.runsFor(1500)) << third.output().toStdString();
    EXPECT_FALSE(third.output().contains(kAnotherInstance));
}
