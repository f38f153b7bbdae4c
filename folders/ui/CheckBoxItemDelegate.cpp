#include "CheckBoxItemDelegate.h"

#include "CheckBoxLook.h"

void CCheckBoxItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->features & QStyleOptionViewItem::HasCheckIndicator)
        OutlineCheckBoxesOnDarkBase(option->palette);
}
