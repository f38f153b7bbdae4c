#include "ScriptedSeams.h"

void CScriptedSeams::ShowNotice(QWidget*, const QString& text, const QString& caption, bool withIcon)
{
    notices.push_back({text, caption, withIcon});
}

bool CScriptedSeams::AskYesNo(QWidget*, const QString& text, const QString& caption, bool withIcon)
{
    questions.push_back({text, caption, withIcon});
    return answerYes;
}

bool CScriptedSeams::OpenUrl(const QString& address)
{
    openedUrls.append(address);
    return true;
}

bool CScriptedSeams::OpenFile(const QString& path)
{
    openedFiles.append(path);
    return true;
}

QString CScriptedSeams::ChooseFolder(QWidget* owner, const QString& title)
{
    folderRequests.append(title);
    if (onChooseFolder)
        onChooseFolder(owner);
    return folderToChoose;
}

void CScriptedSeams::Clear()
{
    notices.clear();
    questions.clear();
    openedUrls.clear();
    openedFiles.clear();
    folderRequests.clear();
}
