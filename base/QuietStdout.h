#pragma once

// Sends what the process writes to standard output to /dev/null while it lives, for a library
// that prints its complaints there (the command-line tool's output must stay its own). Only
// one may live at a time.
class QuietStdout {
public:
    QuietStdout();
    ~QuietStdout();
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int m_savedStdout = -1;
};
