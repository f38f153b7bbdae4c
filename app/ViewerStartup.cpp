#include "app/ViewerStartup.h"

#include "app/ViewerApplication.h"
#include "app/PdfExporter.h"
#include "app/TerminationSignals.h"
#include "app/ViewerArguments.h"
#include "preview/web/PreviewWebEngine.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>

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
    // Help, version and a wrong option need no display. Qt's own options are skipped here; one it
    // leaves (an X11 option on another platform) is found once QApplication has taken the others.
    const ViewerArguments early = ViewerArguments::parse(argc, argv);
    if (early.action == ViewerArguments::Action::Help || early.action == ViewerArguments::Action::Version) {
        const std::string text = early.action == ViewerArguments::Action::Help ? ViewerArguments::helpText()
                                                                                : ViewerArguments::versionText();
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    if (early.action == ViewerArguments::Action::UsageError) {
        std::fprintf(stderr, "zozadizuv: %s\nTry 'zozadizuv --help'.\n", early.usageErrorText().c_str());
        return 2;
    }
    if (early.action == ViewerArguments::Action::ExportPdf)  // needs no display: it shows no window
        return runPdfExport(argc, argv, early.exportFolder, early.paths);
    if (!hasDisplay(argc, argv)) {
        std::fprintf(stderr,
                     "zozadizuv: no display (DISPLAY and WAYLAND_DISPLAY are not set); run it under "
                     "xvfb-run, or use the command-line tool zozadizuv-list.\n");
        return 1;
    }
    prepareWebEngine();
    QApplication application(argc, argv);
    const ViewerArguments arguments = ViewerArguments::parse(argc, argv);
    if (arguments.action == ViewerArguments::Action::UsageError) {
        std::fprintf(stderr, "zozadizuv: %s\nTry 'zozadizuv --help'.\n", arguments.usageErrorText().c_str());
        return 2;
    }

    // Ended by the session or `kill`, the run unwinds as after a close: the marker and the preview files go.
    // exit, not quit: the session asks nobody whether to close. Queued, so that a signal that comes
    // before the event loop runs still ends it.
    const TerminationSignals stopOnSignals([](int) {
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    ViewerApplication app;
    const int exitCode = app.initInstance(arguments.paths) ? QApplication::exec() : 0;
    return app.exitInstance(exitCode);
}
