#include "preview/MessagePage.h"

#include "uibase/DialogUnits.h"
#include "uibase/PlainToolTip.h"
#include "preview/PreviewLook.h"
#include "preview/web/MessageWebView.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QPalette>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kPageMargin = 7;
constexpr int kPageTopWithoutHeader = 14;
constexpr int kPageTopWithHeader = 82;
constexpr int kCaptionGap = 3;

// The icon of a file type, found from the name alone; no file is touched.
QIcon fileTypeIcon(const QString& name)
{
    static const QMimeDatabase mimeTypes;
    const QMimeType type = mimeTypes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const QIcon plainFile = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), plainFile));
}

// A page of the viewer's own in the look's colours around `body` (markup).
QString lookPage(const QString& body, const QPalette& look)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                          "<body style=\"font-family: sans-serif; margin: 12px; color: %2; background: %3\">%1</body></html>")
        .arg(body, look.color(QPalette::Text).name(), look.color(QPalette::Base).name());
}

// The page of a message that cannot be shown; the text (file names included)
// is escaped, never markup.
QString noticePage(const QString& text, const QPalette& look)
{
    return lookPage(QStringLiteral("<p style=\"font-weight: bold\">This message cannot be shown.</p><p>%1</p>")
                        .arg(text.toHtmlEscaped()),
                    look);
}

}  // namespace

MessagePage::MessagePage(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    createControls();
    showHeader(false);
    m_layoutReady = true;
    layoutBrowser();
}

QLabel* MessagePage::newLabel(const QString& name, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // message texts are never markup
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(rect);
    return label;
}

void MessagePage::createControls()
{
    const QFont dialogFont = ::dialogFont();
    setFont(dialogFont);
    const DialogUnits du(dialogFont);

    m_subjectLabel = newLabel(QStringLiteral("subjectLabel"), QString(), du.rect(7, 7, 304, 11));
    m_subjectLabel->setFont(cellHeightFont(QStringLiteral("Arial"), 20, true));
    m_subjectLabel->resize(m_subjectLabel->width(), qMax(m_subjectLabel->height(), m_subjectLabel->fontMetrics().height()));

    m_dateCaption = newLabel(QStringLiteral("dateCaption"), QStringLiteral("Date"), du.rect(314, 7, 16, 8));
    m_dateLabel = newLabel(QStringLiteral("dateLabel"), QString(), du.rect(357, 7, 109, 8));
    m_sentCaption = newLabel(QStringLiteral("sentCaption"), QStringLiteral("Sent:"), du.rect(7, 21, 32, 8));
    m_fromLabel = newLabel(QStringLiteral("fromLabel"), QString(), du.rect(44, 21, 265, 8));
    m_toCaption = newLabel(QStringLiteral("toCaption"), QStringLiteral("To:"), du.rect(7, 34, 32, 8));
    m_toLabel = newLabel(QStringLiteral("toLabel"), QString(), du.rect(44, 35, 265, 8));
    m_attachmentCaption =
        newLabel(QStringLiteral("attachmentCaption"), QStringLiteral("Attachment"), du.rect(314, 27, 38, 8));
    // The four captions take the look's link colour, which each look keeps readable on its background.
    for (QLabel* caption : {m_dateCaption, m_sentCaption, m_toCaption, m_attachmentCaption})
        caption->setForegroundRole(QPalette::Link);
    m_attachmentCaptionRect = m_attachmentCaption->geometry();

    m_attachments = new QListWidget(this);
    m_attachments->setObjectName(QStringLiteral("attachmentList"));
    m_attachments->setGeometry(du.rect(357, 21, 159, 25));
    m_attachments->setViewMode(QListView::ListMode);
    m_attachments->setFlow(QListView::TopToBottom);
    m_attachments->setWrapping(true);
    m_attachments->setResizeMode(QListView::Adjust);
    m_attachments->setIconSize(QSize(16, 16));
    m_attachments->setSelectionMode(QAbstractItemView::SingleSelection);
    m_attachments->setContextMenuPolicy(Qt::PreventContextMenu);

    // The view's bordered place; the view itself comes with the first page.
    m_pageArea = new QFrame(this);
    m_pageArea->setObjectName(QStringLiteral("pageArea"));
    m_pageArea->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_pageArea);
    layout->setContentsMargins(1, 1, 1, 1);
    m_loading = new QLabel(QStringLiteral("Loading..."), m_pageArea);
    m_loading->setObjectName(QStringLiteral("loadingLabel"));
    m_loading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_loading->setMargin(8);
    m_loading->hide();
    layout->addWidget(m_loading);
    m_pageArea->setGeometry(du.rect(7, 67, 510, 149));
}

