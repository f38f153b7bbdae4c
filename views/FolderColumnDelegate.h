#pragma once

#include <QStyledItemDelegate>

// Draws the item list's Folder column with the start of a long path left out
// ("...Mail/Archive"), since the folder's own name is at its end.
class FolderColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
