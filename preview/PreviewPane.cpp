/*
 * Switches a dock between an idle panel and a message page, and hands the page its content.
 * m_showDefault holds the choice, and the calls that change it run showCurrentPanel before the
 * page gets anything to show. Setting the header or attachments leaves the choice alone, so a
 * header set under the idle panel stays out of sight until a later call brings the page forward.
 */
#include "preview/PreviewPane.h"

#include "preview/IdlePreviewPanel.h"
#include "preview/MessagePage.h"
#include "preview/rendering/OpenedMessage.h"

#include <QStackedWidget>

PreviewPane::PreviewPane(QWidget* parent)
    : QDockWidget(QStringLiteral("Item Preview"), parent)
    , m_panels(new QStackedWidget(this))
    , m_itemDialog(new MessagePage(m_panels))
    , m_defaultDialog(new IdlePreviewPanel(m_panels))
{
    setObjectName(QStringLiteral("PreviewView"));
    m_panels->addWidget(m_defaultDialog);
    m_panels->addWidget(m_itemDialog);
    setWidget(m_panels);
    showCurrentPanel();
}

void PreviewPane::showMessage(const QString& subject, const QString& from, const QString& to,
                                 const QString& date, const QStringList& attachmentNames)
{
    m_itemDialog->setHeader(subject, from, to, date, attachmentNames);
}

void PreviewPane::setAttachments(std::shared_ptr<OpenedMessage> message)
{
    m_itemDialog->setAttachments(std::move(message));
}

void PreviewPane::showPage(const QString& pagePath, const QString& lookPagePath, bool darkRendering)
{
    m_showDefault = pagePath.isEmpty();
    // The pane holds no pointer to the message itself, so passing null to the page is all the
    // release it has to do.
    if (m_showDefault)
        m_itemDialog->setAttachments(nullptr);
    showCurrentPanel();
    if (!m_showDefault)
        m_itemDialog->showPage(pagePath, lookPagePath, darkRendering);
}

void PreviewPane::showLoading(bool sameMessage)
{
    m_showDefault = false;
    showCurrentPanel();
    m_itemDialog->showLoading(sameMessage);
}

void PreviewPane::showEmptyPage()
{
    m_showDefault = false;
    showCurrentPanel();
    m_itemDialog->showEmptyPage();
}

void PreviewPane::showNotice(const QString& text)
{
    m_showDefault = false;
    showCurrentPanel();
    m_itemDialog->showNotice(text);
}

bool PreviewPane::isShowingDefault() const
{
    return m_showDefault;
}

void PreviewPane::showCurrentPanel()
{
    // The cast gives both branches a common type, as the two panel classes don't convert to each
    // other.
    m_panels->setCurrentWidget(m_showDefault ? static_cast<QWidget*>(m_defaultDialog) : m_itemDialog);
}
