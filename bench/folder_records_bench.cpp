// Closing half of a large tree: removes every other folder record by path, as the
// Close EML Folders dialog does, and prints the time (a plain program:
// folder_records_bench [FOLDERS], default 50,000).
#include "folders/FolderRecordList.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::u16string folderPath(int number)
{
    const std::string text = "/home/user/Mail/archive/" + std::to_string(number);
    return std::u16string(text.begin(), text.end());
}

}  // namespace

int main(int argc, char** argv)
{
    const int folders = argc > 1 ? std::atoi(argv[1]) : 50000;
    FolderRecordList list;
    for (int i = 0; i < folders; ++i)
        list.append(folderPath(i), u"Archive");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < folders; i += 2)
        list.removeFolderByPath(folderPath(i));
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    std::printf("%d folders, %zu removed by path, %zu left: %.1f ms\n", folders, static_cast<size_t>(folders) - list.count(),
                list.count(), elapsed.count());
    return 0;
}
