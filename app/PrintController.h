#pragma once

#include "preview/MessagePrinter.h"

#include <QObject>
#include <QString>

#include <memory>

class MainWindow;
class QPrinter;

// Print and Export to PDF for the message on show: the page the preview made and the header
// shown above it, the print dialog, the PDF's name and the message box for a failure.
class PrintController : public QObject {
    Q_OBJECT
public:
    explicit PrintController(MainWindow* window);
    ~PrintController() override;

    // The previewed message's page with its header; an empty page leaves nothing to print.
    void setPage(const QString& page, const PrintHeader& header);
    void clearPage() { m_page.clear(); }

    void print();
    void exportPdf();

private:
    MessagePrinter& printer();
    void tellResult(bool ok, const QString& reason);

    MainWindow* m_window;
    QString m_page;  // "" while there is none to print
    PrintHeader m_header;
    MessagePrinter* m_printer = nullptr;
    std::unique_ptr<QPrinter> m_qprinter;  // kept while a print runs
};
