#include "preview/MessagePage.h"

#include "uibase/DialogUnits.h"
#include "uibase/PlainToolTip.h"
#include "preview/AttachmentActions.h"
#include "preview/AttachmentListView.h"
#include "preview/PreviewLook.h"
#include "preview/RemoteContentBar.h"
#include "preview/rendering/OpenedMessage.h"
#include "preview/web/MessageWebView.h"
#include "preview/web/PreviewWebPage.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeDatabase>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

constexpr int kPageMargin = 7;
constexpr int kPageTopWithoutHeader = 14;
constexpr int kPageTopWithHeader = 82;
constexpr int kCaptionGap = 3;
constexpr int kButtonSize = 24;
constexpr int kButtonIconSize = 16;
constexpr int kLeastAttachmentListWidth = 96;
// From this page width on the "Light background" button shows its name beside its icon.
constexpr int kWidePage = 720;

// The icon of a file type, found from the name (else the MIME type the message gives); no file is
// touched. Icons are kept per type, as a theme lookup takes long enough to notice on long lists.
QIcon fileTypeIcon(const QString& name, const QString& mimeType = QString())
{
    static const QMimeDatabase mimeTypes;
    static QHash<QString, QIcon> icons;
    QMimeType type = mimeTypes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (type.isDefault() && !mimeType.isEmpty())
        type = mimeTypes.mimeTypeForName(mimeType);
    auto known = icons.constFind(type.name());
    if (known != icons.constEnd())
        return *known;
    const QIcon plainFile = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return icons[type.name()] = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), plainFile));
}

QString sizeText(quint64 bytes)
{
    return QLocale().formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeIecFormat);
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
    // Cc and Reply-To take lines of their own under To, only when the message has them.
    m_ccCaption = newLabel(QStringLiteral("ccCaption"), QStringLiteral("Cc:"), du.rect(7, 47, 32, 8));
    m_ccLabel = newLabel(QStringLiteral("ccLabel"), QString(), du.rect(44, 48, 265, 8));
    m_replyToCaption = newLabel(QStringLiteral("replyToCaption"), QStringLiteral("Reply-To:"), du.rect(7, 47, 32, 8));
    m_replyToLabel = newLabel(QStringLiteral("replyToLabel"), QString(), du.rect(44, 48, 265, 8));
    m_ccLabelRect = m_ccLabel->geometry();
    m_detailRowHeight = du.Y(13);
    // The captions take the look's link colour, which each look keeps readable on its background.
    for (QLabel* caption : {m_dateCaption, m_sentCaption, m_toCaption, m_attachmentCaption, m_ccCaption, m_replyToCaption})
        caption->setForegroundRole(QPalette::Link);
    m_attachmentCaptionRect = m_attachmentCaption->geometry();
    m_subjectRect = m_subjectLabel->geometry();
    m_dateCaptionRect = m_dateCaption->geometry();
    m_dateLabelRect = m_dateLabel->geometry();
    m_fromLabelRect = m_fromLabel->geometry();
    m_toLabelRect = m_toLabel->geometry();
    m_minSubjectWidth = du.X(60);

    m_attachments = new AttachmentListView(this);
    m_attachments->setObjectName(QStringLiteral("attachmentList"));
    m_attachmentListRect = du.rect(357, 21, 159, 25);
    m_attachments->setGeometry(m_attachmentListRect);
    m_attachments->setViewMode(QListView::ListMode);
    // Names run in lines across the room the header leaves, scrolled up and down.
    m_attachments->setFlow(QListView::LeftToRight);
    m_attachments->setWrapping(true);
    m_attachments->setResizeMode(QListView::Adjust);
    m_attachments->setIconSize(QSize(16, 16));
    m_attachments->setSelectionMode(QAbstractItemView::ExtendedSelection);
    createAttachmentCommands();

    // Back to the enclosing message, top right, while an enclosed message is shown.
    m_backButton = new QToolButton(this);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setText(QStringLiteral("Back"));
    m_backButton->setArrowType(Qt::LeftArrow);
    m_backButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_backButton->setAutoRaise(true);
    m_backButton->hide();
    connect(m_backButton, &QToolButton::clicked, this, &MessagePage::backRequested);

    // A dark look shows an HTML body darkened; this shows the message as written instead, until
    // another page is shown.
    m_lightButton = new QToolButton(this);
    m_lightButton->setObjectName(QStringLiteral("lightBackgroundButton"));
    m_lightButton->setText(QStringLiteral("Light background"));
    m_lightButton->setIcon(QIcon(QStringLiteral(":/preview/light-background.svg")));
    m_lightButton->setToolTip(QStringLiteral("Show this message as it was written, on a light background "
                                             "(for this message only)"));
    m_lightButton->setCheckable(true);
    m_lightButton->setAutoRaise(true);
    m_lightButton->hide();
    connect(m_lightButton, &QToolButton::clicked, this, &MessagePage::showLightBackground);

    // Every header field of the message, as plain text above the page, while this is on.
    m_allHeadersButton = new QToolButton(this);
    m_allHeadersButton->setObjectName(QStringLiteral("allHeadersButton"));
    m_allHeadersButton->setText(QStringLiteral("Show all headers"));
    m_allHeadersButton->setIcon(QIcon(QStringLiteral(":/preview/all-headers.svg")));
    m_allHeadersButton->setToolTip(QStringLiteral("Show all headers: every header field of the message, decoded"));
    m_allHeadersButton->setCheckable(true);
    m_allHeadersButton->setAutoRaise(true);
    m_allHeadersButton->hide();
    m_allHeadersView = new QPlainTextEdit(this);
    m_allHeadersView->setObjectName(QStringLiteral("allHeadersView"));
    m_allHeadersView->setReadOnly(true);
    m_allHeadersView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_allHeadersView->setUndoRedoEnabled(false);
    m_allHeadersView->hide();
    connect(m_allHeadersButton, &QToolButton::toggled, this, [this] { layoutBrowser(); });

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

