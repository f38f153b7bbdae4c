#pragma once

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class MainWindow;
class QTreeWidgetItem;

// Filter and Search: the list's filter field, and a search of the folders of the selected tree
// node (all folders at the root) whose matches replace the list's rows.
class SearchController : public QObject {
    Q_OBJECT
public:
    explicit SearchController(MainWindow* window);

    void focusQuickFilter();
    void openSearchBar();
    // The preview is emptied as for a new folder; the matches then replace the list's rows.
    void startSearch();
    // What the search bar names as the folders searched from `node`; the root searches all.
    QString scopeName(const QTreeWidgetItem* node) const;

private:
    // The tree node whose folders a search reads: the selected one; null for all folders.
    QTreeWidgetItem* scopeNode() const;
    std::vector<std::u16string> foldersUnder(const QTreeWidgetItem* node) const;

    MainWindow* m_window;
};
