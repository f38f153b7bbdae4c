/*
 * Shows the product's icon, company name, title and a line of advice at fixed places measured in
 * dialog units. The constructor creates the labels, places them and then fills in their texts.
 * Later events change two things only: showing the widget redraws the icon, and resizing it wraps
 * the advice again to the new width.
 */
#include "DlgDefultPriview.h"

#include "DialogUnits.h"
#include "PreviewLook.h"
#include "ProductInfo.h"

#include <QLabel>
#include <QResizeEvent>

namespace {

constexpr int kIconExtent = 32;

// Places a label at its template rectangle, made taller when its font needs more room.
void PlaceLabel(QLabel* label, const QRect& templateRect)
{
    // The label's font must be set before this call, as its line height decides the result: a 20
    // pixel high template with a 29 pixel font gives 29, while a 34 pixel high one stays at 34.
    QRect rect = templateRect;
    rect.setHeight(qMax(rect.height(), label->fontMetrics().height()));
    label->setGeometry(rect);
}

QString AdviceText()
{
    return QStringLiteral("Export EML items to PST file, Exchange Server mailbox, Office365 mailbox, or more email "
                          "services which can get configured in Microsoft Outlook, please download ZAD Ovozodira "
                          "software from ") +
           GetProductSettings().webAddress;
}

}  // namespace

CDlgDefultPriview::CDlgDefultPriview(QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_companyName(new QLabel(this))
    , m_productTitle(new QLabel(this))
    , m_advice(new QLabel(this))
{
    setAutoFillBackground(true);
    CreateControls();
    SetTexts();
}

void CDlgDefultPriview::CreateControls()
{
    // Plain text keeps a "<" or "&" in the product's settings from being read as markup.
    for (QLabel* label : {m_companyName, m_productTitle, m_advice})
        label->setTextFormat(Qt::PlainText);
    const QFont dialogFont = DialogFont();
    const DialogUnits du(dialogFont);

    m_icon->setObjectName(QStringLiteral("productIcon"));
    // Only the position scales with the dialog font; the size stays in pixels to match the pixmap
    // from ShowIcon().
    m_icon->setGeometry(du.X(33), du.Y(24), kIconExtent, kIconExtent);
    ShowIcon();

    m_companyName->setObjectName(QStringLiteral("companyName"));
    m_companyName->setFont(CellHeightFont(QStringLiteral("Tahoma"), 35, true));
    m_companyName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceLabel(m_companyName, du.Rect(66, 22, 368, 19));

    m_productTitle->setObjectName(QStringLiteral("productTitle"));
    m_productTitle->setFont(CellHeightFont(QStringLiteral("Tahoma"), 25, true, true));
    m_productTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceLabel(m_productTitle, du.Rect(33, 62, 533, 20));

    m_advice->setObjectName(QStringLiteral("adviceText"));
    m_advice->setFont(dialogFont);
    m_advice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_advice->setWordWrap(true);
    // FitAdvice() starts from this same rectangle, so the two must be changed together.
    m_advice->setGeometry(du.Rect(33, 97, 533, 53));
}

void CDlgDefultPriview::SetTexts()
{
    m_productTitle->setText(GetProductTitle());
    m_advice->setText(AdviceText());
    m_companyName->setText(GetProductSettings().companyName);
}

void CDlgDefultPriview::ShowIcon()
{
    // The size is in logical pixels: at a scale of 2 the icon is asked for 64 device pixels and
    // still fills the 32 pixel label.
    m_icon->setPixmap(ApplicationIcon().pixmap(QSize(kIconExtent, kIconExtent), devicePixelRatioF()));
}

void CDlgDefultPriview::showEvent(QShowEvent* event)
{
    ShowIcon();  // drawn again for the scale of the screen it is shown on
    QWidget::showEvent(event);
}

void CDlgDefultPriview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitAdvice();
}

// The advice keeps its place but wraps within a pane narrower than its
// template width rather than being cut off at the pane's edge.
void CDlgDefultPriview::FitAdvice()
{
    const DialogUnits du(DialogFont());
    const QRect placed = du.Rect(33, 97, 533, 53);
    // In dialog units, a pane 400 wide leaves 400 - 33 - 7 = 360 for the advice. A pane of 606
    // would leave 566 and is held to 533; one of 150 would leave 110 and is raised to 120.
    const int width = qBound(du.X(120), this->width() - placed.x() - du.X(7), placed.width());
    // Narrower text needs more lines, so the height may grow past the template's but does not go
    // below it.
    const int height = qMax(placed.height(), m_advice->heightForWidth(width));
    m_advice->setGeometry(placed.x(), placed.y(), width, height);
}

QSize CDlgDefultPriview::sizeHint() const
{
    const DialogUnits du(DialogFont());
    return QSize(du.X(606), du.Y(172));
}
