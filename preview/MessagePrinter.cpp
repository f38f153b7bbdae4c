#include "preview/MessagePrinter.h"

#include "base/FileWrite.h"
#include "preview/rendering/PreviewFiles.h"
#include "preview/web/PreviewWebEngine.h"
#include "preview/web/PreviewWebPage.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>
#include <QUuid>
#include <QWebEngineView>
#include <QtConcurrent/QtConcurrentRun>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>

namespace {

// Black on white for the page itself; the message's own colours stay where it sets them.
const char kPrintStyle[] = "<style>html,body{color:#000 !important;background:#fff !important}</style>";

// The pages' size and margins, of the header's pages and the body's alike.
QPageLayout printLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QString headerRow(const QString& caption, const QString& value)
{
    if (value.isEmpty())
        return {};
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(caption, value.toHtmlEscaped());
}

QString headerHtml(const PrintHeader& header)
{
    QString html = QStringLiteral("<p style=\"font-size:14pt;font-weight:bold\">") + header.subject.toHtmlEscaped() +
                   QStringLiteral("</p><table cellspacing=\"0\" cellpadding=\"2\">");
    html += headerRow(QStringLiteral("From:"), header.from);
    html += headerRow(QStringLiteral("To:"), header.to);
    html += headerRow(QStringLiteral("Cc:"), header.cc);
    html += headerRow(QStringLiteral("Reply-To:"), header.replyTo);
    html += headerRow(QStringLiteral("Date:"), header.date);
    html += headerRow(QStringLiteral("Attachments:"), header.attachments.join(QStringLiteral("; ")));
    return html + QStringLiteral("</table>");
}

// Lays the header out on `device`'s pages from the current one on, as many as it takes, and
// rules it off. `painter` is active on `device`.
void drawHeaderPages(const PrintHeader& header, QPagedPaintDevice& device, QPainter& painter)
{
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    QFont font(QStringLiteral("sans-serif"));
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setHtml(headerHtml(header));
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    document.setPageSize(page.size());
    const int pages = document.pageCount();
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            device.newPage();
        const QRectF shown(0, index * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        // Black on white whatever the look: the application's palette would give a dark look's light text.
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        context.clip = shown;
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    const qreal below = document.size().height() - (pages - 1) * page.height();
    painter.drawLine(QPointF(0, below), QPointF(page.width(), below));
}

// Each page of `document` on a page of its own after the current one, as a picture of at most
// 300 dots an inch (a printer's resolution would make pictures of hundreds of megabytes).
void drawPdfPages(QPdfDocument& document, QPrinter& printer, QPainter& painter)
{
    const int dpi = printer.resolution();
    const QRect paper = printer.pageLayout().fullRectPixels(dpi);
    const QPoint paintOrigin = printer.pageLayout().paintRectPixels(dpi).topLeft();
    for (int index = 0; index < document.pageCount(); ++index) {
        printer.newPage();
        const QSizeF points = document.pagePointSize(index);
        const qreal scale = std::min(dpi, 300) / 72.0;
        const QImage image = document.render(index, (points * scale).toSize());
        painter.drawImage(QRect(paper.topLeft() - paintOrigin, paper.size()), image);
    }
}

// The header as a PDF of its own: pages drawn by Qt from the header's texts alone, so nothing
// of the message (its styles, its markup) can hide or change them.
QByteArray headerPdf(const PrintHeader& header)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(printLayout());
        writer.setResolution(300);
        writer.setTitle(header.subject);
        QPainter painter(&writer);
        drawHeaderPages(header, writer, painter);
    }
    return bytes;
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
PrintPageFile writePrintPage(const QString& pagePath)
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
    const QByteArray bytes = QByteArray::fromStdString(pageFileBytes(MessagePrinter::printPageHtml(page).toStdU16String()));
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

// `front`'s pages followed by `back`'s, as one PDF; empty when either cannot be read.
QByteArray joinPdfs(const QByteArray& front, const QByteArray& back)
{
    try {
        QPDF joined;
        joined.processMemoryFile("header", front.constData(), static_cast<size_t>(front.size()));
        QPDF body;
        body.processMemoryFile("body", back.constData(), static_cast<size_t>(back.size()));
        QPDFPageDocumentHelper pages(joined);
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(body).getAllPages())
            pages.addPage(page, false);
        QPDFWriter writer(joined);
        writer.setOutputMemory();
        writer.setStaticID(false);
        writer.write();
        std::unique_ptr<Buffer> written(writer.getBuffer());
        return QByteArray(reinterpret_cast<const char*>(written->getBuffer()), static_cast<qsizetype>(written->getSize()));
    } catch (const std::exception&) {
        return {};  // the library reports a damaged PDF by throwing
    }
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

QString MessagePrinter::printPageHtml(const QString& pageHtml)
{
    const QString insert = QLatin1String(kPrintStyle);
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
void MessagePrinter::loadPrintPage(const QString& pagePath, std::function<void()> whenLoaded)
{
    auto work = std::make_shared<FileWork>();
    m_fileWork = work;
    QtConcurrent::run([work, pagePath] {
        PrintPageFile file = writePrintPage(pagePath);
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
    loadPrintPage(pagePath, [this, header, target, whenTaken] {
        m_view->page()->printToPdf([this, header, target, whenTaken](const QByteArray& body) {
            if (body.isEmpty()) {
                finish(false, QStringLiteral("The PDF could not be made."));
                return;
            }
            joinAndSave(header, body, target, whenTaken);
        }, printLayout());
    });
}

// The header's pages go first, then the body's; the join runs off the window's thread.
void MessagePrinter::joinAndSave(const PrintHeader& header, const QByteArray& body, const QString& target,
                                 TakenName whenTaken)
{
    QtConcurrent::run([front = headerPdf(header), body] { return joinPdfs(front, body); })
        .then(this, [this, target, whenTaken](const QByteArray& pdf) {
            if (pdf.isEmpty()) {
                finish(false, QStringLiteral("The PDF could not be made."));
                return;
            }
            savePdf(pdf, target, whenTaken ? ExistingFile::Refuse : ExistingFile::Replace, whenTaken);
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
    loadPrintPage(pagePath, [this, header, printer] {
        m_view->page()->printToPdf([this, header, printer](const QByteArray& body) {
            if (body.isEmpty()) {
                finish(false, QStringLiteral("The message could not be printed."));
                return;
            }
            // Printing to a file writes the PDF itself, its text still text.
            if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
                joinAndSave(header, body, printer->outputFileName(), {});
            else
                printPages(header, body, printer);
        }, printer->pageLayout());
    });
}

// The header drawn by Qt on the first pages, then the body's pages as the engine laid them out.
void MessagePrinter::printPages(const PrintHeader& header, const QByteArray& body, QPrinter* printer)
{
    auto document = std::make_shared<QPdfDocument>();
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    const auto printLoaded = [this, header, printer, document, buffer] {
        if (document->status() != QPdfDocument::Status::Ready) {
            finish(false, QStringLiteral("The message could not be printed."));
            return;
        }
        QPainter painter;
        if (!painter.begin(printer)) {
            finish(false, QStringLiteral("The message could not be printed."));
            return;
        }
        drawHeaderPages(header, *printer, painter);
        drawPdfPages(*document, *printer, painter);
        const bool ok = painter.end();
        finish(ok, ok ? QString() : QStringLiteral("The message could not be printed."));
    };
    document->load(buffer.get());
    if (document->status() == QPdfDocument::Status::Ready || document->status() == QPdfDocument::Status::Error) {
        printLoaded();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(document.get(), &QPdfDocument::statusChanged, this, [connection, printLoaded](QPdfDocument::Status status) {
        if (status != QPdfDocument::Status::Ready && status != QPdfDocument::Status::Error)
            return;
        disconnect(*connection);
        printLoaded();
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
