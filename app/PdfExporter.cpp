#include "app/PdfExporter.h"

#include "base/NativePath.h"
#include "base/Text.h"
#include "folders/ListRow.h"
#include "folders/OpenTarget.h"
#include "mailread/AttachmentFileName.h"
#include "mailread/MessageHeaderReader.h"
#include "preview/MessagePrinter.h"
#include "preview/rendering/PreviewCycle.h"
#include "preview/rendering/PreviewFiles.h"
#include "preview/web/PreviewWebEngine.h"

#include <QApplication>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

QString qt(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

std::string shown(const std::u16string& text)
{
    return text::toUtf8(text);
}

// Standard error is for the files that failed: the web engine's account of its set-up and of the
// graphics it lacks without a display is dropped; Qt's critical and fatal messages still show.
void keepFailuresOnly(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

PdfExporter::PdfExporter(std::u16string outputFolder) : m_outputFolder(std::move(outputFolder))
{
    for (MessagePrinter*& printer : m_printers) {
        printer = new MessagePrinter(this);
        connect(printer, &MessagePrinter::pageLaidOut, this, [this, printer] {
            if (m_folderUser == printer)
                m_folderUser = nullptr;
            startNext();
        });
    }
}

PdfExporter::~PdfExporter()
{
    for (MessagePrinter* printer : m_printers)
        delete printer;
    m_session.close();
}

bool PdfExporter::start(std::u16string& reason)
{
    // Made with the folders above it when missing, as `mkdir -p` makes it.
    std::error_code error;
    const std::filesystem::path folder(pathToNative(m_outputFolder));
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder)) {
        reason = m_outputFolder + (error ? u" cannot be made (" + pathFromNative(error.message()) + u")."
                                         : std::u16string(u" is not a folder."));
        return false;
    }
    const TempFolderState temp = inspectTempFolder();
    if (!temp.usable()) {
        reason = temp.problem;
        return false;
    }
    return m_session.open(temp.path + u"/export.pst", reason) || m_session.hasSession();
}

void PdfExporter::exportFiles(const std::vector<std::u16string>& files, Report report)
{
    m_files = files;
    m_results.assign(files.size(), std::nullopt);
    m_nextFile = 0;
    m_reported = 0;
    m_report = std::move(report);
    QEventLoop wait;
    m_allDone = [&wait] { wait.quit(); };
    startNext();
    if (m_reported < m_files.size())
        wait.exec();
    m_allDone = nullptr;
}

// Starts files while the preview folder is free and a printer is idle.
void PdfExporter::startNext()
{
    while (m_nextFile < m_files.size() && !m_folderUser) {
        MessagePrinter* printer = idlePrinter();
        if (!printer)
            return;
        const size_t index = m_nextFile++;
        if (startFile(index, printer))
            m_folderUser = printer;
    }
}

MessagePrinter* PdfExporter::idlePrinter() const
{
    for (MessagePrinter* printer : m_printers) {
        if (!printer->isBusy())
            return printer;
    }
    return nullptr;
}

// Renders the file into the preview folder and hands its page to `printer`; false when
// the file is done already (it could not be rendered).
bool PdfExporter::startFile(size_t index, MessagePrinter* printer)
{
    const std::u16string& messageFile = m_files[index];
    // Refused as the viewer refuses a path that is no message file, before anything is rendered.
    const OpenTargetKind kind = classifyOpenTarget(messageFile).kind;
    if (kind != OpenTargetKind::MessageFile) {
        finishFile(index, {{}, kind == OpenTargetKind::Missing ? u"The message file " + messageFile + u" does not exist."
                                                               : messageFile + u" is not a message file (.eml, .emlx)."});
        return false;
    }
    MessageHeader header;
    ListRow row;
    readListRow(header, messageFile, row);
    const PreviewPage page = previewMessageFile(m_session, messageFile);
    if (!page.notice.empty() || page.pagePath.empty()) {
        finishFile(index, {{}, page.notice.empty() ? messageFile + u" could not be rendered." : page.notice});
        return false;
    }
    PrintHeader printed{qt(row.subject), qt(row.from), qt(row.to), qt(row.dateText), {}, qt(page.cc), qt(page.replyTo)};
    for (const std::u16string& name : page.attachmentNames)
        printed.attachments.append(qt(name));
    const std::u16string target = freeTarget(row.subject);
    m_reservedTargets.insert(target);
    // The name is taken by creating the file, never by replacing one: a file made there since it
    // was chosen (by another export, or by the user) keeps its place and the PDF gets a number.
    const auto keepBoth = [](const QString&, const QString&) { return ExistingFile::KeepBoth; };
    const auto done = [this, index, printer, target](bool ok, const QString& why) {
        m_reservedTargets.erase(target);
        if (m_folderUser == printer)
            m_folderUser = nullptr;  // it failed before its page was laid out
        finishFile(index, ok ? Result{printer->writtenPdf().toStdU16String(), {}} : Result{{}, why.toStdU16String()});
        startNext();
    };
    printer->exportPdf(qt(page.pagePath), printed, qt(target), done, keepBoth);
    return true;
}

void PdfExporter::finishFile(size_t index, Result result)
{
    m_results[index] = std::move(result);
    for (; m_reported < m_results.size() && m_results[m_reported]; ++m_reported)
        m_report(m_files[m_reported], *m_results[m_reported]);
    if (m_reported == m_files.size() && m_allDone)
        m_allDone();
}

// The subject's name, numbered while a file of that name exists in the output folder or
// another message's PDF is being made under it.
std::u16string PdfExporter::freeTarget(const std::u16string& subject) const
{
    const std::string name = messageFileName(shown(subject), ".pdf");
    for (unsigned n = 0;; ++n) {
        const std::u16string target = m_outputFolder + u"/" + pathFromNative(numberedFileName(name, n));
        if (!pathExists(target) && !m_reservedTargets.count(target))
            return target;
    }
}

int runPdfExport(int argc, char** argv, const std::u16string& outputFolder, const std::vector<std::u16string>& files)
{
    // A folder of our own for the preview's files, so a running viewer's are never touched.
    const char* base = std::getenv("TMPDIR");
    std::string work = std::string(base && *base ? base : "/tmp") + "/zozadizuv-export-XXXXXX";
    if (!::mkdtemp(work.data())) {
        std::fprintf(stderr, "zozadizuv: no temporary folder could be made in %s\n", base && *base ? base : "/tmp");
        return 2;
    }
    ::setenv("TMPDIR", work.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(keepFailuresOnly);
    prepareWebEngine();
    int status = 0;
    {
        QApplication application(argc, argv);
        PdfExporter exporter(outputFolder);
        std::u16string reason;
        if (!exporter.start(reason)) {
            std::fprintf(stderr, "zozadizuv: %s\n", shown(reason).c_str());
            status = 2;
        }
        if (status != 2) {
            exporter.exportFiles(files, [&status](const std::u16string& file, const PdfExporter::Result& result) {
                if (result.pdf.empty()) {
                    std::fprintf(stderr, "zozadizuv: %s: %s\n", shown(file).c_str(), shown(result.reason).c_str());
                    status = 1;
                } else {
                    std::printf("%s -> %s\n", shown(file).c_str(), shown(result.pdf).c_str());
                    std::fflush(stdout);
                }
            });
        }
    }
    deleteFolderTree(pathFromNative(work));
    return status;
}
