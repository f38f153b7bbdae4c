#pragma once

#include "FolderBrowser.h"
#include "MessageBoxes.h"
#include "ShellOpener.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Stands in for message boxes, the shell's open and the folder chooser:
// records every call and answers as the test set it up.
class CScriptedSeams : public IMessageBoxes, public IShellOpener, public IFolderBrowser {
public:
    struct Box {
        QString text;
        QString caption;
        bool withIcon;
    };

    void ShowNotice(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override;
    bool AskYesNo(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override;
    bool OpenUrl(const QString& address) override;
    bool OpenFile(const QString& path) override;
    QString ChooseFolder(QWidget* owner, const QString& title) override;

    void Clear();

    bool answerYes = false;
    QString folderToChoose;
    std::function<void(QWidget* owner)> onChooseFolder;

    std::vector<Box> notices;
    std::vector<Box> questions;
    QStringList openedUrls;
    QStringList openedFiles;
    QStringList folderRequests;
};
