#include "app/PdfExporter.h"

#include "base/NativePath.h"
#include "base/Text.h"
#include "folders/ListRow.h"
#include "mailread/AttachmentFileName.h"
#include "mailread/MessageHeaderReader.h"
#include "preview/MessagePrinter.h"
#include "preview/dispatch/ProgIdRegistry.h"
#include "preview/mailcomponent/MailComponent.h"
#include "preview/rendering/PreviewCycle.h"
#include "preview/rendering/PreviewFiles.h"
#include "preview/web/PreviewWebEngine.h"

#include <QApplication>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString qt(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

std::string shown(const std::u16string& text)
{
    return text::toUtf8(text);
}

}  // namespace

PdfExporter::PdfExporter(std::u16string outputFolder)
    : m_outputFolder(std::move(outputFolder)), m_printer(new MessagePrinter)
{
}

PdfExporter::~PdfExporter()
{
    delete m_printer;
    m_session.close();
}

bool PdfExporter::start(std::u16string& reason)
{
    struct stat info {};
    if (::stat(pathToNative(m_outputFolder).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        reason = m_outputFolder + u" is not a folder.";
        return false;
    }
    const TempFolderState temp = inspectTempFolder();
    if (!temp.usable()) {
        reason = temp.problem;
        return false;
    }
    return m_session.open(temp.path + u"/export.pst", reason) || m_session.hasSession();
}

// The subject's name, numbered while a file of that name exists in the output folder.
std::u16string PdfExporter::freeTarget(const std::u16string& subject) const
{
    const std::string name = messageFileName(shown(subject), ".pdf");
    for (unsigned n = 0;; ++n) {
        const std::u16string target = m_outputFolder + u"/" + pathFromNative(numberedFileName(name, n));
        if (!pathExists(target))
            return target;
    }
}

std::u16string PdfExporter::exportFile(const std::u16string& messageFile, std::u16string& reason)
{
    MessageHeader header;
    ListRow row;
    readListRow(header, messageFile, row);
    const PreviewPage page = previewMessageFile(m_session, messageFile);
    if (!page.notice.empty() || page.pagePath.empty()) {
        reason = page.notice.empty() ? messageFile + u" could not be rendered." : page.notice;
        return {};
    }
    PrintHeader printed{qt(row.subject), qt(row.from), qt(row.to), qt(row.dateText), {}};
    for (const std::u16string& name : page.attachmentNames)
        printed.attachments.append(qt(name));
    const std::u16string target = freeTarget(row.subject);
    bool ok = false;
    QString why;
    QEventLoop wait;
    m_printer->exportPdf(qt(page.pagePath), printed, qt(target), [&](bool done, const QString& failure) {
        ok = done;
        why = failure;
        wait.quit();
    });
    if (m_printer->isBusy())
        wait.exec();
    if (!ok) {
        reason = why.toStdU16String();
        return {};
    }
    return target;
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
    registerMailComponent(ProgIdRegistry::global());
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
        for (size_t i = 0; status != 2 && i < files.size(); ++i) {
            const std::u16string pdf = exporter.exportFile(files[i], reason);
            if (pdf.empty()) {
                std::fprintf(stderr, "zozadizuv: %s: %s\n", shown(files[i]).c_str(), shown(reason).c_str());
                status = 1;
            } else {
                std::printf("%s -> %s\n", shown(files[i]).c_str(), shown(pdf).c_str());
                std::fflush(stdout);
            }
        }
    }
    deleteFolderTree(pathFromNative(work));
    return status;
}
