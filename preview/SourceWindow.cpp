#include "preview/SourceWindow.h"

#include "base/NativePath.h"
#include "preview/TakenNameQuestion.h"
#include "preview/rendering/SourceTextReader.h"
#include "uibase/MessageBoxes.h"
#include "uibase/PlainToolTip.h"
#include "uibase/SaveChooser.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>

namespace {

QString fileNameOf(const std::u16string& path)
{
    const std::size_t slash = path.rfind(u'/');
    return QString::fromStdU16String(slash == std::u16string::npos ? path : path.substr(slash + 1));
}

// A find looks at no more than this many lines, or about this many characters, before it lets
// the window answer again; a word wrap change hands back at most this many pieces (of at most
// 8 KB each) or this many milliseconds' worth at a time.
constexpr int kFindBlocksPerStep = 10000;
constexpr qsizetype kFindCharsPerStep = qsizetype{2} << 20;
constexpr int kRewrapPiecesPerStep = 16;
constexpr qint64 kRewrapStepMs = 15;
// A document set aside loses this many lines at a time.
constexpr int kRetiredBlocksPerStep = 10000;
// Up to this size a word wrap change relays the text out at once.
constexpr int kDirectWrapBlocks = 10000;
constexpr int kDirectWrapCharacters = 1 << 20;

QString megabytes(std::int64_t bytes)
{
    return QString::number(static_cast<double>(bytes) / (1 << 20), 'f', 1) + QStringLiteral(" MiB");
}

}  // namespace

SourceWindow::SourceWindow(std::u16string messagePath, QWidget* parent)
    : QWidget(parent, Qt::Window), m_messagePath(std::move(messagePath)), m_text(new QPlainTextEdit(this)),
      m_findBar(new QWidget(this)), m_findField(new QLineEdit(m_findBar)),
      m_findResult(new QLabel(m_findBar)), m_wrap(new QCheckBox(QStringLiteral("Word Wrap"), this)),
      m_saveAs(new QPushButton(QStringLiteral("Save As..."), this)), m_status(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(fileNameOf(m_messagePath) + QStringLiteral(" - Source"));
    resize(900, 650);

    m_text->setReadOnly(true);
    m_text->setUndoRedoEnabled(false);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    m_status->setTextFormat(Qt::PlainText);
    m_status->setText(QStringLiteral("Loading..."));
    m_status->setToolTip(plainToolTip(QString::fromStdU16String(m_messagePath)));

    auto* findLayout = new QHBoxLayout(m_findBar);
    findLayout->setContentsMargins(0, 0, 0, 0);
    auto* findLabel = new QLabel(QStringLiteral("Find:"), m_findBar);
    findLabel->setBuddy(m_findField);
    findLayout->addWidget(findLabel);
    findLayout->addWidget(m_findField, 1);
    findLayout->addWidget(m_findResult, 0);
    m_findResult->setTextFormat(Qt::PlainText);
    m_findField->setClearButtonEnabled(true);
    m_findBar->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_wrap);
    bottom->addWidget(m_saveAs);
    m_saveAs->setToolTip(QStringLiteral("Save the message file as it is (Ctrl+S)"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_findBar);
    layout->addLayout(bottom);

    connect(m_wrap, &QCheckBox::toggled, this, &SourceWindow::setWordWrap);
    connect(m_saveAs, &QPushButton::clicked, this, &SourceWindow::saveAs);
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, &SourceWindow::saveAs);
    connect(m_findField, &QLineEdit::returnPressed, this, [this] { findNext(false); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &SourceWindow::showFindBar);
    auto* findPrevious = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return), m_findField);
    findPrevious->setContext(Qt::WidgetShortcut);
    connect(findPrevious, &QShortcut::activated, this, [this] { findNext(true); });
    // Escape leaves the find field (hiding its bar), else closes the window, as Ctrl+W does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (!m_findField->hasFocus()) {
            close();
            return;
        }
        m_findBar->hide();
        m_text->setFocus();
    });
    auto* closeWindow = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    connect(closeWindow, &QShortcut::activated, this, &QWidget::close);

    startReading();
}

