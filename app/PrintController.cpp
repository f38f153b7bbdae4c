#include "app/PrintController.h"

#include "app/MainWindow.h"
#include "mailread/AttachmentFileName.h"
#include "preview/AttachmentActions.h"
#include "preview/MessagePage.h"
#include "preview/PreviewPane.h"
#include "preview/TakenNameQuestion.h"
#include "uibase/MessageBoxes.h"
#include "uibase/SaveChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include <string>

PrintController::PrintController(MainWindow* window)
    : QObject(window)
    , m_window(window)
{
}

PrintController::~PrintController() = default;

void PrintController::setPage(const QString& page, const PrintHeader& header)
{
    m_page = page;
    m_header = header;
}

MessagePrinter& PrintController::printer()
{
    if (!m_printer)
        m_printer = new MessagePrinter(this);
    return *m_printer;
}

void PrintController::tellResult(bool ok, const QString& reason)
{
    if (!ok && !reason.isEmpty())  // no reason: the user chose to write nothing
        messageBoxes().showNotice(m_window, reason);
}

void PrintController::print()
{
    if (m_page.isEmpty() || printer().isBusy())
        return;
    m_qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(m_qprinter.get(), m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printer().print(m_page, m_header, m_qprinter.get(),
                    [this](bool ok, const QString& reason) { tellResult(ok, reason); });
}

// Suggests the subject as the name in the folder last saved to; a file already there is
// replaced only when the user says so, else both are kept under a numbered name. Whether the
// name is taken is found out where the PDF is written, off the window's thread.
void PrintController::exportPdf()
{
    if (m_page.isEmpty() || printer().isBusy())
        return;
    AttachmentActions* saving = m_window->previewView()->itemPage()->attachmentActions();
    const std::string name = messageFileName(m_header.subject.toStdString(), ".pdf");
    const QString chosen = saveChooser().chooseSaveFile(m_window, QStringLiteral("Export to PDF"),
                                                        QDir(saving->saveFolder()).filePath(QString::fromStdString(name)),
                                                        QStringLiteral("PDF files (*.pdf)"));
    if (chosen.isEmpty())
        return;
    const QFileInfo target(chosen);
    const auto done = [this, folder = target.absolutePath()](bool ok, const QString& reason) {
        if (ok || !reason.isEmpty())  // the folder is kept unless the user chose to write nothing
            m_window->previewView()->itemPage()->attachmentActions()->rememberFolder(folder);
        tellResult(ok, reason);
    };
    const auto askAboutTakenPdf = [this](const QString& taken, const QString& folder) {
        return askAboutTakenName(m_window, taken, folder, QStringLiteral("the PDF"));
    };
    printer().exportPdf(m_page, m_header, target.absoluteFilePath(), done, askAboutTakenPdf);
}

