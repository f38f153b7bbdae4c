/*
 * Hands out one shared folder chooser, the desktop's dialog unless a test has set another.
 */
#include "FolderBrowser.h"

#include <QFileDialog>

namespace {

class DesktopFolderBrowser : public IFolderBrowser {
public:
    QString ChooseFolder(QWidget* owner, const QString& title) override
    {
        return QFileDialog::getExistingDirectory(owner, title);
    }
};

// Not owned: its setter keeps it alive until it is replaced or reset.
IFolderBrowser* g_override = nullptr;

}  // namespace

IFolderBrowser& FolderBrowser()
{
    static DesktopFolderBrowser real;
    return g_override ? *g_override : real;
}

void SetFolderBrowserForTesting(IFolderBrowser* browser)
{
    g_override = browser;
}
