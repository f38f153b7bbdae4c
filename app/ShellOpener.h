#pragma once

#include <QString>

// The shell's "open": a web address in the default browser, a file with the
// program registered for it. Behind an interface tests replace.
class IShellOpener {
public:
    virtual ~IShellOpener() = default;
    virtual bool OpenUrl(const QString& address) = 0;   // an empty address opens nothing
    virtual bool OpenFile(const QString& path) = 0;
};

IShellOpener& ShellOpener();
void SetShellOpenerForTesting(IShellOpener* opener);  // null restores the real one
