// Loads arbitrary bytes as a MIME message file the way the preview does, then
// deletes the images the load wrote beside it so the scratch folder stays small.
// Fails when the body or an attachment name is not the UTF-8 the preview expects.
// The scratch folder is on a memory file system where there is one: rewriting a
// file on a disk file system costs milliseconds of journal and discard work per input.

#include "preview/mailcomponent/MessageContent.h"

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iconv.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kFileName = "message.eml";

// Filled once; a plain array, so the folder can still be removed by an exit handler.
char g_folder[64];

void removeScratchFolder()
{
    std::error_code error;
    std::filesystem::remove_all(g_folder, error);
}

// A private folder made once for the whole run and removed at exit.
const char* scratchFolder()
{
    static const bool made = [] {
        const bool memoryFolder = access("/dev/shm", W_OK) == 0;
        std::snprintf(g_folder, sizeof g_folder, "%s/zozfuzz-mime-XXXXXX", memoryFolder ? "/dev/shm" : "/tmp");
        if (!mkdtemp(g_folder))
            std::abort();
        std::atexit(removeScratchFolder);
        return true;
    }();
    (void)made;
    return g_folder;
}

// Everything in the folder but the message file itself: the "<file>.<n>.<ext>" images.
void removeWrittenFiles()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), error)) {
        if (entry.path().filename() != kFileName)
            std::filesystem::remove(entry.path(), error);
    }
}

// glibc unloads a conversion module when its last descriptor closes, so each
// input would map CP1252.so and the like again (a tenth of the run's time). One
// descriptor to each charset common in the corpus, held for the run, keeps them
// mapped; the list is never freed, so the leak check at exit still reaches it.
void keepConversionModulesLoaded()
{
    static auto* held = new std::vector<iconv_t>;
    for (const char* charset : {"CP1252", "ISO-8859-1", "ISO-8859-15", "CP1251", "KOI8-R", "ISO-2022-JP", "SHIFT_JIS",
                                "EUC-JP", "GB18030", "BIG5", "EUC-KR", "UTF-7", "UTF-16"}) {
        const iconv_t cd = iconv_open("UTF-8", charset);
        if (cd != reinterpret_cast<iconv_t>(-1))
            held->push_back(cd);
    }
}

bool isUtf8(const std::string& text)
{
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    keepConversionModulesLoaded();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = std::string(scratchFolder()) + "/" + kFileName;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    MessageContent content;
    content.load(path);
    removeWrittenFiles();
    bool valid = isUtf8(content.bodyHtml());
    for (const MessageAttachment& attachment : content.attachments())
        valid = valid && isUtf8(attachment.displayName) && isUtf8(attachment.fileName);
    if (!valid)
        std::abort();
    return 0;
}
