#include "preview/MessagePrinter.h"
#include "preview/rendering/PreviewFiles.h"
#include "tests/preview/web/LoopbackServer.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThreadPool>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

const PrintHeader kHeader{QStringLiteral("Quarterly <b>report</b>"), QStringLiteral("Ann <ann@example.com>"),
                          QStringLiteral("Bob <bob@example.com>"), QStringLiteral("Tue,03 Dec 2019 10:00:00"),
                          {QStringLiteral("report.pdf"), QStringLiteral("a&b.txt")},
                          QStringLiteral("Cy <cy@example.com>"), QStringLiteral("List <list@example.com>")};

TEST(MessagePrinter, PrintPageCarriesTheHeaderAsTextAfterTheBodyTag)
{
    const struct {
        const char* label;
        QString page;
        QString before;  // what stays before the inserted header
        QString after;   // what follows it
    } cases[] = {
        {"body with attributes", "<html><head></head><BODY class='x'><p>hi</p></body></html>",
         "<html><head></head><BODY class='x'>", "<p>hi</p></body></html>"},
        {"no body tag", "<p>hi</p>", "", "<p>hi</p>"},
    };
    for (const auto& c : cases) {
        const QString html = MessagePrinter::printPageHtml(c.page, kHeader);
        EXPECT_TRUE(html.startsWith(c.before + "<style>")) << c.label;
        EXPECT_TRUE(html.endsWith(c.after)) << c.label;
        EXPECT_TRUE(html.contains("<h1>Quarterly &lt;b&gt;report&lt;/b&gt;</h1>")) << c.label;
        EXPECT_TRUE(html.contains("<td>Ann &lt;ann@example.com&gt;</td>")) << c.label;
        EXPECT_TRUE(html.contains("<td>report.pdf; a&amp;b.txt</td>")) << c.label;
        EXPECT_TRUE(html.contains("<tr><th>Cc:</th><td>Cy &lt;cy@example.com&gt;</td></tr>")) << c.label;
        EXPECT_TRUE(html.contains("<tr><th>Reply-To:</th><td>List &lt;list@example.com&gt;</td></tr>")) << c.label;
        EXPECT_TRUE(html.contains("color:#000 !important;background:#fff !important")) << c.label;
    }
    PrintHeader bare;
    bare.subject = "s";
    EXPECT_FALSE(MessagePrinter::printPageHtml("<body>", bare).contains("<tr>"));  // empty fields are left out
}

class MessagePrinterPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = QString::fromStdU16String(preparePreviewFolder());
        ASSERT_FALSE(m_folder.isEmpty());
    }

    // A page as the preview writes it: UTF-16LE after a byte-order mark.
    QString writePage(const QString& html) const
    {
        const QString path = m_folder + QStringLiteral("/{GUID}.eml.html");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xFE", 2);
        file.write(reinterpret_cast<const char*>(html.utf16()), html.size() * 2);
        return path;
    }

    // Runs the export and waits (a bound against a hang, not a timing) for its end.
    static std::pair<bool, QString> exportPdf(const QString& page, const QString& target)
    {
        MessagePrinter printer;
        std::optional<std::pair<bool, QString>> result;
        printer.exportPdf(page, kHeader, target, [&](bool ok, const QString& reason) { result = {ok, reason}; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 60000));
        return result.value_or(std::pair<bool, QString>{false, "no answer"});
    }

    static QString pdfText(const QString& path)
    {
        QProcess text;
        text.start("pdftotext", {path, "-"});
        text.waitForFinished(30000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    QString m_folder;
    TempDir m_out;
};

TEST_F(MessagePrinterPdf, WritesThePdfWithTheHeaderAndLoadsNothingRemote)
{
    LoopbackServer server;
    const QString page = writePage(QStringLiteral("<html><body><p>Hello w\u00F6rld</p><img src='%1pixel.png'>"
                                                  "<link rel='stylesheet' href='%1style.css'></body></html>")
                                       .arg(server.base()));
    const QString target = QString::fromStdString(m_out.join("report.pdf"));
    const auto [ok, reason] = exportPdf(page, target);
    ASSERT_TRUE(ok) << reason.toStdString();
    const QString text = pdfText(target);
    EXPECT_TRUE(text.contains("Quarterly <b>report</b>")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Hello w\u00F6rld")));
    EXPECT_TRUE(text.contains("report.pdf; a&b.txt"));
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files), QStringList{"{GUID}.eml.html"});  // the print page is gone
}

