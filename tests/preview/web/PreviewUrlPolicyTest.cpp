#include "PreviewUrlPolicy.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(PreviewUrlPolicy, OnlyFilesOfThePreviewFolderAndInlineDataLoad)
{
    TempDir dir;
    const std::string folder = dir.MakeDir("preview");
    dir.Write("preview/page.html", "<p>x</p>");
    dir.Write("outside.txt", "secret");
    ASSERT_EQ(::symlink(dir.Join("outside.txt").c_str(), dir.Join("preview/link.png").c_str()), 0);
    ASSERT_EQ(::symlink(dir.Join("preview/page.html").c_str(), dir.Join("preview/inner-link.html").c_str()), 0);
    const QString f = QString::fromStdString(folder);

    struct Case {
        QString url;
        bool loads;
    };
    const std::vector<Case> cases = {
        {QUrl::fromLocalFile(f + "/page.html").toString(), true},
        {QUrl::fromLocalFile(f + "/missing.html").toString(), true},  // the view shows its error page
        {QUrl::fromLocalFile(f + "/inner-link.html").toString(), true},
        {QUrl::fromLocalFile(f + "/link.png").toString(), false},  // leads out of the folder
        {QUrl::fromLocalFile(f + "/../outside.txt").toString(), false},
        {"file://" + f + "/../outside.txt", false},
        {QUrl::fromLocalFile(f).toString(), false},
        {QUrl::fromLocalFile(f + "x/page.html").toString(), false},  // a sibling with the same prefix
        {"file://otherhost" + f + "/page.html", false},
        {"file:///etc/passwd", false},
        {"data:image/png;base64,iVBORw0KGgo=", true},
        {"about:blank", true},
        {"about:settings", false},
        {"http://127.0.0.1/a.png", false},
        {"https://example.com/", false},
        {"ftp://example.com/a", false},
        {"ws://example.com/", false},
        {"cid:part1@example.com", false},
        {"qrc:/icons/app.svg", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayLoadInPreview(QUrl(c.url), f), c.loads) << c.url.toStdString();
}

TEST(PreviewUrlPolicy, WebAndMailLinksGoToTheSystem)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {"http://example.com/a?b=c", true}, {"HTTPS://example.com", true}, {"mailto:someone@example.com", true},
        {"mailto:", false},                {"http://", false},           {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},    {"ftp://example.com", false}, {"data:text/html,x", false},
        {"smb://host/share", false},       {"", false},
    };
    for (const auto& [url, opens] : cases)
        EXPECT_EQ(OpensInSystemBrowser(QUrl(url)), opens) << url.toStdString();
}

}  // namespace
