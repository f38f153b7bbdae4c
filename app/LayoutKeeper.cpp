#include "app/LayoutKeeper.h"

#include "app/MainWindow.h"
#include "app/WindowLayout.h"
#include "preview/PreviewPane.h"
#include "views/MessageListPane.h"
#include "views/MessageListView.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

LayoutKeeper::LayoutKeeper(MainWindow* window)
    : QObject(window)
    , m_window(window)
{
}

// Parts that are missing or unreadable keep the first-start layout.
void LayoutKeeper::restore(const WindowLayout& layout)
{
    if (!layout.geometry.isEmpty() && m_window->restoreGeometry(layout.geometry))
        keepOnScreen();
    if (!layout.dockState.isEmpty())
        m_window->restoreState(layout.dockState);
    if (!layout.listHeader.isEmpty()) {
        QHeaderView* header = m_window->itemView()->list()->horizontalHeader();
        header->restoreState(layout.listHeader);
        // A header stored before the list had its Folder column gives it the last place: it belongs after Subject.
        if (layout.listColumns <= MessageListView::kColumnFolder) {
            const int folder = header->visualIndex(MessageListView::kColumnFolder);
            const int subject = header->visualIndex(MessageListView::kColumnSubject);
            header->moveSection(folder, folder > subject ? subject + 1 : subject);
        }
        m_window->itemView()->list()->setFolderColumnShown(false);  // stored while search results showed
    }
    if (layout.previewShare > 0.0)
        m_previewShare = layout.previewShare;
}

// Qt brings a window stored beyond the screens back, but keeps its size: one larger than the
// screen it lands on (a screen that shrank since) is shrunk and moved onto it.
void LayoutKeeper::keepOnScreen()
{
    if (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen* screen = QGuiApplication::screenAt(m_window->geometry().center());
    if (!screen)
        screen = m_window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect fitted(m_window->geometry().topLeft(), m_window->geometry().size().boundedTo(available.size()));
    fitted.moveLeft(qBound(available.left(), fitted.left(), available.right() + 1 - fitted.width()));
    fitted.moveTop(qBound(available.top(), fitted.top(), available.bottom() + 1 - fitted.height()));
    if (fitted != m_window->geometry())
        m_window->setGeometry(fitted);
}

WindowLayout LayoutKeeper::current() const
{
    const MessageListView* list = m_window->itemView()->list();
    return {m_window->saveGeometry(), m_window->saveState(), list->horizontalHeader()->saveState(),
            list->model()->columnCount(), m_previewShare};
}

bool LayoutKeeper::isPreviewBeside() const
{
    const Qt::DockWidgetArea area = m_window->dockWidgetArea(m_window->previewView());
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

void LayoutKeeper::notePreviewShare()
{
    const PreviewPane* pane = m_window->previewView();
    const int whole = isPreviewBeside() ? m_window->width() : m_window->height();
    if (whole > 0 && !pane->isFloating())
        m_previewShare = static_cast<double>(isPreviewBeside() ? pane->width() : pane->height()) / whole;
}

// The window's own resizing squeezes the preview pane, and growing would give all
// the room to the list: the pane gets back the share the user left it.
void LayoutKeeper::windowResized()
{
    PreviewPane* pane = m_window->previewView();
    if (pane->isFloating() || m_previewShare <= 0.0)
        return;
    const bool beside = isPreviewBeside();
    m_window->resizeDocks({pane}, {qRound(m_previewShare * (beside ? m_window->width() : m_window->height()))},
                          beside ? Qt::Horizontal : Qt::Vertical);
}
