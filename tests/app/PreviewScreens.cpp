// A developer's aid, not a test: previews message files in the viewer's frame
// and saves a picture of the window for each, to look at what users see.
//   preview_screens OUTDIR STYLE FILE...   (STYLE: a stored look value, e.g. 27)
#include "MailComponent.h"
#include "MainFrame.h"
#include "PreviewWebEngine.h"
#include "ProgIdRegistry.h"
#include "SCFoldersTree.h"
#include "SCItemList.h"
#include "SCItemView.h"
#include "SCPreviewView.h"
#include "DlgItemPriview.h"
#include "TempDir.h"
#include "WebBrowser2.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: preview_screens OUTDIR STYLE FILE...\n");
        return 2;
    }
    // The variable is set before the application object exists, so temporary files made from here
    // on go below `work` and not into the user's own temporary folder.
    const TempDir work;
    qputenv("TMPDIR", work.Path().c_str());
    RegisterMailComponent(ProgIdRegistry::Global());
    // Stays ahead of `app`: Qt WebEngine wants its process-wide settings made before QApplication
    // is constructed.
    PrepareWebEngine();
    QApplication app(argc, argv);
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    const QString inbox = QString::fromStdString(work.MakeDir("Inbox"));
    for (int i = 3; i < argc; ++i) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        // The first file is argument 3 and gets number 01, so a.eml becomes Inbox/01-a.eml. The
        // number keeps apart files of the same name from different folders, as QFile::copy does
        // not overwrite.
        QFile::copy(source, QStringLiteral("%1/%2-%3").arg(inbox).arg(i - 2, 2, 10, QLatin1Char('0')).arg(QFileInfo(source).fileName()));
    }

    CMainFrame frame;
    frame.SetVisualStyle(QString::fromLocal8Bit(argv[2]).toInt());
    frame.resize(1400, 900);
    frame.show();
    // Queued before OnStartup, the timer fires in the event loop of the modal dialog opened there;
    // without it the program would wait for a user.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    frame.OnStartup();
    CEMLFolderList added;
    added.Append(inbox.toStdU16String(), u"Inbox");
    frame.FoldersTree()->AddFolders(added);
    frame.OnFolderSelected(frame.FoldersTree()->FindChildNode(QStringLiteral("Inbox"), frame.FoldersTree()->Root()));

    CSCItemList* list = frame.ItemView()->List();
    for (int row = 0; row < list->RowCount(); ++row) {
        list->selectRow(row);
        QElapsedTimer shown;
        shown.start();
        frame.OnItemSelected(row);
        const double cycleMs = shown.nsecsElapsed() / 1e6;
        CWebBrowser2* browser = frame.PreviewView()->ItemPage()->Browser();
        QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
        // A page that has not loaded after 20 seconds still gets its picture, since the result is
        // not looked at.
        loaded.wait(20000);
        const double loadedMs = shown.nsecsElapsed() / 1e6;
        // A finished load does not mean a painted view, so the picture waits half a second more.
        QTest::qWait(500);
        const QString name = QFileInfo(list->CellText(row, CSCItemList::FileName)).completeBaseName();
        frame.grab().save(QStringLiteral("%1/%2.png").arg(outDir, name));
        // The selection's own work, then until the view has loaded the page.
        std::printf("%s\tcycle %.1f ms\tloaded %.1f ms\n", qPrintable(name), cycleMs, loadedMs);
    }
    return 0;
}
