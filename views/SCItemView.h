#pragma once

#include <QString>
#include <QWidget>

class CSCItemList;

// The main view: the item list filling it, and the caption it keeps for the
// frame's caption bar ("Item List" at first).
class CSCItemView : public QWidget {
    Q_OBJECT
public:
    explicit CSCItemView(QWidget* parent = nullptr);
    CSCItemList* List() const { return m_list; }

    QString Caption() const { return m_strCaption; }
    // An empty text keeps the current caption; either way the caption is shown again.
    void SetCaption(const QString& text);
    // "<node text> (Item Count = n)" with the list's row count.
    void ShowFolderCaption(const QString& nodeText);

signals:
    void captionChanged(const QString& text);  // the frame shows it in its caption bar

private:
    CSCItemList* m_list;
    QString m_strCaption = QStringLiteral("Item List");
};
