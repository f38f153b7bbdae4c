/*
 * Left elision is set after the base call, which fills the option first.
 */
#include "views/FolderColumnDelegate.h"

void FolderColumnDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideLeft;
}
