#include "views/ListingProgressDialog.h"

#include "base/FreedMemory.h"
#include "uibase/DialogUnits.h"
#include "uibase/MessageBoxes.h"
#include "uibase/PlainToolTip.h"
#include "views/MessageListView.h"

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <system_error>

namespace {

constexpr int kCloseDelayMs = 400;
// A listing still running after this long shows the dialog; a shorter one never does.
constexpr int kShowDelayMs = 500;
// While rows arrive, the count, the bar and the new rows are shown at most
// this often: repainting the list costs far more than reading a message, and
// the eye sees no difference.
constexpr int kShowIntervalMs = 100;
// Once the list is full, new rows come below the ones it shows and change only its
// scroll bar: it is then repainted less often than the count and the bar.
constexpr int kFullListShowIntervalMs = 500;
// How often the queued rows are taken: often enough that the first row shows
// at once, seldom enough that each batch is worth the model's insertion.
constexpr int kTakeIntervalMs = 10;
// The worker waits while this many rows are queued: rows in transit cost far
// more memory than listed ones, and a busy machine may keep the user-interface
// thread from taking them for a while.
constexpr size_t kMostQueuedRows = 2048;

// The bar shows activity, not a fraction: it runs 1..99 and starts again at 2.
int nextBarPosition(int position)
{
    return position + 1 > 99 ? 2 : position + 1;
}

}  // namespace

ListingProgressDialog::ListingProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_queue(kMostQueuedRows)
{
    setWindowTitle(QStringLiteral("Item Progress"));
    createControls();
}

ListingProgressDialog::~ListingProgressDialog()
{
    stopAndJoinWorker();
}

void ListingProgressDialog::createControls()
{
    setFont(dialogFont());
    const DialogUnits du(font());
    setFixedSize(du.X(316), du.Y(86));

    m_pathLabel = new QLabel(this);
    m_pathLabel->setObjectName(QStringLiteral("pathLabel"));
    m_pathLabel->setTextFormat(Qt::PlainText);
    m_pathLabel->setGeometry(du.rect(7, 7, 302, 8));

    auto* foundLabel = new QLabel(QStringLiteral("Item Found:"), this);
    foundLabel->setGeometry(du.rect(7, 25, 40, 8));

    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setGeometry(du.rect(55, 25, 144, 8));

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setGeometry(du.rect(7, 44, 302, 14));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);

    // Present as in the template, never shown or used.
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setGeometry(du.rect(205, 65, 50, 14));
    m_okButton->setDefault(true);
    m_okButton->hide();

    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setGeometry(du.rect(259, 65, 50, 14));
    connect(m_cancelButton, &QPushButton::clicked, this, &ListingProgressDialog::reject);

    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(kShowIntervalMs);
    connect(&m_showTimer, &QTimer::timeout, this, &ListingProgressDialog::showProgress);
    m_takeTimer.setInterval(kTakeIntervalMs);
    connect(&m_takeTimer, &QTimer::timeout, this, &ListingProgressDialog::takeQueuedRows);
}

int ListingProgressDialog::exec()
{
    stopAndJoinWorker();
    m_shown = false;
    startListing();
    int result = listBeforeShowing();
    if (result < 0) {
        m_shown = true;
        result = QDialog::exec();
    }
    stopAndJoinWorker();
    m_takeTimer.stop();
    m_showTimer.stop();
    holdListRepaints(false);
    returnFreedMemory();  // the readers' rows in transit
    return result;
}

// A listing that ends within kShowDelayMs (most folders) ends without the dialog, as a progress
// dialog does; the input it would have blocked is held back meanwhile, so that nothing else starts
// while the list fills. The result, or -1 while the listing still runs.
int ListingProgressDialog::listBeforeShowing()
{
    QEventLoop loop;
    int result = -1;
    const QMetaObject::Connection ended = connect(this, &QDialog::finished, &loop, [&loop, &result](int code) {
        result = code;
        loop.quit();
    });
    QTimer::singleShot(kShowDelayMs, &loop, &QEventLoop::quit);
    qApp->installEventFilter(this);
    loop.exec();
    qApp->removeEventFilter(this);
    disconnect(ended);
    return result;
}

// Presses, keys and the wheel meant for other windows wait while the dialog is about to show.
bool ListingProgressDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        return !widget || (widget != this && !isAncestorOf(widget));
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void ListingProgressDialog::startListing()
{
    m_pathLabel->clear();
    m_found = 0;
    m_barPosition = 0;
    showProgress();
    m_sinceShown.invalidate();  // the first rows show at once
    m_sinceListShown.invalidate();
    m_rowsAtListShown = 0;
    m_discardRows = false;
    if (!m_itemList) {
        postListingDone();
        return;
    }
    const QFontMetrics metrics(m_pathLabel->font());
    m_pathLabel->setText(metrics.elidedText(m_folderPath, Qt::ElideMiddle, m_pathLabel->width()));
    m_pathLabel->setToolTip(plainToolTip(m_folderPath));

    m_scanner.runControl().resume();
    m_queue.reset();
    m_workerEnded = false;
    m_takeTimer.start();
    try {
        m_worker = std::thread(&ListingProgressDialog::listingThreadProc, this, m_folderPath.toStdU16String(),
                               static_cast<ListRowTarget*>(m_itemList));
    } catch (const std::system_error&) {
        // No thread to be had: the listing ends at once, as for an unreadable folder.
        m_workerEnded = true;
        postListingDone();
    }
}

