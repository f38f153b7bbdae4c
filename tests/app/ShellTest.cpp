/*
 * Gives each test fresh XDG folders before its body runs. TearDown deletes the window while the
 * variables are still set, and unsets them last.
 */
#include "tests/app/ShellTest.h"

#include "app/MainWindow.h"
#include "folders/FolderRecordList.h"
#include "views/FolderTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

void ShellTest::SetUp()
{
    m_configHome = QString::fromStdString(m_dir.makeDir("config"));
    m_runtimeDir = QString::fromStdString(m_dir.makeDir("runtime"));
    // Mode 0700, as the XDG specification requires of a runtime folder.
    QFile::setPermissions(m_runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", m_configHome.toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtimeDir.toUtf8());
}

void ShellTest::TearDown()
{
    // The pointer is null when the window has already been deleted, which makes this a no-op.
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

QTreeWidgetItem* ShellTest::addInbox(MainWindow* frame)
{
    FolderRecordList added;
    added.append(m_dir.path16() + u"/mail/Inbox", u"Inbox");
    FolderTree* tree = frame->foldersTree();
    tree->addFolders(added);
    return tree->findChildNode(QStringLiteral("Inbox"), tree->rootNode());
}

void ShellTest::flushDeletes()
{
    // processEvents alone may leave deferred deletions queued, so they are sent by type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