SourceWindow::~SourceWindow()
{
    m_control.stop();
    {
        const std::lock_guard lock(m_piecesMutex);
        m_pieceTaken.notify_all();
    }
    if (m_reader.joinable())
        m_reader.join();
}

void SourceWindow::startReading()
{
    // The window outlives the thread (its destructor stops and joins it), and calls still
    // queued when the window goes are dropped with it.
    m_reader = std::thread([this, path = m_messagePath] {
        const auto sink = [this](std::u16string piece) {
            QString text = QString::fromStdU16String(piece);
            // A line's CR before its LF is the file's line end, not a character to show.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            {
                std::unique_lock lock(m_piecesMutex);
                m_pieceTaken.wait(lock, [this] {
                    return m_piecesInFlight < kPiecesInFlight || m_control.state() == RunState::Stopping;
                });
                if (m_control.state() == RunState::Stopping)
                    return;
                ++m_piecesInFlight;
            }
            QMetaObject::invokeMethod(this, [this, text] { appendPiece(text); }, Qt::QueuedConnection);
        };
        const SourceTextReader::Outcome outcome = SourceTextReader::read(path, kShownLimit, m_control, sink);
        QMetaObject::invokeMethod(
            this,
            [this, outcome] {
                finishReading(outcome.read, outcome.cut, outcome.cutAtLines, QString::fromStdU16String(outcome.reason));
            },
            Qt::QueuedConnection);
    });
}

void SourceWindow::appendPiece(const QString& piece)
{
    m_pieces.push_back(piece);
    // While a word wrap change hands the text back, the new piece waits its turn there.
    if (!m_rewrapping) {
        QTextCursor end(m_text->document());
        end.movePosition(QTextCursor::End);
        end.insertText(piece);
        m_piecesShown = m_pieces.size();
    }
    const std::lock_guard lock(m_piecesMutex);
    --m_piecesInFlight;
    m_pieceTaken.notify_all();
}

void SourceWindow::finishReading(bool read, bool cut, bool cutAtLines, const QString& reason)
{
    m_loading = false;
    if (!read)
        m_status->setText(reason);
    else if (cutAtLines)
        m_status->setText(QStringLiteral("Only the first %1 lines of the message are shown.")
                              .arg(QLocale().toString(static_cast<qlonglong>(SourceTextReader::kMostShownLines))));
    else if (cut)
        m_status->setText(QStringLiteral("Only the first %1 of the message are shown.").arg(megabytes(kShownLimit)));
    else
        m_status->setText(QString());
    emit loadingFinished();
}

void SourceWindow::showFindBar()
{
    m_findBar->show();
    m_findField->setFocus();
    m_findField->selectAll();
}

bool SourceWindow::findNext(bool backwards)
{
    const unsigned run = ++m_findRun;
    m_finding = false;
    const QString wanted = m_findField->text();
    m_findResult->clear();
    if (wanted.isEmpty())
        return false;
    // As QTextDocument::find does: forwards from the selection's end, backwards from just
    // before its start, each line on its own, case aside; then round from the other end.
    const QTextCursor current = m_text->textCursor();
    const QTextDocument* document = m_text->document();
    m_findWanted = wanted;
    m_findBackwards = backwards;
    m_findBlocksLeft = document->blockCount() + 1;
    const int from = backwards ? current.selectionStart() - 1 : current.selectionEnd();
    if (from < 0) {
        m_findBlock = document->blockCount() - 1;
        m_findOffset = std::numeric_limits<int>::max();
        m_findBlocksLeft = document->blockCount();
    } else {
        const QTextBlock block = document->findBlock(from);
        m_findBlock = block.blockNumber();
        m_findOffset = from - block.position();
    }
    m_finding = true;
    findStep(run);
    if (m_finding) {
        m_findResult->setText(QStringLiteral("Searching..."));
        return false;
    }
    return m_findFound;
}

