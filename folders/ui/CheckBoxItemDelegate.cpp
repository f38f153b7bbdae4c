#include "folders/ui/CheckBoxItemDelegate.h"

#include "folders/ui/CheckBoxLook.h"

void CheckBoxItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->features & QStyleOptionViewItem::HasCheckIndicator)
        outlineCheckBoxesOnDarkBase(option->palette);
    // A cell with a colour of its own (red: refused by OK) keeps it on a selected
    // row, over a light tint of the selection colour.
    const QVariant own = index.data(Qt::ForegroundRole);
    if ((option->state & QStyle::State_Selected) && own.canConvert<QColor>()) {
        const QColor highlight = option->palette.color(QPalette::Highlight);
        option->palette.setColor(QPalette::HighlightedText, own.value<QColor>());
        option->palette.setColor(QPalette::Highlight, QColor::fromRgbF(0.8 + 0.2 * highlight.redF(),
                                                                       0.8 + 0.2 * highlight.greenF(),
                                                                       0.8 + 0.2 * highlight.blueF()));
    }
}
