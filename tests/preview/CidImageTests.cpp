/*
 * Checks that cid: references in HTML are replaced by URLs of image files written next to the
 * imported message. The first test calls rewriteCidReferences directly with a resolver backed by a
 * map. The others write a message into a folder, import it through the preview driver, then look
 * at both the resulting HTML and the files in that folder. The two must agree: a reference changes
 * only where a file was written for it, and stays as written otherwise.
 */
#include "preview/mailcomponent/CidReferences.h"
#include "tests/preview/PreviewComponentDriver.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line break bytes as they are, which the PNG comparison needs. A file that
// can't be opened reads as an empty string, so the caller's comparison fails instead of throwing.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A set makes the comparison independent of the order in which the directory is listed. Subfolders
// are counted by name but not entered.
std::set<std::string> fileNamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. An empty search text would match forever.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(RewriteCidReferences, ReplacesUrlsThatOpenValuesOnly)
{
    const std::map<std::string, std::string> urls = {{"x", "X.png"}, {"a b@c", "AB.png"}};
    // An empty result means the id is unknown and the reference must stay. The map lookup is
    // exact, so ids have to arrive decoded and without angle brackets: a%20b%40c is looked up as
    // "a b@c", and %3Cx%3E as "x". The rewriter must not ask for an empty id at all.
    const CidResolver resolve = [&urls](const std::string& id) {
        EXPECT_FALSE(id.empty());
        auto url = urls.find(id);
        return url == urls.end() ? std::string() : url->second;
    };
    struct Case {
        const char* html;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"<img src=\"cid:x\">", "<img src=\"X.png\">"},
        {"<img src='CiD:x' alt=\"\">", "<img src='X.png' alt=\"\">"},
        {"<img src=cid:x>", "<img src=X.png>"},
        {"<img src = \" cid:x \">", "<img src = \" X.png \">"},
        {"a{background:url(cid:x)} b{background:url( 'cid:x' )}", "a{background:url(X.png)} b{background:url( 'X.png' )}"},
        {"<img srcset=\"cid:x 1x, cid:x 2x\">", "<img srcset=\"X.png 1x, X.png 2x\">"},
        {"<img src=\"cid:%3Cx%3E\"><img src=\"cid:<x>\">", "<img src=\"X.png\"><img src=\"X.png\">"},
        {"<img src=\"cid:a%20b%40c\">", "<img src=\"AB.png\">"},
        {"<img src=\"cid:x", "<img src=\"X.png"},
        // words, unknown ids, an empty id and broken escapes stay as written
        {"<p>acid:x, mycid:x, see cid:x</p>", "<p>acid:x, mycid:x, see cid:x</p>"},
        {"<img src=\"cid:y\"><img src=\"cid:\"><img src=\"cid:x%zz\">",
         "<img src=\"cid:y\"><img src=\"cid:\"><img src=\"cid:x%zz\">"},
        {"<a href=\"http://cid:x\">", "<a href=\"http://cid:x\">"},
        {"cid:x", "cid:x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The rewriter edits its argument in place, so each case works on a copy.
        std::string html = c.html;
        rewriteCidReferences(html, resolve);
        EXPECT_EQ(html, c.expected) << c.html;
    }
}

// Each message is imported where it is written, in a folder of its own.
class CidImageTest : public ::testing::Test {
protected:
    std::string makeFolder(std::string_view name) { return m_dir.makeDir(name); }

