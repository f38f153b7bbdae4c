#pragma once

#include <string>
#include <vector>

// The viewer's command line: `zozadizuv [--help | --version] [--] [PATH...]`.
// Paths keep their bytes (lossless UTF-16, see NativePath) and become absolute,
// so another instance can open them from its own folder.
struct ViewerArguments {
    enum class Action { Run, Help, Version, UsageError };

    Action action = Action::Run;
    std::vector<std::u16string> paths;
    std::string unknownOption;  // the first option not understood, for UsageError

    // --help and --version win over an unknown option wherever they stand before "--".
    static ViewerArguments parse(int argc, const char* const* argv);
    static std::string helpText();
    static std::string versionText();
};
