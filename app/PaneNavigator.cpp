/*
 * Works out keyboard moves from the widget that has the focus at that moment, keeping no position
 * of its own. Tab handling decides only whether a move applies and leaves the move itself to the
 * same stepping code.
 */
#include "app/PaneNavigator.h"

#include "app/MainWindow.h"
#include "preview/MessagePage.h"
#include "preview/PreviewPane.h"
#include "preview/web/MessageWebView.h"
#include "views/FolderTree.h"
#include "views/MessageListPane.h"
#include "views/MessageListView.h"

#include <QApplication>
#include <QList>

PaneNavigator::PaneNavigator(MainWindow* window)
    : QObject(window)
    , m_window(window)
{
}

void PaneNavigator::focusPane(int step)
{
    // Without a visible browser the preview's own widget stands in, so the third place stays
    // reachable.
    QWidget* preview = m_window->previewView()->itemPage()->browser();
    if (!preview || !preview->isVisible())
        preview = m_window->previewView()->widget();
    const QList<QWidget*> panes = {m_window->foldersTree(), m_window->itemView()->list(), preview};
    const QWidget* focus = QApplication::focusWidget();
    // With no pane focused, counting starts from the list, index 1.
    qsizetype current = 1;
    for (qsizetype i = 0; i < panes.size(); ++i) {
        if (focus && (panes[i] == focus || panes[i]->isAncestorOf(focus)))
            current = i;
    }
    for (qsizetype tried = 1; tried <= panes.size(); ++tried) {
        // Adding 9 keeps the remainder from going negative: from the tree (0) with step -1, the
        // first try is 8 % 3 = 2, the preview.
        QWidget* pane = panes[(current + step * tried + 3 * panes.size()) % panes.size()];
        if (pane->isVisible()) {
            pane->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

// Tab goes from the folder tree to the item list and on to the preview, Shift+Tab from the list
// back to the tree, as F6 does; the filter and search fields come after the panes.
bool PaneNavigator::stepWithTab(bool next)
{
    const QWidget* focus = QApplication::focusWidget();
    const bool inTree = focus && (focus == m_window->foldersTree() || m_window->foldersTree()->isAncestorOf(focus));
    const bool inList = focus && focus == m_window->itemView()->list();
    // Shift+Tab in the tree and Tab in the preview fall through to false.
    if ((next && (inTree || inList)) || (!next && inList)) {
        focusPane(next ? 1 : -1);
        return true;
    }
    return false;
}

void PaneNavigator::pagePreview(bool up)
{
    MessagePage* page = m_window->previewView()->itemPage();
    MessageWebView* browser = page->browser();
    if (page->isLoading())
        return;
    // Paging up never changes the message, even without a visible browser.
    if (browser && browser->isVisible() && (up || !browser->isAtPageEnd()))
        browser->scrollPage(up);
    else if (!up)
        m_window->itemView()->list()->chooseNextRow();
}
