// The yardstick of the message-text search: a plain GMime parse of every
// message file directly in FOLDER (the message built from the file, nothing
// decoded). Prints files and seconds.
// Usage: gmime_parse_bench FOLDER

#include <gmime/gmime.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>

namespace {

bool parseFile(const std::string& path)
{
    GMimeStream* file = g_mime_stream_fs_open(path.c_str(), O_RDONLY, 0, nullptr);
    if (!file)
        return false;
    GMimeParser* parser = g_mime_parser_new_with_stream(file);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    if (message)
        g_object_unref(message);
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
    const auto start = std::chrono::steady_clock::now();
    size_t files = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], error)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".eml") || name.ends_with(".emlx")) {
            parseFile(entry.path().string());
            ++files;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("files parsed: %zu\nparse seconds: %.3f\n", files, seconds);
    return 0;
}
