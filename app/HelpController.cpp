/*
 * Carries out the Help commands: the About box runs modally, while the help file and the home page
 * are passed to the shell opener. The help file is looked for anew on each call.
 */
#include "app/HelpController.h"

#include "app/AboutDialog.h"
#include "app/MainWindow.h"
#include "uibase/MessageBoxes.h"
#include "uibase/ProductInfo.h"
#include "uibase/ShellOpener.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

namespace {

const char kHelpFileName[] = "TalvexZOZAdizuv.chm";

}  // namespace

HelpController::HelpController(MainWindow* window)
    : QObject(window)
    , m_window(window)
{
}

void HelpController::showAbout()
{
    AboutDialog about(m_window);
    about.exec();
}

void HelpController::openHelpFile()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    QString path = programFolder + QLatin1Char('/') + QLatin1String(kHelpFileName);
    // Tried only when no regular file lies beside the program; a folder of that name does not
    // count. For a program in /usr/bin this leads to /usr/share/zozadizuv.
    if (!QFileInfo(path).isFile())
        path = programFolder + QLatin1String("/../share/zozadizuv/") + QLatin1String(kHelpFileName);
    if (!QFileInfo(path).isFile()) {
        messageBoxes().showNotice(m_window, QStringLiteral("Help file not found please reinstall the software."),
                                  getProductTitle(), false);
        return;
    }
    shellOpener().openFile(path);
}

void HelpController::openHomePage()
{
    shellOpener().openUrl(getProductSettings().homePage);
}
