#include "app/ViewerStartup.h"

#include "app/ViewerApplication.h"
#include "preview/dispatch/ProgIdRegistry.h"
#include "preview/mailcomponent/MailComponent.h"
#include "preview/web/PreviewWebEngine.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

// Whether Qt will find a screen: a display server, or a platform chosen by hand.
bool hasDisplay(int argc, char** argv)
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (qEnvironmentVariableIsSet(name) && !qEnvironmentVariableIsEmpty(name))
            return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

}  // namespace

int runViewer(int argc, char** argv)
{
    if (!hasDisplay(argc, argv)) {
        std::fprintf(stderr,
                     "zozadizuv: no display (DISPLAY and WAYLAND_DISPLAY are not set); run it under "
                     "xvfb-run, or use the command-line tool zozadizuv-list.\n");
        return 1;
    }
    // Our mail component renders the previews; it is known under the session's ProgID.
    registerMailComponent(ProgIdRegistry::global());
    prepareWebEngine();
    QApplication application(argc, argv);

    ViewerApplication app;
    const int exitCode = app.initInstance() ? QApplication::exec() : 0;
    return app.exitInstance(exitCode);
}
