/*
 * Opens addresses and files through the desktop; ShellOpener() picks the real opener or its
 * replacement anew at each call.
 */
#include "ShellOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class DesktopShellOpener : public IShellOpener {
public:
    bool OpenUrl(const QString& address) override
    {
        if (address.isEmpty())
            return false;
        return QDesktopServices::openUrl(QUrl(address));
    }
    bool OpenFile(const QString& path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

// Not owned: a replacement must stay alive until another one or null is set.
IShellOpener* g_override = nullptr;

}  // namespace

IShellOpener& ShellOpener()
{
    static DesktopShellOpener real;
    return g_override ? *g_override : real;
}

void SetShellOpenerForTesting(IShellOpener* opener)
{
    g_override = opener;
}
