#pragma once

#include <QList>
#include <QListWidget>
#include <QUrl>

#include <functional>

// The attachment list of the message page. Each row keeps its attachment's index (Qt::UserRole);
// dragging rows out hands over the files the drag source gives for them (text/uri-list).
class AttachmentListView : public QListWidget {
    Q_OBJECT
public:
    using DragSource = std::function<QList<QUrl>(const QList<int>& indexes)>;

    explicit AttachmentListView(QWidget* parent = nullptr);

    void setDragSource(DragSource source) { m_dragSource = std::move(source); }
    // The attachment indexes of the selected rows, in list order.
    QList<int> selectedAttachments() const;
    int currentAttachment() const;  // -1 when no row is current

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    Qt::DropActions supportedDropActions() const override;

private:
    DragSource m_dragSource;
};