void SourceWindow::findStep(unsigned run)
{
    if (run != m_findRun || !m_finding)
        return;
    QTextDocument* document = m_text->document();
    QTextBlock block = document->findBlockByNumber(m_findBlock);
    int blocks = 0;
    qsizetype characters = 0;
    while (m_findBlocksLeft > 0 && block.isValid()) {
        if (blocks == kFindBlocksPerStep || characters >= kFindCharsPerStep) {
            m_findBlock = block.blockNumber();
            QTimer::singleShot(0, this, [this, run] { findStep(run); });
            return;
        }
        QString text = block.text();
        text.replace(QChar::Nbsp, u' ');
        ++blocks;
        characters += text.size();
        --m_findBlocksLeft;
        qsizetype at = -1;
        if (m_findBackwards) {
            const qsizetype last = std::min<qsizetype>(m_findOffset, text.size() - m_findWanted.size());
            if (last >= 0)
                at = text.lastIndexOf(m_findWanted, last, Qt::CaseInsensitive);
        } else {
            at = text.indexOf(m_findWanted, m_findOffset, Qt::CaseInsensitive);
        }
        if (at >= 0) {
            QTextCursor match(document);
            match.setPosition(block.position() + static_cast<int>(at));
            match.setPosition(block.position() + static_cast<int>(at + m_findWanted.size()), QTextCursor::KeepAnchor);
            m_text->setTextCursor(match);
            m_text->ensureCursorVisible();
            endFind(run, true);
            return;
        }
        QTextBlock next = m_findBackwards ? block.previous() : block.next();
        if (!next.isValid())
            next = m_findBackwards ? document->lastBlock() : document->firstBlock();
        block = next;
        m_findOffset = m_findBackwards ? std::numeric_limits<int>::max() : 0;
    }
    endFind(run, false);
}

void SourceWindow::endFind(unsigned run, bool found)
{
    if (run != m_findRun)
        return;
    m_finding = false;
    m_findFound = found;
    m_findResult->setText(found ? QString() : QStringLiteral("Not found"));
    emit findFinished(found);
}

// The copy is written on a pool thread (a message can be large), never over a file
// unless the user says so, never through a link, and never left half written.
void SourceWindow::saveAs()
{
    if (!m_saveAs->isEnabled())
        return;
    const QString chosen = saveChooser().chooseSaveFile(this, QStringLiteral("Save As"),
                                                        QDir(m_saveFolder).filePath(fileNameOf(m_messagePath)), QString());
    if (chosen.isEmpty())
        return;
    const QFileInfo target(chosen);
    saveCopy(target.absolutePath(), target.fileName(), ExistingFile::Refuse);
}

void SourceWindow::saveCopy(const QString& folder, const QString& name, ExistingFile existing)
{
    m_saveAs->setEnabled(false);
    const std::string source = pathToNative(m_messagePath);
    const std::string nativeFolder = QFile::encodeName(folder).toStdString();
    const std::string nativeName = QFile::encodeName(name).toStdString();
    QtConcurrent::run([source, nativeFolder, nativeName, existing] {
        const auto copy = [&source](const std::string& path, int* error, int mode) {
            return copyToNewFile(source, path, error, mode);
        };
        return saveAttachmentFile(copy, nativeFolder, nativeName, existing);
    }).then(this, [this, folder, name](const SavedFile& saved) { onCopySaved(folder, name, saved); });
}

void SourceWindow::onCopySaved(const QString& folder, const QString& name, const SavedFile& saved)
{
    m_saveAs->setEnabled(true);
    if (saved.saved) {
        m_saveFolder = folder;
        emit savedInFolder(folder);
    } else if (saved.exists) {
        const ExistingFile answer = askAboutTakenName(this, name, folder, QStringLiteral("the message"));
        if (answer != ExistingFile::Refuse) {
            saveCopy(folder, name, answer);
            return;
        }
    } else {
        messageBoxes().showNotice(this,
                                  QStringLiteral("The message could not be saved as\n%1\n\n%2")
                                      .arg(QFile::decodeName(QByteArray::fromStdString(saved.path)),
                                           QString::fromStdString(saved.reason)));
    }
    emit saveFinished();
}

