#pragma once

#include <QStyledItemDelegate>

// Draws rows like the standard delegate, with row check boxes that stay
// visible on a dark list background.
class CheckBoxItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
