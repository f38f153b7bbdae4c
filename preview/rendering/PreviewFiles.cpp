/*
 * Makes, checks, fills and clears the folders and files the preview works in. Paths are built from
 * one private folder per user under TMPDIR or /tmp, which is made if missing and inspected anew on
 * each request; preparePreviewFolder deletes the preview folder inside it and makes it again.
 * Deletion works through folder descriptors and removes links rather than what they point to.
 * Functions that return a folder's path give an empty string when they have none to offer, so
 * callers test for that before building on it.
 */
#include "preview/rendering/PreviewFiles.h"

#include "base/FileWrite.h"
#include "base/NativePath.h"
#include "base/Text.h"
#include "base/RegularFileInput.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// These 11 characters and a slash come off the 240 allowed below, which leaves 228 for the private
// folder.
constexpr char16_t kPreviewFolderName[] = u"VERADazeder";
// The longest folder path the preview makes; a longer one is refused, never cut, since a cut path
// names another folder.
constexpr std::size_t kMaxFolderPath = 240;
// The private folder's longest path: its preview folder must still fit.
constexpr std::size_t kMaxPrivateFolderPath = kMaxFolderPath - 1 - (std::size(kPreviewFolderName) - 1);

std::u16string trim(std::u16string_view text)
{
    return std::u16string(text::trim(text));
}

void trimTrailingSlashes(std::u16string& path)
{
    while (!path.empty() && path.back() == u'/')
        path.pop_back();
}

// Removes every entry of the open folder `folder` (a descriptor it takes over), without following links.
void emptyFolder(int folder)
{
    // fdopendir owns the descriptor once it succeeds, so closedir closes it at the end; only on
    // failure is it closed by hand.
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return;
    }
    // The names are gathered first, since what readdir gives while entries are being removed is
    // not fully specified.
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    for (const std::string& name : names) {
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            // O_NOFOLLOW makes the open fail if the name has become a link since it was looked at,
            // so the walk stays inside this tree.
            int child = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                emptyFolder(child);
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
    ::closedir(listing);
}

void deleteNativeTree(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return;
    if (!S_ISDIR(info.st_mode)) {
        ::unlink(path.c_str());  // a link to a folder goes, its target stays
        return;
    }
    int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0)
        emptyFolder(folder);
    ::rmdir(path.c_str());
}

// The system's text for an error number, in parentheses.
// Why the folder at `native` cannot be the private temporary folder: a clause after
// its name ("is a link"), or "" when it is a folder of this user that only this user may enter.
std::u16string whyNotPrivate(const std::string& native, int makeError)
{
    struct stat info {};
    // makeError matters only when nothing is there. For a folder left from an earlier run mkdir
    // fails with EEXIST, lstat succeeds and the checks below decide.
    if (::lstat(native.c_str(), &info) != 0)
        return u"cannot be made " + systemReason(makeError ? makeError : errno);
    if (S_ISLNK(info.st_mode))
        return u"is a link";
    if (!S_ISDIR(info.st_mode))
        return u"is not a folder";
    if (info.st_uid != ::getuid())
        return u"belongs to another user";
    // 077 covers the group and other bits: mode 0700 passes, 0750 leaves 050 and is refused.
    if ((info.st_mode & 077) != 0)
        return u"is open to other users";
    return {};
}

std::u16string remedyFor(const std::u16string& path, const std::string& native)
{
    struct stat info {};
    const bool exists = ::lstat(native.c_str(), &info) == 0;
    if (!exists)
        return u"Make sure the folder it is in exists and you may write there (or point TMPDIR at one), "
               u"then start the viewer again.";
    // A folder of this user can only have failed on its mode, so chmod is enough; links, plain
    // files and other users' folders have to go.
    if (S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
        return u"Run: chmod 700 " + path + u" (or remove it), then start the viewer again.";
    return u"Remove it (it is not the viewer's own folder), then start the viewer again.";
}

bool failed(std::u16string* reason, std::u16string why)
{
    if (reason)
        *reason = std::move(why);
    return false;
}

}  // namespace

TempFolderState inspectTempFolder()
{
    // An unset or empty TMPDIR means /tmp. With TMPDIR=/var/tmp/ and user 1000 the path is
    // /var/tmp/zozadizuv-1000.
    const char* variable = std::getenv("TMPDIR");
    std::u16string base = variable && *variable ? pathFromNative(variable) : u"/tmp";
    trimTrailingSlashes(base);
    TempFolderState state;
    state.path = base + u"/zozadizuv-" + text::fromAscii(std::to_string(::getuid()));
    if (state.path.size() > kMaxPrivateFolderPath) {  // told before anything is made
        state.problem = u"The private temporary folder " + state.path + u" has too long a path (" +
                        text::fromAscii(std::to_string(state.path.size())) + u" characters; at most " +
                        text::fromAscii(std::to_string(kMaxPrivateFolderPath)) + u").";
        state.remedy = u"Point TMPDIR at a folder with a shorter path, then start the viewer again.";
        return state;
    }
    const std::string native = pathToNative(state.path);
    // mkdir is tried without looking first, and its error is kept apart because later calls may
    // change errno.
    const int makeError = ::mkdir(native.c_str(), 0700) == 0 ? 0 : errno;
    const std::u16string why = whyNotPrivate(native, makeError);
    if (!why.empty()) {
        state.problem = u"The private temporary folder " + state.path + u" " + why + u".";
        state.remedy = remedyFor(state.path, native);
    }
    return state;
}

