/*
 * Checks the texts of the about box against the product settings and the program's version text,
 * then clicks its web link and reads the opened address back from the scripted desktop.
 */
#include "app/AboutDialog.h"
#include "app/ViewerArguments.h"
#include "uibase/ProductInfo.h"
#include "tests/support/gui/ScriptedDesktop.h"
#include "tests/support/gui/NamedChild.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(AboutBox, CaptionTextsAndLink)
{
    ScriptedDesktop desktop;
    AboutDialog about;
    EXPECT_EQ(about.windowTitle(), "About Talvex ZOZ Adizuv");
    // Equal smallest and largest sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(child(&about, "productTitle")->text(), "Talvex ZOZ Adizuv");
    EXPECT_EQ(child(&about, "legalNotice")->text(), getProductSettings().legalNotice);
    // "zozadizuv 19.12" as --version prints it.
    const QString version = QString::fromStdString(ViewerArguments::versionText()).trimmed().section(u' ', 1);
    // A version text without a space would leave nothing after section, and the label would then
    // be compared with the bare word.
    EXPECT_FALSE(version.isEmpty());
    EXPECT_EQ(child(&about, "version")->text(), "Version " + version);
    auto* link = child<QPushButton>(&about, "webLink");
    ASSERT_FALSE(getProductSettings().webAddress.isEmpty());
    EXPECT_EQ(link->text(), getProductSettings().webAddress);
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(desktop.openedUrls, QStringList{getProductSettings().webAddress});
    EXPECT_TRUE(child<QPushButton>(&about, "okButton")->isDefault());
}

}  // namespace
