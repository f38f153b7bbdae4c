/*
 * Keeps an idle panel and a message page in one stack and shows one of them, as m_bShowDefault
 * says. The flag is set first, then ShowCurrentPanel applies it, and only then does the page get
 * its content.
 */
#include "SCPreviewView.h"

#include "DlgDefultPriview.h"
#include "DlgItemPriview.h"

#include <QStackedWidget>

// m_panels is declared before the two panels, so it already exists when they take it as parent.
CSCPreviewView::CSCPreviewView(QWidget* parent)
    : QDockWidget(QStringLiteral("Item Preview"), parent)
    , m_panels(new QStackedWidget(this))
    , m_itemDialog(new CDlgItemPriview(m_panels))
    , m_defaultDialog(new CDlgDefultPriview(m_panels))
{
    setObjectName(QStringLiteral("PreviewView"));
    m_panels->addWidget(m_defaultDialog);
    m_panels->addWidget(m_itemDialog);
    setWidget(m_panels);
    ShowCurrentPanel();
}

void CSCPreviewView::ShowMessage(const QString& subject, const QString& from, const QString& to,
                                 const QString& date, const QStringList& attachmentNames)
{
    m_itemDialog->SetHeader(subject, from, to, date, attachmentNames);
}

void CSCPreviewView::ShowPage(const QString& pagePath)
{
    // With an empty path the message page is only covered: it isn't told to drop what it last
    // showed.
    m_bShowDefault = pagePath.isEmpty();
    ShowCurrentPanel();
    if (!m_bShowDefault)
        m_itemDialog->ShowPage(pagePath);
}

void CSCPreviewView::ShowLoading()
{
    m_bShowDefault = false;
    ShowCurrentPanel();
    m_itemDialog->ShowLoading();
}

void CSCPreviewView::ShowNotice(const QString& text)
{
    m_bShowDefault = false;
    ShowCurrentPanel();
    m_itemDialog->ShowNotice(text);
}

bool CSCPreviewView::IsShowingDefault() const
{
    return m_bShowDefault;
}

void CSCPreviewView::ShowCurrentPanel()
{
    m_panels->setCurrentWidget(m_bShowDefault ? static_cast<QWidget*>(m_defaultDialog) : m_itemDialog);
}