std::u16string getTempFolderPath()
{
    TempFolderState state = inspectTempFolder();
    return state.usable() ? state.path : std::u16string();
}

std::u16string getProgramFolderPath()
{
    std::string buffer(4096, '\0');
    // readlink cuts a long path without saying so, hence a full buffer is taken as a failure.
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return {};
    buffer.resize(static_cast<std::size_t>(length));
    std::u16string path = pathFromNative(buffer);
    std::size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

std::u16string newGuidString()
{
    unsigned char bytes[16] = {};
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        ssize_t got = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // standard variant
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string text = u"{";
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, 38
        // characters with the braces.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += u'-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    text += u'}';
    return text;
}

std::u16string previewFolderPath()
{
    std::u16string temp = getTempFolderPath();
    return temp.empty() ? std::u16string() : temp + u"/" + kPreviewFolderName;
}

std::u16string preparePreviewFolder()
{
    std::u16string folder = previewFolderPath();
    if (folder.empty())
        return {};
    deleteFolderTree(folder);
    return createFolderIfMissing(folder);
}

// A path without a leading slash is taken as lying in the program's own folder. Nothing is deleted
// when parent or name comes out empty, which spares /, a top folder such as /tmp, and an absolute
// path ending in a slash.
void deleteFolderTree(const std::u16string& path)
{
    std::u16string trimmed = trim(path);
    if (trimmed.empty())
        return;
    std::u16string parent;
    std::u16string name;
    if (trimmed.front() == u'/') {
        std::size_t slash = trimmed.rfind(u'/');
        parent = trim(std::u16string_view(trimmed).substr(0, slash));
        name = trim(std::u16string_view(trimmed).substr(slash + 1));
    } else {
        parent = trim(getProgramFolderPath());
        name = trimmed;
    }
    if (parent.empty() || name.empty())
        return;
    deleteNativeTree(pathToNative(parent + u"/" + name));
}

// Drops the listed characters, trims the ends, then drops the control characters still inside:
// "Re: a*b" becomes "Re ab". The result may be empty.
std::u16string cleanFolderName(const std::u16string& name)
{
    static constexpr std::u16string_view kRemoved = u"\n\t\r*/?<>\"|:\\";
    std::u16string kept;
    kept.reserve(name.size());
    for (char16_t c : name) {
        if (kRemoved.find(c) == std::u16string_view::npos)
            kept += c;
    }
    std::u16string trimmed = trim(kept);
    std::u16string cleaned;
    cleaned.reserve(trimmed.size());
    for (char16_t c : trimmed) {
        if (c >= 32)
            cleaned += c;
    }
    return cleaned;
}

std::u16string createFolderIfMissing(const std::u16string& path)
{
    std::u16string trimmed = path;
    trimTrailingSlashes(trimmed);
    std::size_t slash = trimmed.rfind(u'/');
    if (slash == std::u16string::npos || slash == 0)
        return trimmed;  // no parent to create it in
    std::u16string parent = trimmed.substr(0, slash);
    trimTrailingSlashes(parent);
    std::u16string folder = parent + u"/" + cleanFolderName(trimmed.substr(slash + 1));
    // Checked on the cleaned name and before mkdir, so a refused path leaves nothing behind.
    if (folder.size() > kMaxFolderPath)
        return {};
    std::string native = pathToNative(folder);
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0)
        ::mkdir(native.c_str(), 0700);
    return folder;
}

bool copyFileNoOverwrite(const std::u16string& source, const std::u16string& target, std::u16string* reason,
                         const std::atomic<bool>* cancel)
{
    RegularFileInput input;
    if (!input.open(source, reason))
        return false;
    // Set once the target is open for writing, so a failure can be told as one of making the copy
    // or one of filling it.
    bool created = false;
    int error = 0;
    const bool copied = writeNewFile(pathToNative(target), 0600, &error, [&](int output) {
        created = true;
        const int failure = copyBytes(input.handle(), output, static_cast<std::uint64_t>(input.size()), cancel);
        return failure == 0 && cancel && cancel->load() ? ECANCELED : failure;
    });
    if (copied)
        return true;
    if (!created)
        return failed(reason, u"The preview copy " + target + u" cannot be made " + systemReason(error) + u".");
    // An abandoned copy gives no reason, so the notice of previewMessageFile stays empty.
    if (cancel && cancel->load())
        return false;
    return failed(reason, source + u" cannot be copied for the preview " + systemReason(error) + u".");
}

// RENAME_NOREPLACE has the kernel refuse a taken target in the same step as the move, so no check
// beforehand is needed.
bool moveFileNoOverwrite(const std::u16string& source, const std::u16string& target)
{
    return ::renameat2(AT_FDCWD, pathToNative(source).c_str(), AT_FDCWD, pathToNative(target).c_str(),
                       RENAME_NOREPLACE) == 0;
}

bool pathExists(const std::u16string& path)
{
    struct stat info {};
    return ::lstat(pathToNative(path).c_str(), &info) == 0;
}

// Writes UTF-16, low byte first, after the mark FF FE: U+20AC becomes AC 20. An empty page is
// therefore two bytes long, the size isEmptyPage goes by.
std::string pageFileBytes(std::u16string_view html)
{
    std::string bytes;
    bytes.reserve(2 + html.size() * 2);
    bytes += '\xFF';
    bytes += '\xFE';
    for (char16_t unit : html) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
