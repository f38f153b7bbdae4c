// View Source benchmark: opens a message of one 300 MB line and one of 10 million short
// lines in the source window (offscreen) and prints how long the window's thread went
// without answering while the text arrived, and how long turning word wrap on and off,
// a find of the last line and closing took, with the peak memory.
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

void measure(const QString& name, const QString& path, const QString& lastLine)
{
    auto* window = new SourceWindow(path.toStdU16String());
    window->show();
    double loadMs = 0;
    const double gapMs = longestGapUntil([window] { return !window->isLoading(); }, loadMs);
    const double wrapOnMs = timed([window] { window->setWordWrap(true); QApplication::processEvents(); });
    const double wrapOffMs = timed([window] { window->setWordWrap(false); QApplication::processEvents(); });
    window->showFindBar();
    window->findChild<QLineEdit*>()->setText(lastLine);
    bool found = false;
    const double findMs = timed([&] { found = window->findNext(false); });
    const int blocks = window->textView()->document()->blockCount();
    const double closeMs = timed([window] { delete window; });
    std::printf("%-12s %9.0f %8.1f %8.1f %8.1f %8.1f %8.1f%s %8.1f %9d %8.0f\n", qPrintable(name),
                QFileInfo(path).size() / 1e6, loadMs, gapMs, wrapOnMs, wrapOffMs, findMs, found ? " " : "!", closeMs,
                blocks, peakKiB() / 1024.0);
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
    std::printf("%-12s %9s %8s %8s %8s %8s %8s  %8s %9s %8s\n", "message", "MB", "load ms", "gap ms", "wrap ms",
                "unwrap", "find ms", "close ms", "lines", "peak MB");
    measure(QStringLiteral("one line"), oneLine, QStringLiteral("last line"));
    measure(QStringLiteral("short lines"), shortLines, QStringLiteral("last line"));
    return 0;
}
