#pragma once

#include "EMLFolderInfo.h"

#include <list>
#include <memory>
#include <string>

// An ordered list that owns its folder records: whoever unlinks a record
// deletes it, and emptying the list deletes them all.
class CEMLFolderList {
public:
    using Records = std::list<std::unique_ptr<ST_EML_ITEM_FOLDER_INFO>>;

    ST_EML_ITEM_FOLDER_INFO& Append(const std::u16string& path, const std::u16string& hierarchy);
    // Removes the first record whose path equals `path` exactly (letter case counts).
    bool RemoveFolderByPath(const std::u16string& path);
    // Removes and deletes one record given by address.
    bool Remove(const ST_EML_ITEM_FOLDER_INFO* record);
    void RemoveAll();
    // Appends a copy of each record of `other` with a null tree node.
    void AppendCopiesOf(const CEMLFolderList& other);

    size_t Count() const { return m_records.size(); }
    bool IsEmpty() const { return m_records.empty(); }
    Records::const_iterator begin() const { return m_records.begin(); }
    Records::const_iterator end() const { return m_records.end(); }

private:
    Records m_records;
};
