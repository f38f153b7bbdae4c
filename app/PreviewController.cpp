#include "app/PreviewController.h"

#include "app/MainWindow.h"
#include "app/PrintController.h"
#include "preview/MessagePage.h"
#include "preview/PreviewLook.h"
#include "preview/PreviewPane.h"
#include "preview/SourceWindow.h"
#include "preview/rendering/PreviewFiles.h"
#include "uibase/MessageBoxes.h"
#include "uibase/ProductInfo.h"
#include "views/MessageListPane.h"
#include "views/MessageListView.h"

#include <QAction>
#include <QApplication>
#include <QMetaObject>

#include <utility>

PreviewController::PreviewController(MainWindow* window, PrintController* print)
    : QObject(window)
    , m_window(window)
    , m_print(print)
{
}

void PreviewController::connectPane()
{
    PreviewPane* pane = m_window->previewView();
    connect(pane->itemPage()->attachmentActions(), &AttachmentActions::enclosedMessageOpened, this,
            &PreviewController::openEnclosedMessage);
    connect(pane->itemPage(), &MessagePage::backRequested, this, &PreviewController::backToEnclosingMessage);
}

void PreviewController::stop()
{
    m_previews.reset();  // abandons a preview in progress and ends its thread
    deleteFolderTree(previewFolderPath());  // the last message's page and pictures go with the window
}

void PreviewController::showRow(int row)
{
    if (row >= 0) {
        runPreviewCycle(row);
        return;
    }
    if (m_previews)
        m_previews->clear();
    m_previewFile.clear();
    m_enclosing.clear();
    enableMessageCommands(false, false);
    m_window->previewView()->showPage(QString());
}

// The message on show was written in the former look's colours; remote content loaded for it stays.
void PreviewController::restyle()
{
    if (!m_previewFile.isEmpty() && !m_window->previewView()->isShowingDefault())
        requestPreview(true);
}

// The session that renders previews, on a new temporary store. A failure is told once,
// when it comes with a text; previews then show the raw message. So is a refused private
// temporary folder, whose reason the previews then show.
void PreviewController::openSession()
{
    m_previews.reset();  // the session is opened before any preview thread uses it
    const TempFolderState temp = inspectTempFolder();
    if (!temp.usable())
        tellRefusedTempFolder(temp);
    const std::u16string pstPath = temp.usable() ? temp.path + u"/VZOZAdizuv.Pst" : std::u16string();
    m_session.setSupportAddress(getProductSettings().supportAddress.toStdU16String());
    std::u16string errorText;
    if (!m_session.open(pstPath, errorText) && !errorText.empty())
        messageBoxes().showNotice(m_window, QString::fromStdU16String(errorText), getProductTitle(), true);
}

void PreviewController::tellRefusedTempFolder(const TempFolderState& temp)
{
    messageBoxes().showNotice(m_window,
                              QStringLiteral("Messages cannot be previewed.\n\n%1\n\n%2")
                                  .arg(QString::fromStdU16String(temp.problem), QString::fromStdU16String(temp.remedy)),
                              getProductTitle(), true);
}

PreviewWorker& PreviewController::previews()
{
    if (!m_previews) {
        // Results come on the preview thread and are handed to this window's thread.
        m_previews = std::make_unique<PreviewWorker>(m_session, [this](std::uint64_t request, PreviewPage page) {
            QMetaObject::invokeMethod(
                this, [this, request, page = std::move(page)] { onPreviewReady(request, page); },
                Qt::QueuedConnection);
        });
    }
    return *m_previews;
}

// The row's header shows at once, with "Loading..." until the preview thread has the page.
void PreviewController::runPreviewCycle(int row)
{
    const MessageListView* list = m_window->itemView()->list();
    m_previewHeader = {list->cellText(row, MessageListView::kColumnSubject), list->cellText(row, MessageListView::kColumnFrom),
                       list->cellText(row, MessageListView::kColumnTo), list->cellText(row, MessageListView::kColumnDateTime)};
    m_previewFile = list->cellText(row, MessageListView::kColumnFileName);
    m_enclosing.clear();
    requestPreview();
}

