/*
 * Fills the preview pane with product information while no message is shown. createControls() sets
 * fonts and template places, and setTexts() then puts in the title, advice and company name; it
 * can be called again, since it leaves the layout alone. Two events adapt the result: showEvent()
 * renews the icon, and resizeEvent() refits the advice, the only label whose size follows the
 * pane.
 */
#include "preview/IdlePreviewPanel.h"

#include "uibase/DialogUnits.h"
#include "preview/PreviewLook.h"
#include "uibase/ProductInfo.h"

#include <QLabel>
#include <QResizeEvent>

namespace {

constexpr int kIconExtent = 32;

// Places a label at its template rectangle, made taller when its font needs more room.
void placeLabel(QLabel* label, const QRect& templateRect)
{
    QRect rect = templateRect;
    // Only the height can grow; the position and width stay the template's, so a tall font does
    // not push the label sideways.
    rect.setHeight(qMax(rect.height(), label->fontMetrics().height()));
    label->setGeometry(rect);
}

QString adviceText()
{
    return QStringLiteral("Export EML items to PST file, Exchange Server mailbox, Office365 mailbox, or more email "
                          "services which can get configured in Microsoft Outlook, please download ZAD Ovozodira "
                          "software from ") +
           getProductSettings().webAddress;
}

}  // namespace

IdlePreviewPanel::IdlePreviewPanel(QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_companyName(new QLabel(this))
    , m_productTitle(new QLabel(this))
    , m_advice(new QLabel(this))
{
    setAutoFillBackground(true);
    createControls();
    setTexts();
}

void IdlePreviewPanel::createControls()
{
    for (QLabel* label : {m_companyName, m_productTitle, m_advice})
        label->setTextFormat(Qt::PlainText);
    // The "::" is needed: the new variable already hides the function of the same name within its
    // own initializer.
    const QFont dialogFont = ::dialogFont();
    const DialogUnits du(dialogFont);

    m_icon->setObjectName(QStringLiteral("productIcon"));
    m_icon->setGeometry(du.X(33), du.Y(24), kIconExtent, kIconExtent);
    showIcon();

    m_companyName->setObjectName(QStringLiteral("companyName"));
    // The font is set before placeLabel(), which measures it to find the label's height.
    m_companyName->setFont(cellHeightFont(QStringLiteral("Tahoma"), 35, true));
    m_companyName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeLabel(m_companyName, du.rect(66, 22, 368, 19));

    m_productTitle->setObjectName(QStringLiteral("productTitle"));
    m_productTitle->setFont(cellHeightFont(QStringLiteral("Tahoma"), 25, true, true));
    m_productTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeLabel(m_productTitle, du.rect(33, 62, 533, 20));

    m_advice->setObjectName(QStringLiteral("adviceText"));
    m_advice->setFont(dialogFont);
    m_advice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_advice->setWordWrap(true);
    // This is the starting place; fitAdvice() works from the same numbers, and a change here must
    // be made there too.
    m_advice->setGeometry(du.rect(33, 97, 533, 53));
}

void IdlePreviewPanel::setTexts()
{
    m_productTitle->setText(getProductTitle());
    m_advice->setText(adviceText());
    m_companyName->setText(getProductSettings().companyName);
}

void IdlePreviewPanel::showIcon()
{
    // Passing the device pixel ratio keeps the icon sharp on scaled screens: a ratio of 1.5 asks
    // for 48 device pixels for a label 32 wide.
    m_icon->setPixmap(applicationIcon().pixmap(QSize(kIconExtent, kIconExtent), devicePixelRatioF()));
}

void IdlePreviewPanel::showEvent(QShowEvent* event)
{
    showIcon();  // drawn again for the scale of the screen it is shown on
    QWidget::showEvent(event);
}

void IdlePreviewPanel::resizeEvent(QResizeEvent* event)
{
    // Qt also sends a resize event before a widget is first shown, so the advice is fitted by
    // then, after the constructor has set its text.
    QWidget::resizeEvent(event);
    fitAdvice();
}

// The advice keeps its place but wraps within a pane narrower than its
// template width rather than being cut off at the pane's edge.
void IdlePreviewPanel::fitAdvice()
{
    const DialogUnits du(dialogFont());
    const QRect placed = du.rect(33, 97, 533, 53);
    // The room is what remains right of the advice's left edge, less a margin of 7 units. It is
    // kept between 120 units, so that a very narrow pane still gets readable lines, and the
    // template's 533, so that a wide pane does not stretch the text.
    const int width = qBound(du.X(120), this->width() - placed.x() - du.X(7), placed.width());
    // heightForWidth() gives the height of the wrapped text at that width, so extra lines make the
    // label taller instead of being cut off.
    const int height = qMax(placed.height(), m_advice->heightForWidth(width));
    m_advice->setGeometry(placed.x(), placed.y(), width, height);
}

QSize IdlePreviewPanel::sizeHint() const
{
    // Built anew from the dialog font on each call, with the same units that place the labels.
    const DialogUnits du(dialogFont());
    return QSize(du.X(606), du.Y(172));
}
