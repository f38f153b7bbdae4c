#include "tests/app/ShellTest.h"

#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

void ShellTest::SetUp()
{
    m_configHome = QString::fromStdString(m_dir.makeDir("config"));
    m_runtimeDir = QString::fromStdString(m_dir.makeDir("runtime"));
    QFile::setPermissions(m_runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", m_configHome.toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtimeDir.toUtf8());
}

void ShellTest::TearDown()
{
    delete m_frame;
    flushDeletes();
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
}

MainWindow* ShellTest::newFrame()
{
    m_frame = new MainWindow;
    m_frame->show();
    return m_frame;
}

void ShellTest::flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
