#pragma once

#include "folders/ScannerSinks.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class QObject;

// Where the search worker puts found folders and status texts. The worker's
// calls only queue them; they reach the user-interface thread as queued calls
// to the context object, in the order found, many folders to one call. Folders
// the search had to leave out are kept until the dialog takes them.
class FolderSearchSink : public FolderListTarget, public StatusLine, public SkippedFolderSink {
public:
    struct SkippedFolder {
        std::u16string path;
        std::u16string reason;
    };

    using FoldersHandler = std::function<void(std::vector<std::u16string>&&)>;
    using StatusHandler = std::function<void(const std::u16string&)>;

    FolderSearchSink(QObject* context, FoldersHandler onFolders, StatusHandler onStatus);

    // UI thread, before the worker starts: the folders the list already shows.
    void setListedRows(std::vector<std::u16string> firstCells);

    // Worker thread.
    int numberOfRows() const override;
    std::u16string firstCellText(int row) const override;
    void appendFolderRow(const std::u16string& path) override;
    void setStatusText(const std::u16string& text) override;
    void folderSkipped(const std::u16string& path, const std::u16string& reason) override;

    // UI thread: hands everything queued so far to the handlers.
    void deliver();
    // UI thread: the folders left out since the last call, in the order met.
    std::vector<SkippedFolder> takeSkippedFolders();

private:
    void postDeliveryLocked();

    QObject* m_context;
    FoldersHandler m_onFolders;
    StatusHandler m_onStatus;
    std::vector<std::u16string> m_listedRows;  // read-only while the worker runs

    std::mutex m_mutex;
    std::vector<std::u16string> m_pendingFolders;
    std::u16string m_pendingStatus;
    bool m_statusPending = false;
    bool m_deliveryPosted = false;
    std::vector<SkippedFolder> m_skipped;
};
