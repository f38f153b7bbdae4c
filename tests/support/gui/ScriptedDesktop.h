#pragma once

#include "uibase/FolderBrowser.h"
#include "uibase/MessageBoxes.h"
#include "uibase/SaveChooser.h"
#include "uibase/ShellOpener.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Stands in for the desktop while it lives: message boxes, the shell's open
// and the folder and save choosers. Every call is recorded and answered as the test
// set it up; with `echoToStderr` each call is also written to stderr as one
// line, so a test can follow a viewer running as a separate process.
class ScriptedDesktop : public MessageBoxes, public ShellOpener, public FolderBrowser, public SaveChooser {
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
    int askChoice(QWidget* owner, const QString& text, const QString& caption, const QStringList& buttons) override;
    QString chooseSaveFile(QWidget* owner, const QString& title, const QString& suggestedPath,
                           const QString& filter) override;
    QString chooseSaveFolder(QWidget* owner, const QString& title, const QString& startFolder) override;

    std::vector<Box> notices() const;
    std::vector<Box> questions() const;
    // The text of the only box shown since the last call, or "" if none; clears the record.
    QString takeOnly();
    void clear();

    // Answers to the questions in turn; No once the script runs out.
    std::deque<bool> answers;
    // Runs while a yes/no question is open, before it is answered.
    std::function<void()> whileAsking;
    // What the shell's open reports.
    bool openSucceeds = true;
    // The chooser's answer (empty: cancelled), after `onChooseFolder` has run.
    QString folderToChoose;
    std::function<void(QWidget* owner)> onChooseFolder;
    // Answers to askChoice in turn (button indexes); the last button (cancel) once it runs out.
    std::deque<int> choices;
    // The save choosers' answers (empty: cancelled); what they were offered is recorded.
    QString saveFileToChoose;
    QString saveFolderToChoose;
    QStringList saveRequests;  // the suggested path or start folder of each save chooser call
    QStringList saveFilters;   // the file filter of each file chooser call
    bool echoToStderr = false;

    std::vector<Box> shown;  // notices and questions, in the order they came
    QStringList openedUrls;
    QStringList openedFiles;
    QStringList folderRequests;  // the chooser's titles
};
