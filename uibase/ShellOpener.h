#pragma once

#include <QString>

// The shell's "open": a web address in the default browser, a file with the
// program registered for it. Behind an interface tests replace.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    virtual bool openUrl(const QString& address) = 0;   // an empty address opens nothing
    virtual bool openFile(const QString& path) = 0;
};

ShellOpener& shellOpener();
void setShellOpenerForTesting(ShellOpener* opener);  // null restores the real one
