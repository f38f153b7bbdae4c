#pragma once

#include "folders/FolderScanner.h"
#include "folders/ListRowQueue.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

class MessageListView;
class QLabel;
class QProgressBar;
class QPushButton;

// "Item Progress": lists one folder's message files into the item list on a
// worker thread, counting what it finds; Cancel pauses and asks whether to stop.
// The dialog shows only when the listing is still running after half a second.
// The worker queues its rows; the user-interface thread takes them in batches.
class ListingProgressDialog : public QDialog, private ListingWindow {
    Q_OBJECT
public:
    explicit ListingProgressDialog(QWidget* parent = nullptr);
    ~ListingProgressDialog() override;

    // What exec() lists, and into which list.
    void setFolderPath(const QString& folderPath) { m_folderPath = folderPath; }
    const QString& folderPath() const { return m_folderPath; }
    void setItemList(MessageListView* itemList) { m_itemList = itemList; }

    int exec() override;

public slots:
    // Cancel, Escape and the close box: pause, ask, then stop or go on.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void startListing();
    int listBeforeShowing();
    void listingThreadProc(std::u16string folder, ListRowTarget* list);
    // Worker thread: queues the row for the user-interface thread, unless stopping.
    void itemFound(ListRow& row) override;
    // Lists the queued rows (discarded while the dialog is going away).
    void takeQueuedRows();
    // Shows the count and the bar, and lets the list repaint its new rows.
    void showProgress();
    void postListingDone();
    void onListingDone();
    void closeWhenNotAsking();
    // Keeps the list from repainting for every row while rows arrive.
    void holdListRepaints(bool hold);
    bool listShowsNewRows() const;
    // Stops a worker that is still running and joins it.
    void stopAndJoinWorker();

    QString m_folderPath;
    MessageListView* m_itemList = nullptr;
    FolderScanner m_scanner;
    int m_found = 0;
    int m_barPosition = 0;  // the bar's position for the rows found; shown by showProgress
    QElapsedTimer m_sinceShown;  // since the progress was last shown
    QElapsedTimer m_sinceListShown;  // since the list's rows were last repainted
    int m_rowsAtListShown = 0;       // the rows it showed then
    QTimer m_showTimer;  // shows the progress and releases the list's repaints a moment after a row
    QTimer m_takeTimer;  // takes the queued rows while the worker runs
    QLabel* m_pathLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_okButton = nullptr;
    std::thread m_worker;
    std::atomic<bool> m_workerEnded{true};
    ListRowQueue m_queue;  // rows found, in order, not yet listed
    bool m_discardRows = false;   // set while the dialog is going away
    bool m_shown = false;         // the listing outlasted the delay and the dialog is on screen
    bool m_asking = false;        // the stop question is open
    bool m_closePending = false;  // the listing ended while the question was open
};
