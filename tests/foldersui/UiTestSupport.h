#pragma once

#include "FolderBrowser.h"
#include "MessageBoxes.h"
#include "ShownText.h"

#include <QString>

#include <deque>
#include <functional>
#include <ostream>
#include <vector>

// Message boxes that record what they were asked to show and answer
// questions from a script (No once the script runs out).
class CScriptedMessageBoxes : public IMessageBoxes {
public:
    struct Shown {
        QString text;
        QString caption;
        bool question = false;
    };

    CScriptedMessageBoxes() { SetMessageBoxesForTesting(this); }
    ~CScriptedMessageBoxes() override { SetMessageBoxesForTesting(nullptr); }

    void ShowNotice(QWidget*, const QString& text, const QString& caption, bool) override
    {
        shown.push_back({text, caption, false});
    }
    bool AskYesNo(QWidget*, const QString& text, const QString& caption, bool) override
    {
        shown.push_back({text, caption, true});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The text of the only box shown since the last call, or "" if none; clears the record.
    QString TakeOnly()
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
class CScriptedFolderBrowser : public IFolderBrowser {
public:
    CScriptedFolderBrowser() { SetFolderBrowserForTesting(this); }
    ~CScriptedFolderBrowser() override { SetFolderBrowserForTesting(nullptr); }

    QString ChooseFolder(QWidget*, const QString& title) override
    {
        lastTitle = title;
        return folder;
    }

    QString folder;
    QString lastTitle;
};

// Runs the event loop until `done` holds; false if it never did within a minute.
bool PumpUntil(const std::function<bool()>& done);
