#pragma once

#include <QStyledItemDelegate>

// The folder tree's item delegate: draws as usual (with an edge round check boxes that every
// look shows clearly) and tells where an item's check box lies, so a press on it can toggle the mark
// without selecting.
class FolderTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The check box of the item at `index`, drawn inside `option.rect`.
    QRect checkBoxRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
