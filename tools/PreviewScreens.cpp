// A developer's aid, not a test: previews message files in the viewer's frame
// and saves a picture of the window for each (and one while it shows "Loading...",
// one with all its headers shown, one of its View Source window and, in a dark look, one with "Light background" on), to look at
// what users see.
//   preview_screens OUTDIR STYLE [--filter QUERY] [--search QUERY] [--size WxH] FILE...
// (STYLE: a stored look value, e.g. 27.) With --filter, QUERY is typed into the quick filter first
// and only the rows it shows are taken; with --search, the files are shared out among three
// folders (with a fourth that does not exist), QUERY is searched for in all of them and
// search.png shows the result with its first row previewed (search-running.png the search
// running, when it takes long enough). --size gives the window's size (1400x900 by default).
#include "app/MainWindow.h"
#include "preview/web/PreviewWebEngine.h"
#include "views/FolderTree.h"
#include "views/MessageListView.h"
#include "views/MessageListPane.h"
#include "views/MessageSearchRunner.h"
#include "views/QuickFilterBar.h"
#include "views/SearchBar.h"
#include "preview/PreviewPane.h"
#include "preview/MessagePage.h"
#include "preview/SourceWindow.h"
#include "tests/support/TempDir.h"
#include "preview/web/MessageWebView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: preview_screens OUTDIR STYLE [--filter QUERY] [--search QUERY] [--size WxH] FILE...\n");
        return 2;
    }
    int firstFile = 3;
    QString filter;
    QString search;
    QSize size(1400, 900);
    for (; firstFile + 2 < argc; firstFile += 2) {
        const std::string option = argv[firstFile];
        if (option == "--filter") {
            filter = QString::fromLocal8Bit(argv[firstFile + 1]);
        } else if (option == "--search") {
            search = QString::fromLocal8Bit(argv[firstFile + 1]);
        } else if (option == "--size") {
            const QStringList parts = QString::fromLocal8Bit(argv[firstFile + 1]).split(QLatin1Char('x'));
            if (parts.size() == 2)
                size = QSize(parts[0].toInt(), parts[1].toInt());
        } else {
            break;
        }
    }
    const TempDir work;
    qputenv("TMPDIR", work.path().c_str());
    prepareWebEngine();
    QApplication app(argc, argv);
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    const QString inbox = QString::fromStdString(work.makeDir("Inbox"));
    const QStringList folders = search.isEmpty() ? QStringList{inbox}
                                                 : QStringList{inbox, QString::fromStdString(work.makeDir("Archive")),
                                                               QString::fromStdString(work.makeDir("Sent"))};
    for (int i = firstFile; i < argc; ++i) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        const QString target = QStringLiteral("%1/%2-%3")
                                   .arg(folders[(i - firstFile) % folders.size()])
                                   .arg(i - firstFile + 1, 2, 10, QLatin1Char('0'))
                                   .arg(QFileInfo(source).fileName());
        // A pipe or a device is linked, not copied, to show how the viewer takes it.
        if (QFileInfo(source).isFile())
            QFile::copy(source, target);
        else
            QFile::link(QFileInfo(source).absoluteFilePath(), target);
    }

    MainWindow frame;
    frame.setVisualStyle(QString::fromLocal8Bit(argv[2]).toInt());
    frame.resize(size);
    frame.show();
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    frame.onStartup();
    FolderRecordList added;
    if (!search.isEmpty()) {
        for (const QString& folder : folders)
            added.append(folder.toStdU16String(), u"Mail\\" + QFileInfo(folder).fileName().toStdU16String());
        added.append(U16(work.join("Removed")), u"Mail\\Removed");  // a folder that is not there
        frame.foldersTree()->addFolders(added);
        frame.foldersTree()->setCurrentItem(frame.foldersTree()->rootNode());
        frame.action(CommandId::Search)->trigger();
        QTest::keyClicks(frame.itemView()->searchBar()->findChild<QLineEdit*>(QStringLiteral("SearchField")), search);
        QTest::keyClick(frame.itemView()->searchBar()->findChild<QLineEdit*>(QStringLiteral("SearchField")), Qt::Key_Return);
        QTest::qWait(300);
        if (frame.itemView()->searchRunner()->isRunning())
            frame.grab().save(QStringLiteral("%1/search-running.png").arg(outDir));
        if (!QTest::qWaitFor([&frame] { return !frame.itemView()->searchRunner()->isRunning(); }, 60000))
            std::fprintf(stderr, "the search did not end\n");
        frame.itemView()->list()->chooseRow(0);
        if (!QTest::qWaitFor([&frame] { return !frame.previewView()->itemPage()->isLoading(); }, 20000))
            std::fprintf(stderr, "the preview did not finish\n");
        QTest::qWait(1500);
        frame.grab().save(QStringLiteral("%1/search.png").arg(outDir));
        std::printf("%s\n", qPrintable(frame.itemView()->caption()));
        return 0;
    }
    added.append(inbox.toStdU16String(), u"Inbox");
    frame.foldersTree()->addFolders(added);
    frame.onFolderSelected(frame.foldersTree()->findChildNode(QStringLiteral("Inbox"), frame.foldersTree()->rootNode()));

    MessageListView* list = frame.itemView()->list();
    if (!filter.isEmpty()) {
        frame.itemView()->filterBar()->focusField();
        QTest::keyClicks(frame.itemView()->filterBar()->findChild<QLineEdit*>(QStringLiteral("QuickFilterField")),
                         filter);
        QTest::qWait(100);
    }
    for (int row = 0; row < list->numberOfRows(); ++row) {
        list->selectRow(row);
        QElapsedTimer shown;
        shown.start();
        frame.onItemSelected(row);
        const double cycleMs = shown.nsecsElapsed() / 1e6;
        const QString name = QFileInfo(list->cellText(row, MessageListView::kColumnFileName)).completeBaseName();
        if (frame.previewView()->itemPage()->isLoading())
            frame.grab().save(QStringLiteral("%1/%2-loading.png").arg(outDir, name));
        MessageWebView* browser = frame.previewView()->itemPage()->browser();
        QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
        loaded.wait(20000);
        const double loadedMs = shown.nsecsElapsed() / 1e6;
        QTest::qWait(500);
        frame.grab().save(QStringLiteral("%1/%2.png").arg(outDir, name));
        QToolButton* allHeaders = frame.previewView()->itemPage()->allHeadersButton();
        allHeaders->click();  // every header field above the page
        QTest::qWait(200);
        frame.grab().save(QStringLiteral("%1/%2-headers.png").arg(outDir, name));
        allHeaders->click();
        if (QToolButton* light = frame.previewView()->itemPage()->lightBackgroundButton(); light->isVisible()) {
            QSignalSpy lightLoaded(browser, &QWebEngineView::loadFinished);
            light->click();
            lightLoaded.wait(20000);
            QTest::qWait(500);
            frame.grab().save(QStringLiteral("%1/%2-light.png").arg(outDir, name));
        }
        frame.action(CommandId::ViewSource)->trigger();
        if (auto* source = frame.findChild<SourceWindow*>()) {
            if (!QTest::qWaitFor([source] { return !source->isLoading(); }, 20000))
                std::fprintf(stderr, "%s: the source window did not finish reading\n", qPrintable(name));
            QTest::qWait(200);
            source->grab().save(QStringLiteral("%1/%2-source.png").arg(outDir, name));
            delete source;
        }
        // The selection's own work, then until the view has loaded the page.
        std::printf("%s\tcycle %.1f ms\tloaded %.1f ms\n", qPrintable(name), cycleMs, loadedMs);
    }
    return 0;
}
