#pragma once

#include "folders/FolderScanner.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class MessageListView;
class QLabel;
class QProgressBar;
class QPushButton;

// "Item Progress": lists one folder's message files into the item list on a
// worker thread, counting what it finds; Cancel pauses and asks whether to stop.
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

private:
    void createControls();
    void startListing();
    void listingThreadProc(std::u16string folder, ListRowTarget* list);
    // Worker thread: hands the row to the user-interface thread and waits until it is listed.
    void sendItemFound(const ListRow& row) override;
    void onItemFound(const ListRow& row);
    // Shows the count and the bar, and lets the list repaint its new rows.
    void showProgress();
    void postListingDone();
    void onListingDone();
    void closeWhenNotAsking();
    void reapplyListSort();
    // Keeps the list from repainting for every row while rows arrive.
    void holdListRepaints(bool hold);
    // Stops a worker that is still running, serving its last hand-over, and joins it.
    void stopAndJoinWorker();

    QString m_folderPath;
    MessageListView* m_itemList = nullptr;
    FolderScanner m_scanner;
    int m_found = 0;
    int m_barPosition = 0;  // the bar's position for the rows found; shown by showProgress
    QElapsedTimer m_sinceEvents;  // since pending events were last processed
    QTimer m_showTimer;  // shows the progress and releases the list's repaints a moment after a row
    QLabel* m_pathLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_okButton = nullptr;
    std::thread m_worker;
    std::atomic<bool> m_workerEnded{true};
    // The hand-over of one row: the worker waits until the user-interface
    // thread has handled it.
    std::mutex m_handOverMutex;
    std::condition_variable m_handOverDone;
    std::atomic<bool> m_rowHandled{false};
    bool m_discardRows = false;   // set while the dialog is going away
    bool m_asking = false;        // the stop question is open
    bool m_closePending = false;  // the listing ended while the question was open
};
