/*
 * Drives the message views against pages written to disk and checks what they load, show, open and
 * refuse. A test usually writes its HTML into the preview folder, loads it in a shown view and
 * reads the outcome from the view's state, a script in the application's world, the desktop's list
 * of opened addresses or a loopback server's connection count. Loads, script answers and requests
 * arrive through the event loop, so tests wait for a signal or condition; where nothing should
 * happen, they let a fixed time pass before checking.
 */
#include "preview/rendering/PageStyle.h"
#include "preview/rendering/PreviewFiles.h"
#include "tests/support/ShownText.h"
#include "tests/support/gui/ScriptedDesktop.h"
#include "preview/MessagePage.h"
#include "preview/RemoteContentBar.h"
#include "preview/web/MessageWebView.h"
#include "preview/web/PreviewWebPage.h"
#include "tests/preview/web/LoopbackServer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

class MessagePageView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means there is no folder to work in; the fatal assertion in SetUp then
        // keeps GoogleTest from running the test body.
        m_folder = QString::fromStdU16String(preparePreviewFolder());
        ASSERT_FALSE(m_folder.isEmpty());
    }

    // An existing page of the same name is overwritten, which the link and tooltip tests use to
    // write a new page on each turn of their loops.
    QString writePage(const QString& name, const QString& html) const
    {
        return writeFile(m_folder + QLatin1Char('/') + name, html);
    }

    // Takes a full path, so a test can also place a page outside the preview folder.
    static QString writeFile(const QString& path, const QString& html)
    {
        QFile file(path);
        // GoogleTest's ASSERT macros need a function returning void, so this one uses EXPECT. The
        // file is closed when it goes out of scope, which puts the whole text on disk before the
        // caller loads it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
        return path;
    }

    static void show(QWebEngineView& view)
    {
        // The clicks, hovers and wheel turns aim at the middle of the view, so it needs a real
        // size and must be on screen.
        view.resize(400, 300);
        view.show();
    }

    // Loads the page into a shown view and lets late loads (refresh, frames) have their chance.
    static bool load(QWebEngineView& view, const QUrl& url)
    {
        // The spy exists before the load starts, so a quick finish cannot be missed. A timeout
        // gives false, just like a failed load.
        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        view.setUrl(url);
        if (!finished.wait(30000))
            return false;
        // The result is that of the first finished load; another one during this extra second does
        // not change it.
        QTest::qWait(1000);
        return finished.first().first().toBool();
    }

    static void clickMiddle(QWebEngineView& view, Qt::MouseButton button)
    {
        // The engine takes mouse and keyboard input in a child widget, which it names as the
        // view's focus proxy; events sent to the outer view would not reach the page.
        QWidget* target = view.focusProxy() ? view.focusProxy() : &view;
        QTest::mouseClick(target, button, Qt::NoModifier, target->rect().center());
    }

    // Used without a trailing slash: writePage adds one, and some tests append a suffix such as
    // "-outside" to name a neighbour of the folder.
    QString m_folder;
    // Its openedUrls is what the link test compares with the addresses it expects to leave the
    // application.
    ScriptedDesktop m_desktop;
};

// Builds a page that tries many ways to reach the server at base: style sheet, prefetch, refresh,
// script, image, frame, CSS background and video poster. The title doubles as a witness, since it
// changes from "untouched" to "script ran" if the script runs.
QString hostilePage(const QString& base)
{
    return QStringLiteral(
               "<html><head><title>untouched</title>"
               "<link rel='stylesheet' href='%1style.css'><link rel='prefetch' href='%1prefetch'>"
               "<meta http-equiv='refresh' content='0; url=%1refresh'>"
               "<script>document.title = 'script ran'; new Image().src = '%1script.png';</script>"
               "</head><body><img src='%1pixel.png'><iframe src='%1frame'></iframe>"
               "<div style='background:url(%1background.png)'>text</div>"
               "<video poster='%1poster.png'></video></body></html>")
        .arg(base);
}


// The same page in a view that lets a local page reach the network: the server sees
// requests, so the test below can tell a blocked load from a quiet page.
TEST_F(MessagePageView, LoopbackServerSeesAnOrdinaryView)
{
    LoopbackServer server;
    const QString page = writePage(QStringLiteral("ordinary.html"), hostilePage(server.base()));
    QWebEngineView view;
    view.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    show(view);
    // The load's result is left aside because the refresh may lead the view away from the page;
    // only the connection count matters here.
    load(view, QUrl::fromLocalFile(page));
    EXPECT_GT(server.connections(), 0);
}

