// View Source benchmark: opens a message of one 300 MB line and one of 10 million short
// lines in the source window (offscreen) and prints how long the window's thread went
// without answering while the text arrived, while word wrap was turned on and off and
// while a find of the last line ran (the longest pause, and the time until each was done),
// how long the documents set aside by the word wrap changes took to go ("settle"),
// how long closing took, with the peak memory.
//
// Usage: source_view_bench [DIR]
//   DIR (default /tmp/zoz-source-bench) keeps the generated messages between runs.

#include "preview/SourceWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int kTickMs = 10;
constexpr int kGiveUpMs = 600000;

long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Writes `path` with `body` unless it exists from an earlier run.
bool writeMessage(const QString& path, const std::function<void(std::FILE*)>& body)
{
    if (QFile::exists(path))
        return true;
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    body(file);
    return std::fclose(file) == 0;
}

double ms(qint64 ns)
{
    return static_cast<double>(ns) / 1e6;
}

// Runs the event loop until `done`, ticking every 10 ms; the longest gap between ticks.
double longestGapUntil(const std::function<bool()>& done, double& totalMs)
{
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    double longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, ms(now - lastTick));
        lastTick = now;
        if (done())
            loop.quit();
    });
    QTimer::singleShot(kGiveUpMs, &loop, &QEventLoop::quit);
    clock.start();
    ticker.start();
    loop.exec();
    totalMs = ms(clock.nsecsElapsed());
    return longest;
}

double timed(const std::function<void()>& step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    return ms(clock.nsecsElapsed());
}

// The longest pause of the window's thread from `start` until `done` (the call itself, then the
// gaps between ticks), and in `totalMs` the time until done.
double longestPause(const std::function<void()>& start, const std::function<bool()>& done, double& totalMs)
{
    QElapsedTimer clock;
    clock.start();
    const double callMs = timed(start);
    double loopMs = 0;
    const double gapMs = done() ? 0 : longestGapUntil(done, loopMs);
    totalMs = ms(clock.nsecsElapsed());
    return std::max(callMs, gapMs);
}

void measure(const QString& name, const QString& path, const QString& lastLine)
{
    auto* window = new SourceWindow(path.toStdU16String());
    window->show();
    double loadMs = 0;
    const double gapMs = longestGapUntil([window] { return !window->isLoading(); }, loadMs);
    const auto rewrapped = [window] { return !window->isRewrapping(); };
    double wrapMs = 0;
    double unwrapMs = 0;
    const double wrapPauseMs = longestPause([window] { window->setWordWrap(true); }, rewrapped, wrapMs);
    const double unwrapPauseMs = longestPause([window] { window->setWordWrap(false); }, rewrapped, unwrapMs);
    // The documents set aside by the word wrap changes are taken apart from the event loop;
    // the find is timed once they are gone.
    double settleMs = 0;
    longestGapUntil([window] { return window->findChildren<QTextDocument*>().size() <= 1; }, settleMs);
    window->showFindBar();
    window->findChild<QLineEdit*>()->setText(lastLine);
    bool found = false;
    QObject::connect(window, &SourceWindow::findFinished, [&found](bool result) { found = result; });
    double findMs = 0;
    const double findPauseMs = longestPause([&] { found = window->findNext(false); },
                                            [window] { return !window->isFinding(); }, findMs);
    const int blocks = window->textView()->document()->blockCount();
    const double closeMs = timed([window] { delete window; });
    std::printf("%-12s %6.0f %8.1f %6.1f %6.1f/%-7.1f %6.1f/%-7.1f %8.1f %6.1f/%-7.1f%s %8.1f %8d %7.0f\n",
                qPrintable(name), QFileInfo(path).size() / 1e6, loadMs, gapMs, wrapPauseMs, wrapMs, unwrapPauseMs,
                unwrapMs, settleMs, findPauseMs, findMs, found ? " " : "!", closeMs, blocks, peakKiB() / 1024.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/zoz-source-bench");
    QDir().mkpath(dir);
    const QString oneLine = dir + QStringLiteral("/one-line.eml");
    const QString shortLines = dir + QStringLiteral("/short-lines.eml");
    const bool written = writeMessage(oneLine,
                                      [](std::FILE* file) {
                                          std::fputs("Subject: ", file);
                                          const std::string chunk(1 << 20, 'x');
                                          for (int i = 0; i < 300; ++i)
                                              std::fwrite(chunk.data(), 1, chunk.size(), file);
                                          std::fputs("\r\n\r\nlast line\r\n", file);
                                      })
        && writeMessage(shortLines, [](std::FILE* file) {
               std::fputs("Subject: short lines\r\n\r\n", file);
               for (int i = 0; i < 10000000; ++i)
                   std::fputs("line\n", file);
               std::fputs("last line\n", file);
           });
    if (!written) {
        std::fprintf(stderr, "source_view_bench: cannot write the messages into %s\n", qPrintable(dir));
        return 1;
    }
    // Word wrap, unwrap and find: the longest pause of the window's thread / the time until done, in ms.
    std::printf("%-12s %6s %8s %6s %14s %14s %8s %14s  %8s %8s %7s\n", "message", "MB", "load ms", "gap ms",
                "wrap pause/ms", "unwrap", "settle", "find", "close ms", "lines", "peak MB");
    measure(QStringLiteral("one line"), oneLine, QStringLiteral("last line"));
    measure(QStringLiteral("short lines"), shortLines, QStringLiteral("last line"));
    return 0;
}
