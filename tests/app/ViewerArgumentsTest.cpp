// The viewer's command line: the parsed table, and --help, --version and a wrong option as a process sees them.
#include "app/ViewerArguments.h"

#include "base/NativePath.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

using Action = ViewerArguments::Action;

ViewerArguments parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "zozadizuv");
    return ViewerArguments::parse(static_cast<int>(arguments.size()), arguments.data());
}

std::vector<std::string> nativePaths(const ViewerArguments& arguments)
{
    std::vector<std::string> paths;
    for (const std::u16string& path : arguments.paths)
        paths.push_back(pathToNative(path));
    return paths;
}

TEST(ViewerArguments, ParsesPathsAndOptions)
{
    char folder[4096];
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    const std::string here(folder);
    struct Case {
        const char* name;
        std::vector<const char*> arguments;
        Action action;
        std::vector<std::string> paths;
    };
    const std::vector<Case> cases = {
        {"none", {}, Action::Run, {}},
        {"folder", {"/mail/Inbox/"}, Action::Run, {"/mail/Inbox"}},
        {"message file", {"/mail/Inbox/a.eml"}, Action::Run, {"/mail/Inbox/a.eml"}},
        {"relative, not UTF-8", {"Odd\xff/a.eml"}, Action::Run, {here + "/Odd\xff/a.eml"}},
        {"several", {"/a", "b/../c.eml", "/d.emlx"}, Action::Run, {"/a", here + "/c.eml", "/d.emlx"}},
        {"after --", {"--", "-x.eml", "--help"}, Action::Run, {here + "/-x.eml", here + "/--help"}},
        {"--help", {"/a", "--help"}, Action::Help, {"/a"}},
        {"-h", {"-h"}, Action::Help, {}},
        {"--version", {"--version"}, Action::Version, {}},
        {"help wins", {"--version", "--bogus", "--help"}, Action::Help, {}},
        {"unknown option", {"/a", "--bogus"}, Action::UsageError, {"/a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewerArguments parsed = parse(c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(nativePaths(parsed), c.paths);
    }
    EXPECT_EQ(parse({"--bogus", "-q"}).unknownOption, "--bogus");
}

TEST(ViewerArguments, HelpAndVersionPrintAndExitWithoutADisplay)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* stdoutHas;
        const char* stderrHas;
        bool display;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("--help")}, 0, "Usage: zozadizuv [PATH...]", "", false},
        {{QStringLiteral("--version")}, 0, "zozadizuv " ZOZ_VERSION "\n", "", false},
        {{QStringLiteral("--bogus")}, 2, "", "unknown option --bogus", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        if (c.display)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess viewer;
        viewer.setProcessEnvironment(env);
        viewer.start(QStringLiteral(ZOZ_VIEWER_PATH), c.arguments);
        ASSERT_TRUE(viewer.waitForFinished(60000));
        EXPECT_EQ(viewer.exitCode(), c.exitCode);
        EXPECT_TRUE(viewer.readAllStandardOutput().contains(c.stdoutHas));
        EXPECT_TRUE(viewer.readAllStandardError().contains(c.stderrHas));
    }
}

}  // namespace
