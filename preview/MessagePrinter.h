#pragma once

#include "preview/rendering/AttachmentFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QWebEngineView;

// The header a printed message carries above its body.
struct PrintHeader {
    QString subject;
    QString from;
    QString to;
    QString date;
    QStringList attachments;
    QString cc;       // "" when the message has none
    QString replyTo;  // "" when the message has none, or it is the sender
};

// Prints a previewed message, or writes it as a PDF. The body goes through the HTML view's own
// engine: a print page beside the message's page (so its pictures come along) holds it in black
// on white whatever the look, and loads under the same rules as the preview, so nothing remote is
// fetched. The header is laid out by Qt on pages of its own before the body's, outside the
// message's document, so no style or markup of the message can hide or forge it. The print page
// is read and written on a pool thread; the engine's part runs on the window's thread.
class MessagePrinter : public QObject {
    Q_OBJECT
public:
    // `reason` says why the job failed; it is empty when the user chose to write nothing.
    using Done = std::function<void(bool ok, const QString& reason)>;
    // Asked on the window's thread when the PDF's name is taken: how to write it
    // (ExistingFile::Replace or KeepBoth), or ExistingFile::Refuse to write nothing.
    using TakenName = std::function<ExistingFile(const QString& name, const QString& folder)>;

    explicit MessagePrinter(QObject* parent = nullptr);
    ~MessagePrinter() override;

    // Writes the PDF to `target`, as an attachment is saved: never through a link, no partial file
    // on a failure. A file there is replaced, unless `whenTaken` is given: it is then asked, once
    // the PDF is made, and a kept file puts the new one under the first free "name (n).pdf". One
    // job at a time: a job asked for while another runs is refused through its `done`.
    void exportPdf(const QString& pagePath, const PrintHeader& header, const QString& target, Done done,
                   TakenName whenTaken = {});
    void print(const QString& pagePath, const PrintHeader& header, QPrinter* printer, Done done);
    bool isBusy() const { return static_cast<bool>(m_done); }
    // Where the last PDF that was written went (a kept name has a number), for the job's `done`.
    const QString& writtenPdf() const { return m_writtenPdf; }

    // The print page's HTML: `pageHtml` with the print colours after its <body> tag.
    static QString printPageHtml(const QString& pageHtml);

signals:
    // The engine has laid the print page out: the message's files are no longer read.
    void pageLaidOut();

private:
    struct FileWork;
    bool start(Done& done);
    void loadPrintPage(const QString& pagePath, std::function<void()> whenLoaded);
    void joinAndSave(const PrintHeader& header, const QByteArray& body, const QString& target, TakenName whenTaken);
    void printPages(const PrintHeader& header, const QByteArray& body, QPrinter* printer);
    void showPrintPage(const QString& path, std::function<void()> whenLoaded);
    void savePdf(const QByteArray& pdf, const QString& target, ExistingFile existing, TakenName whenTaken);
    void finish(bool ok, const QString& reason);

    QWebEngineView* m_view;
    QString m_printPagePath;
    QString m_writtenPdf;
    std::shared_ptr<FileWork> m_fileWork;  // the running job's file work, on a pool thread
    Done m_done;
};