TEST_F(MessagePageView, MessageMakesNoRequestAndRunsNoScript)
{
    LoopbackServer server;
    const QString page = writePage(QStringLiteral("{GUID}.eml.html"), hostilePage(server.base()));
    MessageWebView view;
    show(view);
    EXPECT_TRUE(load(view, QUrl::fromLocalFile(page)));
    // load has already waited a second past the first finish, so a late refresh, frame or script
    // had time to show up in these checks.
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(view.title(), QStringLiteral("untouched"));
    EXPECT_EQ(view.url(), QUrl::fromLocalFile(page));  // the refresh went nowhere
}

// Frames are off: neither a file beside the page nor a data: address loads into a frame, and a
// frame's document written into its tag has been renamed away by the page's writer.
TEST_F(MessagePageView, FramesShowNothing)
{
    // The three frame texts all contain "framed" while the outer page says "outer", so one search
    // for that word covers them all.
    writePage(QStringLiteral("framed.html"), QStringLiteral("<p>framed file</p>"));
    const QString page = writePage(
        QStringLiteral("frames.html"),
        QStringLiteral("<html><body><p>outer</p><iframe src='framed.html'></iframe>"
                       "<iframe src='data:text/html,<p>framed data</p>'></iframe>"
                       "<iframe data-srcdoc='<p>framed text</p>'></iframe></body></html>"));
    MessageWebView view;
    show(view);
    ASSERT_TRUE(load(view, QUrl::fromLocalFile(page)));
    QVariant shown;
    // The script's answer comes later through the callback. The flag tells that it has come,
    // whatever value it holds.
    bool answered = false;
    view.page()->runJavaScript(
        QStringLiteral("Array.from(document.querySelectorAll('iframe')).map(f => { try { return "
                       "f.contentDocument ? f.contentDocument.documentElement.innerText : 'hidden'; } "
                       "catch (e) { return 'hidden'; } }).join('|')"),
        QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
            shown = result;
            answered = true;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    EXPECT_FALSE(shown.toString().contains(QStringLiteral("framed"))) << shown.toString().toStdString();
}

TEST_F(MessagePageView, ImagesOfThePreviewFolderShowAndOthersDoNot)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(m_folder + QStringLiteral("/inside.png")));
    // The neighbour's path begins with the preview folder's whole path, so a check that compares
    // only the leading text, without the separator, would wrongly let it in.
    const QString outsideFolder = m_folder + QStringLiteral("-outside");
    QDir().mkpath(outsideFolder);
    QFile::copy(m_folder + QStringLiteral("/inside.png"), outsideFolder + QStringLiteral("/outside.png"));
    // Both outer images are the same file, reached once by an absolute address and once by
    // climbing out with "..", so both spellings are tried.
    const QString page = writePage(
        QStringLiteral("images.html"),
        QStringLiteral("<html><body><img id='in' src='inside.png'><img id='out' src='file://%1/outside.png'>"
                       "<img id='up' src='../%2/outside.png'></body></html>")
            .arg(outsideFolder, QFileInfo(outsideFolder).fileName()));
    MessageWebView view;
    show(view);
    ASSERT_TRUE(load(view, QUrl::fromLocalFile(page)));
    // Scripts of the application's own world still run with page scripts off.
    QVariant widths;
    bool answered = false;
    view.page()->runJavaScript(
        QStringLiteral("['in','out','up'].map(id => document.getElementById(id).naturalWidth).join(',')"),
        QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
            widths = result;
            answered = true;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));  // QTRY_ macros only return on a timeout
    // naturalWidth is the picture's own width once decoded and 0 when it did not load: 16 for the
    // inner image, then 0 for the absolute and 0 for the climbing address.
    EXPECT_EQ(widths.toString(), QStringLiteral("16,0,0"));
}

