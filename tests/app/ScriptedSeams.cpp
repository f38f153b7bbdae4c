/*
 * Appends each call's arguments, the owner left out, to a list of its kind, then answers from the
 * test's settings or, for opens, with true.
 */
#include "tests/app/ScriptedSeams.h"

void ScriptedSeams::showNotice(QWidget*, const QString& text, const QString& caption, bool withIcon)
{
    notices.push_back({text, caption, withIcon});
}

bool ScriptedSeams::askYesNo(QWidget*, const QString& text, const QString& caption, bool withIcon)
{
    questions.push_back({text, caption, withIcon});
    return answerYes;
}

bool ScriptedSeams::openUrl(const QString& address)
{
    openedUrls.append(address);
    return true;
}

bool ScriptedSeams::openFile(const QString& path)
{
    openedFiles.append(path);
    return true;
}

QString ScriptedSeams::chooseFolder(QWidget* owner, const QString& title)
{
    folderRequests.append(title);
    // Runs before folderToChoose is read, so the hook can still set this call's answer.
    if (onChooseFolder)
        onChooseFolder(owner);
    return folderToChoose;
}

void ScriptedSeams::clear()
{
    // Drops the records; the scripted answers and the hook stay.
    notices.clear();
    questions.clear();
    openedUrls.clear();
    openedFiles.clear();
    folderRequests.clear();
}
