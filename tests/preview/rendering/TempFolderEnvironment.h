#pragma once

#include "tests/support/TempDir.h"

#include <optional>
#include <string>

// Points $TMPDIR at a fresh test folder for the object's lifetime.
class TempFolderEnvironment {
public:
    TempFolderEnvironment();
    ~TempFolderEnvironment();
    TempFolderEnvironment(const TempFolderEnvironment&) = delete;
    TempFolderEnvironment& operator=(const TempFolderEnvironment&) = delete;

    const TempDir& dir() const { return m_dir; }
    std::string privateFolderName() const;  // "zozadizuv-<uid>"

private:
    TempDir m_dir;
    std::optional<std::string> m_previous;
};
