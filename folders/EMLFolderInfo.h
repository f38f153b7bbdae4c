#pragma once

#include <string>

// One added folder of message files.
struct ST_EML_ITEM_FOLDER_INFO {
    std::u16string strFolderPath;       // as chosen or as the search built it
    std::u16string strFolderHierarchy;  // display names separated by "\", stored untrimmed
    const void* hTreeItem = nullptr;    // the tree node showing it; null until the tree is built
};
