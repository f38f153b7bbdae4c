#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class MessageListView;
class MessageSearchRunner;
class MessageTextSource;
class QuickFilterBar;
class SearchBar;

// The main view: the item list filling it, the search and filter bars above
// it, and the caption it keeps for the frame's caption bar ("Item List" at
// first). The list shows one folder's messages or the result of a search
// across folders, with a Folder column.
class MessageListPane : public QWidget {
    Q_OBJECT
public:
    explicit MessageListPane(QWidget* parent = nullptr);
    MessageListView* list() const { return m_list; }
    QuickFilterBar* filterBar() const { return m_filterBar; }
    SearchBar* searchBar() const { return m_searchBar; }
    MessageSearchRunner* searchRunner() const { return m_runner; }

    QString caption() const { return m_caption; }
    // The caption's tooltip: the caption, and the folders a search skipped with their reasons.
    QString captionToolTip() const { return m_captionToolTip; }
    // An empty text keeps the current caption; either way the caption is shown again.
    void setCaption(const QString& text);
    // "<node text> (Item Count = n)" with the list's row count, or "(Item Count = shown of all)"
    // while the quick filter hides rows; kept up to date as the filter changes.
    void showFolderCaption(const QString& nodeText);

    // Where "Message text" reads a message's text; none leaves the option without effect.
    void setTextSource(std::shared_ptr<MessageTextSource> source) { m_textSource = std::move(source); }
    // Empties the list and fills it with the matches of the search bar's query in
    // `folders` as they are found; `scope` names those folders in the caption.
    void startSearch(const QString& scope, const std::vector<std::u16string>& folders);
    // Back to a folder's listing: a running search is abandoned, the Folder column goes and
    // the caption is "Item List" again.
    void leaveSearch();
    bool isShowingSearchResult() const { return m_showsSearch; }

signals:
    void captionChanged(const QString& text);  // the frame shows it in its caption bar

private:
    void applyFilter();
    void showSearchProgress();
    void showSearchCaption();
    void closeSearchBar();

    SearchBar* m_searchBar;
    QuickFilterBar* m_filterBar;
    MessageListView* m_list;
    MessageSearchRunner* m_runner;
    std::shared_ptr<MessageTextSource> m_textSource;
    bool m_showsSearch = false;
    QString m_searchQuery;
    QString m_searchScope;
    QString m_folderName;  // of the last folder caption; empty before the first
    QString m_caption = QStringLiteral("Item List");
    QString m_captionToolTip;
};
