#pragma once

#include "ScriptedSeams.h"
#include "TempDir.h"

#include <QPointer>
#include <QString>

#include <gtest/gtest.h>

class CMainFrame;

// Each test gets its own settings and runtime folders (XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR) and scripted message boxes, shell and folder chooser.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CMainFrame* NewFrame();
    // Runs the deletions a closed window has queued.
    static void FlushDeletes();

    TempDir m_dir;
    QString m_configHome;
    QString m_runtimeDir;
    CScriptedSeams m_seams;
    QPointer<CMainFrame> m_frame;
};
