/*
 * Draws a one-line bold caption and keeps the full text within reach as a tooltip. setText stores
 * the text and asks for a redraw; paintEvent shortens it afresh for the current width, so the
 * stored text is never cut.
 */
#include "app/CaptionBar.h"

#include "uibase/PlainToolTip.h"

#include <QPainter>

namespace {

constexpr int kPaddingX = 8;
constexpr int kPaddingY = 5;

}  // namespace

CaptionBar::CaptionBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("CaptionBar"));
    QFont captionFont = font();
    captionFont.setBold(true);
    setFont(captionFont);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CaptionBar::setText(const QString& text, const QString& toolTip)
{
    // Worked out before m_text is replaced, because it needs the old text.
    const bool redrawNow = m_text.isEmpty() || text.isEmpty();
    m_text = text;
    setToolTip(plainToolTip(toolTip.isEmpty() ? text : toolTip));
    if (redrawNow)
        repaint();
    else
        update();
}

QSize CaptionBar::sizeHint() const
{
    // A font 16 pixels high gives 16 + 10 + 1 = 27.
    return QSize(200, fontMetrics().height() + 2 * kPaddingY + 1);
}

QSize CaptionBar::minimumSizeHint() const
{
    // With no minimum width, a long caption cannot keep the window from being narrowed.
    return QSize(0, sizeHint().height());
}

void CaptionBar::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect().adjusted(kPaddingX, 0, -kPaddingX, 0);
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}
