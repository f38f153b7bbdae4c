// The yardstick of the message-text search: a plain GMime parse of every
// message file directly in FOLDER, each part's content decoded to a null stream
// (what reading the text of every part costs at least). Prints files and seconds.
// Usage: gmime_parse_bench FOLDER

#include <gmime/gmime.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>

namespace {

void decodePart(GMimeObject*, GMimeObject* part, gpointer sink)
{
    if (!GMIME_IS_PART(part))
        return;
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(part));
    if (content)
        g_mime_data_wrapper_write_to_stream(content, static_cast<GMimeStream*>(sink));
}

bool parseFile(const std::string& path, GMimeStream* sink)
{
    GMimeStream* file = g_mime_stream_fs_open(path.c_str(), O_RDONLY, 0, nullptr);
    if (!file)
        return false;
    GMimeParser* parser = g_mime_parser_new_with_stream(file);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    if (message) {
        g_mime_message_foreach(message, decodePart, sink);
        g_object_unref(message);
    }
    g_object_unref(parser);
    g_object_unref(file);
    return message != nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gmime_parse_bench FOLDER\n");
        return 2;
    }
    g_mime_init();
    GMimeStream* sink = g_mime_stream_null_new();
    const auto start = std::chrono::steady_clock::now();
    size_t files = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], error)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".eml") || name.ends_with(".emlx")) {
            parseFile(entry.path().string(), sink);
            ++files;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("files parsed: %zu\nparse seconds: %.3f\n", files, seconds);
    g_object_unref(sink);
    return 0;
}