TEST_F(MessagePrinterPdf, AFolderThatCannotBeWrittenIsToldAndLeavesNoFile)
{
    const QString page = writePage(QStringLiteral("<p>x</p>"));
    const std::string locked = m_out.makeDir("locked");
    ::chmod(locked.c_str(), 0500);
    if (::access(locked.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running as root: every folder can be written";
    const QString target = QString::fromStdString(locked) + "/m.pdf";
    const auto [ok, reason] = exportPdf(page, target);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(reason.startsWith(target + " cannot be written (")) << reason.toStdString();
    EXPECT_TRUE(QDir(QString::fromStdString(locked)).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A taken name is asked about once the PDF is made: Replace puts it in the old file's place, Keep
// Both under the first free numbered name, and no answer writes nothing and tells nothing.
TEST_F(MessagePrinterPdf, ATakenNameIsReplacedKeptBesideOrLeftAsAnswered)
{
    struct Case {
        ExistingFile answer;
        const char* written;  // "" for nothing
        bool ok;
    };
    const std::vector<Case> cases = {
        {ExistingFile::Replace, "m.pdf", true},
        {ExistingFile::KeepBoth, "m (2).pdf", true},
        {ExistingFile::Refuse, "", false},
    };
    const QString page = writePage(QStringLiteral("<p>Asked</p>"));
    for (const Case& c : cases) {
        const std::string folderName = "out" + std::to_string(static_cast<int>(c.answer));
        const std::string out = m_out.makeDir(folderName);
        for (const char* taken : {"/m.pdf", "/m (1).pdf"})
            m_out.write(folderName + taken, "older");
        QStringList asked;
        std::optional<std::pair<bool, QString>> result;
        MessagePrinter printer;
        printer.exportPdf(
            page, kHeader, QString::fromStdString(out + "/m.pdf"),
            [&](bool ok, const QString& reason) { result = {ok, reason}; },
            [&](const QString& name, const QString& folder) {
                asked.append(folder + "/" + name);
                return c.answer;
            });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 60000));
        EXPECT_EQ(result->first, c.ok) << result->second.toStdString();
        EXPECT_TRUE(result->second.isEmpty()) << result->second.toStdString();
        EXPECT_EQ(asked, QStringList{QString::fromStdString(out + "/m.pdf")});
        QStringList expected{"m (1).pdf", "m.pdf"};
        if (*c.written && !expected.contains(c.written))
            expected.append(c.written);
        expected.sort();
        EXPECT_EQ(QDir(QString::fromStdString(out)).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        for (const QString& name : expected) {
            const bool isNew = name == c.written;
            EXPECT_EQ(pdfText(QString::fromStdString(out) + "/" + name).contains("Asked"), isNew) << name.toStdString();
        }
    }
}

// One job at a time: a second one asked for while the first runs is refused at once, and the
// first still gives its PDF.
TEST_F(MessagePrinterPdf, ASecondJobWhileOneRunsIsRefusedAndTheFirstIsWritten)
{
    const QString page = writePage(QStringLiteral("<p>First</p>"));
    const QString first = QString::fromStdString(m_out.join("first.pdf"));
    const QString second = QString::fromStdString(m_out.join("second.pdf"));
    MessagePrinter printer;
    std::optional<std::pair<bool, QString>> firstResult, secondResult;
    printer.exportPdf(page, kHeader, first, [&](bool ok, const QString& reason) { firstResult = {ok, reason}; });
    EXPECT_TRUE(printer.isBusy());
    printer.exportPdf(page, kHeader, second, [&](bool ok, const QString& reason) { secondResult = {ok, reason}; });
    ASSERT_TRUE(secondResult.has_value());
    EXPECT_FALSE(secondResult->first);
    EXPECT_TRUE(secondResult->second.contains("still being printed")) << secondResult->second.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstResult.has_value(); }, 60000));
    EXPECT_TRUE(firstResult->first) << firstResult->second.toStdString();
    EXPECT_TRUE(pdfText(first).contains("First"));
    EXPECT_FALSE(QFile::exists(second));
}

// The print page is written on a pool thread: a printer closed meanwhile tells nobody and
// leaves no print page in the preview folder; a page removed since (another message was
// selected) is told as such.
TEST_F(MessagePrinterPdf, ClosedPrinterLeavesNoPrintPageAndAVanishedPageIsTold)
{
    const QString page = writePage(QStringLiteral("<p>") + QString(4 << 20, QLatin1Char('x')) + QStringLiteral("</p>"));
    bool told = false;
    {
        MessagePrinter printer;
        printer.exportPdf(page, kHeader, QString::fromStdString(m_out.join("m.pdf")), [&](bool, const QString&) { told = true; });
    }
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50);
    EXPECT_FALSE(told);
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files), QStringList{"{GUID}.eml.html"});

    QFile::remove(page);
    const auto [ok, reason] = exportPdf(page, QString::fromStdString(m_out.join("gone.pdf")));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(reason.startsWith("Another message was selected")) << reason.toStdString();
    EXPECT_TRUE(QDir(m_folder).entryList(QDir::Files).isEmpty());
}

}  // namespace
