// Loads arbitrary bytes as a MIME message file the way the preview does, then
// deletes the images the load wrote beside it so the scratch folder stays small.
// Fails when the body or an attachment name is not the UTF-8 the preview expects.

#include "MimeMessageContent.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* kFileName = "message.eml";

// A plain array, so the folder can still be removed by an exit handler.
char g_folder[] = "/tmp/zozfuzz-mime-XXXXXX";

void RemoveScratchFolder()
{
    std::error_code error;
    std::filesystem::remove_all(g_folder, error);
}

// A private folder made once for the whole run and removed at exit.
const char* ScratchFolder()
{
    static const bool made = [] {
        if (!mkdtemp(g_folder))
            std::abort();
        std::atexit(RemoveScratchFolder);
        return true;
    }();
    (void)made;
    return g_folder;
}

// Everything in the folder but the message file itself: the "<file>.<n>.<ext>" images.
void RemoveWrittenFiles()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), error)) {
        if (entry.path().filename() != kFileName)
            std::filesystem::remove(entry.path(), error);
    }
}

bool IsUtf8(const std::string& text)
{
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = std::string(ScratchFolder()) + "/" + kFileName;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    MimeMessageContent content;
    content.Load(path);
    RemoveWrittenFiles();
    bool valid = IsUtf8(content.HtmlBody());
    for (const std::string& name : content.AttachmentNames())
        valid = valid && IsUtf8(name);
    if (!valid)
        std::abort();
    return 0;
}