TEST_F(MessagePageView, ClickedWebLinkOpensInTheSystemBrowserAndOtherLinksGoNowhere)
{
    // One link to click, with the complete list of addresses the desktop should have been asked to
    // open; an empty list means the click leads nowhere.
    struct Case {
        const char* href;
        const char* target;
        QStringList opened;
    };
    // The link covers the whole page, so a click in the middle hits it whatever the font or
    // layout.
    const QString fullPage = QStringLiteral("display:block;position:absolute;left:0;top:0;width:100%;height:100%");
    // Web and mail addresses go out, and a "_blank" target makes no difference. The mail link with
    // two parameters keeps its subject but loses "attach", which names a local file. File, ftp and
    // relative links open nothing.
    const std::vector<Case> cases = {
        {"https://example.com/news?a=1", "", {"https://example.com/news?a=1"}},
        {"https://example.com/window", "_blank", {"https://example.com/window"}},
        {"mailto:someone@example.com", "", {"mailto:someone@example.com"}},
        {"mailto:someone@example.com?subject=Hi&attach=/etc/passwd", "", {"mailto:someone@example.com?subject=Hi"}},
        {"file:///etc/passwd", "", {}},
        {"ftp://example.com/file", "", {}},
        {"other.html", "", {}},
    };
    // The target exists, so a view that stays where it is has refused the link and not merely
    // failed to find the page.
    writePage(QStringLiteral("other.html"), QStringLiteral("<p>other</p>"));
    for (const Case& c : cases) {
        // The desktop lives as long as the test, so the addresses of the previous case must go
        // first.
        m_desktop.openedUrls.clear();
        // The three-argument arg fills the markers in one pass, so percent signs in the inserted
        // texts are not taken for markers.
        const QString page = writePage(QStringLiteral("link.html"),
                                       QStringLiteral("<html><body><a href='%1' target='%2' style='%3'>link</a>"
                                                      "</body></html>")
                                           .arg(QLatin1String(c.href), QLatin1String(c.target), fullPage));
        MessageWebView view;
        show(view);
        ASSERT_TRUE(load(view, QUrl::fromLocalFile(page)));
        clickMiddle(view, Qt::LeftButton);
        // No signal tells that a click had no effect, so the wait gives an unwanted opening or
        // navigation time to appear.
        QTest::qWait(1500);
        EXPECT_EQ(m_desktop.openedUrls, c.opened) << c.href;
        EXPECT_EQ(view.url(), QUrl::fromLocalFile(page)) << c.href;
    }
}

// The engine makes the title text under the pointer the view's tooltip: text of
// the message, shown as written.
TEST_F(MessagePageView, TitleTooltipShowsAsWritten)
{
    for (const QString& title : kMarkupTexts) {
        SCOPED_TRACE(title.toStdString());
        // Escaping also covers the double quote, so the title cannot end its attribute early and
        // reaches the engine whole.
        const QString page = writePage(
            QStringLiteral("title.html"),
            QStringLiteral("<html><body style='margin:0'><div title=\"%1\" style='width:100%;height:100vh'>x</div>"
                           "</body></html>")
                .arg(title.toHtmlEscaped()));
        MessageWebView view;
        show(view);
        ASSERT_TRUE(load(view, QUrl::fromLocalFile(page)));
        QWidget* target = view.focusProxy() ? view.focusProxy() : &view;
        const QPoint middle = target->rect().center();
        // The first move puts the pointer a little off the middle, so the second is a real
        // movement even when the previous turn left it there.
        QTest::mouseMove(target, middle - QPoint(5, 5));
        QTest::mouseMove(target, middle);
        // The engine reports the text under the pointer asynchronously, so the tooltip is set some
        // time after the move.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.toolTip().isEmpty(); }, 10000));
        // Sending the help event directly avoids depending on the hover delay after which Qt would
        // send it.
        QHelpEvent help(QEvent::ToolTip, middle, target->mapToGlobal(middle));
        QApplication::sendEvent(target, &help);
        ASSERT_TRUE(QToolTip::isVisible());
        // The first ten characters are enough to tell that the tooltip comes from this title and
        // not from another one.
        EXPECT_TRUE(view.toolTip().contains(title.trimmed().left(10))) << view.toolTip().toStdString();
        // Compares the text as displayed with the plain string: a title taken for rich text would
        // lose its tags and differ.
        EXPECT_EQ(textAsShown(QToolTip::text()), view.toolTip());
        // A tip left open would satisfy the next turn's visibility check before its own tip was
        // shown.
        QToolTip::hideText();
    }
}

TEST_F(MessagePageView, RightClickOpensNoMenu)
{
    const QString page = writePage(QStringLiteral("menu.html"), QStringLiteral("<p>text to click</p>"));
    MessageWebView view;
    show(view);
    ASSERT_TRUE(load(view, QUrl::fromLocalFile(page)));
    clickMiddle(view, Qt::RightButton);
    QTest::qWait(1000);
    // A menu may be open as the active popup or merely as a visible top-level window, so both are
    // looked for.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMenu*>(widget) && widget->isVisible());
}