void ListingProgressDialog::listingThreadProc(std::u16string folder, ListRowTarget* list)
{
    if (!folder.empty())
        m_scanner.listFolderMessages(folder, list, this);
    m_workerEnded = true;
    postListingDone();
}

// The row joins the queue only while the listing runs: once the user's Cancel
// has paused the run, no row is queued until the answer, and none after a stop.
void ListingProgressDialog::itemFound(ListRow& row)
{
    if (m_queue.waitForRoom())
        m_scanner.runControl().runStep([this, &row] { m_queue.push(row); });
}

void ListingProgressDialog::takeQueuedRows()
{
    const std::span<const ListRow> rows = m_queue.take();
    if (rows.empty() || m_discardRows || !m_itemList)
        return;
    const bool showNow = !m_sinceShown.isValid() || m_sinceShown.elapsed() >= kShowIntervalMs;
    if (!showNow)
        holdListRepaints(true);
    const int listed = m_itemList->appendRows(rows);
    m_found += listed;
    for (int i = 0; i < listed; ++i)
        m_barPosition = nextBarPosition(m_barPosition);
    if (showNow)
        showProgress();
    else if (!m_showTimer.isActive())
        m_showTimer.start(std::max(0, kShowIntervalMs - static_cast<int>(m_sinceShown.elapsed())));
}

void ListingProgressDialog::showProgress()
{
    m_showTimer.stop();
    m_progress->setValue(m_barPosition);
    m_countLabel->setText(m_found > 0 ? QString::number(m_found) : QString());
    if (listShowsNewRows()) {
        holdListRepaints(false);
        m_sinceListShown.start();
        m_rowsAtListShown = m_itemList ? m_itemList->numberOfRows() : 0;
    } else {
        holdListRepaints(true);
    }
    m_sinceShown.start();
}

// Rows are added at the end of the list's order: they are in sight while the list is
// not yet full (measured at its last repaint), and otherwise only every so often the scroll bar moves.
bool ListingProgressDialog::listShowsNewRows() const
{
    if (!m_itemList || !m_sinceListShown.isValid() || m_sinceListShown.elapsed() >= kFullListShowIntervalMs)
        return true;
    const int rowHeight = std::max(1, m_itemList->verticalHeader()->defaultSectionSize());
    const int rowsInSight = m_itemList->viewport()->height() / rowHeight + 1;
    return m_rowsAtListShown < rowsInSight;
}

void ListingProgressDialog::holdListRepaints(bool hold)
{
    if (m_itemList && !m_discardRows)
        m_itemList->setUpdatesEnabled(!hold);
}

void ListingProgressDialog::postListingDone()
{
    QMetaObject::invokeMethod(this, [this] { onListingDone(); }, Qt::QueuedConnection);
}

void ListingProgressDialog::onListingDone()
{
    // Posted after the worker's last row: the queue now holds all that is left.
    m_takeTimer.stop();
    takeQueuedRows();
    showProgress();
    if (m_itemList)
        m_itemList->reapplySort();
    // The final count stays in view a moment before the dialog goes, once it is in view.
    if (m_shown)
        QTimer::singleShot(kCloseDelayMs, Qt::PreciseTimer, this, [this] { closeWhenNotAsking(); });
    else
        closeWhenNotAsking();
}

void ListingProgressDialog::closeWhenNotAsking()
{
    if (m_asking) {
        m_closePending = true;
        return;
    }
    accept();
}

void ListingProgressDialog::reject()
{
    // Nothing to ask while the question is open or once a stop was confirmed.
    if (m_asking || !m_cancelButton->isEnabled())
        return;
    m_asking = true;
    m_scanner.runControl().pause();
    const bool stop = messageBoxes().askYesNo(this, QStringLiteral("Would you like to stop the process?"),
                                              QStringLiteral("Confirmation"));
    if (stop) {
        m_scanner.runControl().stop();
        m_cancelButton->setEnabled(false);
    } else {
        m_scanner.runControl().resume();
    }
    m_asking = false;
    if (m_closePending) {
        m_closePending = false;
        accept();
    }
}

void ListingProgressDialog::stopAndJoinWorker()
{
    if (!m_worker.joinable())
        return;
    if (!m_workerEnded) {
        // Only when the dialog goes before its listing ended: the rows still
        // queued and any the worker queues before it sees the stop are dropped.
        holdListRepaints(false);
        m_discardRows = true;
        m_scanner.runControl().stop();
        m_queue.close();  // wakes a worker waiting for room
    }
    m_worker.join();
    m_queue.reset();
}
