#include "preview/MessagePrinter.h"
#include "preview/rendering/PreviewFiles.h"
#include "tests/preview/web/LoopbackServer.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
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

// The print page is the message's page in black on white; the header is not in it.
TEST(MessagePrinter, PrintPageAddsOnlyThePrintColoursAfterTheBodyTag)
{
    const struct {
        const char* label;
        QString page;
        QString before;  // what stays before the inserted style
        QString after;   // what follows it
    } cases[] = {
        {"body with attributes", "<html><head></head><BODY class='x'><p>hi</p></body></html>",
         "<html><head></head><BODY class='x'>", "<p>hi</p></body></html>"},
        {"no body tag", "<p>hi</p>", "", "<p>hi</p>"},
    };
    for (const auto& c : cases) {
        const QString html = MessagePrinter::printPageHtml(c.page);
        EXPECT_EQ(html, c.before + "<style>html,body{color:#000 !important;background:#fff !important}</style>" +
                            c.after)
            << c.label;
    }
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

    // The PDF's text, of page `page` alone when it is given.
    static QString pdfText(const QString& path, int page = 0)
    {
        QStringList arguments{path, "-"};
        if (page > 0)
            arguments = QStringList{"-f", QString::number(page), "-l", QString::number(page)} + arguments;
        QProcess text;
        text.start("pdftotext", arguments);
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

// The header is laid out outside the message's document: a style that hides the header of a
// page, a forged "From:" and a comment opened before the body tag change nothing on its page.
TEST_F(MessagePrinterPdf, TheMessageCannotHideOrForgeTheHeader)
{
    const QStringList bodies = {
        "<html><head><style>.zoz-print-header,h1,table{display:none !important}</style></head><body>"
        "<p>From: ceo@bank.example</p></body></html>",
        "<!--<body>--><p>From: ceo@bank.example</p>",
        "<style>@page{margin:0}body{margin:0}</style><div style='position:fixed;top:0;left:0;width:100%;height:100%;"
        "background:#fff'>From: ceo@bank.example</div>",
    };
    for (const QString& body : bodies) {
        const QString page = writePage(body);
        const QString target = QString::fromStdString(m_out.join("forged.pdf"));
        QFile::remove(target);
        const auto [ok, reason] = exportPdf(page, target);
        ASSERT_TRUE(ok) << reason.toStdString();
        const QString first = pdfText(target, 1);
        EXPECT_TRUE(first.contains("Quarterly <b>report</b>")) << body.toStdString() << "\n" << first.toStdString();
        EXPECT_TRUE(first.contains("Ann <ann@example.com>")) << body.toStdString();
        EXPECT_TRUE(first.contains("Bob <bob@example.com>")) << body.toStdString();
        EXPECT_TRUE(first.contains("Tue,03 Dec 2019 10:00:00")) << body.toStdString();
        EXPECT_TRUE(first.contains("report.pdf; a&b.txt")) << body.toStdString();
        EXPECT_TRUE(first.contains("Cy <cy@example.com>")) << body.toStdString();
        EXPECT_TRUE(first.contains("List <list@example.com>")) << body.toStdString();
        EXPECT_FALSE(first.contains("ceo@bank.example")) << body.toStdString();
        EXPECT_TRUE(pdfText(target).contains("From: ceo@bank.example")) << body.toStdString();  // the body follows
    }
}

// Printing to a file gives the same PDF as the export: the header's page, then the body as text.
TEST_F(MessagePrinterPdf, PrintingToAFileWritesTheHeaderAndTheBody)
{
    const QString page = writePage(QStringLiteral("<p>Printed body</p>"));
    const QString target = QString::fromStdString(m_out.join("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    MessagePrinter messagePrinter;
    std::optional<std::pair<bool, QString>> result;
    messagePrinter.print(page, kHeader, &printer, [&](bool ok, const QString& reason) { result = {ok, reason}; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 60000));
    ASSERT_TRUE(result->first) << result->second.toStdString();
    EXPECT_TRUE(pdfText(target, 1).contains("Ann <ann@example.com>"));
    EXPECT_TRUE(pdfText(target).contains("Printed body"));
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
