// Preview benchmark through the viewer's own frame and pane (offscreen): selects huge
// messages in the item list and prints, per message, the time from the selection to the
// page shown, the longest the window's event loop went without answering meanwhile
// (a timer ticks every 10 ms on the window's thread), and the peak memory.
//
// Usage: gui_preview_bench [--dir DIR] [FILE...]
//   Without files it previews three generated messages of 2 GiB each, written once
//   (deterministically) into DIR, default /tmp/zoz-preview-bench:
//     oneline.eml      the whole file one line ("Subject: " and words), no line break
//     body-oneline.eml a few header lines, then a text body of one line
//     attachment.eml   a short text and one attachment of 2 GiB of base64

#include "preview/MessagePage.h"
#include "folders/FolderRecordList.h"
#include "app/MainWindow.h"
#include "preview/web/PreviewWebEngine.h"
#include "views/FolderTree.h"
#include "views/MessageListView.h"
#include "views/MessageListPane.h"
#include "preview/PreviewPane.h"
#include "tests/support/gui/ScriptedDesktop.h"
#include "preview/web/MessageWebView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr qint64 kHugeBytes = qint64{2} << 30;
constexpr int kTickMs = 10;
constexpr int kGiveUpMs = 300000;

// --- the generated messages -------------------------------------------------------

QByteArray wordText(qsizetype size)
{
    static const QByteArray kWords = "lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor ";
    QByteArray block;
    block.reserve(size);
    while (block.size() < size)
        block += kWords;
    block.truncate(size);
    return block;
}

// Base64 text of 76-character lines whose content runs through every byte value.
QByteArray base64Lines(qsizetype size)
{
    QByteArray bytes(57, '\0');
    QByteArray lines;
    for (int line = 0; lines.size() < size; ++line) {
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((line * 57 + i) & 0xFF);
        lines += bytes.toBase64() + "\r\n";
    }
    lines.truncate(size - size % 78);
    return lines;
}

// Writes head, then `body` repeated up to `total` bytes in all, then tail; kept when its size is right.
bool ensureFile(const QString& path, const QByteArray& head, const QByteArray& body, qint64 total,
                const QByteArray& tail)
{
    if (QFileInfo(path).size() == total)
        return true;
    std::fprintf(stderr, "gui_preview_bench: writing %s\n", qPrintable(path));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    qint64 left = total - head.size() - tail.size();
    bool written = file.write(head) == head.size();
    while (written && left > 0) {
        const qint64 piece = std::min<qint64>(left, body.size());
        written = file.write(body.constData(), piece) == piece;
        left -= piece;
    }
    return written && file.write(tail) == tail.size() && file.flush();
}

QStringList generatedMessages(const QString& dir)
{
    QDir().mkpath(dir);
    const QByteArray header = "From: Ann <ann@example.com>\r\nTo: Bob <bob@example.com>\r\n"
                              "Date: Tue, 3 Dec 2019 10:00:00 +0000\r\nMIME-Version: 1.0\r\n";
    const QByteArray words = wordText(1 << 20);
    const QByteArray base64 = base64Lines(78 * 13000);
    struct Generated {
        const char* name;
        QByteArray head;
        const QByteArray& body;
        QByteArray tail;
    };
    const Generated files[] = {
        {"oneline.eml", "Subject: ", words, ""},
        {"body-oneline.eml",
         header + "Subject: One line of 2 GiB\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n", words, ""},
        {"attachment.eml",
         header + "Subject: One attachment of 2 GiB\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                  "--b\r\nContent-Type: text/plain\r\n\r\nThe file is attached.\r\n"
                  "--b\r\nContent-Type: application/octet-stream; name=\"huge.bin\"\r\n"
                  "Content-Disposition: attachment; filename=\"huge.bin\"\r\n"
                  "Content-Transfer-Encoding: base64\r\n\r\n",
         base64, "\r\n--b--\r\n"},
    };
    QStringList paths;
    for (const Generated& file : files) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(file.name);
        if (!ensureFile(path, file.head, file.body, kHugeBytes, file.tail))
            return {};
        paths << path;
    }
    return paths;
}

// --- measuring --------------------------------------------------------------------

// A field of /proc/<pid>/status in KiB, 0 when unknown.
long statusKiB(const QString& pid, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Starts a new peak (VmHWM) for this process.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The largest peak (VmHWM) of the web engine's helper processes: every process below this one.
long helperPeakKiB()
{
    QHash<QString, QString> parents;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!pid.at(0).isDigit() || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        parents.insert(pid, QString::fromLatin1(text.mid(text.lastIndexOf(')') + 2).split(' ').value(1)));
    }
    const QString self = QString::number(::getpid());
    long peak = 0;
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        QString ancestor = it.value();
        for (int depth = 0; depth < 16 && !ancestor.isEmpty() && ancestor != self; ++depth)
            ancestor = parents.value(ancestor);
        if (ancestor == self)
            peak = std::max(peak, statusKiB(it.key(), "VmHWM:"));
    }
    return peak;
}

