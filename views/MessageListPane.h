#pragma once

#include <QString>
#include <QWidget>

class MessageListView;
class QuickFilterBar;

// The main view: the item list filling it, and the caption it keeps for the
// frame's caption bar ("Item List" at first).
class MessageListPane : public QWidget {
    Q_OBJECT
public:
    explicit MessageListPane(QWidget* parent = nullptr);
    MessageListView* list() const { return m_list; }
    QuickFilterBar* filterBar() const { return m_filterBar; }

    QString caption() const { return m_caption; }
    // An empty text keeps the current caption; either way the caption is shown again.
    void setCaption(const QString& text);
    // "<node text> (Item Count = n)" with the list's row count, or "(Item Count = shown of all)"
    // while the quick filter hides rows; kept up to date as the filter changes.
    void showFolderCaption(const QString& nodeText);

signals:
    void captionChanged(const QString& text);  // the frame shows it in its caption bar

private:
    void applyFilter();

    QuickFilterBar* m_filterBar;
    MessageListView* m_list;
    QString m_folderName;  // of the last folder caption; empty before the first
    QString m_caption = QStringLiteral("Item List");
};
