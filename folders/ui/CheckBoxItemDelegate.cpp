#include "folders/ui/CheckBoxItemDelegate.h"

#include "folders/ui/CheckBoxLook.h"

void CheckBoxItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->features & QStyleOptionViewItem::HasCheckIndicator)
        outlineCheckBoxesOnDarkBase(option->palette);
}
