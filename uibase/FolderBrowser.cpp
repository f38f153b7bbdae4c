/*
 * Hands out the desktop's folder chooser, or the override while one is set, which its setter must
 * keep alive.
 */
#include "uibase/FolderBrowser.h"

#include "uibase/LosslessLocalPath.h"

#include <QFileDialog>

namespace {

class DesktopFolderBrowser : public FolderBrowser {
public:
    QString chooseFolder(QWidget* owner, const QString& title) override
    {
        // The URL variant keeps the path's raw bytes, which decoded text would lose.
        return losslessLocalPath(QFileDialog::getExistingDirectoryUrl(owner, title));
    }
};

FolderBrowser* g_override = nullptr;

}  // namespace

FolderBrowser& folderBrowser()
{
    static DesktopFolderBrowser real;
    return g_override ? *g_override : real;
}

void setFolderBrowserForTesting(FolderBrowser* browser)
{
    g_override = browser;
}