    PreviewComponentDriver::Preview import(const std::string& folder, std::string_view name,
                                           const std::string& message)
    {
        const std::string path = folder + "/" + std::string(name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the driver opens it.
        std::ofstream(path, std::ios::binary) << message;
        return m_driver.import(path);
    }

    // Declared before the driver and so destroyed after it: the folder outlives whatever the
    // driver still holds.
    TempDir m_dir;
    PreviewComponentDriver m_driver;
};

// The background is referenced before a@b, although its part comes second in the message, so the
// files are numbered by first reference: the JPEG gets 1 and the PNG 2. The two spellings of a@b
// share one file. No part has the id nowhere@b, and doc@b is a PDF, so both references stay.
const char kRelatedHtml[] =
    "<html><head><style>body { background: url(cid:bg%40b) }</style></head><body>\n"
    "<img src=\"cid:a@b\"><img SRC='CID:<a@b>'>\n"
    "<img src=\"cid:nowhere@b\">\n"
    "<a href=\"cid:doc@b\">doc</a>\n"
    "</body></html>";

// The file name given in the PNG part has no influence on the written name, which is built from
// the message's name, a number and an extension. The upper-case IMAGE/JPEG still has to give .jpg.
std::string relatedMessage()
{
    return std::string("From: a@b.test\nSubject: s\nMIME-Version: 1.0\n"
                       "Content-Type: multipart/related; boundary=\"r\"\n\n"
                       "--r\nContent-Type: text/html; charset=utf-8\n\n")
        + kRelatedHtml
        + "\n--r\nContent-Type: image/png\nContent-Transfer-Encoding: base64\nContent-ID: <a@b>\n"
          "Content-Disposition: inline; filename=\"../../evil.png\"\n\n"
          "iVBORw0KGgo=\n"
          "--r\nContent-Type: IMAGE/JPEG\nContent-Transfer-Encoding: base64\nContent-ID: <bg@b>\n\n"
          "/9j/4A==\n"
          "--r\nContent-Type: application/pdf\nContent-ID: <doc@b>\n\n%PDF-1.4\n"
          "--r--\n";
}

// Names that need escaping in a URL become a relative URL that still names the file.
TEST_F(CidImageTest, ReferencedImagesAreWrittenOnceBesideTheMessageAndLinked)
{
    const std::string name = "{AB} 5%#?.eml";
    const std::string folder = makeFolder("related");
    const PreviewComponentDriver::Preview preview = import(folder, name, relatedMessage());
    ASSERT_TRUE(preview.imported);

    EXPECT_EQ(fileNamesIn(folder), (std::set<std::string>{name, name + ".1.jpg", name + ".2.png"}));
    EXPECT_EQ(readFile(folder + "/" + name + ".1.jpg"), "\xFF\xD8\xFF\xE0");
    EXPECT_EQ(readFile(folder + "/" + name + ".2.png"), "\x89PNG\r\n\x1A\n");
    // Masking with perms::all leaves out special mode bits; what remains must be read and write
    // for the owner alone.
    EXPECT_EQ(fs::status(folder + "/" + name + ".2.png").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // The expected page is derived from the source page, so comparing it whole also proves that
    // everything else is unchanged. In the URL the brace becomes %7B, the space %20, the percent
    // sign %25, the hash %23 and the question mark %3F.
    std::string expected = replaceAll(kRelatedHtml, "cid:bg%40b", "%7BAB%7D%205%25%23%3F.eml.1.jpg");
    expected = replaceAll(expected, "cid:a@b", "%7BAB%7D%205%25%23%3F.eml.2.png");
    expected = replaceAll(expected, "CID:<a@b>", "%7BAB%7D%205%25%23%3F.eml.2.png");
    EXPECT_EQ(U8(preview.html), expected);
}

// An existing name is never written through or over: the reference stays.
TEST_F(CidImageTest, TakenTargetNameKeepsTheReference)
{
    const std::string message = "MIME-Version: 1.0\nContent-Type: multipart/related; boundary=r\n\n"
                                "--r\nContent-Type: text/html\n\n<img src=\"cid:a@b\">\n"
                                "--r\nContent-Type: image/gif\nContent-ID: <a@b>\n\nGIF89a\n--r--\n";
    const std::string elsewhere = m_dir.join("elsewhere.gif");
    struct Case {
        const char* what;
        bool link;
    };
    for (const Case& c : {Case{"file", false}, Case{"link", true}}) {
        const std::string folder = makeFolder(c.what);
        const std::string target = folder + "/m.eml.1.gif";
        // The link dangles, since elsewhere.gif is not created. Writing through it would create
        // that file, which the check on elsewhere below would catch.
        if (c.link)
            fs::create_symlink(elsewhere, target);
        else
            std::ofstream(target) << "mine";

        const PreviewComponentDriver::Preview preview = import(folder, "m.eml", message);
        EXPECT_NE(U8(preview.html).find("<img src=\"cid:a@b\">"), std::string::npos) << c.what;
        // The unchanged listing also shows that no other number is tried when the first name is
        // taken.
        EXPECT_EQ(fileNamesIn(folder), (std::set<std::string>{"m.eml", "m.eml.1.gif"})) << c.what;
        EXPECT_FALSE(fs::exists(elsewhere)) << c.what;
        if (!c.link) {
            EXPECT_EQ(readFile(target), "mine");
        }
    }
}

TEST_F(CidImageTest, OnlyImagesOfHtmlBodiesAreWritten)
{
    // Holds the closing boundary too, so it has to come last, after the body of each case. Its
    // attachment disposition does not keep a referenced image from being written.
    const std::string image = "--b\nContent-Type: image/png\nContent-ID: <a@b>\n"
                              "Content-Disposition: attachment; filename=a.png\n\npng\n--b--\n";
    struct Case {
        const char* what;
        std::string body;
        const char* bodyHas;
        bool written;
    };
    const std::vector<Case> cases = {
        {"HTML pointing at an attached part elsewhere in the message",
         "--b\nContent-Type: text/html\n\n<img src=\"cid:a@b\">\n", "<img src=\"m.eml.1.png\">", true},
        {"plain text naming the same id", "--b\nContent-Type: text/plain\n\n<img src=\"cid:a@b\">\n",
         "&lt;img src=&quot;cid:a@b&quot;&gt;", false},
        {"plain text next to HTML is left as it is",
         "--b\nContent-Type: text/plain\n\nsrc=cid:a@b\n--b\nContent-Type: text/html\n\n<p>x</p>\n",
         "src=cid:a@b", false},
    };
    // Gives each case a folder of its own, so an image written for one can't satisfy the check of
    // another.
    int index = 0;
    for (const Case& c : cases) {
        const PreviewComponentDriver::Preview preview =
            import(makeFolder(std::to_string(index++)), "m.eml",
                   "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n" + c.body + image);
        EXPECT_NE(U8(preview.html).find(c.bodyHas), std::string::npos) << c.what << "\n" << U8(preview.html);
        EXPECT_EQ(fs::exists(preview.importedPath + ".1.png"), c.written) << c.what;
    }
}

TEST_F(CidImageTest, FileCountIsBounded)
{
    // One more than the 500 image files expected below.
    const int images = 501;
    std::string html;
    std::string parts;
    for (int i = 1; i <= images; ++i) {
        // Ids count from 1 in the order of reference, so id and file number match, and the last
        // two references show the exact cut: 500 is linked and 501 keeps its cid: URL.
        html += "<img src=\"cid:" + std::to_string(i) + "\">";
        parts += "--r\nContent-Type: image/png\nContent-ID: <" + std::to_string(i) + ">\n\n.\n";
    }
    const std::string folder = makeFolder("many");
    const PreviewComponentDriver::Preview preview =
        import(folder, "m.eml", "MIME-Version: 1.0\nContent-Type: multipart/related; boundary=r\n\n--r\nContent-Type: text/html\n\n"
                            + html + "\n" + parts + "--r--\n");
    const std::string body = U8(preview.html);
    EXPECT_EQ(fileNamesIn(folder).size(), 1u + 500u);
    EXPECT_NE(body.find("<img src=\"m.eml.500.png\"><img src=\"cid:501\">"), std::string::npos);
}

}  // namespace
