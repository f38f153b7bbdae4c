#include "preview/MessagePrinter.h"

#include "base/FileWrite.h"
#include "preview/rendering/PreviewFiles.h"
#include "preview/web/PreviewWebEngine.h"
#include "preview/web/PreviewWebPage.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QUrl>
#include <QUuid>
#include <QWebEngineView>
#include <QtConcurrent/QtConcurrentRun>

#include <mutex>
#include <string_view>

namespace {

// Black on white for the page itself; the message's own colours stay where it sets them.
const char kPrintStyle[] =
    "<style>html,body{color:#000 !important;background:#fff !important}"
    ".zoz-print-header{font-family:sans-serif;font-size:10pt;border-bottom:1px solid #000;"
    "margin-bottom:12pt;padding-bottom:6pt}"
    ".zoz-print-header h1{font-size:14pt;margin:0 0 6pt 0}"
    ".zoz-print-header th{text-align:left;vertical-align:top;padding-right:8pt;font-weight:bold}"
    "</style>";

QString headerRow(const QString& caption, const QString& value)
{
    if (value.isEmpty())
        return {};
    return QStringLiteral("<tr><th>%1</th><td>%2</td></tr>").arg(caption, value.toHtmlEscaped());
}

QString headerHtml(const PrintHeader& header)
{
    QString html = QStringLiteral("<div class=\"zoz-print-header\"><h1>") + header.subject.toHtmlEscaped() +
                   QStringLiteral("</h1><table>");
    html += headerRow(QStringLiteral("From:"), header.from);
    html += headerRow(QStringLiteral("To:"), header.to);
    html += headerRow(QStringLiteral("Cc:"), header.cc);
    html += headerRow(QStringLiteral("Reply-To:"), header.replyTo);
    html += headerRow(QStringLiteral("Date:"), header.date);
    html += headerRow(QStringLiteral("Attachments:"), header.attachments.join(QStringLiteral("; ")));
    return html + QStringLiteral("</table></div>");
}

// The page as the preview wrote it: UTF-16LE after a byte-order mark, or UTF-8.
QString readPage(const QString& path, bool& ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    if (!ok)
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    return QString::fromUtf8(bytes);
}

// The print page the pool thread wrote, or why there is none.
struct PrintPageFile {
    QString path;
    QString failure;
};

// Beside the page, so that the pictures it names load and the preview's rules let it in.
PrintPageFile writePrintPage(const QString& pagePath, const PrintHeader& header)
{
    bool read = false;
    const QString page = readPage(pagePath, read);
    if (!read && !QFileInfo::exists(pagePath))
        return {{}, QStringLiteral("Another message was selected before this one was ready to print; select it and "
                                   "try again.")};
    if (!read)
        return {{}, QStringLiteral("The message's page %1 cannot be read.").arg(pagePath)};
    PrintPageFile file{QFileInfo(pagePath).absolutePath() + QStringLiteral("/print-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".html"),
                       {}};
    QFile out(file.path);
    const QByteArray bytes = QByteArray::fromStdString(pageFileBytes(MessagePrinter::printPageHtml(page, header).toStdU16String()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
        file.failure = QStringLiteral("The print page %1 cannot be written (%2).").arg(file.path, out.errorString());
        if (out.isOpen())
            out.remove();
        file.path.clear();
    }
    return file;
}

// On a pool thread: the name's check and the write touch the user's folder.
SavedFile writePdf(const QByteArray& pdf, const QString& target, ExistingFile existing)
{
    const QFileInfo file(target);
    const std::string_view bytes(pdf.constData(), static_cast<std::size_t>(pdf.size()));
    const auto write = [bytes](const std::string& path, int* error, int mode) {
        return writeNewFile(path, bytes, error, mode);
    };
    return saveAttachmentFile(write, QFile::encodeName(file.absolutePath()).toStdString(),
                              QFile::encodeName(file.fileName()).toStdString(), existing);
}

}  // namespace

// A job whose printer went away while its page was being written removes that page itself.
struct MessagePrinter::FileWork {
    std::mutex lock;
    bool abandoned = false;
    QString written;
};

MessagePrinter::MessagePrinter(QObject* parent) : QObject(parent), m_view(new QWebEngineView)
{
    m_view->setPage(new PreviewWebPage(previewWebProfile(), previewPageFolder(), m_view));
    m_view->setAttribute(Qt::WA_DontShowOnScreen);
}

MessagePrinter::~MessagePrinter()
{
    m_done = nullptr;  // a print cut short by closing tells nobody
    if (m_fileWork) {
        const std::lock_guard hold(m_fileWork->lock);
        m_fileWork->abandoned = true;
        if (!m_fileWork->written.isEmpty())
            QFile::remove(m_fileWork->written);
    }
    delete m_view;
    if (!m_printPagePath.isEmpty())
        QFile::remove(m_printPagePath);
}

QString MessagePrinter::printPageHtml(const QString& pageHtml, const PrintHeader& header)
{
    const QString insert = QLatin1String(kPrintStyle) + headerHtml(header);
    const qsizetype body = pageHtml.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    const qsizetype bodyEnd = body < 0 ? -1 : pageHtml.indexOf(QLatin1Char('>'), body);
    if (bodyEnd < 0)
        return insert + pageHtml;
    QString html = pageHtml;
    html.insert(bodyEnd + 1, insert);
    return html;
}

bool MessagePrinter::start(Done& done)
{
    if (isBusy()) {
        done(false, QStringLiteral("Another message is still being printed; try again when it is done."));
        return false;
    }
    m_done = std::move(done);
    return true;
}

// The page is read and the print page written on a pool thread: for a large message they are
// tens of megabytes, too long for the window's thread.
void MessagePrinter::loadPrintPage(const QString& pagePath, const PrintHeader& header, std::function<void()> whenLoaded)
{
    auto work = std::make_shared<FileWork>();
    m_fileWork = work;
    QtConcurrent::run([work, pagePath, header] {
        PrintPageFile file = writePrintPage(pagePath, header);
        const std::lock_guard hold(work->lock);
        if (work->abandoned && !file.path.isEmpty()) {
            QFile::remove(file.path);
            file.path.clear();
        }
        work->written = file.path;
        return file;
    }).then(this, [this, whenLoaded = std::move(whenLoaded)](const PrintPageFile& file) {
        m_fileWork.reset();
        if (file.path.isEmpty())
            finish(false, file.failure);
        else
            showPrintPage(file.path, whenLoaded);
    });
}

void MessagePrinter::showPrintPage(const QString& path, std::function<void()> whenLoaded)
{
    m_printPagePath = path;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_view, &QWebEngineView::loadFinished, this, [this, connection, whenLoaded](bool ok) {
        disconnect(*connection);
        if (!ok) {
            finish(false, QStringLiteral("The message could not be laid out for printing."));
            return;
        }
        emit pageLaidOut();
        whenLoaded();
    });
    m_view->load(QUrl::fromLocalFile(path));
}

void MessagePrinter::exportPdf(const QString& pagePath, const PrintHeader& header, const QString& target, Done done,
                               TakenName whenTaken)
{
    if (!start(done))
        return;
    loadPrintPage(pagePath, header, [this, target, whenTaken] {
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                 QPageLayout::Millimeter);
        m_view->page()->printToPdf([this, target, whenTaken](const QByteArray& pdf) {
            if (pdf.isEmpty()) {
                finish(false, QStringLiteral("The PDF could not be made."));
                return;
            }
            savePdf(pdf, target, whenTaken ? ExistingFile::Refuse : ExistingFile::Replace, whenTaken);
        }, layout);
    });
}

