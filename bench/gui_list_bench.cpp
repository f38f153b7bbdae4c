// GUI listing benchmark: lists one folder through the Item Progress dialog
// into the item list (offscreen), then times `zozadizuv-list list --json` on
// the same folder, then sorts and scrolls 100,000 rows.
//
// Usage: gui_list_bench [FOLDER]
//   FOLDER defaults to /tmp/zoz-bench-corpus, else the small corpus next to the sources.

#include "views/ListingProgressDialog.h"
#include "folders/ListRow.h"
#include "folders/ParallelListReader.h"
#include "views/MessageListView.h"
#include "views/MessageListPane.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <random>

namespace {

// Rows in the list for the sorts: the listed ones count towards it and synthetic ones make up the
// rest.
constexpr int kSortRows = 100000;
// Taken off the dialog's time to leave the listing itself. The line printed in main spells out 400
// ms as text, so the two have to change together.
constexpr double kCloseDelayMs = 400.0;

// Resident memory of this process in KiB (VmRSS of /proc/self/status), 0 when unknown.
// CPU time the calling thread has used, user and system.
double threadCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    // Both parts of each timeval count: 1 s and 250,000 us make 1000 + 250 = 1250 ms.
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// A "Name:   123 kB" line of /proc/self/status, in KiB.
long statusKiB(const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The colon keeps a name from matching a longer one that begins alike. From "VmRSS:   5124
        // kB" the steps leave "   5124 kB", then "5124 kB", then 5124.
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

long residentKiB()
{
    return statusKiB("VmRSS");
}

double milliseconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

QString defaultFolder()
{
    const QString generated = QStringLiteral("/tmp/zoz-bench-corpus");
    if (QDir(generated).exists())
        return generated;
    return QStringLiteral(ZOZ_SOURCE_DIR "/../shared/corpus/cpython-email");
}

// Runs the command-line tool over the folder, output discarded; -1 when it cannot run.
double timeListTool(const QString& tool, const QString& folder)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(tool, {QStringLiteral("list"), QStringLiteral("--json"), folder});
    // The -1 lifts waitForFinished's default time limit, which a large folder could exceed. The
    // time includes starting the process, and a non-zero exit counts as no result.
    if (!process.waitForStarted() || !process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    return milliseconds(timer);
}

// Bytes the main allocator arena (the window's thread) and mmap hand out at this moment:
// what the rows hold, without what the readers' threads freed into their own arenas.
size_t heldByMalloc()
{
    // uordblks is what the arena has in use, hblkhd what lies in blocks mapped one by one, where
    // malloc puts large requests.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::u16string text(const QString& text)
{
    return text.toStdU16String();
}

// Rows shaped like real ones: varied senders, subjects and date texts, a fifth with attachments.
void appendSyntheticRows(MessageListView& list, int count)
{
    static const char* const kWords[] = {"Re:", "Fwd:", "meeting", "invoice", "report", "weekly", "update",
                                         "project", "budget", "lunch", "Quarterly", "review", "draft", "notes",
                                         "Ärger", "résumé", "plan", "status", "release", "question"};
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A fixed seed repeats the rows from run to run. Calls of random() within one argument list
    // run in an order the compiler chooses, so another compiler may give other dates.
    std::mt19937 random(12345);
    // One row is refilled in each round, so attachments has to be emptied explicitly when there
    // are none, or an earlier file name would stay.
    ListRow row;
    for (int i = 0; i < count; ++i) {
        QString subject;
        for (int w = 0, words = 2 + static_cast<int>(random() % 6); w < words; ++w)
            subject += QString::fromUtf8(kWords[random() % 20]) + u' ';
        subject += QString::number(i);
        row.from = text(QStringLiteral("Sender %1 <sender%1@example.com>").arg(random() % 5000));
        row.subject = text(subject);
        // Gives texts such as "Mon,05 Jan 2003 07:08:09". Days stop at 28 so that each month has
        // them; the weekday is drawn on its own and need not fit the date.
        row.dateText = text(QString::asprintf("%s,%02d %s %d %02d:%02d:%02d", kDays[random() % 7],
                                              static_cast<int>(1 + random() % 28), kMonths[random() % 12],
                                              static_cast<int>(2000 + random() % 25), static_cast<int>(random() % 24),
                                              static_cast<int>(random() % 60), static_cast<int>(random() % 60)));
        row.to = text(QStringLiteral("recipient%1@example.org").arg(random() % 3000));
        row.attachments = random() % 5 == 0 ? text(QStringLiteral("file%1.pdf").arg(i)) : std::u16string();
        row.filePath = text(QStringLiteral("/synthetic/folder/%1.eml").arg(i, 6, 10, QLatin1Char('0')));
        list.appendRow(row);
    }
}

double timeSort(MessageListView& list, int column)
{
    QElapsedTimer timer;
    timer.start();
    list.model()->sort(column, Qt::AscendingOrder);
    // repaint() paints before it returns, where update() would only queue it, so the time includes
    // drawing the sorted rows.
    list.viewport()->repaint();
    return milliseconds(timer);
}

}  // namespace

// Runs the measurements on one list in a fixed order: the dialog fills it from the folder, the
// tool lists the same folder for comparison, synthetic rows top it up, then it is sorted, scrolled
// and emptied. The later figures depend on the rows that the earlier steps left. Returns 2 when
// the folder does not exist; a tool that fails costs only its own figures.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : defaultFolder();
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/zozadizuv-list");
    if (!QDir(folder).exists()) {
        std::fprintf(stderr, "gui_list_bench: no folder %s\n", qPrintable(folder));
        return 2;
    }
    std::printf("folder: %s\n", qPrintable(folder));
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly))
        std::printf("cores: %d, load average: %s\n", QThread::idealThreadCount(),
                    loadAverage.readAll().split(' ').mid(0, 3).join(' ').constData());
    std::printf("readers: %d\n", defaultReaderCount());

    // Warm the page cache once so that both listings read from memory.
    const bool haveTool = timeListTool(tool, folder) >= 0;

    MessageListPane view;
    view.resize(1200, 800);
    view.show();
    MessageListView& list = *view.list();
    QCoreApplication::processEvents();

    // The baselines are taken before the dialog exists, so its own memory is counted with the
    // rows.
    const long rssBeforeListing = residentKiB();
    const long fileBackedBeforeListing = statusKiB("RssFile");
    const size_t heldBeforeListing = heldByMalloc();
    ListingProgressDialog dialog(&view);
    dialog.setFolderPath(folder);
    dialog.setItemList(&list);
    QElapsedTimer timer;
    double firstRowMs = -1;
    // Runs at each insertion but keeps only the first time; the value stays -1, and is printed so,
    // when the folder yields no row.
    QObject::connect(list.model(), &QAbstractItemModel::rowsInserted, &dialog, [&] {
        if (firstRowMs < 0)
            firstRowMs = milliseconds(timer);
    });
    const double windowCpuBefore = threadCpuMs();
    // Started right before exec(), since the lambda above reads this timer while the dialog runs.
    timer.start();
    dialog.exec();
    const double dialogMs = milliseconds(timer);
    const double windowCpuMs = threadCpuMs() - windowCpuBefore;
    const int listedRows = list.numberOfRows();
    const long rssAfterListing = residentKiB();
    const long fileBackedAfterListing = statusKiB("RssFile");
    const size_t heldAfterListing = heldByMalloc();

    const double toolMs = haveTool ? timeListTool(tool, folder) : -1;
    const double listingMs = dialogMs - kCloseDelayMs;
    std::printf("rows listed:                 %d\n", listedRows);
    std::printf("first row in the list:       %.1f ms\n", firstRowMs);
    std::printf("dialog, start to close:      %.1f ms (%.1f ms without the 400 ms close delay)\n", dialogMs,
                listingMs);
    if (toolMs > 0) {
        std::printf("zozadizuv-list list --json:  %.1f ms\n", toolMs);
        std::printf("ratio dialog / tool:         %.2f (%.2f without the close delay)\n", dialogMs / toolMs,
                    listingMs / toolMs);
    } else {
        std::printf("zozadizuv-list list --json:  not run (no %s)\n", qPrintable(tool));
    }
    std::printf("window thread's CPU time:    %.1f ms (taking the rows, repainting)\n", windowCpuMs);
    // VmRSS is in KiB, hence the factor 1024: 20,480 KiB over 10,000 rows is about 2,097 bytes a
    // row. With no rows it prints 0 rather than dividing by zero.
    std::printf("memory for the listed rows:  %ld KiB, %.0f bytes a row (VmRSS %ld -> %ld KiB)\n",
                rssAfterListing - rssBeforeListing,
                listedRows > 0 ? (rssAfterListing - rssBeforeListing) * 1024.0 / listedRows : 0.0, rssBeforeListing,
                rssAfterListing);
    std::printf("  of it file-backed:         %ld KiB (fonts the rows' scripts needed, RssFile %ld -> %ld KiB)\n",
                fileBackedAfterListing - fileBackedBeforeListing, fileBackedBeforeListing, fileBackedAfterListing);
    std::printf("held by the listed rows:     %zu KiB, %.0f bytes a row (allocated on the window's thread)\n",
                (heldAfterListing - heldBeforeListing) / 1024,
                listedRows > 0 ? double(heldAfterListing - heldBeforeListing) / listedRows : 0.0);

    // 2,500 listed rows leave 97,500 to add; a folder with more than 100,000 adds none.
    const int synthetic = qMax(0, kSortRows - listedRows);
    const long rssBeforeFill = residentKiB();
    timer.restart();
    appendSyntheticRows(list, synthetic);
    const double fillMs = milliseconds(timer);
    const long rssAfterFill = residentKiB();
    std::printf("synthetic rows appended:     %d in %.1f ms, %ld KiB (%.0f bytes a row)\n", synthetic, fillMs,
                rssAfterFill - rssBeforeFill,
                synthetic > 0 ? (rssAfterFill - rssBeforeFill) * 1024.0 / synthetic : 0.0);

    std::printf("sort %d rows by Subject:   %.1f ms\n", list.numberOfRows(), timeSort(list, MessageListView::kColumnSubject));
    // This sort starts from the order that the Subject sort left, so swapping the two lines may
    // change both figures.
    std::printf("sort %d rows by Date/Time: %.1f ms\n", list.numberOfRows(), timeSort(list, MessageListView::kColumnDateTime));
    timer.restart();
    list.scrollToBottom();
    // Scrolling alone may leave the drawing for later; repaint() brings it into the time.
    list.viewport()->repaint();
    std::printf("scroll to the bottom:        %.1f ms\n", milliseconds(timer));
    timer.restart();
    list.removeAllRows();
    std::printf("remove all rows:             %.1f ms\n", milliseconds(timer));
    return 0;
}
