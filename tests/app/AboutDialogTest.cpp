#include "app/AboutDialog.h"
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
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(child(&about, "productTitle")->text(), "Talvex ZOZ Adizuv");
    EXPECT_EQ(child(&about, "legalNotice")->text(), getProductSettings().legalNotice);
    auto* link = child<QPushButton>(&about, "webLink");
    ASSERT_FALSE(getProductSettings().webAddress.isEmpty());
    EXPECT_EQ(link->text(), getProductSettings().webAddress);
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(desktop.openedUrls, QStringList{getProductSettings().webAddress});
    EXPECT_TRUE(child<QPushButton>(&about, "okButton")->isDefault());
}

}  // namespace
