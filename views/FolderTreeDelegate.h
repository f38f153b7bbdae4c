#pragma once

#include <QStyledItemDelegate>

// The folder tree's item delegate: draws as usual and tells where an item's
// check box lies, so a press on it can toggle the mark without selecting.
class FolderTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The check box of the item at `index`, drawn inside `option.rect`.
    QRect checkBoxRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
