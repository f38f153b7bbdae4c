#pragma once

#include "uibase/FolderBrowser.h"
#include "uibase/MessageBoxes.h"
#include "uibase/ShellOpener.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Stands in for the desktop while it lives: message boxes, the shell's open
// and the folder chooser. Every call is recorded and answered as the test
// set it up; with `echoToStderr` each call is also written to stderr as one
// line, so a test can follow a viewer running as a separate process.
class ScriptedDesktop : public MessageBoxes, public ShellOpener, public FolderBrowser {
public:
    struct Box {
        QString text;
        QString caption;
        bool withIcon = true;
        bool question = false;
        QWidget* owner = nullptr;
    };

    ScriptedDesktop();
    ~ScriptedDesktop() override;
    ScriptedDesktop(const ScriptedDesktop&) = delete;
    ScriptedDesktop& operator=(const ScriptedDesktop&) = delete;

    void showNotice(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override;
    bool askYesNo(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override;
    bool openUrl(const QString& address) override;
    bool openFile(const QString& path) override;
    QString chooseFolder(QWidget* owner, const QString& title) override;

    std::vector<Box> notices() const;
    std::vector<Box> questions() const;
    // The text of the only box shown since the last call, or "" if none; clears the record.
    QString takeOnly();
    void clear();

    // Answers to the questions in turn; No once the script runs out.
    std::deque<bool> answers;
    // What the shell's open reports.
    bool openSucceeds = true;
    // The chooser's answer (empty: cancelled), after `onChooseFolder` has run.
    QString folderToChoose;
    std::function<void(QWidget* owner)> onChooseFolder;
    bool echoToStderr = false;

    std::vector<Box> shown;  // notices and questions, in the order they came
    QStringList openedUrls;
    QStringList openedFiles;
    QStringList folderRequests;  // the chooser's titles
};
