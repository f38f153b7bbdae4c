// The viewer's command line: the parsed table, and --help, --version and a wrong option as a process sees them.
#include "app/ViewerArguments.h"

#include "base/NativePath.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Action = ViewerArguments::Action;

// Puts a program name in front, as argv[0] of a real start, so {"--help"} is parsed with a count
// of 2. The array has no closing null pointer; the count alone marks its end.
ViewerArguments parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "zozadizuv");
    return ViewerArguments::parse(static_cast<int>(arguments.size()), arguments.data());
}

// Turns the paths back into native bytes, so that names which are not valid UTF-8 can be compared
// exactly.
std::vector<std::string> nativePaths(const ViewerArguments& arguments)
{
    std::vector<std::string> paths;
    for (const std::u16string& path : arguments.paths)
        paths.push_back(pathToNative(path));
    return paths;
}

TEST(ViewerArguments, ParsesPathsAndOptions)
{
    char folder[4096];
    // Relative arguments are expected as absolute paths below the working folder, which depends on
    // where the test is run.
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    const std::string here(folder);
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        Action action;
        std::vector<std::string> paths;
    };
    // The rows fix these rules: a trailing slash is dropped and ".." is folded, so "b/../c.eml"
    // becomes c.eml in the working folder; after "--" everything is a path; help wins over a
    // version request and an unknown option, in whatever order. A Qt option takes its value with
    // it, so "fusion" does not end up among the paths. The first argument of --export-pdf is the
    // folder and is kept out of the paths, and at least one file must follow it. Paths read before
    // a deciding option are still reported, as in "/a --help".
    const std::vector<Case> cases = {
        {"none", {}, Action::Run, {}},
        {"folder", {"/mail/Inbox/"}, Action::Run, {"/mail/Inbox"}},
        {"message file", {"/mail/Inbox/a.eml"}, Action::Run, {"/mail/Inbox/a.eml"}},
        {"relative, not UTF-8", {"Odd\xff/a.eml"}, Action::Run, {here + "/Odd\xff/a.eml"}},
        {"several", {"/a", "b/../c.eml", "/d.emlx"}, Action::Run, {"/a", here + "/c.eml", "/d.emlx"}},
        {"after --", {"--", "-x.eml", "--help"}, Action::Run, {here + "/-x.eml", here + "/--help"}},
        {"--help", {"/a", "--help"}, Action::Help, {"/a"}},
        {"-h", {"-h"}, Action::Help, {}},
        {"--version", {"--version"}, Action::Version, {}},
        {"help wins", {"--version", "--bogus", "--help"}, Action::Help, {}},
        {"unknown option", {"/a", "--bogus"}, Action::UsageError, {"/a"}},
        {"Qt's options", {"-style", "fusion", "--platformtheme", "x", "-reverse", "-stylesheet=s.qss", "/a"}, Action::Run,
         {"/a"}},
        {"unknown after Qt's", {"--style=fusion", "-platform", "offscreen", "--bogus"}, Action::UsageError, {}},
        {"export", {"--export-pdf", "/out", "/a.eml", "b.eml"}, Action::ExportPdf, {"/a.eml", here + "/b.eml"}},
        {"export without files", {"--export-pdf", "/out"}, Action::UsageError, {}},
        {"export without a folder", {"--export-pdf"}, Action::UsageError, {}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share the same two checks.
        SCOPED_TRACE(c.name);
        const ViewerArguments parsed = parse(c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(nativePaths(parsed), c.paths);
    }
    // Of several unknown options the first is the one reported.
    EXPECT_EQ(parse({"--bogus", "-q"}).unknownOption, "--bogus");
    // The export folder is made absolute just as the paths are.
    EXPECT_EQ(pathToNative(parse({"--export-pdf", "out", "a.eml"}).exportFolder), here + "/out");
    EXPECT_EQ(parse({"--export-pdf", "/out"}).usageErrorText(), "--export-pdf needs message files");
}

TEST(ViewerArguments, HelpAndVersionPrintAndExitWithoutADisplay)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* stdoutHas;
        const char* stderrHas;
        bool display;
    };
    // The wrong option runs both with and without a display, because the answer must be the same.
    // Status 2 stands for wrong usage, 0 for an answered request.
    const std::vector<Case> cases = {
        {{QStringLiteral("--help")}, 0, "Usage: zozadizuv [PATH...]", "", false},
        {{QStringLiteral("--version")}, 0, "zozadizuv " ZOZ_VERSION "\n", "", false},
        {{QStringLiteral("--bogus")}, 2, "", "unknown option --bogus", true},
        {{QStringLiteral("--bogus")}, 2, "", "unknown option --bogus", false},
        {{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("-x")}, 2, "", "unknown option -x", false},
        {{QStringLiteral("--export-pdf")}, 2, "", "--export-pdf needs a folder", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The test's own session may have a display or a platform set, which the child would
        // inherit.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        if (c.display)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess viewer;
        viewer.setProcessEnvironment(env);
        viewer.start(QStringLiteral(ZOZ_VIEWER_PATH), c.arguments);
        ASSERT_TRUE(viewer.waitForFinished(60000));
        // Qt aborts a program that creates its GUI application without a display, so the expected
        // status in those rows also shows that the arguments were dealt with first.
        EXPECT_EQ(viewer.exitCode(), c.exitCode);
        EXPECT_TRUE(viewer.readAllStandardOutput().contains(c.stdoutHas));
        EXPECT_TRUE(viewer.readAllStandardError().contains(c.stderrHas));
    }
}

