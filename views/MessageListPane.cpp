/*
 * Lays out the search bar, the filter bar and the list from top to bottom and composes the caption
 * that describes what is listed. A search goes from the search bar to the runner, whose progress
 * and finish signals both lead back to one method that rereads the runner's state and rebuilds the
 * caption. A filter change goes to the list first and then rewrites the caption, because the
 * counts depend on it. The flag m_showsSearch decides whether the search or the folder caption
 * applies, and runner signals are ignored while it is false.
 */
#include "views/MessageListPane.h"

#include "folders/MessageSearchTarget.h"
#include "views/MessageFilterModel.h"
#include "views/MessageListView.h"
#include "views/MessageSearchRunner.h"
#include "views/QuickFilterBar.h"
#include "views/SearchBar.h"

#include <QLocale>
#include <QVBoxLayout>

namespace {

// Counts as "1,204", the way the result line of a search is read.
QString counted(size_t count, const char* one, const char* many)
{
    // The locale is fixed because the words around the number are English too. Only 1 takes the
    // singular, so zero reads "0 matches".
    return QLocale(QLocale::English).toString(static_cast<qulonglong>(count)) + QLatin1Char(' ') +
           QLatin1String(count == 1 ? one : many);
}

// The last name of a path, which is how the result line names a skipped folder.
QString folderName(const QString& path)
{
    QString trimmed = path;
    // Trailing slashes would make the last section empty: "/mail/Old//" gives "Old". A lone "/" is
    // kept and returned as it is.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const QString name = trimmed.section(u'/', -1);
    return name.isEmpty() ? trimmed : name;
}

}  // namespace

// The runner is given m_list, so m_list must stay declared before m_runner in the class: members
// are initialized in that order.
MessageListPane::MessageListPane(QWidget* parent)
    : QWidget(parent)
    , m_searchBar(new SearchBar(this))
    , m_filterBar(new QuickFilterBar(this))
    , m_list(new MessageListView(this))
    , m_runner(new MessageSearchRunner(m_list, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_searchBar);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_list);
    connect(m_filterBar, &QuickFilterBar::filterChanged, this, &MessageListPane::applyFilter);
    // The list is asked at each call, so the span follows the rows listed at that moment.
    m_filterBar->setListedDates([this] { return m_list->datedSpan(); });
    connect(m_filterBar, &QuickFilterBar::fieldFocused, m_list->filter(), &MessageFilterModel::foldAhead);
    connect(m_searchBar, &SearchBar::stopRequested, m_runner, &MessageSearchRunner::stop);
    connect(m_searchBar, &SearchBar::closeRequested, this, &MessageListPane::closeSearchBar);
    connect(m_runner, &MessageSearchRunner::progressChanged, this, &MessageListPane::showSearchProgress);
    connect(m_runner, &MessageSearchRunner::finished, this, &MessageListPane::showSearchProgress);
}

void MessageListPane::applyFilter()
{
    m_list->setFilter(m_filterBar->query(), m_filterBar->attachmentsOnly(), m_filterBar->fromDate(),
                      m_filterBar->toDate());
    if (m_showsSearch)
        showSearchCaption();
    else if (!m_folderName.isEmpty())
        showFolderCaption(m_folderName);
}

void MessageListPane::setCaption(const QString& text)
{
    if (!text.isEmpty()) {
        m_caption = text;
        // The tooltip may hold the skipped folders of an earlier search, which do not belong to a
        // new caption.
        m_captionToolTip.clear();
    }
    emit captionChanged(m_caption);
}

void MessageListPane::showFolderCaption(const QString& nodeText)
{
    m_folderName = nodeText;
    QString count = QString::number(m_list->numberOfRows());
    if (m_list->filter()->isFiltering())
        count += QStringLiteral(" of ") + QString::number(m_list->numberOfAllRows());
    setCaption(nodeText + QStringLiteral(" (Item Count = ") + count + u')');
}