// A taken name is asked about on the window's thread, then the PDF is written again as answered.
void MessagePrinter::savePdf(const QByteArray& pdf, const QString& target, ExistingFile existing, TakenName whenTaken)
{
    QtConcurrent::run([pdf, target, existing] { return writePdf(pdf, target, existing); })
        .then(this, [this, pdf, target, whenTaken](const SavedFile& saved) {
            if (saved.exists && whenTaken) {
                const QFileInfo file(target);
                const ExistingFile answer = whenTaken(file.fileName(), file.absolutePath());
                if (answer == ExistingFile::Refuse)
                    finish(false, QString());
                else
                    savePdf(pdf, target, answer, {});
                return;
            }
            if (saved.saved)
                m_writtenPdf = QFile::decodeName(QByteArray::fromStdString(saved.path));
            finish(saved.saved, saved.saved ? QString()
                                            : QStringLiteral("%1 cannot be written (%2).")
                                                  .arg(QFile::decodeName(QByteArray::fromStdString(saved.path)),
                                                       QString::fromStdString(saved.reason)));
        });
}

void MessagePrinter::print(const QString& pagePath, const PrintHeader& header, QPrinter* printer, Done done)
{
    if (!start(done))
        return;
    loadPrintPage(pagePath, header, [this, printer] {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(m_view, &QWebEngineView::printFinished, this, [this, connection](bool ok) {
            disconnect(*connection);
            finish(ok, ok ? QString() : QStringLiteral("The message could not be printed."));
        });
        m_view->print(printer);
    });
}

void MessagePrinter::finish(bool ok, const QString& reason)
{
    if (!m_printPagePath.isEmpty())
        QFile::remove(m_printPagePath);
    m_printPagePath.clear();
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(ok, reason);
}
