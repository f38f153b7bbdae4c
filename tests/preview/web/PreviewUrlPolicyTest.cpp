/*
 * Runs tables of URLs through the preview's URL rules: mayLoadInPreview for what the view may
 * load, previewRequestVerdict for the three-way answer before and after the user's choice, and
 * opensInSystemBrowser with linkForSystem for links that leave the program. Each test loops over
 * rows that pair a URL with its expected outcome. The first two tests build a real preview folder
 * in a TempDir, which has to outlive the loop because the file URLs point into it. The checks are
 * EXPECT macros that print the URL, so one failing row does not hide the rows after it.
 */
#include "preview/web/PreviewUrlPolicy.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(PreviewUrlPolicy, OnlyFilesOfThePreviewFolderAndInlineDataLoad)
{
    TempDir dir;
    const std::string folder = dir.makeDir("preview");
    dir.write("preview/page.html", "<p>x</p>");
    // This file lies beside the preview folder, so both link.png and the "/../outside.txt" rows
    // lead to something that really exists.
    dir.write("outside.txt", "secret");
    // ASSERT ends the test if the link cannot be made. Without the link, link.png would be just
    // one more missing file, and missing files in the folder are expected to load.
    ASSERT_EQ(::symlink(dir.join("outside.txt").c_str(), dir.join("preview/link.png").c_str()), 0);
    ASSERT_EQ(::symlink(dir.join("preview/page.html").c_str(), dir.join("preview/inner-link.html").c_str()), 0);
    // The path has no slash at its end, so f + "x/page.html" names a page in a sibling folder
    // "previewx", which a plain prefix comparison would let through.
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
        EXPECT_EQ(mayLoadInPreview(QUrl(c.url), f), c.loads) << c.url.toStdString();
}

// Only web resources wait for the user's choice; the choice opens nothing else.
TEST(PreviewUrlPolicy, RequestVerdictFollowsTheUsersChoiceForWebResourcesOnly)
{
    // Only the folder is made here. page.html and outside.txt do not exist, yet the rows expect
    // firm verdicts for both.
    TempDir dir;
    const QString f = QString::fromStdString(dir.makeDir("preview"));
    const QString inside = QUrl::fromLocalFile(f + "/page.html").toString();
    const QString outside = QUrl::fromLocalFile(f + "/../outside.txt").toString();
    using V = RequestVerdict;
    struct Case {
        QString url;
        V blocked;  // before the user's choice
        V allowed;  // after it
    };
    const std::vector<Case> cases = {
        {inside, V::Load, V::Load},
        {"data:image/png;base64,iVBORw0KGgo=", V::Load, V::Load},
        {"about:blank", V::Load, V::Load},
        {"http://127.0.0.1/a.png", V::BlockRemote, V::Load},
        {"HTTPS://example.com/style.css", V::BlockRemote, V::Load},
        {"http:///nohost.png", V::Block, V::Block},
        {outside, V::Block, V::Block},
        {"file:///etc/passwd", V::Block, V::Block},
        {"file://otherhost/share/a.png", V::Block, V::Block},
        {"ftp://example.com/a", V::Block, V::Block},
        {"ws://example.com/", V::Block, V::Block},
        {"javascript:alert(1)", V::Block, V::Block},
        {"cid:part1@example.com", V::Block, V::Block},
        {"qrc:/icons/app.svg", V::Block, V::Block},
        {"", V::Block, V::Block},
    };
    for (const Case& c : cases) {
        // The last argument is the user's choice: false checks the state before it, true the state
        // after it.
        EXPECT_EQ(previewRequestVerdict(QUrl(c.url), f, false), c.blocked) << c.url.toStdString();
        EXPECT_EQ(previewRequestVerdict(QUrl(c.url), f, true), c.allowed) << c.url.toStdString();
    }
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
        EXPECT_EQ(opensInSystemBrowser(QUrl(url)), opens) << url.toStdString();
}

// A mail program may attach local files that a link names: only the address and
// the fields to, cc, bcc, subject, body and in-reply-to reach it.
TEST(PreviewUrlPolicy, MailLinksKeepTheAddressAndOnlyHarmlessFields)
{
    // Each pair is the link as found in a mail and the link as handed on. Kept names come out in
    // lower case and in their old order, and a repeated "to" stays twice. Names are compared
    // decoded: %61ttach is attach and is dropped, %74o is to and is kept. In "file=d&&=e&body" the
    // empty and the nameless field go, while body stays without gaining an "=". What follows "#"
    // is a fragment, not a field, and is dropped from mail links.
    const std::vector<std::pair<QString, QString>> cases = {
        {"mailto:ann@example.com", "mailto:ann@example.com"},
        {"mailto:ann@example.com?attach=/etc/passwd", "mailto:ann@example.com"},
        {"mailto:ann@example.com?subject=Hi&attachment=%2Fhome%2Fann%2F.ssh%2Fid_rsa&body=Text",
         "mailto:ann@example.com?subject=Hi&body=Text"},
        {"mailto:ann@example.com?To=bob@example.com&CC=cid@example.com&bcc=dan@example.com&Subject=S&BODY=B"
         "&In-Reply-To=%3Cid@example.com%3E",
         "mailto:ann@example.com?to=bob@example.com&cc=cid@example.com&bcc=dan@example.com&subject=S&body=B"
         "&in-reply-to=%3Cid@example.com%3E"},
        // Values stay as written: an encoded & or = is text, not another field.
        {"mailto:ann@example.com?subject=a%26attach%3D%2Fetc%2Fpasswd&body=1+1%3D2%0D%0Aline",
         "mailto:ann@example.com?subject=a%26attach%3D%2Fetc%2Fpasswd&body=1+1%3D2%0D%0Aline"},
        {"mailto:ann@example.com?%61ttach=/etc/passwd&%74o=bob@example.com", "mailto:ann@example.com?to=bob@example.com"},
        {"mailto:ann@example.com?ATTACH=a&Attachment=b&x-attach=c&file=d&&=e&body",
         "mailto:ann@example.com?body"},
        {"mailto:ann@example.com?to=bob@example.com&to=cid@example.com",
         "mailto:ann@example.com?to=bob@example.com&to=cid@example.com"},
        {"mailto:ann@example.com?body=x#&attach=/etc/passwd", "mailto:ann@example.com?body=x"},
        {"mailto:ann@example.com,bob@example.com?subject=%C3%A9t%C3%A9",
         "mailto:ann@example.com,bob@example.com?subject=%C3%A9t%C3%A9"},
        {"MAILTO:ann@example.com?attach=x", "mailto:ann@example.com"},
        // Web links go as they are.
        {"https://example.com/a?attach=x&b=c#part", "https://example.com/a?attach=x&b=c#part"},
    };
    for (const auto& [link, handedOn] : cases) {
        const QUrl url(link);
        // Links with dropped fields must still open: the field is removed, the link is not
        // refused.
        EXPECT_TRUE(opensInSystemBrowser(url)) << link.toStdString();
        // The fully encoded form is compared because a decoded one would show %26attach%3D as
        // "&attach=", and text inside a value could not be told from a field.
        EXPECT_EQ(linkForSystem(url).toString(QUrl::FullyEncoded), handedOn) << link.toStdString();
    }
}

}  // namespace
