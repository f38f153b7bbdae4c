/*
 * Plays the desktop for tests by registering itself, for its own lifetime, behind the message box,
 * shell, folder and save chooser hooks. Each call takes the same path: its details go into a
 * record, the reply comes from a queue or a preset field, and with echo on a line goes to stderr
 * before the reply is returned. Tests set the replies before the code under test asks, and read
 * the records afterwards.
 */
#include "tests/support/gui/ScriptedDesktop.h"

#include <cstdio>

namespace {

void writeLine(const char* kind, const QString& text, const QString& caption = QString())
{
    // A captioned line reads "notice: Confirm: Stop?", an uncaptioned one "notice: Stop?". The
    // bytes need a named variable because constData() points into them.
    const QByteArray line = caption.isEmpty() ? text.toUtf8() : (caption + QLatin1String(": ") + text).toUtf8();
    std::fprintf(stderr, "%s: %s\n", kind, line.constData());
    // Pushes the line out at once, so a reader in another process need not wait for more output.
    std::fflush(stderr);
}

std::vector<ScriptedDesktop::Box> boxesWhere(const std::vector<ScriptedDesktop::Box>& boxes, bool question)
{
    std::vector<ScriptedDesktop::Box> result;
    for (const ScriptedDesktop::Box& box : boxes) {
        if (box.question == question)
            result.push_back(box);
    }
    return result;
}

}  // namespace

ScriptedDesktop::ScriptedDesktop()
{
    setMessageBoxesForTesting(this);
    setShellOpenerForTesting(this);
    setFolderBrowserForTesting(this);
    setSaveChooserForTesting(this);
}

ScriptedDesktop::~ScriptedDesktop()
{
    // Unhooks all four, so that none keeps the address of a destroyed object.
    setMessageBoxesForTesting(nullptr);
    setShellOpenerForTesting(nullptr);
    setFolderBrowserForTesting(nullptr);
    setSaveChooserForTesting(nullptr);
}

void ScriptedDesktop::showNotice(QWidget* owner, const QString& text, const QString& caption, bool withIcon)
{
    shown.push_back({text, caption, withIcon, false, owner});
    if (echoToStderr)
        writeLine("notice", text, caption);
}

bool ScriptedDesktop::askYesNo(QWidget* owner, const QString& text, const QString& caption, bool withIcon)
{
    // Recorded before the hook runs, so the hook can already find the open question in `shown`.
    // The answer is taken after it, so the hook may still queue one.
    shown.push_back({text, caption, withIcon, true, owner});
    if (whileAsking)
        whileAsking();
    bool answer = false;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    if (echoToStderr)
        writeLine(answer ? "question (Yes)" : "question (No)", text, caption);
    return answer;
}

bool ScriptedDesktop::openUrl(const QString& address)
{
    openedUrls.append(address);
    if (echoToStderr)
        writeLine("open url", address);
    return openSucceeds;
}

bool ScriptedDesktop::openFile(const QString& path)
{
    openedFiles.append(path);
    if (echoToStderr)
        writeLine("open file", path);
    return openSucceeds;
}

QString ScriptedDesktop::chooseFolder(QWidget* owner, const QString& title)
{
    folderRequests.append(title);
    if (onChooseFolder)
        onChooseFolder(owner);
    if (echoToStderr)
        writeLine(folderToChoose.isEmpty() ? "choose folder (none)" : "choose folder", title);
    return folderToChoose;
}

int ScriptedDesktop::askChoice(QWidget* owner, const QString& text, const QString& caption, const QStringList& buttons)
{
    shown.push_back({text, caption, true, true, owner});
    // Defaults to the last button: three buttons give 2. An empty list gives -1, for which value()
    // below returns an empty string.
    int answer = static_cast<int>(buttons.size()) - 1;
    if (!choices.empty()) {
        answer = choices.front();
        choices.pop_front();
    }
    if (echoToStderr)
        writeLine(qPrintable(QStringLiteral("question (%1)").arg(buttons.value(answer))), text, caption);
    return answer;
}

QString ScriptedDesktop::chooseSaveFile(QWidget*, const QString& title, const QString& suggestedPath,
                                        const QString& filter)
{
    saveRequests.append(suggestedPath);
    saveFilters.append(filter);
    if (echoToStderr)
        writeLine(saveFileToChoose.isEmpty() ? "save file (none)" : "save file", title);
    return saveFileToChoose;
}

QString ScriptedDesktop::chooseSaveFolder(QWidget*, const QString& title, const QString& startFolder)
{
    // Shares the list with the file requests but adds no filter, so indexes in `saveRequests` and
    // `saveFilters` line up only while no folder was asked for.
    saveRequests.append(startFolder);
    if (echoToStderr)
        writeLine(saveFolderToChoose.isEmpty() ? "save folder (none)" : "save folder", title);
    return saveFolderToChoose;
}

std::vector<ScriptedDesktop::Box> ScriptedDesktop::notices() const
{
    return boxesWhere(shown, false);
}

std::vector<ScriptedDesktop::Box> ScriptedDesktop::questions() const
{
    return boxesWhere(shown, true);
}

QString ScriptedDesktop::takeOnly()
{
    QString text;
    if (shown.size() == 1)
        text = shown.front().text;
    else if (shown.size() > 1)
        text = QStringLiteral("<%1 boxes>").arg(shown.size());
    // Cleared only after the text is copied out. Three boxes return "<3 boxes>", so a comparison
    // with an expected text fails and tells how many came.
    shown.clear();
    return text;
}

void ScriptedDesktop::clear()
{
    // Drops the records only: queued answers, presets, callbacks and the echo flag keep their
    // values.
    shown.clear();
    openedUrls.clear();
    openedFiles.clear();
    folderRequests.clear();
    saveRequests.clear();
    saveFilters.clear();
}
