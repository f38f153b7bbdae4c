#pragma once

#include <string>
#include <vector>

// The viewer's command line: `zozadizuv [--help | --version] [--] [PATH...]`, or
// `zozadizuv --export-pdf DIR FILE...`, which writes a PDF of each message and shows no window.
// Paths keep their bytes (lossless UTF-16, see NativePath) and become absolute,
// so another instance can open them from its own folder.
struct ViewerArguments {
    enum class Action { Run, Help, Version, ExportPdf, UsageError };

    Action action = Action::Run;
    std::vector<std::u16string> paths;
    std::u16string exportFolder;  // for ExportPdf; `paths` are then the message files
    std::string unknownOption;    // the first option not understood, for UsageError
    std::string exportProblem;    // what --export-pdf lacks, for UsageError

    // --help and --version win over an unknown option wherever they stand before "--".
    static ViewerArguments parse(int argc, const char* const* argv);
    static std::string helpText();
    static std::string versionText();
    // The line a usage error prints, without the program's name.
    std::string usageErrorText() const;
};