void MessageListPane::startSearch(const QString& scope, const std::vector<std::u16string>& folders)
{
    // The earlier search is given up before the list is emptied and refilled for the new one.
    m_runner->abandon();
    m_list->removeAllRows();
    m_list->setFolderColumnShown(true);
    m_showsSearch = true;
    // Outer blanks go and inner runs become one space, for the search and the caption alike.
    m_searchQuery = m_searchBar->query().simplified();
    m_searchScope = scope;
    m_searchBar->setRunning(true);
    m_runner->start(m_searchQuery, folders, m_searchBar->searchesMessageText() ? m_textSource : nullptr);
    // Needs m_showsSearch already set, or it would return without a caption.
    showSearchProgress();
}

void MessageListPane::leaveSearch()
{
    if (!m_showsSearch)
        return;
    m_runner->abandon();
    m_searchBar->setRunning(false);
    m_list->setFolderColumnShown(false);
    // Cleared before the caption changes, so that a receiver of captionChanged already sees the
    // search as left.
    m_showsSearch = false;
    setCaption(QStringLiteral("Item List"));  // until the folder's own caption
}

// Closing the bar ends a running search; its result stays listed.
void MessageListPane::closeSearchBar()
{
    // m_showsSearch stays true, so later filter changes still update the search caption.
    m_runner->stop();
    m_searchBar->hide();
    m_list->setFocus(Qt::OtherFocusReason);
}

void MessageListPane::showSearchProgress()
{
    if (!m_showsSearch)
        return;
    m_searchBar->setRunning(m_runner->isRunning());
    if (m_runner->isRunning())
        m_searchBar->setCurrentFolder(m_runner->currentFolder());
    showSearchCaption();
}

// For example: Search "budget" in Mail: 37 matches in 1,204 messages; 2 folders skipped: Old, Gone.
void MessageListPane::showSearchCaption()
{
    const bool running = m_runner->isRunning();
    // One arg call with all three texts replaces the markers in a single pass, so a query that
    // itself contains "%2" is shown unchanged.
    QString text = QStringLiteral("%1 \"%2\" in %3").arg(running ? QStringLiteral("Searching") : QStringLiteral("Search"),
                                                       m_searchQuery, m_searchScope);
    if (!running && m_runner->wasStopped())
        text += QStringLiteral(" (stopped)");
    QString matches = counted(static_cast<size_t>(m_list->numberOfAllRows()), "match", "matches");
    if (m_list->filter()->isFiltering())
        matches += QStringLiteral(" (%1 shown)").arg(m_list->numberOfRows());
    text += QStringLiteral(": %1 in %2").arg(matches, counted(m_runner->messagesRead(), "message", "messages"));
    QString toolTip;
    // Folders that could not be read, then messages whose text could not be (a named pipe
    // with a message file's name, a file gone since it was listed).
    const auto& skipped = m_runner->skippedFolders();
    if (!skipped.empty()) {
        QStringList lines;
        bool anyMessage = false;
        // Two passes put folders before messages, in the caption and the tooltip, whatever order
        // they were skipped in: message A, then folder Old gives "; 1 folder skipped: Old; 1
        // message skipped: A".
        for (bool messages : {false, true}) {
            QStringList names;
            for (const MessageSearchRunner::SkippedFolder& entry : skipped) {
                if (entry.isMessage != messages)
                    continue;
                names << folderName(entry.path);
                lines << entry.path + QStringLiteral(": ") + entry.reason;
            }
            anyMessage = anyMessage || (messages && !names.isEmpty());
            if (!names.isEmpty())
                text += QStringLiteral("; %1 skipped: %2")
                            .arg(messages ? counted(names.size(), "message", "messages")
                                          : counted(names.size(), "folder", "folders"),
                                 names.join(QStringLiteral(", ")));
        }
        toolTip = text + (anyMessage ? QStringLiteral("\n\nSkipped:\n") : QStringLiteral("\n\nSkipped folders:\n"))
            + lines.join(u'\n');
    }
    // Set directly, since setCaption would clear the tooltip; both are in place before the signal,
    // so a receiver reads a matching pair.
    m_caption = text;
    m_captionToolTip = toolTip;
    emit captionChanged(m_caption);
}
