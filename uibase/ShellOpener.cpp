/*
 * Passes addresses and files to the desktop's services, or to the override while one is set.
 */
#include "uibase/ShellOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class DesktopShellOpener : public ShellOpener {
public:
    bool openUrl(const QString& address) override
    {
        if (address.isEmpty())
            return false;
        return QDesktopServices::openUrl(QUrl(address));
    }
    bool openFile(const QString& path) override
    {
        // Building the URL with fromLocalFile() keeps characters such as # and ? part of the path.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

ShellOpener* g_override = nullptr;

}  // namespace

ShellOpener& shellOpener()
{
    static DesktopShellOpener real;
    return g_override ? *g_override : real;
}

void setShellOpenerForTesting(ShellOpener* opener)
{
    g_override = opener;
}
