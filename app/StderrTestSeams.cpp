#include "StderrTestSeams.h"

#include <cstdio>

namespace {

void WriteLine(const char* kind, const QString& text, const QString& caption = QString())
{
    const QByteArray line = caption.isEmpty() ? text.toUtf8() : (caption + QLatin1String(": ") + text).toUtf8();
    std::fprintf(stderr, "%s: %s\n", kind, line.constData());
    std::fflush(stderr);
}

}  // namespace

void CStderrTestSeams::ShowNotice(QWidget*, const QString& text, const QString& caption, bool)
{
    WriteLine("notice", text, caption);
}

bool CStderrTestSeams::AskYesNo(QWidget*, const QString& text, const QString& caption, bool)
{
    WriteLine("question (No)", text, caption);
    return false;
}

bool CStderrTestSeams::OpenUrl(const QString& address)
{
    WriteLine("open url", address);
    return false;
}

bool CStderrTestSeams::OpenFile(const QString& path)
{
    WriteLine("open file", path);
    return false;
}

QString CStderrTestSeams::ChooseFolder(QWidget*, const QString& title)
{
    WriteLine("choose folder (none)", title);
    return QString();
}

void CStderrTestSeams::Install()
{
    static CStderrTestSeams seams;
    SetMessageBoxesForTesting(&seams);
    SetShellOpenerForTesting(&seams);
    SetFolderBrowserForTesting(&seams);
}
