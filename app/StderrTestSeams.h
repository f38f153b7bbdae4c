#pragma once

#include "FolderBrowser.h"
#include "MessageBoxes.h"
#include "ShellOpener.h"

// For scripted runs of the viewer (ZOZ_TEST_AUTO_ANSWER=1): every message box,
// shell open and folder request is written to stderr as one line and answered
// at once (OK, No, nothing opened, no folder chosen).
class CStderrTestSeams : public IMessageBoxes, public IShellOpener, public IFolderBrowser {
public:
    void ShowNotice(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override;
    bool AskYesNo(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override;
    bool OpenUrl(const QString& address) override;
    bool OpenFile(const QString& path) override;
    QString ChooseFolder(QWidget* owner, const QString& title) override;

    // Puts one instance in place of the real seams for the rest of the process.
    static void Install();
};