void SourceWindow::setWordWrap(bool wrap)
{
    if (m_wrap->isChecked() != wrap) {
        m_wrap->setChecked(wrap);  // comes back here through the box's toggled()
        return;
    }
    const QPlainTextEdit::LineWrapMode mode = wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
    if (m_text->lineWrapMode() == mode && !m_rewrapping)
        return;
    const QTextDocument* document = m_text->document();
    if (!m_rewrapping && document->blockCount() <= kDirectWrapBlocks
        && document->characterCount() <= kDirectWrapCharacters) {
        m_text->setLineWrapMode(mode);
        return;
    }
    // Relaying out a large text at once would hold the window for seconds: the view is
    // emptied, switched, and given the text back piece by piece from the event loop.
    if (!m_rewrapping)
        m_rewrapTopLine = m_text->cursorForPosition(QPoint(0, 0)).blockNumber();
    if (m_finding) {  // its lines go away under it
        ++m_findRun;
        m_finding = false;
        m_findResult->clear();
    }
    m_rewrapping = true;
    // Emptying or deleting a document of a million lines takes a good part of a second too: the
    // view gets a fresh one, and the old one is taken apart a slice at a time.
    QTextDocument* old = m_text->document();
    old->setParent(this);
    auto* fresh = new QTextDocument(m_text);
    fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
    fresh->setDefaultFont(old->defaultFont());
    fresh->setUndoRedoEnabled(false);
    m_text->setDocument(fresh);
    QTimer::singleShot(0, old, [this, old] { retireStep(old); });
    m_piecesShown = 0;
    m_text->setLineWrapMode(mode);
    const unsigned run = ++m_rewrapRun;
    QTimer::singleShot(0, this, [this, run] { rewrapStep(run); });
}

void SourceWindow::retireStep(QTextDocument* old)
{
    // Handing the text back comes first: the two would share the window's turns.
    if (m_rewrapping) {
        QTimer::singleShot(50, old, [this, old] { retireStep(old); });
        return;
    }
    const int blocks = old->blockCount();
    if (blocks <= kRetiredBlocksPerStep) {
        delete old;
    } else {
        QTextCursor slice(old);
        slice.movePosition(QTextCursor::End);
        slice.setPosition(old->findBlockByNumber(blocks - kRetiredBlocksPerStep).position(), QTextCursor::KeepAnchor);
        slice.removeSelectedText();
        QTimer::singleShot(0, old, [this, old] { retireStep(old); });
    }
}

void SourceWindow::rewrapStep(unsigned run)
{
    if (run != m_rewrapRun || !m_rewrapping)
        return;
    QElapsedTimer clock;
    clock.start();
    QTextCursor end(m_text->document());
    end.movePosition(QTextCursor::End);
    for (int handed = 0; m_piecesShown < m_pieces.size() && handed < kRewrapPiecesPerStep
                         && (handed == 0 || clock.elapsed() < kRewrapStepMs);
         ++handed)
        end.insertText(m_pieces[m_piecesShown++]);
    if (m_piecesShown < m_pieces.size()) {
        QTimer::singleShot(0, this, [this, run] { rewrapStep(run); });
        return;
    }
    m_rewrapping = false;
    // Back to the line that was at the top: the cursor goes there, and the view scrolls up to it.
    if (m_rewrapTopLine > 0) {
        const QTextBlock top = m_text->document()->findBlockByNumber(m_rewrapTopLine);
        if (top.isValid()) {
            m_text->setTextCursor(QTextCursor(top));
            m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
            m_text->ensureCursorVisible();
        }
    }
    emit rewrapFinished();
}