TEST_F(MessagePageView, MissingPageShowsAnErrorAndTheViewGoesOn)
{
    MessageWebView view;
    show(view);
    view.showFile(m_folder + QStringLiteral("/missing.eml.html"));
    // The spy is made after showFile, so the test counts on loadFinished arriving through the
    // event loop, which runs again in the wait below.
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_FALSE(finished.first().first().toBool());
    // The same view is used again, which shows that the failed load does not keep it from showing
    // a later page.
    const QString page = writePage(QStringLiteral("after.html"), QStringLiteral("<title>after</title><p>x</p>"));
    EXPECT_TRUE(load(view, QUrl::fromLocalFile(page)));
    EXPECT_EQ(view.title(), QStringLiteral("after"));
}

// The bar counts what the page asked for; the click loads it for that message only,
// with scripts, frames, the refresh and files outside the folder still off.
TEST_F(MessagePageView, RemoteContentLoadsOnRequestForThatMessageOnly)
{
    LoopbackServer server;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString outsideFolder = m_folder + QStringLiteral("-remote-outside");
    QDir().mkpath(outsideFolder);
    ASSERT_TRUE(image.save(outsideFolder + QStringLiteral("/outside.png")));
    // The added picture stands last in the body and therefore last in document.images, which the
    // width check near the end relies on.
    const QString hostile = hostilePage(server.base()).replace(
        QStringLiteral("</body>"), QStringLiteral("<img src='file://%1/outside.png'></body>").arg(outsideFolder));
    const QString first = writePage(QStringLiteral("remote-first.html"), hostile);
    const QString next = writePage(QStringLiteral("remote-next.html"), hostilePage(server.base()));
    MessagePage messagePage;
    messagePage.resize(600, 500);
    messagePage.show();
    messagePage.showPage(first);
    // These objects belong to the message page. The same pointers are used after the second
    // showPage, so the test expects one view, web page and bar to serve successive messages.
    MessageWebView* view = messagePage.browser();
    PreviewWebPage* page = view->previewPage();
    RemoteContentBar* bar = messagePage.remoteContentBar();

    // The engine decides which of the page's addresses it requests, so the test asks for at least
    // three. The further second lets the count settle before it is compared with the bar's text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->blockedRemoteCount() >= 3; }, 30000));
    QTest::qWait(1000);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->text(), QStringLiteral("Remote content blocked: %1 items.").arg(page->blockedRemoteCount()));

    QSignalSpy reloaded(view, &QWebEngineView::loadFinished);
    // The button is looked up by its object name, so a new name in the bar must be carried over
    // here and in the dark rendering test.
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("loadRemoteContent")), Qt::LeftButton);
    ASSERT_TRUE(reloaded.wait(30000));
    // A finished load alone does not show that the remote items were fetched; the server's count
    // does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connections() > 0; }, 10000));
    QTest::qWait(1000);
    EXPECT_TRUE(page->isRemoteContentLoaded());
    EXPECT_EQ(page->blockedRemoteCount(), 0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(view->title(), QStringLiteral("untouched"));  // no script ran
    EXPECT_EQ(view->url(), QUrl::fromLocalFile(first));   // the refresh went nowhere
    QVariant widths;
    bool answered = false;
    page->runJavaScript(QStringLiteral("Array.from(document.images).map(i => i.naturalWidth).join(',')"),
                        QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
                            widths = result;
                            answered = true;
                        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    // The outside picture comes last, so the list must end in 0. The comma also requires another
    // image before it.
    EXPECT_TRUE(widths.toString().endsWith(QStringLiteral(",0"))) << widths.toString().toStdString();

    // The server's count never goes down, so the second message is measured against this value and
    // not against zero.
    const int afterClick = server.connections();
    messagePage.showPage(next);
    // The count was 0 after the click, so reaching three again comes from the second message's own
    // blocked requests.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->blockedRemoteCount() >= 3; }, 30000));
    QTest::qWait(1000);
    EXPECT_EQ(server.connections(), afterClick);
    EXPECT_FALSE(page->isRemoteContentLoaded());
    EXPECT_TRUE(bar->isVisible());
}

// The dark rendering gives the page and the body's own colours (its style, bgcolor and color attributes,
// a class rule marked !important, a dark design) the look's colours and leaves pictures as they are;
// "Light background" shows the page as written and keeps the remote content loaded for the message.
TEST_F(MessagePageView, DarkRenderingOverridesTheBodysColoursUntilLightBackgroundIsChosen)
{
    // Follows one message through four states: dark and blocked, dark with remote content, as
    // written with remote content, and shown anew as dark and blocked.
    LoopbackServer server;
    const QString body = QStringLiteral(
        "<!DOCTYPE html><html><head><style>.note{color:#333 !important;background-color:#fffbe6 !important}"
        "</style></head><body bgcolor='#ffffff' style='color:#222'><p class='note' id='note'>note</p>"
        "<table id='design' bgcolor='#000000'><tr><td><font id='font' color='#ffffff'>own dark design</font></td></tr>"
        "</table><a id='link' href='https://example.com/'>link</a>"
        "<img id='picture' src='%1pixel.png' style='background-color:#ff0000'></body></html>").arg(server.base());
    // The look's colours reappear in the expected values: #f0f0f0 is rgb(240, 240, 240) for text,
    // #262626 is rgb(38, 38, 38) for the background and #4ce54c is rgb(76, 229, 76) for links.
    const PageLook look{"#f0f0f0", "#262626", "#4ce54c", true};
    // Both files hold the same message; the dark one only gains the look's style sheet. Switching
    // between them is therefore a page load, not a change inside the document.
    const QString written = writePage(QStringLiteral("dark-written.html"), body);
    const QString dark = writePage(QStringLiteral("dark-look.html"),
        QString::fromStdU16String(withStyleSheet(body.toStdU16String(), lookStyleSheet(look))));
    MessagePage messagePage;
    messagePage.resize(600, 500);
    messagePage.show();
    messagePage.setHeader(QStringLiteral("Newsletter"), QStringLiteral("Ann"), QStringLiteral("Bob"), QString(), {});
    messagePage.showPage(written, dark, true);
    MessageWebView* view = messagePage.browser();
    PreviewWebPage* page = view->previewPage();
    QToolButton* light = messagePage.lightBackgroundButton();

    // The computed colours of the body and its elements, as the test's own script reads them.
    const auto colours = [&] {
        // Each call runs the script afresh and waits for its answer. A timeout gives a text that
        // matches neither expected list, so the comparison fails instead of hanging.
        QString shown;
        bool answered = false;
        page->runJavaScript(
            QStringLiteral("(() => { const s = id => getComputedStyle(id ? document.getElementById(id) : document.body);"
                           "return [s('').backgroundColor, s('').color, s('note').color, s('note').backgroundColor,"
                           "s('design').backgroundColor, s('font').color, s('link').color, s('picture').backgroundColor,"
                           "s('picture').filter].join(' | '); })()"),
            QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
                shown = result.toString();
                answered = true;
            });
        return QTest::qWaitFor([&] { return answered; }, 10000) ? shown : QStringLiteral("no answer");
    };
    // The order is that of the script: body background and text, note text and background, table
    // background, font, link, picture background and picture filter. The value rgba(0, 0, 0, 0) is
    // transparent, so the note and the table let the dark body show through.
    const QString darkColours = QStringLiteral(
        "rgb(38, 38, 38) | rgb(240, 240, 240) | rgb(240, 240, 240) | rgba(0, 0, 0, 0) | rgba(0, 0, 0, 0) | "
        "rgb(240, 240, 240) | rgb(76, 229, 76) | rgb(255, 0, 0) | none");
    // The page's own values: #222 is 34, #333 is 51 and #fffbe6 is 255, 251, 230. The page sets no
    // link colour, so rgb(0, 0, 238) is the engine's default. The picture's two values are the
    // same in both lists.
    const QString writtenColours = QStringLiteral(
        "rgb(255, 255, 255) | rgb(34, 34, 34) | rgb(51, 51, 51) | rgb(255, 251, 230) | rgb(0, 0, 0) | "
        "rgb(255, 255, 255) | rgb(0, 0, 238) | rgb(255, 0, 0) | none");

    // This page has a single remote item, the picture; the link's address is not requested unless
    // it is clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->blockedRemoteCount() >= 1; }, 30000));
    EXPECT_EQ(messagePage.shownPagePath(), dark);
    EXPECT_TRUE(light->isVisible());
    // Polls because the style may not be in force yet when the blocked request is counted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return colours() == darkColours; }, 10000)) << colours().toStdString();
    QSignalSpy reloaded(view, &QWebEngineView::loadFinished);
    // Remote content is loaded before the switch so that the checks after it can tell whether the
    // permission survives the change of file.
    QTest::mouseClick(messagePage.remoteContentBar()->findChild<QPushButton*>(QStringLiteral("loadRemoteContent")),
                      Qt::LeftButton);
    ASSERT_TRUE(reloaded.wait(30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.connections() > 0; }, 10000));

    // A new spy sees only the load caused by the switch, as the reload has already ended.
    QSignalSpy switched(view, &QWebEngineView::loadFinished);
    light->click();
    ASSERT_TRUE(switched.wait(30000));
    EXPECT_EQ(view->url(), QUrl::fromLocalFile(written));
    EXPECT_TRUE(QTest::qWaitFor([&] { return colours() == writtenColours; }, 10000)) << colours().toStdString();
    EXPECT_TRUE(page->isRemoteContentLoaded());
    EXPECT_EQ(page->blockedRemoteCount(), 0);
    EXPECT_FALSE(messagePage.remoteContentBar()->isVisible());

    // The next page starts dark and blocked again.
    messagePage.showPage(written, dark, true);
    // The permission had brought the count to 0, so a blocked item now shows that it was withdrawn
    // for the new page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->blockedRemoteCount() >= 1; }, 30000));
    EXPECT_FALSE(light->isChecked());
    EXPECT_FALSE(page->isRemoteContentLoaded());
    EXPECT_TRUE(QTest::qWaitFor([&] { return colours() == darkColours; }, 10000)) << colours().toStdString();
}

