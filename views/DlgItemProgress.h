#pragma once

#include "EMLFolderScanner.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class CSCItemList;
class QLabel;
class QProgressBar;
class QPushButton;

// "Item Progress": lists one folder's message files into the item list on a
// worker thread, counting what it finds; Cancel pauses and asks whether to stop.
class CDlgItemProgress : public QDialog, private IItemProgressWindow {
    Q_OBJECT
public:
    explicit CDlgItemProgress(QWidget* parent = nullptr);
    ~CDlgItemProgress() override;

    QString m_strFolderPath;
    CSCItemList* m_pItemList = nullptr;

    int exec() override;
    // (the rest is the implementer's)

public slots:
    // Cancel, Escape and the close box: pause, ask, then stop or go on.
    void reject() override;

private:
    void CreateControls();
    void StartListing();
    void ListingThreadProc(std::u16string folder, IItemList* list);
    // Worker thread: hands the row to the user-interface thread and waits until it is listed.
    void SendItemFound(const ST_EML_LIST_ROW_INFO& row) override;
    void OnItemFound(const ST_EML_LIST_ROW_INFO& row);
    // Shows the count and the bar, and lets the list repaint its new rows.
    void ShowProgress();
    void PostListingDone();
    void OnListingDone();
    void CloseWhenNotAsking();
    void ReapplyListSort();
    // Keeps the list from repainting for every row while rows arrive.
    void HoldListRepaints(bool hold);
    // Stops a worker that is still running, serving its last hand-over, and joins it.
    void StopAndJoinWorker();

    CEMLFolderScanner m_scanner;
    int m_nFound = 0;
    int m_nBarPosition = 0;  // the bar's position for the rows found; shown by ShowProgress
    QElapsedTimer m_sinceEvents;  // since pending events were last processed
    QTimer m_showTimer;  // shows the progress and releases the list's repaints a moment after a row
    QLabel* m_pathLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_okButton = nullptr;
    std::thread m_worker;
    std::atomic<bool> m_bWorkerEnded{true};
    // The hand-over of one row: the worker waits until the user-interface
    // thread has handled it.
    std::mutex m_handOverMutex;
    std::condition_variable m_handOverDone;
    std::atomic<bool> m_bRowHandled{false};
    bool m_bDiscardRows = false;   // set while the dialog is going away
    bool m_bAsking = false;        // the stop question is open
    bool m_bClosePending = false;  // the listing ended while the question was open
};
