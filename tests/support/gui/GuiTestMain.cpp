// The one main of the Qt test programs: the offscreen platform, a temporary
// folder of this run for previews and the store (never the user's), and the web
// engine prepared before the QApplication exists.
#include "preview/web/PreviewWebEngine.h"
#include "tests/support/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const TempDir temporaryFolder;
    qputenv("TMPDIR", temporaryFolder.path().c_str());
    prepareWebEngine();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