QAction* MessagePage::newAttachmentCommand(const QString& text, const QString& icon, const QKeySequence& shortcut)
{
    auto* command = new QAction(QIcon(QStringLiteral(":/preview/%1.svg").arg(icon)), text, this);
    command->setShortcut(shortcut);
    command->setShortcutContext(Qt::WindowShortcut);
    addAction(command);
    auto* button = new QToolButton(this);
    button->setObjectName(icon + QStringLiteral("Button"));
    button->setDefaultAction(command);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_attachmentButtons.append(button);
    return command;
}

// Open, Save As, Save All and Copy: buttons beside the list, its context menu and the shortcuts.
// Double-click and Enter open the attachment; dragging rows out drops their files.
void MessagePage::createAttachmentCommands()
{
    m_attachmentActions = new AttachmentActions(this);
    m_openCommand = newAttachmentCommand(QStringLiteral("Open"), QStringLiteral("attachment-open"), {});
    m_saveCommand = newAttachmentCommand(QStringLiteral("Save As..."), QStringLiteral("attachment-save"),
                                         QKeySequence(Qt::CTRL | Qt::Key_S));
    m_saveAllCommand = newAttachmentCommand(QStringLiteral("Save All Attachments..."),
                                            QStringLiteral("attachment-save-all"),
                                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m_copyCommand = newAttachmentCommand(QStringLiteral("Copy"), QStringLiteral("attachment-copy"), {});
    m_openCommand->setToolTip(QStringLiteral("Open the attachment with its program (Enter)"));
    m_saveCommand->setToolTip(QStringLiteral("Save the attachment as... (Ctrl+S)"));
    m_saveAllCommand->setToolTip(QStringLiteral("Save all attachments into a folder (Ctrl+Shift+S)"));
    m_copyCommand->setToolTip(QStringLiteral("Copy the selected attachments as files"));
    connect(m_openCommand, &QAction::triggered, this, [this] { m_attachmentActions->open(m_attachments->currentAttachment()); });
    connect(m_saveCommand, &QAction::triggered, this, [this] { m_attachmentActions->saveAs(m_attachments->currentAttachment()); });
    connect(m_saveAllCommand, &QAction::triggered, m_attachmentActions, &AttachmentActions::saveAll);
    connect(m_copyCommand, &QAction::triggered, this,
            [this] { m_attachmentActions->copy(m_attachments->selectedAttachments()); });
    connect(m_attachments, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { m_attachmentActions->open(item->data(Qt::UserRole).toInt()); });
    connect(m_attachments, &QListWidget::currentItemChanged, this, &MessagePage::updateAttachmentCommands);
    m_attachments->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_attachments, &QWidget::customContextMenuRequested, this, &MessagePage::showAttachmentMenu);
    m_attachments->setDragSource([this](const QList<int>& indexes) { return m_attachmentActions->copiesForDrag(indexes); });
    updateAttachmentCommands();
}

