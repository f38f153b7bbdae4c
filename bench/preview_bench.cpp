// Preview benchmark: times the whole preview cycle without the view (empty the
// preview folder, copy the message, read it with our mail component, write
// the page) for every message file below each folder, next to a plain copy of
// the same file, and prints medians, 95th percentiles and the slowest file. A second
// pass times the cycle as a dark look asks it (the page in the look written too).
//
// Usage: preview_bench [FOLDER...]
//   Default: the small corpus next to the sources, and /tmp/zoz-bench-corpus
//   when it exists (bench/make_corpus.py writes it).

#include "base/NativePath.h"
#include "preview/rendering/PreviewSession.h"
#include "preview/rendering/PreviewCycle.h"
#include "preview/rendering/PreviewFiles.h"
#include "base/Text.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uintmax_t kSmallFileBytes = 1000000;  // "under 1 MB"

struct FileTiming {
    std::string path;
    std::uintmax_t bytes = 0;
    double cycleMs = 0;
    double darkCycleMs = 0;  // the second pass's, with the page in a dark look
    double copyMs = 0;
    bool rendered = false;
};

bool isMessageFile(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".eml" || extension == ".emlx";
}

std::vector<std::string> messageFilesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && isMessageFile(it->path()))
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Reads the file once, untimed, so both timed passes see it in the page cache.
void warmPageCache(const std::string& path)
{
    int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return;
    static std::vector<char> buffer(1 << 16);
    while (::read(handle, buffer.data(), buffer.size()) > 0) {
    }
    ::close(handle);
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double timeCopy(const std::u16string& source, const std::u16string& target)
{
    Clock::time_point start = Clock::now();
    copyFileNoOverwrite(source, target);
    double elapsed = millisecondsSince(start);
    ::unlink(pathToNative(target).c_str());
    return elapsed;
}

FileTiming timeFile(PreviewSession& session, const std::string& path, const std::u16string& copyTarget)
{
    FileTiming timing;
    timing.path = path;
    std::error_code error;
    timing.bytes = fs::file_size(path, error);
    warmPageCache(path);
    const std::u16string source = pathFromNative(path);
    timing.copyMs = timeCopy(source, copyTarget);
    Clock::time_point start = Clock::now();
    PreviewPage page = previewMessageFile(session, source);
    timing.cycleMs = millisecondsSince(start);
    timing.rendered = page.rendered;
    return timing;
}

double timeDarkCycle(PreviewSession& session, const std::string& path)
{
    const std::u16string source = pathFromNative(path);
    Clock::time_point start = Clock::now();
    previewMessageFile(session, source, nullptr, PageLook{"#f0f0f0", "#262626", "#4ce54c", true});
    return millisecondsSince(start);
}

// Nearest-rank percentile of the values (sorted here); 0 for none.
double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    std::size_t rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void printRow(const char* label, const std::vector<double>& values)
{
    std::printf("  %-28s %9zu %12.3f %12.3f\n", label, values.size(), percentile(values, 0.5),
                percentile(values, 0.95));
}

void printFolder(const std::string& folder, const std::vector<FileTiming>& timings)
{
    std::vector<double> cycleAll, cycleSmall, darkAll, darkSmall, copyAll, copySmall;
    const FileTiming* slowest = nullptr;
    int failed = 0;
    for (const FileTiming& timing : timings) {
        bool small = timing.bytes < kSmallFileBytes;
        cycleAll.push_back(timing.cycleMs);
        darkAll.push_back(timing.darkCycleMs);
        copyAll.push_back(timing.copyMs);
        if (small) {
            cycleSmall.push_back(timing.cycleMs);
            darkSmall.push_back(timing.darkCycleMs);
            copySmall.push_back(timing.copyMs);
        }
        failed += timing.rendered ? 0 : 1;
        if (!slowest || timing.cycleMs > slowest->cycleMs)
            slowest = &timing;
    }
    std::printf("\n%s\n", folder.c_str());
    std::printf("  files %zu, under 1 MB %zu, failed renders %d\n", timings.size(), cycleSmall.size(), failed);
    std::printf("  %-28s %9s %12s %12s\n", "", "files", "median ms", "p95 ms");
    printRow("preview cycle, all", cycleAll);
    printRow("preview cycle, under 1 MB", cycleSmall);
    printRow("dark look cycle, all", darkAll);
    printRow("dark look cycle, under 1 MB", darkSmall);
    printRow("plain copy, all", copyAll);
    printRow("plain copy, under 1 MB", copySmall);
    if (slowest)
        std::printf("  slowest: %.3f ms, %.1f MB, %s\n", slowest->cycleMs, static_cast<double>(slowest->bytes) / 1e6,
                    slowest->path.c_str());
}

std::vector<std::string> defaultFolders()
{
    std::vector<std::string> folders{ZOZ_SOURCE_DIR "/../shared/corpus"};
    std::error_code error;
    if (fs::is_directory("/tmp/zoz-bench-corpus", error))
        folders.push_back("/tmp/zoz-bench-corpus");
    return folders;
}

// A fresh private folder made the temporary folder of this process, so the
// preview folder of the user's own viewer is never touched.
std::string makePrivateTempFolder()
{
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    std::string pattern = (error ? fs::path("/tmp") : base).string() + "/zoz-preview-bench-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    ::setenv("TMPDIR", pattern.c_str(), 1);
    return pattern;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> folders(argv + 1, argv + argc);
    if (folders.empty())
        folders = defaultFolders();
    const std::string temp = makePrivateTempFolder();
    if (temp.empty() || getTempFolderPath().empty()) {
        std::fprintf(stderr, "preview_bench: cannot make a private temporary folder\n");
        return 1;
    }
    PreviewSession session;
    std::u16string errorText;
    if (!session.open(pathFromNative(temp + "/bench.pst"), errorText)) {
        std::fprintf(stderr, "preview_bench: the mail component does not open: %s\n", text::toUtf8(errorText).c_str());
        return 1;
    }
    const std::u16string copyTarget = pathFromNative(temp + "/copy.eml");
    for (const std::string& folder : folders) {
        std::vector<std::string> files = messageFilesBelow(folder);
        std::fprintf(stderr, "preview_bench: %zu files below %s\n", files.size(), folder.c_str());
        std::vector<FileTiming> timings;
        timings.reserve(files.size());
        for (const std::string& file : files)
            timings.push_back(timeFile(session, file, copyTarget));
        for (FileTiming& timing : timings)
            timing.darkCycleMs = timeDarkCycle(session, timing.path);
        printFolder(folder, timings);
        std::fflush(stdout);
    }
    session.close();
    deleteFolderTree(pathFromNative(temp));
    return 0;
}
