#pragma once

#include "TempDir.h"

#include <optional>
#include <string>

// Points $TMPDIR at a fresh test folder for the object's lifetime.
class TempFolderEnvironment {
public:
    TempFolderEnvironment();
    ~TempFolderEnvironment();
    TempFolderEnvironment(const TempFolderEnvironment&) = delete;
    TempFolderEnvironment& operator=(const TempFolderEnvironment&) = delete;

    const TempDir& Dir() const { return m_dir; }
    std::string PrivateFolderName() const;  // "zozadizuv-<uid>"

private:
    TempDir m_dir;
    std::optional<std::string> m_previous;
};
