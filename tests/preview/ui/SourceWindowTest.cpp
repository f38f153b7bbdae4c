#include "preview/SourceWindow.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/ScriptedDesktop.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Opens the window on `path` and waits until it has read the file.
SourceWindow* openAndWait(const std::string& path)
{
    auto* window = new SourceWindow(U16(path));
    QSignalSpy finished(window, &SourceWindow::loadingFinished);
    window->show();
    EXPECT_TRUE(finished.wait(60000));
    return window;
}

TEST(SourceWindow, ShowsEveryLineInItsOwnReadingInAFixedFont)
{
    TempDir dir;
    const std::string path = dir.write("m.eml", std::string("Subject: caf\xC3\xA9\r\nFrom: Ren\xE9\r\n\r\nx\0y\r\n", 35));
    QPointer<SourceWindow> window = openAndWait(path);
    EXPECT_EQ(window->textView()->toPlainText(),
              QString::fromUtf16(u"Subject: caf\u00E9\nFrom: Ren\u00E9\n\nx\u2400y\n"));
    EXPECT_TRUE(window->textView()->isReadOnly());
    // What the reader sees of a fixed font: every character as wide as the next. (Fontconfig's
    // "monospace" may be a font that does not call itself fixed-pitch, such as Noto Sans Mono.)
    const QFontMetricsF metrics(window->textView()->font());
    EXPECT_GT(metrics.horizontalAdvance(QLatin1Char('i')), 0);
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('0')), metrics.horizontalAdvance(QLatin1Char('W')));
    EXPECT_EQ(window->windowTitle(), "m.eml - Source");
    EXPECT_EQ(window->statusLine()->text(), QString());
    window->close();  // deletes itself
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// Escape closes the window (in the find field it closes the find bar first), and so does Ctrl+W.
TEST(SourceWindow, EscapeAndCtrlWCloseTheWindow)
{
    TempDir dir;
    const std::string path = dir.write("m.eml", "Subject: s\r\n\r\nbody\r\n");
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::CTRL | Qt::Key_W)}) {
        QPointer<SourceWindow> window = openAndWait(path);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        if (key.key() == Qt::Key_Escape) {
            QTest::keyClick(window->textView(), Qt::Key_F, Qt::ControlModifier);
            auto* field = window->findChild<QLineEdit*>();
            ASSERT_TRUE(field && field->hasFocus());
            QTest::keyClick(field, Qt::Key_Escape);
            ASSERT_FALSE(window.isNull());
            EXPECT_FALSE(field->isVisible());
        }
        QTest::keyClick(window->textView(), key.key(), key.keyboardModifiers());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << key.key();
        delete window;
    }
}

TEST(SourceWindow, FindWrapsAroundAndTellsWhatIsNotThere)
{
    TempDir dir;
    std::unique_ptr<SourceWindow> window(openAndWait(dir.write("m.eml", "alpha\nbeta\nalpha beta\n")));
    window->showFindBar();
    auto* field = window->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setText("alpha");
    const int starts[] = {0, 11, 0};  // the third search wraps to the first match
    for (const int start : starts) {
        EXPECT_TRUE(window->findNext());
        EXPECT_EQ(window->textView()->textCursor().selectionStart(), start);
    }
    EXPECT_TRUE(window->findNext(true));  // backwards from the first wraps to the last
    EXPECT_EQ(window->textView()->textCursor().selectionStart(), 11);
    field->setText("gamma");
    EXPECT_FALSE(window->findNext());
    EXPECT_EQ(window->findResult()->text(), "Not found");
    EXPECT_EQ(window->textView()->textCursor().selectionStart(), 11);  // the last match stays selected
}

