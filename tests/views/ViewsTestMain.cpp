#include "PreviewWebEngine.h"
#include "TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Previews and the temporary store go to a folder of this run, not the user's.
    const TempDir temporaryFolder;
    qputenv("TMPDIR", temporaryFolder.Path().c_str());
    PrepareWebEngine();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
