#pragma once

#include "uibase/FolderBrowser.h"
#include "uibase/MessageBoxes.h"
#include "uibase/ShellOpener.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Stands in for message boxes, the shell's open and the folder chooser:
// records every call and answers as the test set it up.
class ScriptedSeams : public MessageBoxes, public ShellOpener, public FolderBrowser {
public:
    struct Box {
        QString text;
        QString caption;
        bool withIcon;
    };

    void showNotice(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override;
    bool askYesNo(QWidget* owner, const QString& text, const QString& caption, bool withIcon) override;
    bool openUrl(const QString& address) override;
    bool openFile(const QString& path) override;
    QString chooseFolder(QWidget* owner, const QString& title) override;

    void clear();

    bool answerYes = false;
    QString folderToChoose;
    std::function<void(QWidget* owner)> onChooseFolder;

    std::vector<Box> notices;
    std::vector<Box> questions;
    QStringList openedUrls;
    QStringList openedFiles;
    QStringList folderRequests;
};
