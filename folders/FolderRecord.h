#pragma once

#include <string>

// One added folder of message files.
struct FolderRecord {
    std::u16string folderPath;       // as chosen or as the search built it
    std::u16string hierarchy;  // display names separated by "\", stored untrimmed
    const void* treeNode = nullptr;    // the tree node showing it; null until the tree is built
};
