#include "app/AppIcons.h"

#include "uibase/ProductInfo.h"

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
    case ShellImage::Filter: return "filter";
    case ShellImage::Search: return "search";
    case ShellImage::Application: return "application";
    case ShellImage::ViewSource: return "view-source";
    case ShellImage::Print: return "print";
    case ShellImage::ExportPdf: return "export-pdf";
    }
    return "application";
}

}  // namespace

// Qt's SVG icon engine draws each picture afresh at every size and pixel ratio
// asked for, and the style greys it for a disabled command.
QIcon shellIcon(ShellImage image)
{
    if (image == ShellImage::Application)
        return QIcon(applicationIconPath());
    initShellResources();
    return QIcon(QStringLiteral(":/app/icons/%1.svg").arg(QLatin1String(fileName(image))));
}
