#pragma once

#include <QString>

class QWidget;

// The desktop's folder chooser, behind an interface tests answer.
class IFolderBrowser {
public:
    virtual ~IFolderBrowser() = default;
    // The chosen folder, or an empty text when the user cancelled.
    virtual QString ChooseFolder(QWidget* owner, const QString& title) = 0;
};

IFolderBrowser& FolderBrowser();
void SetFolderBrowserForTesting(IFolderBrowser* browser);  // null restores the real one
