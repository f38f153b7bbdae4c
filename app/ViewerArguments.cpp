/*
 * Turns the command line into one action with its paths and error texts. parse walks the arguments
 * once, noting paths, problems and a request for help or version as it meets them. Running,
 * exporting or a usage error is settled after the loop, when the whole line is known.
 * qtOptionLength lets the walk step over Qt's options, so it also works before QApplication has
 * taken them out.
 */
#include "app/ViewerArguments.h"

#include "folders/OpenTarget.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// QApplication's own options (with one or two dashes), which it takes out of the arguments; some
// only on X11. Known here so that the arguments can be checked before there is an application.
constexpr std::array<std::string_view, 17> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet", "qmljsdebugger", "geometry", "icon", "title",
    "display", "name", "visual",
};
constexpr std::array<std::string_view, 5> kQtFlags = {"reverse", "widgetcount", "testability", "nograb", "dograb"};

// How many arguments from argv[i] on are one of Qt's options: 0, 1, or 2 with its value.
int qtOptionLength(int argc, const char* const* argv, int i)
{
    // The caller has made sure that the argument begins with a dash and is longer than one;
    // removing the prefix relies on that.
    std::string_view option = argv[i];
    option.remove_prefix(option.starts_with("--") ? 2 : 1);
    const auto known = [option](const auto& names) {
        return std::find(names.begin(), names.end(), option) != names.end();
    };
    if (known(kQtFlags))
        return 1;
    const std::size_t equals = option.find('=');
    // A value joined by "=" sits in the same argument, so "-style=fusion" counts as 1. For names
    // other than these three the joined form is not recognised: "-platform=xcb" gives 0 and ends
    // up as an unknown option.
    if (equals != std::string_view::npos) {
        option = option.substr(0, equals);
        return option == "style" || option == "stylesheet" || option == "qmljsdebugger" ? 1 : 0;
    }
    // As the last argument the option has no value to skip, and 1 keeps the count within argc.
    if (known(kQtOptionsWithValue))
        return i + 1 < argc ? 2 : 1;
    return 0;
}

}  // namespace

ViewerArguments ViewerArguments::parse(int argc, const char* const* argv)
{
    ViewerArguments result;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" counts as a path, and an empty argument is dropped, even after "--".
        if (optionsEnded || argument.empty() || argument == "-" || argument.front() != '-') {
            if (!argument.empty())
                result.paths.push_back(absoluteOpenPath(argument));
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            result.action = Action::Help;
        } else if (argument == "--export-pdf") {
            // The folder is consumed here by ++i, so the loop does not collect it as a path as
            // well.
            if (i + 1 < argc && argv[i + 1][0] != '\0')
                result.exportFolder = absoluteOpenPath(argv[++i]);
            else
                result.exportProblem = "--export-pdf needs a folder";
        } else if (argument == "--version") {
            // Help outranks version in either order.
            if (result.action != Action::Help)
                result.action = Action::Version;
        } else if (const int qtLength = qtOptionLength(argc, argv, i); qtLength > 0) {
            // The loop's own ++i takes the option itself, so "-style fusion", with length 2, moves
            // i by one more here.
            i += qtLength - 1;
        } else if (result.unknownOption.empty()) {
            result.unknownOption = argument;
        }
    }
    // Checked after the loop because the files may stand before --export-pdf as well as after it.
    if (!result.exportFolder.empty() && result.paths.empty())
        result.exportProblem = "--export-pdf needs message files";
    // Help and version have already replaced Run by now, so neither an error nor an export
    // displaces them.
    if (result.action == Action::Run && (!result.unknownOption.empty() || !result.exportProblem.empty()))
        result.action = Action::UsageError;
    else if (result.action == Action::Run && !result.exportFolder.empty())
        result.action = Action::ExportPdf;
    return result;
}

std::string ViewerArguments::helpText()
{
    return "Usage: zozadizuv [PATH...]\n"
           "       zozadizuv --export-pdf DIR FILE...\n"
           "A desktop viewer for e-mail messages kept as single files (.eml, .emlx) in folders.\n"
           "\n"
           "Each PATH is opened in the viewer:\n"
           "  a folder            is added to the folder tree (once) and listed;\n"
           "  a message file      has its folder added and listed, and is selected and previewed.\n"
           "A path that is neither is named in a message box; the others still open. With a viewer\n"
           "already running, the paths are handed to it and this start ends. Without a path the\n"
           "viewer starts with the Add dialog.\n"
           "\n"
           "Options:\n"
           "  -h, --help     print this text and exit\n"
           "      --version  print the version and exit\n"
           "      --export-pdf DIR\n"
           "                 write each FILE as a PDF into DIR (made when missing; named after its\n"
           "                 subject, \" (1)\" on a clash, never over a file) with its header above the\n"
           "                 body, show no window (no display is needed), print one line per file and\n"
           "                 exit 1 if any failed\n"
           "      --         the arguments after it are paths, even when they begin with \"-\"\n"
           "\n"
           "Qt's own options (-platform, -style, ...) are understood as well.\n"
           "See zozadizuv(1) and the user guide (Help) for more.\n";
}

std::string ViewerArguments::usageErrorText() const
{
    // With both kinds of error present, the unknown option is the one reported.
    return unknownOption.empty() ? exportProblem : "unknown option " + unknownOption;
}

std::string ViewerArguments::versionText()
{
    // ZOZ_VERSION has to be a string literal, since the compiler joins it to its neighbours.
    return "zozadizuv " ZOZ_VERSION "\n";
}
