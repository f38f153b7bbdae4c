#include "app/AppIcons.h"

#include "uibase/ProductInfo.h"
#include "app/SvgIconEngine.h"

static void initShellResources()
{
    // The resources live in a static library: register them once before the first use.
    static const bool registered = [] {
        Q_INIT_RESOURCE(shell);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

const char* fileName(ShellImage image)
{
    switch (image) {
    case ShellImage::Add: return "add";
    case ShellImage::Help: return "help";
    case ShellImage::About: return "about";
    case ShellImage::HomePage: return "home";
    case ShellImage::Exit: return "exit";
    case ShellImage::CloseFolders: return "close-folders";
    case ShellImage::FolderProperty: return "properties";
    case ShellImage::Application: return "application";
    }
    return "application";
}

}  // namespace

QIcon shellIcon(ShellImage image)
{
    if (image == ShellImage::Application)
        return QIcon(new SvgIconEngine(applicationIconPath()));
    initShellResources();
    const QString path = QStringLiteral(":/app/icons/%1.svg").arg(QLatin1String(fileName(image)));
    return QIcon(new SvgIconEngine(path));
}
