#include "PreviewWebEngine.h"
#include "TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The preview folder of this run lies in a temporary folder of its own.
    const TempDir temporaryFolder;
    qputenv("TMPDIR", temporaryFolder.Path().c_str());
    PrepareWebEngine();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