// Without a display and beside nothing else: the folder made as `mkdir -p` makes it, one line
// per written file, the reason of each refused or failed one on stderr (and nothing else there)
// and exit status 1; a taken name gets " (1)".
TEST(ViewerArguments, ExportPdfWritesEachMessageWithoutAWindow)
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array; afterwards
    // it holds the folder's path.
    char pattern[] = "/tmp/zoz-export-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const QString dir = QString::fromLocal8Bit(pattern);
    // Returns the full path. The file is closed when the lambda ends, so its bytes are on disk
    // before the viewer starts.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString one = write("one.eml", "Subject: Minutes\r\nFrom: Ann <ann@example.com>\r\n\r\nAgreed.\r\n");
    const QString two = write("two.eml", "Subject: Minutes\r\n\r\nSecond.\r\n");
    const QString notes = write("notes.txt", "Subject: not a message file\r\n\r\ntext\r\n");
    // Neither of these two levels exists yet, so the export has to make both.
    const QString out = dir + "/out/minutes";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    QProcess viewer;
    viewer.setProcessEnvironment(env);
    // The three bad entries (a missing file, a wrong extension, a folder) stand between the two
    // good ones, so the second PDF shows that a failure does not stop the rest.
    viewer.start(QStringLiteral(ZOZ_VIEWER_PATH), {"--export-pdf", out, one, dir + "/missing.eml", notes, dir, two});
    ASSERT_TRUE(viewer.waitForFinished(120000));
    EXPECT_EQ(viewer.exitCode(), 1);
    const QStringList lines = QString::fromUtf8(viewer.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Both subjects are "Minutes", so the first message takes the plain name and the second gets
    // the number.
    EXPECT_EQ(lines, QStringList({one + " -> " + out + "/Minutes.pdf", two + " -> " + out + "/Minutes (1).pdf"}));
    const QStringList errors = QString::fromUtf8(viewer.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    // Compares the complete list, so a stray warning on stderr fails the test too.
    EXPECT_EQ(errors, QStringList({"zozadizuv: " + dir + "/missing.eml: The message file " + dir + "/missing.eml does not exist.",
                                   "zozadizuv: " + notes + ": " + notes + " is not a message file (.eml, .emlx).",
                                   "zozadizuv: " + dir + ": " + dir + " is not a message file (.eml, .emlx)."}));
    // entryList sorts by name, and the space in "Minutes (1).pdf" comes before the dot in
    // "Minutes.pdf".
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList({"Minutes (1).pdf", "Minutes.pdf"}));
    QProcess text;
    // The "-" sends the extracted text to standard output. Subject, sender and body are looked for
    // in it, so the heading is covered as well as the message.
    text.start("pdftotext", {out + "/Minutes.pdf", "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QByteArray shown = text.readAllStandardOutput();
    EXPECT_TRUE(shown.contains("Minutes"));
    EXPECT_TRUE(shown.contains("Ann <ann@example.com>"));
    EXPECT_TRUE(shown.contains("Agreed."));
    QDir(dir).removeRecursively();
}

// Two exports into one folder at once, of messages with one subject: each PDF is a file of its
// own, since a name is taken by creating the file, never by writing over one made since it was chosen.
TEST(ViewerArguments, ExportPdfNeverWritesOverAFile)
{
    char pattern[] = "/tmp/zoz-export-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const QString dir = QString::fromLocal8Bit(pattern);
    constexpr int kRuns = 2;
    constexpr int kFiles = 5;
    std::array<QStringList, kRuns> arguments;
    for (int run = 0; run < kRuns; ++run) {
        // Both runs get the same output folder, which is what makes them compete for names.
        arguments[run] = QStringList{"--export-pdf", dir + "/out"};
        for (int n = 0; n < kFiles; ++n) {
            QFile file(dir + QStringLiteral("/r%1m%2.eml").arg(run).arg(n));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            // The body names message and run, the one thing that tells these equal subjects apart
            // when the PDFs are read back.
            file.write(QStringLiteral("Subject: Same\r\n\r\nBody %1 of run %2\r\n").arg(n).arg(run).toUtf8());
            arguments[run].append(file.fileName());
        }
    }
    // Made beforehand so that the user's file below can be created before either export has
    // written anything.
    QDir().mkdir(dir + "/out");
    // A numbered name in the range that ten equal subjects run into, so the exports have to step
    // around it.
    const QString userFile = dir + "/out/Same (3).pdf";
    std::array<QProcess, kRuns> viewers;
    for (int run = 0; run < kRuns; ++run)
        viewers[run].start(QStringLiteral(ZOZ_VIEWER_PATH), arguments[run]);
    // A file the user makes while the exports run keeps its bytes.
    ASSERT_TRUE(viewers[0].waitForStarted());
    QFile made(userFile);
    // NewOnly fails if the file exists. When an export has already taken the name, madeByUser is
    // false and the checks on the user's file are left out, instead of this test overwriting a
    // PDF.
    const bool madeByUser = made.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    if (madeByUser)
        made.write("the user's");
    // Flushes the bytes to disk before they are compared below.
    made.close();
    QStringList written;
    // Waits for the runs one after the other, so written holds all paths of run 0 first, then
    // those of run 1. The output of a run that ends earlier stays buffered in its QProcess.
    for (int run = 0; run < kRuns; ++run) {
        ASSERT_TRUE(viewers[run].waitForFinished(120000));
        EXPECT_EQ(viewers[run].exitCode(), 0) << viewers[run].readAllStandardError().toStdString();
        // Keeps what follows the arrow: "r0m0.eml -> out/Same.pdf" gives "out/Same.pdf".
        for (const QString& line : QString::fromUtf8(viewers[run].readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            written.append(line.section(" -> ", 1));
    }
    ASSERT_EQ(written.size(), kRuns * kFiles);
    // A set drops duplicates, so a name reported twice would bring the size below 10.
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), kRuns * kFiles) << written.join(", ").toStdString();
    // Ten PDFs, or eleven files when the user's is among them; an overwritten file would lower the
    // number.
    EXPECT_EQ(QDir(dir + "/out").entryList(QDir::Files).size(), kRuns * kFiles + (madeByUser ? 1 : 0));
    if (madeByUser) {
        EXPECT_FALSE(written.contains(userFile));
        QFile kept(userFile);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "the user's");
    }
    for (int run = 0; run < kRuns; ++run) {
        for (int n = 0; n < kFiles; ++n) {
            // Relies on each run printing its lines in the order of its arguments: message 2 of
            // run 1 is at 1 * 5 + 2 = 7.
            const QString pdf = written[run * kFiles + n];
            QProcess text;
            text.start("pdftotext", {pdf, "-"});
            ASSERT_TRUE(text.waitForFinished(30000));
            EXPECT_TRUE(text.readAllStandardOutput().contains(QStringLiteral("Body %1 of run %2").arg(n).arg(run).toUtf8()))
                << pdf.toStdString();
        }
    }
    QDir(dir).removeRecursively();
}

// Messages are laid out while the one before is still being made into a PDF: each PDF still has
// its own text and picture (written beside its page), the lines keep the files' order and
// equal subjects get numbers in that order.
TEST(ViewerArguments, ExportPdfKeepsEachMessagesPictureTextAndPlace)
{
    char pattern[] = "/tmp/zoz-export-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const QString dir = QString::fromLocal8Bit(pattern);
    QStringList arguments = {"--export-pdf", dir + "/out"};
    QStringList expected;
    for (int n = 0; n < 6; ++n) {
        QFile file(dir + QStringLiteral("/m%1.eml").arg(n));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The HTML part refers to the image part by its Content-ID, written without the angle
        // brackets in the cid: address. All six messages use the same id, so a mix-up between
        // neighbours would not show as a broken link; the body number is what differs.
        file.write(QStringLiteral("Subject: Picture\r\nMIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=b\r\n\r\n"
                                  "--b\r\nContent-Type: text/html\r\n\r\n<p>Body %1</p><img src=\"cid:pic@x\">\r\n"
                                  "--b\r\nContent-Type: image/png\r\nContent-ID: <pic@x>\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                                  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==\r\n"
                                  "--b--\r\n")
                       .arg(n)
                       .toUtf8());
        arguments.append(file.fileName());
        // Message 0 gets Picture.pdf and message 3 gets "Picture (3).pdf", so the number in the
        // name equals the message's place.
        expected.append(file.fileName() + " -> " + dir + (n == 0 ? QStringLiteral("/out/Picture.pdf") : QStringLiteral("/out/Picture (%1).pdf").arg(n)));
    }
    QDir().mkdir(dir + "/out");
    QProcess viewer;
    viewer.start(QStringLiteral(ZOZ_VIEWER_PATH), arguments);
    ASSERT_TRUE(viewer.waitForFinished(120000));
    EXPECT_EQ(viewer.exitCode(), 0) << viewer.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(viewer.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Stops here on a difference, because the loop below indexes lines by message number.
    ASSERT_EQ(lines, expected);
    for (int n = 0; n < 6; ++n) {
        const QString pdf = lines[n].section(" -> ", 1);
        QProcess text, images;
        text.start("pdftotext", {pdf, "-"});
        images.start("pdfimages", {"-list", pdf});
        // Both tools read the same finished PDF, so they can run side by side.
        ASSERT_TRUE(text.waitForFinished(30000) && images.waitForFinished(30000));
        // Text n has to be in the PDF of line n, which would fail if a page were printed after the
        // next message had replaced it.
        EXPECT_TRUE(text.readAllStandardOutput().contains(QStringLiteral("Body %1").arg(n).toUtf8())) << n;
        EXPECT_EQ(images.readAllStandardOutput().count('\n'), 3) << n;  // two heading lines and the picture
    }
    QDir(dir).removeRecursively();
}

}  // namespace
