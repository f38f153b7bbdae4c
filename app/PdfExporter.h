#pragma once

#include "preview/rendering/PreviewSession.h"

#include <QObject>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class MessagePrinter;
struct PreviewPage;

// `zozadizuv --export-pdf DIR FILE...`: each message rendered as the preview renders
// it and written as a PDF with its header, named after its subject (" (1)" on a
// clash), without a window. It works in a temporary folder of its own, so a running
// viewer's preview folder and store are left alone.
//
// Two print views take turns: while the engine makes one message's PDF, the next
// message is rendered and laid out in the other. The preview folder holds one message
// at a time, so the next is rendered only once the engine has laid out the one before.
class PdfExporter : public QObject {
    Q_OBJECT
public:
    // What became of one file: the PDF's path, or "" with the reason (a sentence).
    struct Result {
        std::u16string pdf;
        std::u16string reason;
    };
    using Report = std::function<void(const std::u16string& messageFile, const Result& result)>;

    explicit PdfExporter(std::u16string outputFolder);
    ~PdfExporter() override;

    // Opens the mail component's store; false with the reason.
    bool start(std::u16string& reason);
    // Exports every file and returns when all are done; `report` hears of each in the files' order.
    void exportFiles(const std::vector<std::u16string>& files, Report report);

private:
    void startNext();
    bool startFile(size_t index, MessagePrinter* printer);
    MessagePrinter* idlePrinter() const;
    void finishFile(size_t index, Result result);
    std::u16string freeTarget(const std::u16string& subject) const;

    std::u16string m_outputFolder;
    PreviewSession m_session;
    std::array<MessagePrinter*, 2> m_printers{};
    MessagePrinter* m_folderUser = nullptr;  // the printer whose page the preview folder holds
    std::vector<std::u16string> m_files;
    std::vector<std::optional<Result>> m_results;
    size_t m_nextFile = 0;
    size_t m_reported = 0;
    std::set<std::u16string> m_reservedTargets;  // PDFs being made, not yet on disk
    Report m_report;
    std::function<void()> m_allDone;
};

// The whole run: arguments already parsed; forces the offscreen platform. 0 when every
// file was written, 1 when any failed (the reasons on stderr), 2 when nothing could start.
int runPdfExport(int argc, char** argv, const std::u16string& outputFolder, const std::vector<std::u16string>& files);
