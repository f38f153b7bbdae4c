// The main of the test programs that show message pages: the offscreen platform,
// a temporary folder of this run for previews and the store (never the user's),
// our mail component registered as the viewer registers it, and the web engine
// prepared before the QApplication exists.
#include "MailComponent.h"
#include "PreviewWebEngine.h"
#include "ProgIdRegistry.h"
#include "TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const TempDir temporaryFolder;
    qputenv("TMPDIR", temporaryFolder.Path().c_str());
    RegisterMailComponent(ProgIdRegistry::Global());
    PrepareWebEngine();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