struct Measure {
    double readyMs = -1;    // selection to the page file made (the preview thread's part)
    double pageMs = -1;     // selection to the page loaded (or the notice shown)
    double longestGapMs = 0;  // the longest interval between two ticks meanwhile
    long peakKiB = 0;
    long helperPeakKiB = 0;
};

// Selects `row` and runs the event loop until the page (or a notice) is shown, with a
// timer ticking every 10 ms to see how long the loop ever went without answering.
Measure previewRow(MainWindow& frame, int row)
{
    MessagePage* page = frame.previewView()->itemPage();
    Measure measure;
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    auto tick = [&] {
        const qint64 now = clock.nsecsElapsed();
        measure.longestGapMs = std::max(measure.longestGapMs, (now - lastTick) / 1e6);
        lastTick = now;
        if (measure.readyMs < 0 && !page->isLoading())
            measure.readyMs = now / 1e6;
    };
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, &loop, tick);
    QMetaObject::Connection finished = QObject::connect(page->browser(), &QWebEngineView::loadFinished, &loop, [&] {
        if (!page->isLoading()) {
            measure.pageMs = clock.nsecsElapsed() / 1e6;
            loop.quit();
        }
    });
    QTimer::singleShot(kGiveUpMs, &loop, &QEventLoop::quit);

    resetPeakMemory();
    clock.start();
    ticker.start();
    frame.itemView()->list()->selectRow(row);
    frame.onItemSelected(row);
    tick();  // the selection's own work counts as a gap too
    loop.exec();
    ticker.stop();
    QObject::disconnect(finished);
    measure.peakKiB = statusKiB(QStringLiteral("self"), "VmHWM:");
    measure.helperPeakKiB = helperPeakKiB();
    return measure;
}

void printRow(const QString& name, qint64 bytes, const Measure& m)
{
    std::printf("%-20s %8.1f %9.0f %9.0f %9.1f %9.1f %9.1f\n", qPrintable(name), bytes / 1e6, m.readyMs, m.pageMs,
                m.longestGapMs, m.peakKiB / 1024.0, m.helperPeakKiB / 1024.0);
    std::fflush(stdout);
}

// Runs the frame's start-up step with the Add dialog it opens closed at once.
void startUp(MainWindow& frame)
{
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    frame.onStartup();
}

int rowOf(const MessageListView* list, const QString& path)
{
    for (int row = 0; row < list->numberOfRows(); ++row) {
        if (QFileInfo(list->cellText(row, MessageListView::kColumnFileName)).fileName() == QFileInfo(path).fileName())
            return row;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString dir = QStringLiteral("/tmp/zoz-preview-bench");
    if (args.size() >= 2 && args.first() == QLatin1String("--dir")) {
        dir = args.at(1);
        args = args.mid(2);
    }
    // The previews, the store and the settings go to a folder of this run, never the user's.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/zoz-gui-preview-bench-XXXXXX"));
    qputenv("TMPDIR", work.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", work.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareWebEngine();
    QApplication app(argc, argv);
    const ScriptedDesktop desktop;  // no boxes to answer, nothing opened

    const QStringList messages = args.isEmpty() ? generatedMessages(dir) : args;
    if (messages.isEmpty()) {
        std::fprintf(stderr, "gui_preview_bench: cannot write the messages into %s\n", qPrintable(dir));
        return 1;
    }
    // Links in a folder of the run: the listing reads the messages where they are.
    const QString inbox = work.path() + QStringLiteral("/Inbox");
    QDir().mkpath(inbox);
    const QString warmUp = inbox + QStringLiteral("/0-warm-up.eml");
    QFile warm(warmUp);
    if (warm.open(QIODevice::WriteOnly))
        warm.write("From: Ann <ann@example.com>\r\nSubject: warm-up\r\n\r\nA small message first.\r\n");
    warm.close();
    for (const QString& message : messages)
        QFile::link(QFileInfo(message).absoluteFilePath(), inbox + QLatin1Char('/') + QFileInfo(message).fileName());

    MainWindow frame;
    frame.resize(1400, 900);
    frame.show();
    startUp(frame);
    FolderRecordList added;
    added.append(inbox.toStdU16String(), u"Inbox");
    frame.foldersTree()->addFolders(added);
    std::fprintf(stderr, "gui_preview_bench: listing %lld messages\n", static_cast<long long>(messages.size()) + 1);
    frame.onFolderSelected(frame.foldersTree()->findChildNode(QStringLiteral("Inbox"), frame.foldersTree()->rootNode()));
    const MessageListView* list = frame.itemView()->list();

    std::printf("%-20s %8s %9s %9s %9s %9s %9s\n", "message", "MB", "ready ms", "page ms", "gap ms", "RSS MB",
                "engine MB");
    printRow(QStringLiteral("small (warm-up)"), QFileInfo(warmUp).size(), previewRow(frame, rowOf(list, warmUp)));
    for (const QString& message : messages) {
        const int row = rowOf(list, message);
        if (row < 0) {
            std::fprintf(stderr, "gui_preview_bench: %s was not listed\n", qPrintable(message));
            continue;
        }
        printRow(QFileInfo(message).fileName(), QFileInfo(message).size(), previewRow(frame, row));
        frame.onItemSelected(-1);  // back to the default panel, as between two selections
    }
    return 0;
}
