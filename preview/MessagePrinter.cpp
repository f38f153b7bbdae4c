#include "preview/MessagePrinter.h"

#include "preview/rendering/PreviewFiles.h"
#include "preview/web/PreviewWebEngine.h"
#include "preview/web/PreviewWebPage.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>
#include <QWebEngineView>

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
    html += headerRow(QStringLiteral("Date:"), header.date);
    html += headerRow(QStringLiteral("Attachments:"), header.attachments.join(QStringLiteral("; ")));
    return html + QStringLiteral("</table></div>");
}

// The page as the preview wrote it: UTF-16LE after a byte-order mark, or UTF-8.
QString readPage(const QString& path, bool& ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    return QString::fromUtf8(bytes);
}

}  // namespace

MessagePrinter::MessagePrinter(QObject* parent) : QObject(parent), m_view(new QWebEngineView)
{
    m_view->setPage(new PreviewWebPage(previewWebProfile(), previewPageFolder(), m_view));
    m_view->setAttribute(Qt::WA_DontShowOnScreen);
}

MessagePrinter::~MessagePrinter()
{
    m_done = nullptr;  // a print cut short by closing tells nobody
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

bool MessagePrinter::loadPrintPage(const QString& pagePath, const PrintHeader& header, std::function<void()> whenLoaded)
{
    bool read = false;
    const QString page = readPage(pagePath, read);
    if (!read) {
        finish(false, QStringLiteral("The message's page %1 cannot be read.").arg(pagePath));
        return false;
    }
    // Beside the page, so that the pictures it names load and the preview's rules let it in.
    m_printPagePath = QFileInfo(pagePath).absolutePath() + QStringLiteral("/print-") +
                      QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".html");
    QFile out(m_printPagePath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(QByteArray::fromStdString(pageFileBytes(printPageHtml(page, header).toStdU16String()))) < 0) {
        finish(false, QStringLiteral("The print page %1 cannot be written (%2).").arg(m_printPagePath, out.errorString()));
        return false;
    }
    out.close();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_view, &QWebEngineView::loadFinished, this, [this, connection, whenLoaded](bool ok) {
        disconnect(*connection);
        if (ok)
            whenLoaded();
        else
            finish(false, QStringLiteral("The message could not be laid out for printing."));
    });
    m_view->load(QUrl::fromLocalFile(m_printPagePath));
    return true;
}

void MessagePrinter::exportPdf(const QString& pagePath, const PrintHeader& header, const QString& target, Done done)
{
    m_done = std::move(done);
    loadPrintPage(pagePath, header, [this, target] {
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                 QPageLayout::Millimeter);
        m_view->page()->printToPdf([this, target](const QByteArray& pdf) {
            if (pdf.isEmpty()) {
                finish(false, QStringLiteral("The PDF could not be made."));
                return;
            }
            // Written aside and renamed at the end: a failure leaves no partial file.
            QSaveFile file(target);
            if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
                finish(false, QStringLiteral("%1 cannot be written (%2).").arg(target, file.errorString()));
                return;
            }
            finish(true, QString());
        }, layout);
    });
}

void MessagePrinter::print(const QString& pagePath, const PrintHeader& header, QPrinter* printer, Done done)
{
    m_done = std::move(done);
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