TEST(SourceWindow, WordWrapIsAToggle)
{
    TempDir dir;
    std::unique_ptr<SourceWindow> window(openAndWait(dir.write("m.eml", std::string(5000, 'a') + "\n")));
    EXPECT_EQ(window->textView()->lineWrapMode(), QPlainTextEdit::NoWrap);
    window->findChild<QCheckBox*>()->click();
    EXPECT_EQ(window->textView()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    window->setWordWrap(false);
    EXPECT_FALSE(window->findChild<QCheckBox*>()->isChecked());
}

// On a long text neither a word wrap change nor a find holds the window until it is done: the
// view gets the text back in pieces, the find goes on from the event loop, and each ends where
// it should (the top line kept, the match selected, "Not found" after the whole text).
TEST(SourceWindow, WordWrapAndFindOnALongTextGoInSteps)
{
    TempDir dir;
    std::string bytes;
    const int lines = 300000;
    for (int i = 0; i < lines; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    bytes += "last line\n";
    std::unique_ptr<SourceWindow> window(openAndWait(dir.write("long.eml", bytes)));
    const QString text = window->textView()->toPlainText();
    const int blocks = window->textView()->blockCount();
    ASSERT_EQ(blocks, lines + 2);

    QTextCursor middle(window->textView()->document()->findBlockByNumber(150000));
    window->textView()->setTextCursor(middle);
    window->textView()->centerCursor();
    const int top = window->textView()->cursorForPosition(QPoint(0, 0)).blockNumber();
    ASSERT_GT(top, 100000);
    for (const bool wrap : {true, false}) {
        QSignalSpy rewrapped(window.get(), &SourceWindow::rewrapFinished);
        window->setWordWrap(wrap);
        EXPECT_EQ(window->textView()->lineWrapMode(), wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        EXPECT_LT(window->textView()->blockCount(), blocks) << wrap;  // not all back yet
        ASSERT_TRUE(rewrapped.wait(60000));
        EXPECT_EQ(window->textView()->toPlainText(), text);
        EXPECT_EQ(window->textView()->cursorForPosition(QPoint(0, 0)).blockNumber(), top) << wrap;
    }

    window->showFindBar();
    auto* field = window->findChild<QLineEdit*>();
    window->textView()->moveCursor(QTextCursor::Start);
    struct Case {
        const char* wanted;
        bool backwards;
        bool found;
        qsizetype start;
    };
    const qsizetype lastStart = text.lastIndexOf(QStringLiteral("last line"));
    for (const Case& c : {Case{"LAST line", false, true, lastStart}, Case{"line 0", true, true, 0},
                          Case{"line 299999", false, true, text.indexOf(QStringLiteral("line 299999"))},
                          Case{"gamma", false, false, text.indexOf(QStringLiteral("line 299999"))}}) {
        field->setText(QString::fromLatin1(c.wanted));
        QSignalSpy finished(window.get(), &SourceWindow::findFinished);
        EXPECT_FALSE(window->findNext(c.backwards)) << c.wanted;  // still looking
        EXPECT_EQ(window->findResult()->text(), "Searching...");
        ASSERT_TRUE(finished.wait(60000)) << c.wanted;
        EXPECT_EQ(finished.at(0).at(0).toBool(), c.found) << c.wanted;
        EXPECT_EQ(window->findResult()->text(), c.found ? QString() : QStringLiteral("Not found"));
        EXPECT_EQ(window->textView()->textCursor().selectionStart(), c.start) << c.wanted;
    }

    // A new find abandons the one going on: only the second tells its outcome.
    window->textView()->moveCursor(QTextCursor::Start);
    field->setText("gamma");
    window->findNext();
    field->setText("last line");
    QSignalSpy finished(window.get(), &SourceWindow::findFinished);
    window->findNext();
    ASSERT_TRUE(finished.wait(60000));
    QTest::qWait(50);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(window->textView()->textCursor().selectionStart(), lastStart);
}

TEST(SourceWindow, AFileThatCannotBeReadIsToldInTheWindow)
{
    TempDir dir;
    std::unique_ptr<SourceWindow> window(openAndWait(dir.join("gone.eml")));
    EXPECT_TRUE(window->textView()->toPlainText().isEmpty());
    EXPECT_TRUE(window->statusLine()->text().contains("gone.eml no longer exists (No such file or directory)."));
}

// A 30 MB message shows while it is read: the window's own timers keep running.
TEST(SourceWindow, ALargeMessageLoadsWhileTheWindowKeepsWorking)
{
    TempDir dir;
    std::string bytes;
    bytes.reserve(31u << 20);
    while (bytes.size() < (30u << 20))
        bytes += "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0\r\n";
    const std::string path = dir.write("big.eml", bytes);
    auto* window = new SourceWindow(U16(path));
    std::unique_ptr<SourceWindow> owner(window);
    QSignalSpy finished(window, &SourceWindow::loadingFinished);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    window->show();
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_GT(ticks, 1);
    EXPECT_EQ(window->textView()->blockCount(), static_cast<int>(bytes.size() / 78) + 1);
}

TEST(SourceWindow, ClosingWhileReadingStopsTheReader)
{
    TempDir dir;
    const std::string path = dir.write("big.eml", std::string(20u << 20, 'a'));
    auto window = std::make_unique<SourceWindow>(U16(path));
    window->show();
    window.reset();  // must not wait for the whole file nor deliver into a deleted window
    QTest::qWait(50);
}

}  // namespace

namespace {

std::string fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

}  // namespace

// Save As writes the file's bytes as they are (whatever the window shows for them), asks
// before a file of that name is replaced or kept beside, and tells a write that failed.
TEST(SourceWindow, SaveAsWritesTheOriginalBytes)
{
    TempDir dir;
    const std::string bytes("Subject: caf\xE9\r\n\r\nx\0y\r\n", 22);
    const std::string path = dir.write("mail/m.eml", bytes);
    const QString out = QString::fromStdString(dir.path() + "/out");
    QDir().mkpath(out);
    ScriptedDesktop desktop;
    std::unique_ptr<SourceWindow> window(openAndWait(path));
    window->setSaveFolder(out);
    QSignalSpy finished(window.get(), &SourceWindow::saveFinished);
    QSignalSpy remembered(window.get(), &SourceWindow::savedInFolder);
    // The copy may end before saveAs() returns (a write that fails at once), so count the ends.
    const auto saveAndWait = [&] {
        const qsizetype before = finished.size();
        window->saveAs();
        return QTest::qWaitFor([&] { return finished.size() > before; }, 10000);
    };

    struct Step {
        const char* what;
        std::deque<int> choices;  // Replace, Keep Both, Cancel
        QString written;          // the file that holds the bytes afterwards
    };
    const Step steps[] = {
        {"a new name", {}, out + "/m.eml"},
        {"the name again, Keep Both", {1}, out + "/m (1).eml"},
        {"the name again, Replace", {0}, out + "/m.eml"},
    };
    for (const Step& step : steps) {
        if (step.choices == std::deque<int>{0})
            dir.write("out/m.eml", "old");
        desktop.choices = step.choices;
        desktop.saveFileToChoose = out + "/m.eml";
        ASSERT_TRUE(saveAndWait()) << step.what;
        EXPECT_EQ(fileBytes(step.written), bytes) << step.what;
    }
    EXPECT_EQ(desktop.saveRequests.first(), out + "/m.eml");
    EXPECT_EQ(desktop.questions().size(), 2u);
    EXPECT_EQ(remembered.size(), 3);

    // A folder that is not there: told, nothing written.
    desktop.clear();
    desktop.saveFileToChoose = out + "/missing/m.eml";
    ASSERT_TRUE(saveAndWait());
    ASSERT_EQ(desktop.notices().size(), 1u);
    EXPECT_TRUE(desktop.notices()[0].text.startsWith("The message could not be saved as")) << desktop.notices()[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out + "/missing"));
}
