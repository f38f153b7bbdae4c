/*
 * Offers attachment rows as a copy-only drag of file URLs. The number stored in an item, not its
 * row, identifies the attachment: the getters return it, and mimeData() gives the dragged numbers
 * to the drag source, which supplies the URLs.
 */
#include "preview/AttachmentListView.h"

#include <QMimeData>

#include <algorithm>

AttachmentListView::AttachmentListView(QWidget* parent)
    : QListWidget(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

QList<int> AttachmentListView::selectedAttachments() const
{
    QList<int> indexes;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->isSelected())
            indexes.append(item(row)->data(Qt::UserRole).toInt());
    }
    return indexes;
}

int AttachmentListView::currentAttachment() const
{
    const QListWidgetItem* current = currentItem();
    return current ? current->data(Qt::UserRole).toInt() : -1;
}

QStringList AttachmentListView::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* AttachmentListView::mimeData(const QList<QListWidgetItem*>& items) const
{
    // A null result makes Qt start no drag, both without a source and when the source gives no
    // files.
    if (!m_dragSource)
        return nullptr;
    QList<int> indexes;
    for (const QListWidgetItem* item : items)
        indexes.append(item->data(Qt::UserRole).toInt());
    // Items can arrive in the order they were selected; sorting makes the file order independent
    // of that.
    std::sort(indexes.begin(), indexes.end());
    const QList<QUrl> urls = m_dragSource(indexes);
    if (urls.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

Qt::DropActions AttachmentListView::supportedDropActions() const
{
    return Qt::CopyAction;
}