void MessagePage::updateAttachmentCommands()
{
    const bool any = m_message && !m_message->attachments().empty();
    const bool current = any && m_attachments->currentAttachment() >= 0;
    m_openCommand->setEnabled(current);
    m_saveCommand->setEnabled(current);
    m_copyCommand->setEnabled(current);
    m_saveAllCommand->setEnabled(any);
}

void MessagePage::showAttachmentMenu(const QPoint& position)
{
    if (QListWidgetItem* item = m_attachments->itemAt(position); item && !item->isSelected())
        m_attachments->setCurrentItem(item);
    QMenu menu(this);
    menu.addAction(m_openCommand);
    menu.addSeparator();
    menu.addAction(m_saveCommand);
    menu.addAction(m_saveAllCommand);
    menu.addSeparator();
    menu.addAction(m_copyCommand);
    menu.exec(m_attachments->viewport()->mapToGlobal(position));
}

// The look's font may need more room than the template gives a caption: it then grows, and
// the list's caption ends just before the list. A page narrower than the template moves the date
// and attachment column left over the subject's room; texts that still do not fit end in an
// ellipsis (the tooltip holds them whole) rather than being cut at the page's edge.
void MessagePage::fitCaptions()
{
    const int right = width() - kPageMargin;
    const int columnLeft = m_dateCaptionRect.left();
    const int maxShift = qMax(0, columnLeft - kCaptionGap - m_subjectRect.left() - m_minSubjectWidth);
    m_columnShift = qBound(0, m_dateLabelRect.right() - right, maxShift);
    placeAttachmentControls();

    // Measured in full: an earlier narrow page may have elided them.
    m_dateCaption->setText(QStringLiteral("Date"));
    m_attachmentCaption->setText(QStringLiteral("Attachment"));
    for (QLabel* caption : {m_dateCaption, m_sentCaption, m_toCaption, m_attachmentCaption, m_ccCaption, m_replyToCaption})
        caption->ensurePolished();
    m_dateCaption->move(columnLeft - m_columnShift, m_dateCaptionRect.top());
    for (QLabel* caption : {m_dateCaption, m_sentCaption, m_toCaption, m_ccCaption, m_replyToCaption})
        caption->resize(qMax(caption->width(), caption->sizeHint().width()), caption->height());
    // Cc, then Reply-To, in the lines under To; a caption wider than the template's moves its text right.
    int detailTop = m_ccLabelRect.top();
    for (auto [caption, label, text] : {std::tuple{m_ccCaption, m_ccLabel, m_shown.cc},
                                        std::tuple{m_replyToCaption, m_replyToLabel, m_shown.replyTo}}) {
        if (text.isEmpty())
            continue;
        caption->move(caption->x(), detailTop - 1);
        const int left = qMax(m_ccLabelRect.left(), caption->x() + caption->width() + kCaptionGap);
        label->setGeometry(left, detailTop, m_ccLabelRect.right() + 1 - left, m_ccLabelRect.height());
        detailTop += m_detailRowHeight;
    }

    QRect rect = m_attachmentCaptionRect.translated(-m_columnShift, 0);
    rect.setWidth(qMax(rect.width(), m_attachmentCaption->sizeHint().width()));
    const int room = m_attachments->x() - kCaptionGap - rect.x();
    if (rect.width() > room)
        rect.moveLeft(m_attachments->x() - kCaptionGap - rect.width());
    m_attachmentCaption->setGeometry(rect);

    // The date may run on to the page's edge (or the buttons at the top right).
    const QRect date = m_dateLabelRect.translated(-m_columnShift, 0);
    const int dateRight = qMin(right, m_topButtonsLeft - kCaptionGap);
    m_dateLabel->setGeometry(date.left(), date.top(), qMax(0, dateRight + 1 - date.left()), date.height());
    // The texts left of the column end before it.
    const int textsRight = qMin(m_dateCaption->x(), m_attachmentCaption->isHidden() ? right + 1 : rect.left()) - kCaptionGap;
    for (auto [label, place] : {std::pair{m_subjectLabel, m_subjectRect}, std::pair{m_fromLabel, m_fromLabelRect},
                                std::pair{m_toLabel, m_toLabelRect}, std::pair{m_ccLabel, m_ccLabel->geometry()},
                                std::pair{m_replyToLabel, m_replyToLabel->geometry()}})
        label->resize(qMax(0, qMin(place.width(), textsRight - place.left())), label->height());

    showFitted(m_dateCaption, QStringLiteral("Date"));
    showFitted(m_attachmentCaption, QStringLiteral("Attachment"));
    showFitted(m_fromLabel, m_shown.from);
    showFitted(m_toLabel, m_shown.to);
    showFitted(m_ccLabel, m_shown.cc);
    showFitted(m_replyToLabel, m_shown.replyTo);
    showFitted(m_dateLabel, m_shown.date);
    m_subjectLabel->setText(m_subjectLabel->fontMetrics().elidedText(m_shown.subject, Qt::ElideRight, m_subjectLabel->width()));
    m_subjectLabel->setToolTip(plainToolTip(m_shown.subject));
}

