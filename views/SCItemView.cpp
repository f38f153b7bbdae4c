/*
 * Fills the view with the item list and sends each caption update out through captionChanged.
 */
#include "SCItemView.h"

#include "SCItemList.h"

#include <QVBoxLayout>

CSCItemView::CSCItemView(QWidget* parent)
    : QWidget(parent)
    , m_list(new CSCItemList(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list);
}

void CSCItemView::SetCaption(const QString& text)
{
    if (!text.isEmpty())
        m_strCaption = text;
    emit captionChanged(m_strCaption);
}

void CSCItemView::ShowFolderCaption(const QString& nodeText)
{
    // The row count is read once, so call this after the list is filled: "Inbox" with 3 rows gives
    // "Inbox (Item Count = 3)".
    SetCaption(nodeText + QStringLiteral(" (Item Count = ") + QString::number(m_list->RowCount()) + u')');
}
