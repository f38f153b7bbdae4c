#pragma once

#include "preview/rendering/PreviewSession.h"

#include <string>
#include <vector>

class MessagePrinter;

// `zozadizuv --export-pdf DIR FILE...`: each message rendered as the preview renders
// it and written as a PDF with its header, named after its subject (" (1)" on a
// clash), without a window. It works in a temporary folder of its own, so a running
// viewer's preview folder and store are left alone.
class PdfExporter {
public:
    explicit PdfExporter(std::u16string outputFolder);
    ~PdfExporter();

    // Opens the mail component's store; false with the reason.
    bool start(std::u16string& reason);
    // The PDF's path, or "" with the reason (a sentence).
    std::u16string exportFile(const std::u16string& messageFile, std::u16string& reason);

private:
    std::u16string freeTarget(const std::u16string& subject) const;

    std::u16string m_outputFolder;
    PreviewSession m_session;
    MessagePrinter* m_printer;
};

// The whole run: arguments already parsed; forces the offscreen platform. 0 when every
// file was written, 1 when any failed (the reasons on stderr), 2 when nothing could start.
int runPdfExport(int argc, char** argv, const std::u16string& outputFolder, const std::vector<std::u16string>& files);
