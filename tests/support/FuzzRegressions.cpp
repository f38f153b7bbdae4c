/*
 * Lists the regular files directly inside one target's regression folder.
 */
#include "tests/support/FuzzRegressions.h"

#include <algorithm>
#include <filesystem>

std::vector<std::string> fuzzRegressionFiles(std::string_view target)
{
    std::vector<std::string> files;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(ZOZ_FUZZ_REGRESSIONS_DIR) / target;
    // With the error code passed, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file())
            files.push_back(entry.path().string());
    }
    // Directory order is unspecified.
    std::sort(files.begin(), files.end());
    return files;
}
