/*
 * Answers message boxes, shell opens and folder requests without a user: each writes a line to
 * stderr and returns the refusing answer at once.
 */
#include "app/StderrTestSeams.h"

#include <cstdio>

namespace {

void writeLine(const char* kind, const QString& text, const QString& caption = QString())
{
    // A caption goes before the text: "notice: Export: Done", or "notice: Done" without one.
    const QByteArray line = caption.isEmpty() ? text.toUtf8() : (caption + QLatin1String(": ") + text).toUtf8();
    std::fprintf(stderr, "%s: %s\n", kind, line.constData());
    std::fflush(stderr);
}

}  // namespace

void StderrTestSeams::showNotice(QWidget*, const QString& text, const QString& caption, bool)
{
    writeLine("notice", text, caption);
}

bool StderrTestSeams::askYesNo(QWidget*, const QString& text, const QString& caption, bool)
{
    writeLine("question (No)", text, caption);
    return false;
}

bool StderrTestSeams::openUrl(const QString& address)
{
    writeLine("open url", address);
    return false;
}

bool StderrTestSeams::openFile(const QString& path)
{
    writeLine("open file", path);
    return false;
}

QString StderrTestSeams::chooseFolder(QWidget*, const QString& title)
{
    writeLine("choose folder (none)", title);
    return QString();
}

void StderrTestSeams::install()
{
    // One object serves all three interfaces; it is static because the setters receive its
    // address, which must stay valid after this returns.
    static StderrTestSeams seams;
    setMessageBoxesForTesting(&seams);
    setShellOpenerForTesting(&seams);
    setFolderBrowserForTesting(&seams);
}
