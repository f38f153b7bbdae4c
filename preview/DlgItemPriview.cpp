/*
 * Shows one message at a time: header labels and attachment names above a framed area holding an
 * HTML view or a loading line. SetHeader() stores the texts, fills the list and shows the header,
 * but the labels take the new texts only when ShowPage(), ShowLoading() or ShowNotice() follows.
 * Those three meet in ShowContent(), which lays out the area, fills the labels and switches
 * between the loading line and the view. The view is created on the first page or notice and
 * reused afterwards.
 */
#include "DlgItemPriview.h"

#include "DialogUnits.h"
#include "PlainToolTip.h"
#include "PreviewLook.h"
#include "WebBrowser2.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// These are pixels, used as they are by LayoutBrowser() and FitCaptions(), unlike the dialog units
// of the header's rectangles.
constexpr int kPageMargin = 7;
constexpr int kPageTopWithoutHeader = 14;
constexpr int kPageTopWithHeader = 82;
constexpr int kCaptionGap = 3;

// The icon of a file type, found from the name alone; no file is touched.
QIcon FileTypeIcon(const QString& name)
{
    // Kept between calls, so a long attachment list does not set up the database for each name.
    static const QMimeDatabase mimeTypes;
    const QMimeType type = mimeTypes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const QIcon plainFile = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    // Falls back step by step: the type's own icon, then the icon of its general kind, then the
    // style's plain file icon. A name with an unknown extension therefore still gets an icon when
    // the theme has none.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), plainFile));
}

// A page of its own for a message that cannot be shown; the text (file names
// included) is escaped, never markup.
QString NoticePage(const QString& text)
{
    // The text goes in through a single arg() call, so a "%1" within a file name is shown as it
    // stands and not replaced.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                          "<body style=\"font-family: sans-serif; margin: 12px\">"
                          "<p style=\"font-weight: bold\">This message cannot be shown.</p><p>%1</p></body></html>")
        .arg(text.toHtmlEscaped());
}

}  // namespace

CDlgItemPriview::CDlgItemPriview(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    CreateControls();
    // Comes before LayoutBrowser(), which reads the hidden state to choose the top of the page
    // area.
    ShowHeader(false);
    // resizeEvent() does no layout until this is set, because LayoutBrowser() needs the page area
    // that CreateControls() makes.
    m_bLayoutReady = true;
    LayoutBrowser();
}

QLabel* CDlgItemPriview::NewLabel(const QString& name, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // message texts are never markup
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(rect);
    return label;
}

void CDlgItemPriview::CreateControls()
{
    const QFont dialogFont = DialogFont();
    setFont(dialogFont);
    const DialogUnits du(dialogFont);

    m_subject = NewLabel(QStringLiteral("subjectLabel"), QString(), du.Rect(7, 7, 304, 11));
    m_subject->setFont(CellHeightFont(QStringLiteral("Arial"), 20, true));
    // The larger font may be taller than the template's row. The width is left alone, as
    // ShowContent() shortens the subject to it.
    m_subject->resize(m_subject->width(), qMax(m_subject->height(), m_subject->fontMetrics().height()));

    m_dateCaption = NewLabel(QStringLiteral("dateCaption"), QStringLiteral("Date"), du.Rect(314, 7, 16, 8));
    m_date = NewLabel(QStringLiteral("dateLabel"), QString(), du.Rect(357, 7, 109, 8));
    m_sentCaption = NewLabel(QStringLiteral("sentCaption"), QStringLiteral("Sent:"), du.Rect(7, 21, 32, 8));
    m_from = NewLabel(QStringLiteral("fromLabel"), QString(), du.Rect(44, 21, 265, 8));
    m_toCaption = NewLabel(QStringLiteral("toCaption"), QStringLiteral("To:"), du.Rect(7, 34, 32, 8));
    m_to = NewLabel(QStringLiteral("toLabel"), QString(), du.Rect(44, 35, 265, 8));
    m_attachmentCaption =
        NewLabel(QStringLiteral("attachmentCaption"), QStringLiteral("Attachment"), du.Rect(314, 27, 38, 8));
    // The four captions are blue whatever the look.
    for (QLabel* caption : {m_dateCaption, m_sentCaption, m_toCaption, m_attachmentCaption})
        caption->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    // FitCaptions() starts from this copy each time, so repeated calls do not push the caption
    // further and further left.
    m_attachmentCaptionRect = m_attachmentCaption->geometry();

    m_attachments = new QListWidget(this);
    m_attachments->setObjectName(QStringLiteral("attachmentList"));
    m_attachments->setGeometry(du.Rect(357, 21, 159, 25));
    m_attachments->setViewMode(QListView::ListMode);
    m_attachments->setFlow(QListView::TopToBottom);
    m_attachments->setWrapping(true);
    m_attachments->setResizeMode(QListView::Adjust);
    m_attachments->setIconSize(QSize(16, 16));
    m_attachments->setSelectionMode(QAbstractItemView::SingleSelection);
    // A right click stops at the list instead of being passed on to the parent widget.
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
    m_pageArea->setGeometry(du.Rect(7, 67, 510, 149));
}

