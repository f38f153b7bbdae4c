#pragma once

#include "base/RunControl.h"
#include "preview/rendering/AttachmentFiles.h"

#include <QWidget>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextDocument;
class QPushButton;

// "View Source": the raw message in a read-only window, read on a thread of its own
// so that a large file shows while the rest arrives and the window never waits.
// Find (Ctrl+F, Enter for the next match, Shift+Enter for the one before), a
// word wrap toggle and Save As (Ctrl+S: the file's bytes as they are).
class SourceWindow : public QWidget {
    Q_OBJECT
public:
    // Files longer than this show their start and say so.
    static constexpr std::int64_t kShownLimit = std::int64_t{64} << 20;

    explicit SourceWindow(std::u16string messagePath, QWidget* parent = nullptr);
    ~SourceWindow() override;

    QPlainTextEdit* textView() const { return m_text; }
    QLabel* statusLine() const { return m_status; }
    QLabel* findResult() const { return m_findResult; }
    bool isLoading() const { return m_loading; }
    // A find still going through the text in steps.
    bool isFinding() const { return m_finding; }
    // The text being handed back to the view after a word wrap change.
    bool isRewrapping() const { return m_rewrapping; }
    const std::u16string& messagePath() const { return m_messagePath; }

    void showFindBar();
    // Looks for the find field's text from the cursor on, wrapping at the end. True when found at
    // once; a long text is searched in steps from the event loop ("Searching..."), and
    // findFinished tells the outcome. A new find abandons one still going.
    bool findNext(bool backwards = false);
    // A large text is handed back to the view in pieces under the new mode, so that no single
    // relayout of the whole text holds the window; rewrapFinished says when it is all back.
    void setWordWrap(bool wrap);
    // Where Save As starts.
    void setSaveFolder(const QString& folder) { m_saveFolder = folder; }
    void saveAs();

signals:
    void loadingFinished();
    void findFinished(bool found);
    void rewrapFinished();
    // A copy was written into `folder` (so that the next save starts there).
    void savedInFolder(const QString& folder);
    // A save in progress has ended, written or not.
    void saveFinished();

private:
    void startReading();
    void appendPiece(const QString& piece);
    void finishReading(bool read, bool cut, bool cutAtLines, const QString& reason);
    void findStep(unsigned run);
    void endFind(unsigned run, bool found);
    void rewrapStep(unsigned run);
    void retireStep(QTextDocument* old);
    void saveCopy(const QString& folder, const QString& name, ExistingFile existing);
    void onCopySaved(const QString& folder, const QString& name, const SavedFile& saved);

    std::u16string m_messagePath;
    QPlainTextEdit* m_text;
    QWidget* m_findBar;
    QLineEdit* m_findField;
    QLabel* m_findResult;
    QCheckBox* m_wrap;
    QPushButton* m_saveAs;
    QString m_saveFolder;
    QLabel* m_status;
    bool m_loading = true;
    // Every piece read, so that a word wrap change can hand the text back in pieces.
    std::vector<QString> m_pieces;
    std::size_t m_piecesShown = 0;
    bool m_rewrapping = false;
    unsigned m_rewrapRun = 0;
    int m_rewrapTopLine = 0;
    // The find going on: the text, its direction, the block and offset it goes on from, and how
    // many blocks are left to look at (the whole text once, plus the block it started in).
    bool m_finding = false;
    unsigned m_findRun = 0;
    QString m_findWanted;
    bool m_findBackwards = false;
    bool m_findFound = false;
    int m_findBlock = 0;
    int m_findOffset = 0;
    int m_findBlocksLeft = 0;
    RunControl m_control;
    // The reader hands on a piece only while fewer than kPiecesInFlight wait for the window, so
    // the window takes each in a moment and answers between them.
    static constexpr int kPiecesInFlight = 2;
    std::mutex m_piecesMutex;
    std::condition_variable m_pieceTaken;
    int m_piecesInFlight = 0;
    std::thread m_reader;
};
