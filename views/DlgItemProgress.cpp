#include "DlgItemProgress.h"

#include "DialogUnits.h"
#include "MessageBoxes.h"
#include "PlainToolTip.h"
#include "SCItemList.h"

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
int NextBarPosition(int position)
{
    return position + 1 > 99 ? 2 : position + 1;
}

}  // namespace

CDlgItemProgress::CDlgItemProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Item Progress"));
    CreateControls();
}

CDlgItemProgress::~CDlgItemProgress()
{
    StopAndJoinWorker();
}

void CDlgItemProgress::CreateControls()
{
    setFont(DialogFont());
    const DialogUnits du(font());
    setFixedSize(du.X(316), du.Y(86));

    m_pathLabel = new QLabel(this);
    m_pathLabel->setObjectName(QStringLiteral("pathLabel"));
    m_pathLabel->setTextFormat(Qt::PlainText);
    m_pathLabel->setGeometry(du.Rect(7, 7, 302, 8));

    auto* foundLabel = new QLabel(QStringLiteral("Item Found:"), this);
    foundLabel->setGeometry(du.Rect(7, 25, 40, 8));

    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setGeometry(du.Rect(55, 25, 144, 8));

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setGeometry(du.Rect(7, 44, 302, 14));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);

    // Present as in the template, never shown or used.
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setGeometry(du.Rect(205, 65, 50, 14));
    m_okButton->setDefault(true);
    m_okButton->hide();

    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setGeometry(du.Rect(259, 65, 50, 14));
    connect(m_cancelButton, &QPushButton::clicked, this, &CDlgItemProgress::reject);

    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(kShowIntervalMs);
    connect(&m_showTimer, &QTimer::timeout, this, &CDlgItemProgress::ShowProgress);
}

int CDlgItemProgress::exec()
{
    StopAndJoinWorker();
    StartListing();
    const int result = QDialog::exec();
    StopAndJoinWorker();
    m_showTimer.stop();
    HoldListRepaints(false);
    return result;
}

void CDlgItemProgress::StartListing()
{
    m_pathLabel->clear();
    m_nFound = 0;
    m_nBarPosition = 0;
    ShowProgress();
    m_bDiscardRows = false;
    if (!m_pItemList) {
        PostListingDone();
        return;
    }
    const QFontMetrics metrics(m_pathLabel->font());
    m_pathLabel->setText(metrics.elidedText(m_strFolderPath, Qt::ElideMiddle, m_pathLabel->width()));
    m_pathLabel->setToolTip(PlainToolTip(m_strFolderPath));

    m_scanner.SetRunState(kRunStateRun);
    m_bWorkerEnded = false;
    try {
        m_worker = std::thread(&CDlgItemProgress::ListingThreadProc, this, m_strFolderPath.toStdU16String(),
                               static_cast<IItemList*>(m_pItemList));
    } catch (const std::system_error&) {
        // No thread to be had: the listing ends at once, as for an unreadable folder.
        m_bWorkerEnded = true;
        PostListingDone();
    }
}

void CDlgItemProgress::ListingThreadProc(std::u16string folder, IItemList* list)
{
    if (!folder.empty())
        m_scanner.ListFolderMessages(folder, list, this);
    m_bWorkerEnded = true;
    PostListingDone();
}

// Send and wait: the worker reads on only once the user-interface thread has
// handled the row. Handling takes microseconds, so the worker first watches
// for the answer for a moment instead of sleeping and being woken for every row.
void CDlgItemProgress::SendItemFound(const ST_EML_LIST_ROW_INFO& row)
{
    m_bRowHandled.store(false);
    QMetaObject::invokeMethod(
        this,
        [this, &row] {
            OnItemFound(row);
            const std::lock_guard<std::mutex> lock(m_handOverMutex);
            m_bRowHandled.store(true);
            m_handOverDone.notify_one();
        },
        Qt::QueuedConnection);
    const auto watchUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(kHandOverWatchUs);
    while (!m_bRowHandled.load() && std::chrono::steady_clock::now() < watchUntil) {
    }
    std::unique_lock<std::mutex> lock(m_handOverMutex);
    m_handOverDone.wait(lock, [this] { return m_bRowHandled.load(); });
}

void CDlgItemProgress::OnItemFound(const ST_EML_LIST_ROW_INFO& row)
{
    if (m_bDiscardRows)
        return;
    ++m_nFound;
    if (m_pItemList)
        m_pItemList->AppendRow(row);
    m_nBarPosition = NextBarPosition(m_nBarPosition);
    if (!m_showTimer.isActive()) {
        HoldListRepaints(true);
        m_showTimer.start();
    }
    // Let a click on Cancel through before the worker reads on; a few
    // milliseconds apart is as prompt for the user and spares most rows the cost.
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventIntervalMs) {
        QCoreApplication::processEvents();
        m_sinceEvents.start();
    }
}

void CDlgItemProgress::ShowProgress()
{
    m_progress->setValue(m_nBarPosition);
    m_countLabel->setText(m_nFound > 0 ? QString::number(m_nFound) : QString());
    HoldListRepaints(false);
}

void CDlgItemProgress::HoldListRepaints(bool hold)
{
    if (m_pItemList && !m_bDiscardRows)
        m_pItemList->setUpdatesEnabled(!hold);
}

void CDlgItemProgress::PostListingDone()
{
    QMetaObject::invokeMethod(this, [this] { OnListingDone(); }, Qt::QueuedConnection);
}

void CDlgItemProgress::OnListingDone()
{
    m_showTimer.stop();
    ShowProgress();
    ReapplyListSort();
    // The final count stays in view a moment before the dialog goes.
    QTimer::singleShot(kCloseDelayMs, Qt::PreciseTimer, this, [this] { CloseWhenNotAsking(); });
}

void CDlgItemProgress::CloseWhenNotAsking()
{
    if (m_bAsking) {
        m_bClosePending = true;
        return;
    }
    accept();
}

// Rows found while the list was sorted were added at its end; put them in place.
void CDlgItemProgress::ReapplyListSort()
{
    if (!m_pItemList)
        return;
    const QHeaderView* header = m_pItemList->horizontalHeader();
    if (header->sortIndicatorSection() >= 0)
        m_pItemList->model()->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

void CDlgItemProgress::reject()
{
    // Nothing to ask while the question is open or once a stop was confirmed.
    if (m_bAsking || !m_cancelButton->isEnabled())
        return;
    m_bAsking = true;
    m_scanner.SetRunState(kRunStatePause);
    const bool stop = MessageBoxes().AskYesNo(this, QStringLiteral("Would you like to stop the process?"),
                                              QStringLiteral("Confirmation"));
    if (stop) {
        m_scanner.SetRunState(kRunStateStop);
        m_cancelButton->setEnabled(false);
    } else {
        m_scanner.SetRunState(kRunStateRun);
    }
    m_bAsking = false;
    if (m_bClosePending) {
        m_bClosePending = false;
        accept();
    }
}

void CDlgItemProgress::StopAndJoinWorker()
{
    if (!m_worker.joinable())
        return;
    if (!m_bWorkerEnded) {
        // Only when the dialog goes before its listing ended: stop the worker
        // and answer the hand-over it may be waiting in, without listing it.
        HoldListRepaints(false);
        m_bDiscardRows = true;
        m_scanner.SetRunState(kRunStateStop);
        while (!m_bWorkerEnded) {
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    m_worker.join();
}
