#pragma once

#include <QString>

class QWidget;

// The desktop's folder chooser, behind an interface tests answer.
class FolderBrowser {
public:
    virtual ~FolderBrowser() = default;
    // The chosen folder in the lossless path form (bytes that are not UTF-8 as
    // U+DC80..U+DCFF), or an empty text when the user cancelled.
    virtual QString chooseFolder(QWidget* owner, const QString& title) = 0;
};

FolderBrowser& folderBrowser();
void setFolderBrowserForTesting(FolderBrowser* browser);  // null restores the real one