// The text as written when it fits the label (up to the page's edge), else elided with the whole in its tooltip.
void MessagePage::showFitted(QLabel* label, const QString& text)
{
    const int room = qMin(label->width(), width() - kPageMargin - label->x());
    const QFontMetrics metrics = label->fontMetrics();
    const bool fits = metrics.horizontalAdvance(text) <= room;
    label->setText(fits ? text : metrics.elidedText(text, Qt::ElideRight, qMax(0, room)));
    label->setToolTip(fits ? QString() : plainToolTip(text));
}

// The list takes the header's room right of its caption, down to the page; the four buttons
// stand in a row at its right.
void MessagePage::placeAttachmentControls()
{
    const int buttonsWidth = kButtonSize * static_cast<int>(m_attachmentButtons.size());
    const int right = width() - kPageMargin;
    QRect list = m_attachmentListRect.translated(-m_columnShift, 0);
    // The list reaches to its buttons at the page's edge; in a narrow page it gives up width
    // rather than run past the edge, keeping enough to show the start of a name.
    list.setRight(qMax(right - buttonsWidth - kCaptionGap, list.left() + kLeastAttachmentListWidth - 1));
    list.setBottom(qMax(m_attachmentListRect.bottom(), headerBottom() - kCaptionGap - 1));
    // Whole lines of names only, so none shows cut in half.
    const int line = m_attachments->count() > 0 ? m_attachments->sizeHintForRow(0) : 0;
    const int frame = 2 * m_attachments->frameWidth();
    if (line > 0 && list.height() - frame >= 2 * line)
        list.setHeight((list.height() - frame) / line * line + frame);
    m_attachments->setGeometry(list);
    placeTopButtons(right, list.top() - m_subjectLabel->y() - 1);
    int left = list.right() + 1 + kCaptionGap;
    for (QToolButton* button : m_attachmentButtons) {
        button->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
        button->setGeometry(left, list.top(), kButtonSize, kButtonSize);
        left += kButtonSize;
    }
}

