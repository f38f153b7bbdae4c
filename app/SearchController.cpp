/*
 * Connects the filter field and the search bar to the folder tree's selection. The scope is worked
 * out afresh from the selected node at each call, with null standing for all folders; the bar's
 * label and the list of folders to search both derive from that node.
 */
#include "app/SearchController.h"

#include "app/MainWindow.h"
#include "views/FolderTree.h"
#include "views/MessageListPane.h"
#include "views/QuickFilterBar.h"
#include "views/SearchBar.h"

#include <QTreeWidgetItem>

SearchController::SearchController(MainWindow* window)
    : QObject(window)
    , m_window(window)
{
}

void SearchController::focusQuickFilter()
{
    m_window->itemView()->filterBar()->focusField();
}

void SearchController::openSearchBar()
{
    m_window->itemView()->searchBar()->open(scopeName(scopeNode()));
}

void SearchController::startSearch()
{
    const QTreeWidgetItem* node = scopeNode();
    m_window->onItemSelected(-1);
    m_window->itemView()->startSearch(scopeName(node), foldersUnder(node));
}

QTreeWidgetItem* SearchController::scopeNode() const
{
    // With nothing selected value(0) gives null, which means all folders, just as the root does.
    QTreeWidgetItem* node = m_window->foldersTree()->selectedItems().value(0);
    return node == m_window->foldersTree()->rootNode() ? nullptr : node;
}

QString SearchController::scopeName(const QTreeWidgetItem* node) const
{
    return node ? node->text(0) : QStringLiteral("all folders");
}

// The added folders whose nodes are `node` or lie below it, in the order they were added.
std::vector<std::u16string> SearchController::foldersUnder(const QTreeWidgetItem* node) const
{
    std::vector<std::u16string> folders;
    for (const auto& record : m_window->foldersTree()->folders()) {
        const auto* shown = static_cast<const QTreeWidgetItem*>(record->treeNode);
        // Climbs from the folder's node until it meets `node` or passes the top. With A selected,
        // a folder B under A climbs to A and is kept; a folder C beside A ends at null and is left
        // out. For a null `node` the loop is skipped and every folder is taken.
        while (node && shown && shown != node)
            shown = shown->parent();
        if (!node || shown)
            folders.push_back(record->folderPath);
    }
    return folders;
}
