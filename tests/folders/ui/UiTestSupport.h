#pragma once

#include "uibase/FolderBrowser.h"
#include "uibase/MessageBoxes.h"
#include "tests/support/ShownText.h"

#include <QString>

#include <deque>
#include <functional>
#include <ostream>
#include <vector>

// Message boxes that record what they were asked to show and answer
// questions from a script (No once the script runs out).
class ScriptedMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        QString text;
        QString caption;
        bool question = false;
    };

    ScriptedMessageBoxes() { setMessageBoxesForTesting(this); }
    ~ScriptedMessageBoxes() override { setMessageBoxesForTesting(nullptr); }

    void showNotice(QWidget*, const QString& text, const QString& caption, bool) override
    {
        shown.push_back({text, caption, false});
    }
    bool askYesNo(QWidget*, const QString& text, const QString& caption, bool) override
    {
        shown.push_back({text, caption, true});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The text of the only box shown since the last call, or "" if none; clears the record.
    QString takeOnly()
    {
        QString text;
        if (shown.size() == 1)
            text = shown.front().text;
        else if (shown.size() > 1)
            text = QStringLiteral("<%1 boxes>").arg(shown.size());
        shown.clear();
        return text;
    }

    std::vector<Shown> shown;
    std::deque<bool> answers;
};

// A folder chooser that hands out the folder it was given.
class ScriptedFolderBrowser : public FolderBrowser {
public:
    ScriptedFolderBrowser() { setFolderBrowserForTesting(this); }
    ~ScriptedFolderBrowser() override { setFolderBrowserForTesting(nullptr); }

    QString chooseFolder(QWidget*, const QString& title) override
    {
        lastTitle = title;
        return folder;
    }

    QString folder;
    QString lastTitle;
};

// Runs the event loop until `done` holds; false if it never did within a minute.
bool pumpUntil(const std::function<bool()>& done);
