#pragma once

#include <string>
#include <string_view>
#include <vector>

// The minimal inputs of fuzz findings, one file each under
// fuzz/regressions/<target>/, named after what the input shows.
std::vector<std::string> fuzzRegressionFiles(std::string_view target);  // paths, sorted
