#pragma once

#include <QString>
#include <QWidget>

class MessageListView;

// The main view: the item list filling it, and the caption it keeps for the
// frame's caption bar ("Item List" at first).
class MessageListPane : public QWidget {
    Q_OBJECT
public:
    explicit MessageListPane(QWidget* parent = nullptr);
    MessageListView* list() const { return m_list; }

    QString caption() const { return m_caption; }
    // An empty text keeps the current caption; either way the caption is shown again.
    void setCaption(const QString& text);
    // "<node text> (Item Count = n)" with the list's row count.
    void showFolderCaption(const QString& nodeText);

signals:
    void captionChanged(const QString& text);  // the frame shows it in its caption bar

private:
    MessageListView* m_list;
    QString m_caption = QStringLiteral("Item List");
};
