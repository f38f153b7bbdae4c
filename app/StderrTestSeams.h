#pragma once

#include "uibase/FolderBrowser.h"
#include "uibase/MessageBoxes.h"
#include "uibase/ShellOpener.h"

// For scripted runs of the viewer (ZOZ_TEST_AUTO_ANSWER=1): every message box,
// shell open and folder request is written to stderr as one line and answered
// at once (OK, No, nothing opened, no folder chosen).
class StderrTestSeams : public MessageBoxes, public ShellOpener, public FolderBrowser {
public:
    void showNotice(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override;
    bool askYesNo(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override;
    bool openUrl(const QString& address) override;
    bool openFile(const QString& path) override;
    QString chooseFolder(QWidget* owner, const QString& title) override;

    // Puts one instance in place of the real seams for the rest of the process.
    static void install();
};