// Back (at the right edge), the page's commands and "Light background" stand in a row at the top
// right, above the attachment buttons and never reaching into their row.
void MessagePage::placeTopButtons(int right, int height)
{
    if (!m_allHeadersButton)
        return;  // still being made
    const int top = m_subjectLabel->y();
    int left = right + 1;
    const QSize back = m_backButton->sizeHint();
    m_backButton->setGeometry(left - back.width(), top, back.width(), qMin(back.height(), height));
    if (m_hasBackLink)
        left -= back.width() + kCaptionGap;
    for (auto button = m_pageButtons.crbegin(); button != m_pageButtons.crend(); ++button) {
        left -= kButtonSize;
        (*button)->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
        (*button)->setGeometry(left, top, kButtonSize, qMin(kButtonSize, height));
    }
    left -= kButtonSize;
    m_allHeadersButton->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    m_allHeadersButton->setGeometry(left, top, kButtonSize, qMin(kButtonSize, height));
    m_lightButton->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    m_lightButton->setToolButtonStyle(width() >= kWidePage ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    const int lightWidth = qMax(kButtonSize, m_lightButton->sizeHint().width());
    if (m_darkRendering) {
        left -= lightWidth;
        m_lightButton->setGeometry(left, top, lightWidth, qMin(kButtonSize, height));
    }
    m_topButtonsLeft = left;
}

void MessagePage::showHeader(bool show)
{
    if (show)
        fitCaptions();
    for (QLabel* label : {m_subjectLabel, m_dateCaption, m_dateLabel, m_sentCaption, m_fromLabel, m_toCaption, m_toLabel})
        label->setVisible(show);
    for (QLabel* label : {m_ccCaption, m_ccLabel})
        label->setVisible(show && !m_shown.cc.isEmpty());
    for (QLabel* label : {m_replyToCaption, m_replyToLabel})
        label->setVisible(show && !m_shown.replyTo.isEmpty());
    m_allHeadersButton->setVisible(show);
    showAttachmentList(show && !m_attachmentNames.isEmpty());
    m_backButton->setVisible(show && m_hasBackLink);
    for (QToolButton* button : m_pageButtons)
        button->setVisible(show);
    m_lightButton->setVisible(show && m_darkRendering);
    m_headerHidden = !show;
}

void MessagePage::showAttachmentList(bool show)
{
    if (!show)
        m_attachments->clear();
    m_attachmentCaption->setVisible(show);
    m_attachments->setVisible(show);
    for (QToolButton* button : m_attachmentButtons)
        button->setVisible(show && m_message);
    updateAttachmentCommands();
}

void MessagePage::fillAttachmentList()
{
    m_attachments->clear();
    if (!m_message) {
        for (int index = 0; index < m_attachmentNames.size(); ++index) {
            const QString& name = m_attachmentNames[index];
            auto* item = new QListWidgetItem(fileTypeIcon(name), name, m_attachments);
            item->setToolTip(plainToolTip(name));
            item->setData(Qt::UserRole, index);
        }
        return;
    }
    const std::vector<AttachmentEntry>& entries = m_message->attachments();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const QString name = QString::fromStdString(entries[index].name);
        const QString size = sizeText(entries[index].size);
        auto* item = new QListWidgetItem(fileTypeIcon(name, QString::fromStdString(entries[index].mimeType)),
                                         QStringLiteral("%1 (%2)").arg(name, size), m_attachments);
        item->setToolTip(plainToolTip(QStringLiteral("%1\n%2, %3").arg(name, size, QString::fromStdString(entries[index].mimeType))));
        item->setData(Qt::UserRole, static_cast<int>(index));
    }
    m_attachments->setCurrentRow(0);  // the commands and shortcuts apply at once
    placeAttachmentControls();
}

void MessagePage::setEnclosingSubject(const QString& subject)
{
    m_hasBackLink = !subject.isEmpty();
    m_backButton->setToolTip(plainToolTip(QStringLiteral("Back to \"%1\"").arg(subject)));
    m_backButton->setVisible(m_hasBackLink && !m_headerHidden);
    placeAttachmentControls();
}

void MessagePage::setAttachments(std::shared_ptr<OpenedMessage> message)
{
    m_message = message;
    m_attachmentActions->setMessage(std::move(message));
    if (m_message) {
        m_attachmentNames.clear();
        for (const AttachmentEntry& entry : m_message->attachments())
            m_attachmentNames.append(QString::fromStdString(entry.name));
    }
    fillAttachmentList();
    showAttachmentList(!m_headerHidden && !m_attachmentNames.isEmpty());
}

void MessagePage::setHeader(const QString& subject, const QString& from, const QString& to, const QString& date,
                                const QStringList& attachmentNames)
{
    m_subject = subject;
    m_from = from;
    m_to = to;
    m_date = date;
    m_attachmentNames = attachmentNames;
    m_cc.clear();
    m_replyTo.clear();
    m_allHeaders.clear();
    m_allHeadersView->clear();
    if (m_message) {
        m_message.reset();
        m_attachmentActions->setMessage(nullptr);
    }
    fillAttachmentList();
    showHeader(true);
}

void MessagePage::setHeaderDetails(const QString& cc, const QString& replyTo, const QString& allHeaders)
{
    m_cc = cc;
    m_replyTo = replyTo;
    m_allHeaders = allHeaders;
    m_allHeadersView->setPlainText(allHeaders);
}

int MessagePage::detailRows() const
{
    return (m_shown.cc.isEmpty() ? 0 : 1) + (m_shown.replyTo.isEmpty() ? 0 : 1);
}

int MessagePage::headerBottom() const
{
    return kPageTopWithHeader + detailRows() * m_detailRowHeight;
}

