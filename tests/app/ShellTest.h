#pragma once

#include "tests/support/TempDir.h"
#include "tests/support/gui/ScriptedDesktop.h"

#include <QPointer>
#include <QString>

#include <gtest/gtest.h>

class MainWindow;

// Each test gets its own settings and runtime folders (XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR) and scripted message boxes, shell and folder chooser.
class QTreeWidgetItem;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    MainWindow* newFrame();
    // Adds m_dir's mail/Inbox under the hierarchy "Inbox" and returns its node.
    QTreeWidgetItem* addInbox(MainWindow* frame);
    // Runs the deletions a closed window has queued.
    static void flushDeletes();

    TempDir m_dir;
    QString m_configHome;
    QString m_runtimeDir;
    ScriptedDesktop m_desktop;
    QPointer<MainWindow> m_frame;
};