void PreviewController::requestPreview(bool sameMessage)
{
    m_window->previewView()->showMessage(m_previewHeader.subject, m_previewHeader.from, m_previewHeader.to,
                                  m_previewHeader.date, {});
    QString enclosing;
    if (!m_enclosing.empty())
        enclosing = m_enclosing.back().header.subject.isEmpty() ? QStringLiteral("(no subject)")
                                                                : m_enclosing.back().header.subject;
    m_window->previewView()->itemPage()->setEnclosingSubject(enclosing);
    m_window->previewView()->showLoading(sameMessage);
    enableMessageCommands(true, false);
    previews().request(m_previewFile.toStdU16String(), pageLook(QApplication::palette()));
}

// An attached message shows in the pane as a message; Back returns to the one that encloses it.
void PreviewController::openEnclosedMessage(const AttachmentActions::EnclosedMessage& message)
{
    m_enclosing.push_back({m_previewFile, m_previewHeader, m_window->previewView()->itemPage()->openedMessage()});
    m_previewHeader = {message.subject, message.from, message.to, message.date};
    m_previewFile = message.path;
    requestPreview();
}

void PreviewController::backToEnclosingMessage()
{
    if (m_enclosing.empty())
        return;
    EnclosingMessage enclosing = std::move(m_enclosing.back());
    m_enclosing.pop_back();
    m_previewHeader = enclosing.header;
    m_previewFile = enclosing.file;
    requestPreview();
}

void PreviewController::viewSource()
{
    if (m_previewFile.isEmpty())
        return;
    auto* window = new SourceWindow(m_previewFile.toStdU16String(), m_window);
    AttachmentActions* saving = m_window->previewView()->itemPage()->attachmentActions();
    window->setSaveFolder(saving->saveFolder());
    connect(window, &SourceWindow::savedInFolder, saving, &AttachmentActions::rememberFolder);
    window->show();
}

// View Source needs a selected message; printing and export need its page.
void PreviewController::enableMessageCommands(bool message, bool page)
{
    m_window->action(CommandId::ViewSource)->setEnabled(message);
    m_window->action(CommandId::Print)->setEnabled(page);
    m_window->action(CommandId::ExportPdf)->setEnabled(page);
    if (!page)
        m_print->clearPage();
}

// A result of a selection that another has replaced since is dropped.
void PreviewController::onPreviewReady(std::uint64_t request, const PreviewPage& page)
{
    if (!m_previews || !m_previews->isNewest(request))
        return;
    QStringList names;
    names.reserve(static_cast<int>(page.attachmentNames.size()));
    for (const std::u16string& name : page.attachmentNames)
        names.append(QString::fromStdU16String(name));
    m_window->previewView()->showMessage(m_previewHeader.subject, m_previewHeader.from, m_previewHeader.to,
                                  m_previewHeader.date, names);
    const QString cc = QString::fromStdU16String(page.cc);
    const QString replyTo = QString::fromStdU16String(page.replyTo);
    m_window->previewView()->itemPage()->setHeaderDetails(cc, replyTo, QString::fromStdU16String(page.allHeaders));
    m_window->previewView()->setAttachments(page.message);
    m_print->setPage(QString::fromStdU16String(page.pagePath),
                     {m_previewHeader.subject, m_previewHeader.from, m_previewHeader.to, m_previewHeader.date, names,
                      cc, replyTo});
    enableMessageCommands(true, page.notice.empty() && !page.pagePath.empty());
    if (page.emptyBody)
        m_window->previewView()->showEmptyPage();
    else if (page.notice.empty())
        m_window->previewView()->showPage(QString::fromStdU16String(page.pagePath), QString::fromStdU16String(page.lookPagePath),
                                page.darkRendering);
    else
        m_window->previewView()->showNotice(QString::fromStdU16String(page.notice));
}