// Ctrl+wheel zooms by the view's levels, a plain wheel does not, and the zoom holds for the next page.
TEST_F(MessagePageView, CtrlWheelZoomsAndTheZoomHoldsForTheNextPage)
{
    const QString first = writePage(QStringLiteral("zoom-first.html"), QStringLiteral("<p>first</p>"));
    const QString next = writePage(QStringLiteral("zoom-next.html"), QStringLiteral("<p>next</p>"));
    MessageWebView view;
    show(view);
    ASSERT_TRUE(load(view, QUrl::fromLocalFile(first)));
    QSignalSpy changes(&view, &MessageWebView::previewZoomChanged);
    // Wheel events go straight to the engine's input widget. There is no fallback to the view
    // here, so a missing proxy ends the test.
    QWidget* target = view.focusProxy();
    ASSERT_NE(target, nullptr);
    // Sends one wheel turn over the middle of the page; a delta of 120 is one notch, positive for
    // zooming in.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at = target->rect().center();
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    // From 1.0 the levels run to 1.1, then 1.25 and back to 1.1; the last turn, without Ctrl, must
    // leave 1.1 as it is.
    const std::tuple<int, Qt::KeyboardModifiers, double> steps[] = {
        {120, Qt::ControlModifier, 1.1}, {120, Qt::ControlModifier, 1.25}, {-120, Qt::ControlModifier, 1.1},
        {120, Qt::NoModifier, 1.1},
    };
    for (const auto& [delta, modifiers, zoom] : steps) {
        wheel(delta, modifiers);
        // The view's own level and the engine's factor are checked together, as one could change
        // without the other.
        EXPECT_DOUBLE_EQ(view.previewZoom(), zoom);
        EXPECT_DOUBLE_EQ(view.zoomFactor(), zoom);
    }
    // Three of the four turns change the zoom, so the plain one must not send the signal.
    EXPECT_EQ(changes.size(), 3);
    ASSERT_TRUE(load(view, QUrl::fromLocalFile(next)));
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.1);
    view.resetZoom();
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.0);
}

// Without a usable preview folder the page path lies elsewhere: the view empties
// rather than keep the previous message under the next one's header.
TEST_F(MessagePageView, PageOutsideThePreviewFolderShowsAnEmptyPage)
{
    // This page lies beside the preview folder, with a path that starts with the folder's own, so
    // a comparison of leading text alone would accept it.
    const QString outside = writeFile(m_folder + QStringLiteral("-elsewhere.html"), QStringLiteral("<title>elsewhere</title>"));
    MessageWebView view;
    show(view);
    // A page from the folder is shown first, so that there is an earlier message which could
    // wrongly stay on screen.
    const QString page = writePage(QStringLiteral("before.html"), QStringLiteral("<title>before</title><p>x</p>"));
    ASSERT_TRUE(load(view, QUrl::fromLocalFile(page)));
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    view.showFile(outside);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(view.url(), QUrl(QStringLiteral("about:blank")));
    // The title must be neither that of the earlier page, which would mean it stayed, nor that of
    // the outside page, which would mean it was loaded.
    EXPECT_NE(view.title(), QStringLiteral("before"));
    EXPECT_NE(view.title(), QStringLiteral("elsewhere"));
}

}  // namespace
