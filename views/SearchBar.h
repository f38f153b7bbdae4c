#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The bar above the item list that asks what to search for across folders:
// the query (the quick filter's words, "phrases" and prefixes), "Message text"
// to look in the messages' text too, Search and Stop, and the folder being
// read. Hidden until the Search command opens it.
class SearchBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchBar(QWidget* parent = nullptr);

    // Shows the bar with the field focused; `scope` names the folders a search would read.
    void open(const QString& scope);
    void setScope(const QString& scope);
    QString query() const;
    void setQuery(const QString& text);
    bool searchesMessageText() const;
    void setSearchesMessageText(bool searches);
    // While running Stop is offered and the folder being read is shown.
    void setRunning(bool running);
    void setCurrentFolder(const QString& folder);

signals:
    void searchRequested();
    void stopRequested();
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void requestSearch();
    void updateSearchButton();
    void showCurrentFolder();

    QLabel* m_scope;
    QLineEdit* m_field;
    QCheckBox* m_messageText;
    QPushButton* m_search;
    QPushButton* m_stop;
    QLabel* m_folder;
    QToolButton* m_close;
    QString m_currentFolder;
    bool m_running = false;
};
