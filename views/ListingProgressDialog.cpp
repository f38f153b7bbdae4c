#include "views/ListingProgressDialog.h"

#include "uibase/DialogUnits.h"
#include "uibase/MessageBoxes.h"
#include "uibase/PlainToolTip.h"
#include "views/MessageListView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <system_error>

namespace {

constexpr int kCloseDelayMs = 400;
// While rows arrive, the count, the bar and the new rows are shown at most
// this often: repainting the list costs far more than reading a message, and
// the eye sees no difference.
constexpr int kShowIntervalMs = 100;
constexpr int kEventIntervalMs = 10;
constexpr int kHandOverWatchUs = 300;

// The bar shows activity, not a fraction: it runs 1..99 and starts again at 2.
int nextBarPosition(int position)
{
    return position + 1 > 99 ? 2 : position + 1;
}

}  // namespace

ListingProgressDialog::ListingProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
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
}

int ListingProgressDialog::exec()
{
    stopAndJoinWorker();
    startListing();
    const int result = QDialog::exec();
    stopAndJoinWorker();
    m_showTimer.stop();
    holdListRepaints(false);
    return result;
}

void ListingProgressDialog::startListing()
{
    m_pathLabel->clear();
    m_found = 0;
    m_barPosition = 0;
    showProgress();
    m_discardRows = false;
    if (!m_itemList) {
        postListingDone();
        return;
    }
    const QFontMetrics metrics(m_pathLabel->font());
    m_pathLabel->setText(metrics.elidedText(m_folderPath, Qt::ElideMiddle, m_pathLabel->width()));
    m_pathLabel->setToolTip(plainToolTip(m_folderPath));

    m_scanner.runControl().resume();
    m_workerEnded = false;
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

// Send and wait: the worker reads on only once the user-interface thread has
// handled the row. Handling takes microseconds, so the worker first watches
// for the answer for a moment instead of sleeping and being woken for every row.
void ListingProgressDialog::sendItemFound(const ListRow& row)
{
    m_rowHandled.store(false);
    QMetaObject::invokeMethod(
        this,
        [this, &row] {
            onItemFound(row);
            const std::lock_guard<std::mutex> lock(m_handOverMutex);
            m_rowHandled.store(true);
            m_handOverDone.notify_one();
        },
        Qt::QueuedConnection);
    const auto watchUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(kHandOverWatchUs);
    while (!m_rowHandled.load() && std::chrono::steady_clock::now() < watchUntil) {
    }
    std::unique_lock<std::mutex> lock(m_handOverMutex);
    m_handOverDone.wait(lock, [this] { return m_rowHandled.load(); });
}

void ListingProgressDialog::onItemFound(const ListRow& row)
{
    if (m_discardRows)
        return;
    ++m_found;
    if (m_itemList)
        m_itemList->appendRow(row);
    m_barPosition = nextBarPosition(m_barPosition);
    if (!m_showTimer.isActive()) {
        holdListRepaints(true);
        m_showTimer.start();
    }
    // Let a click on Cancel through before the worker reads on; a few
    // milliseconds apart is as prompt for the user and spares most rows the cost.
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventIntervalMs) {
        QCoreApplication::processEvents();
        m_sinceEvents.start();
    }
}

void ListingProgressDialog::showProgress()
{
    m_progress->setValue(m_barPosition);
    m_countLabel->setText(m_found > 0 ? QString::number(m_found) : QString());
    holdListRepaints(false);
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
    m_showTimer.stop();
    showProgress();
    reapplyListSort();
    // The final count stays in view a moment before the dialog goes.
    QTimer::singleShot(kCloseDelayMs, Qt::PreciseTimer, this, [this] { closeWhenNotAsking(); });
}

void ListingProgressDialog::closeWhenNotAsking()
{
    if (m_asking) {
        m_closePending = true;
        return;
    }
    accept();
}

// Rows found while the list was sorted were added at its end; put them in place.
void ListingProgressDialog::reapplyListSort()
{
    if (!m_itemList)
        return;
    const QHeaderView* header = m_itemList->horizontalHeader();
    if (header->sortIndicatorSection() >= 0)
        m_itemList->model()->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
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
        // Only when the dialog goes before its listing ended: stop the worker
        // and answer the hand-over it may be waiting in, without listing it.
        holdListRepaints(false);
        m_discardRows = true;
        m_scanner.runControl().stop();
        while (!m_workerEnded) {
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    m_worker.join();
}
