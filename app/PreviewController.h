#pragma once

#include "preview/AttachmentActions.h"
#include "preview/rendering/PreviewSession.h"
#include "preview/rendering/PreviewWorker.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class MainWindow;
class PrintController;
struct TempFolderState;

// The message on show in the preview pane: the session that renders pages, the preview thread
// and its results, the messages an attached message was opened from (for Back), View Source,
// and which of the message commands the shown message allows.
class PreviewController : public QObject {
    Q_OBJECT
public:
    PreviewController(MainWindow* window, PrintController* print);
    // Follows the pane's attached messages and its Back button; once the pane is built.
    void connectPane();

    // Use it only while no preview is being made: the preview thread uses it then.
    PreviewSession& session() { return m_session; }
    // The session that renders previews, on a new temporary store.
    void openSession();
    // Ends the preview thread, abandoning a preview in progress, and deletes the last page.
    void stop();
    void closeSession() { m_session.close(); }

    // Previews the list's row; -1 shows none.
    void showRow(int row);
    // The message on show made anew in the current look, keeping its remote content.
    void restyle();
    void viewSource();
    // View Source needs a selected message; printing and export need its page.
    void enableMessageCommands(bool message, bool page);

private:
    void tellRefusedTempFolder(const TempFolderState& temp);
    PreviewWorker& previews();
    // The row's header shows at once, the page when the preview thread has made it.
    void runPreviewCycle(int row);
    // `sameMessage`: the message on show made anew, which keeps the remote content loaded for it.
    void requestPreview(bool sameMessage = false);
    void openEnclosedMessage(const AttachmentActions::EnclosedMessage& message);
    void backToEnclosingMessage();
    void onPreviewReady(std::uint64_t request, const PreviewPage& page);

    MainWindow* m_window;
    PrintController* m_print;
    PreviewSession m_session;
    // The shown message's header texts (while its page is being made too) and its file.
    struct PreviewHeader {
        QString subject, from, to, date;
    } m_previewHeader;
    QString m_previewFile;  // the message shown in the preview, "" for none
    // The messages that enclose the shown one, outermost first; each keeps its attachments'
    // private copies, where the enclosed message's file lies.
    struct EnclosingMessage {
        QString file;
        PreviewHeader header;
        std::shared_ptr<OpenedMessage> message;
    };
    std::vector<EnclosingMessage> m_enclosing;
    std::unique_ptr<PreviewWorker> m_previews;  // uses m_session on its own thread; stopped first
};
