#include "views/FolderTreeDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

QRect FolderTreeDelegate::checkBoxRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
}

// The style draws a check box's edge a shade darker than the window, too faint on a light base and
// all but gone on a dark look's: the edge is drawn again in the text colour, which each look keeps readable.
void FolderTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!index.data(Qt::CheckStateRole).isValid())
        return;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Text));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(checkBoxRect(option, index).adjusted(0, 0, -1, -1));
    painter->restore();
}