// The look's font may need more room than the template gives a caption: it then
// grows, and the list's caption ends just before the list.
void MessagePage::fitCaptions()
{
    for (QLabel* caption : {m_dateCaption, m_sentCaption, m_toCaption}) {
        caption->ensurePolished();
        caption->resize(qMax(caption->width(), caption->sizeHint().width()), caption->height());
    }
    m_attachmentCaption->ensurePolished();
    QRect rect = m_attachmentCaptionRect;
    rect.setWidth(qMax(rect.width(), m_attachmentCaption->sizeHint().width()));
    const int room = m_attachments->x() - kCaptionGap - rect.x();
    if (rect.width() > room)
        rect.moveLeft(m_attachments->x() - kCaptionGap - rect.width());
    m_attachmentCaption->setGeometry(rect);
}

void MessagePage::showHeader(bool show)
{
    if (show)
        fitCaptions();
    for (QLabel* label : {m_subjectLabel, m_dateCaption, m_dateLabel, m_sentCaption, m_fromLabel, m_toCaption, m_toLabel})
        label->setVisible(show);
    showAttachmentList(show && !m_attachmentNames.isEmpty());
    m_headerHidden = !show;
}

void MessagePage::showAttachmentList(bool show)
{
    if (!show)
        m_attachments->clear();
    m_attachmentCaption->setVisible(show);
    m_attachments->setVisible(show);
}

void MessagePage::fillAttachmentList()
{
    m_attachments->clear();
    for (const QString& name : m_attachmentNames)
        (new QListWidgetItem(fileTypeIcon(name), name, m_attachments))->setToolTip(plainToolTip(name));
}

void MessagePage::setHeader(const QString& subject, const QString& from, const QString& to, const QString& date,
                                const QStringList& attachmentNames)
{
    m_subject = subject;
    m_from = from;
    m_to = to;
    m_date = date;
    m_attachmentNames = attachmentNames;
    fillAttachmentList();
    showHeader(true);
}

void MessagePage::layoutBrowser()
{
    const QRect area = rect();
    const int top = area.top() + (m_headerHidden ? kPageTopWithoutHeader : kPageTopWithHeader);
    m_pageArea->setGeometry(area.left() + kPageMargin, top, qMax(0, area.width() - 2 * kPageMargin),
                            qMax(0, area.bottom() + 1 - kPageMargin - top));
}

void MessagePage::showPage(const QString& pagePath)
{
    showContent(pagePath, QString(), false);
}

void MessagePage::showLoading()
{
    showContent(QString(), QString(), true);
}

void MessagePage::showNotice(const QString& text)
{
    showContent(QString(), text, false);
}

void MessagePage::showEmptyPage()
{
    showContent(QString(), QString(), false);
}

bool MessagePage::isLoading() const
{
    return !m_loading->isHidden();
}

// The header texts, and below them the page, the notice (or with neither an
// empty page) or the loading line.
void MessagePage::showContent(const QString& pagePath, const QString& notice, bool loading)
{
    layoutBrowser();
    // A long subject ends in an ellipsis before the date; the tooltip holds all of it.
    m_subjectLabel->setText(m_subjectLabel->fontMetrics().elidedText(m_subject, Qt::ElideRight, m_subjectLabel->width()));
    m_subjectLabel->setToolTip(plainToolTip(m_subject));
    m_fromLabel->setText(m_from);
    m_dateLabel->setText(m_date);
    m_toLabel->setText(m_to);
    m_pagePath = pagePath;
    m_notice = notice;
    m_loading->setVisible(loading);
    if (loading) {
        if (m_browser)
            m_browser->hide();
        return;
    }
    if (!m_browser)
        createBrowser();
    m_browser->show();
    if (!notice.isEmpty())
        m_browser->setHtml(noticePage(notice, palette()));
    else if (pagePath.isEmpty())
        m_browser->setHtml(lookPage(QString(), palette()));
    else
        m_browser->showFile(pagePath);
}

void MessagePage::prepareBrowser()
{
    if (!m_browser) {
        createBrowser();
        m_browser->hide();  // until the first page
    }
}

void MessagePage::createBrowser()
{
    m_browser = new MessageWebView(m_pageArea);
    m_pageArea->layout()->addWidget(m_browser);
}

QWidget* MessagePage::pageArea() const
{
    return m_pageArea;
}

void MessagePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_layoutReady)
        layoutBrowser();
}

QSize MessagePage::sizeHint() const
{
    const DialogUnits du(dialogFont());
    return QSize(du.X(524), du.Y(223));
}
