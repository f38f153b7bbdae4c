#include "ShellTest.h"

#include "MainFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

void ShellTest::SetUp()
{
    m_configHome = QString::fromStdString(m_dir.MakeDir("config"));
    m_runtimeDir = QString::fromStdString(m_dir.MakeDir("runtime"));
    QFile::setPermissions(m_runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", m_configHome.toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtimeDir.toUtf8());
    SetMessageBoxesForTesting(&m_seams);
    SetShellOpenerForTesting(&m_seams);
    SetFolderBrowserForTesting(&m_seams);
}

void ShellTest::TearDown()
{
    delete m_frame;
    FlushDeletes();
    SetMessageBoxesForTesting(nullptr);
    SetShellOpenerForTesting(nullptr);
    SetFolderBrowserForTesting(nullptr);
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
}

CMainFrame* ShellTest::NewFrame()
{
    m_frame = new CMainFrame;
    m_frame->show();
    return m_frame;
}

void ShellTest::FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