// The look's font may need more room than the template gives a caption: it then
// grows, and the list's caption ends just before the list.
void CDlgItemPriview::FitCaptions()
{
    for (QLabel* caption : {m_dateCaption, m_sentCaption, m_toCaption}) {
        // Polishing applies the style sheet and style font first; without it the size hint could
        // be measured with another font.
        caption->ensurePolished();
        caption->resize(qMax(caption->width(), caption->sizeHint().width()), caption->height());
    }
    m_attachmentCaption->ensurePolished();
    QRect rect = m_attachmentCaptionRect;
    rect.setWidth(qMax(rect.width(), m_attachmentCaption->sizeHint().width()));
    // With the caption at 500 and the list at 560 the room is 560 - 3 - 500 = 57. A caption 70
    // wide moves to 560 - 3 - 70 = 487, so its end stays 3 pixels before the list; one of 57 or
    // less keeps its place.
    const int room = m_attachments->x() - kCaptionGap - rect.x();
    if (rect.width() > room)
        rect.moveLeft(m_attachments->x() - kCaptionGap - rect.width());
    m_attachmentCaption->setGeometry(rect);
}

void CDlgItemPriview::ShowHeader(bool show)
{
    if (show)
        FitCaptions();
    for (QLabel* label : {m_subject, m_dateCaption, m_date, m_sentCaption, m_from, m_toCaption, m_to})
        label->setVisible(show);
    ShowAttachmentList(show && !m_attachmentNames.isEmpty());
    m_bHeaderHidden = !show;
}

void CDlgItemPriview::ShowAttachmentList(bool show)
{
    if (!show)
        m_attachments->clear();
    m_attachmentCaption->setVisible(show);
    m_attachments->setVisible(show);
}

void CDlgItemPriview::FillAttachmentList()
{
    m_attachments->clear();
    // Giving the list as parent both adds the item and hands over its ownership, so clear()
    // deletes it.
    for (const QString& name : m_attachmentNames)
        (new QListWidgetItem(FileTypeIcon(name), name, m_attachments))->setToolTip(PlainToolTip(name));
}

void CDlgItemPriview::SetHeader(const QString& subject, const QString& from, const QString& to, const QString& date,
                                const QStringList& attachmentNames)
{
    m_strSubject = subject;
    m_strFrom = from;
    m_strTo = to;
    m_strDate = date;
    m_attachmentNames = attachmentNames;
    // The rows must be in place before ShowHeader(), which shows or clears the list but does not
    // fill it.
    FillAttachmentList();
    ShowHeader(true);
}

void CDlgItemPriview::LayoutBrowser()
{
    const QRect area = rect();
    // In a 600 by 400 widget the area is 586 wide. Without the header it starts at 14 and is 400 -
    // 7 - 14 = 379 high; with it, it starts at 82 and is 311 high. The 1 is added because
    // QRect::bottom() is the last row inside the rectangle, and qMax() keeps a tiny pane from
    // giving negative sizes.
    const int top = area.top() + (m_bHeaderHidden ? kPageTopWithoutHeader : kPageTopWithHeader);
    m_pageArea->setGeometry(area.left() + kPageMargin, top, qMax(0, area.width() - 2 * kPageMargin),
                            qMax(0, area.bottom() + 1 - kPageMargin - top));
}

void CDlgItemPriview::ShowPage(const QString& pagePath)
{
    ShowContent(pagePath, QString(), false);
}

void CDlgItemPriview::ShowLoading()
{
    ShowContent(QString(), QString(), true);
}

void CDlgItemPriview::ShowNotice(const QString& text)
{
    ShowContent(QString(), text, false);
}

bool CDlgItemPriview::IsLoading() const
{
    // Asks whether the line itself was hidden, not whether it is on screen, so the answer holds
    // while the whole pane is hidden.
    return !m_loading->isHidden();
}

// The header texts, and below them the page, the notice or the loading line.
void CDlgItemPriview::ShowContent(const QString& pagePath, const QString& notice, bool loading)
{
    // ShowHeader() does not move the page area, so a header shown or hidden since the last layout
    // gets its room here.
    LayoutBrowser();
    // A long subject ends in an ellipsis before the date; the tooltip holds all of it.
    m_subject->setText(m_subject->fontMetrics().elidedText(m_strSubject, Qt::ElideRight, m_subject->width()));
    m_subject->setToolTip(PlainToolTip(m_strSubject));
    m_from->setText(m_strFrom);
    m_date->setText(m_strDate);
    m_to->setText(m_strTo);
    // Set before the early return below, so PagePath() and Notice() are empty during loading and
    // do not keep the previous message's values.
    m_strPagePath = pagePath;
    m_strNotice = notice;
    m_loading->setVisible(loading);
    if (loading) {
        // No view exists yet if loading comes before the first page. An existing one is hidden but
        // kept for the next page.
        if (m_browser)
            m_browser->hide();
        return;
    }
    if (!m_browser)
        CreateBrowser();
    m_browser->show();
    if (notice.isEmpty())
        m_browser->Navigate2(pagePath);
    else
        m_browser->setHtml(NoticePage(notice));
}

void CDlgItemPriview::CreateBrowser()
{
    m_browser = new CWebBrowser2(m_pageArea);
    // The view shares this layout with the loading line; ShowContent() hides one whenever it shows
    // the other, so the visible one gets the whole frame.
    m_pageArea->layout()->addWidget(m_browser);
}

QWidget* CDlgItemPriview::PageArea() const
{
    return m_pageArea;
}

void CDlgItemPriview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the page area follows the new size; the header labels and the list keep their places.
    if (m_bLayoutReady)
        LayoutBrowser();
}

QSize CDlgItemPriview::sizeHint() const
{
    // Measured from the dialog font, so the preferred size grows with the font as the header's
    // rectangles do.
    const DialogUnits du(DialogFont());
    return QSize(du.X(524), du.Y(223));
}