void MessagePage::layoutBrowser()
{
    if (m_headerHidden)
        placeAttachmentControls();
    else
        fitCaptions();
    const QRect area = rect();
    int top = area.top() + (m_headerHidden ? kPageTopWithoutHeader : headerBottom());
    // All headers take a third of the room under the header, and the page the rest.
    const bool allHeaders = !m_headerHidden && m_allHeadersButton->isChecked();
    m_allHeadersView->setVisible(allHeaders);
    if (allHeaders) {
        const int height = qMax(m_detailRowHeight * 4, (area.bottom() + 1 - kPageMargin - top) / 3);
        m_allHeadersView->setGeometry(area.left() + kPageMargin, top, qMax(0, area.width() - 2 * kPageMargin), height);
        top += height + kCaptionGap;
    }
    m_pageArea->setGeometry(area.left() + kPageMargin, top, qMax(0, area.width() - 2 * kPageMargin),
                            qMax(0, area.bottom() + 1 - kPageMargin - top));
}

void MessagePage::showPage(const QString& pagePath, const QString& lookPagePath, bool darkRendering)
{
    showContent(pagePath, QString(), false, lookPagePath, darkRendering);
}

QString MessagePage::shownPagePath() const
{
    if (m_pagePath.isEmpty() || !m_notice.isEmpty() || isLoading())
        return {};
    return m_lookPagePath.isEmpty() || m_lightButton->isChecked() ? m_pagePath : m_lookPagePath;
}

// The same message again, as written or in its dark rendering: remote content loaded for it stays.
void MessagePage::showLightBackground()
{
    if (m_browser && !shownPagePath().isEmpty()) {
        paintCanvas();
        m_browser->showOtherRendering(shownPagePath());
    }
}

// What the view shows before a page paints, and where a page sets no background of its own: in a
// dark look the look's page colour, so that moving between messages does not flash white; a page
// shown as written, and every page in a light look, on the usual white.
void MessagePage::paintCanvas()
{
    const bool asWritten = m_darkRendering && m_lightButton->isChecked();
    const bool dark = pageLook(palette()).dark && !asWritten;
    m_browser->page()->setBackgroundColor(dark ? palette().color(QPalette::Base) : QColor(Qt::white));
}

void MessagePage::setPageCommands(const QList<QAction*>& commands)
{
    qDeleteAll(m_pageButtons);
    m_pageButtons.clear();
    for (QAction* command : commands) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("pageCommandButton"));
        button->setDefaultAction(command);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setVisible(!m_headerHidden);
        m_pageButtons.append(button);
    }
    layoutBrowser();
}

void MessagePage::showLoading(bool sameMessage)
{
    if (m_browser)
        m_browser->previewPage()->keepRemoteContentForNextPage(sameMessage);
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
void MessagePage::showContent(const QString& pagePath, const QString& notice, bool loading,
                              const QString& lookPagePath, bool darkRendering)
{
    // A long subject ends in an ellipsis before the date; the tooltip holds all of it.
    m_shown = {m_subject, m_from, m_to, m_date, m_cc, m_replyTo};
    showHeader(!m_headerHidden);
    m_pagePath = pagePath;
    m_lookPagePath = lookPagePath;
    m_darkRendering = darkRendering && !lookPagePath.isEmpty();
    m_lightButton->setChecked(false);  // each page starts in the look
    m_lightButton->setVisible(m_darkRendering && !m_headerHidden);
    layoutBrowser();
    m_notice = notice;
    m_loading->setVisible(loading);
    if (loading) {
        if (m_browser) {
            m_browser->hide();
            m_remoteBar->hide();
        }
        return;
    }
    if (!m_browser)
        createBrowser();
    m_browser->show();
    paintCanvas();
    if (!notice.isEmpty())
        m_browser->setHtml(noticePage(notice, palette()));
    else if (pagePath.isEmpty())
        m_browser->setHtml(lookPage(QString(), palette()));
    else
        m_browser->showFile(shownPagePath());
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
    m_remoteBar = new RemoteContentBar(m_pageArea);
    m_pageArea->layout()->addWidget(m_remoteBar);
    m_pageArea->layout()->addWidget(m_browser);
    PreviewWebPage* page = m_browser->previewPage();
    connect(page, &PreviewWebPage::blockedRemoteCountChanged, m_remoteBar, &RemoteContentBar::setBlockedCount);
    connect(m_remoteBar, &RemoteContentBar::loadRequested, page, &PreviewWebPage::loadRemoteContent);
    m_browser->setPreviewZoom(m_previewZoom);
    connect(m_browser, &MessageWebView::previewZoomChanged, this, &MessagePage::previewZoomChanged);
}

void MessagePage::setPreviewZoom(double factor)
{
    m_previewZoom = factor;
    if (m_browser)
        m_browser->setPreviewZoom(factor);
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
