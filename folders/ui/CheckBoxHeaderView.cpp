/*
 * Draws a check box in the first header section and turns mouse clicks on it into a signal.
 * Painting and hit testing both take the box's place from checkBoxRectIn, so the clickable area
 * follows what is drawn. A click does not change the state here: checkBoxClicked is emitted, and
 * the box looks different only once setCheckState is called.
 */
#include "folders/ui/CheckBoxHeaderView.h"

#include "folders/ui/CheckBoxLook.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace {

constexpr int kCheckSection = 0;

// Values other than 1 and 2 draw as unchecked.
QStyle::State checkBoxStateFlag(int checkState)
{
    switch (checkState) {
    case 1:
        return QStyle::State_On;
    case 2:
        return QStyle::State_NoChange;
    default:
        return QStyle::State_Off;
    }
}

}  // namespace

CheckBoxHeaderView::CheckBoxHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Emits no signal, so a receiver of checkBoxClicked can call it without starting another round.
void CheckBoxHeaderView::setCheckState(int state)
{
    if (m_checkState == state)
        return;
    m_checkState = state;
    viewport()->update();
}

// The layout a row's cell of the first column has: check box, then text.
QStyleOptionViewItem CheckBoxHeaderView::rowCellOption(const QRect& sectionRect) const
{
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.rect = sectionRect;
    // The style lays out only the parts flagged here; without the indicator flag it would reserve
    // no place for the box.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    return option;
}

// Placed where the row check boxes of the first column sit, centred in height.
QRect CheckBoxHeaderView::checkBoxRectIn(const QRect& sectionRect) const
{
    const QStyleOptionViewItem cell = rowCellOption(sectionRect);
    QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, this);
    // With a section 24 high at top 0 and a box 14 high, the box starts at 5.
    box.moveTop(sectionRect.top() + (sectionRect.height() - box.height()) / 2);
    return box;
}

// Gives an empty rectangle when the first section is missing or hidden.
QRect CheckBoxHeaderView::checkBoxRect() const
{
    if (count() <= kCheckSection || isSectionHidden(kCheckSection))
        return QRect();
    return checkBoxRectIn(QRect(sectionViewportPosition(kCheckSection), 0, sectionSize(kCheckSection), height()));
}

void CheckBoxHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (logicalIndex != kCheckSection) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    QStyleOptionHeader header;
    initStyleOptionForIndex(&header, logicalIndex);
    header.rect = rect;
    // Draws the section's background only; the label is drawn separately below so that it can be
    // moved clear of the box.
    style()->drawControl(QStyle::CE_HeaderSection, &header, painter, this);

    const QRect box = checkBoxRectIn(rect);
    QStyleOptionButton boxOption;
    boxOption.initFrom(this);
    boxOption.rect = box;
    // Keeps just the enabled flag from the widget, so hovering anywhere over the header does not
    // highlight the box.
    boxOption.state = (boxOption.state & QStyle::State_Enabled) | checkBoxStateFlag(m_checkState);
    outlineCheckBoxesOnDarkBase(boxOption.palette);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &boxOption, painter, this);

    // The heading starts where the rows' text starts.
    const QStyleOptionViewItem cell = rowCellOption(rect);
    const QRect rowText = style()->subElementRect(QStyle::SE_ItemViewItemText, &cell, this);
    QStyleOptionHeader label = header;
    // Never closer than 3 pixels to the box: with the box's right edge at 18 and row text at 20,
    // the label starts at 21.
    label.rect.setLeft(std::max(rowText.left(), box.right() + 3));
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    painter->restore();
}

bool CheckBoxHeaderView::hitsCheckBox(const QPoint& position) const
{
    // A little slack around the box makes it easier to hit.
    return checkBoxRect().adjusted(-2, -2, 2, 2).contains(position);
}

// A press on the box is kept from the base class, which could otherwise begin resizing the
// section.
void CheckBoxHeaderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && hitsCheckBox(event->position().toPoint())) {
        m_pressedOnBox = true;
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void CheckBoxHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedOnBox && event->button() == Qt::LeftButton) {
        m_pressedOnBox = false;
        event->accept();
        // Letting go away from the box cancels the click, but the release is still consumed
        // because its press was.
        if (hitsCheckBox(event->position().toPoint()))
            emit checkBoxClicked();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

// A quick second click on the box is a second toggle, not a resize to contents.
void CheckBoxHeaderView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && hitsCheckBox(event->position().toPoint())) {
        // Qt sends this event in place of the second press, so the flag must be set here for the
        // next release to count.
        m_pressedOnBox = true;
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}
