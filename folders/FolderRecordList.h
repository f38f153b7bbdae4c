#pragma once

#include "folders/FolderRecord.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// An ordered list that owns its folder records: whoever unlinks a record
// deletes it, and emptying the list deletes them all. Records are found by
// path and by address through indexes, so removing many of them stays linear.
// A record's path must not change while it is in the list.
class FolderRecordList {
public:
    using Records = std::list<std::unique_ptr<FolderRecord>>;


    FolderRecord& append(const std::u16string& path, const std::u16string& hierarchy);
    // Removes the first record whose path equals `path` exactly (letter case counts).
    bool removeFolderByPath(const std::u16string& path);
    // Removes and deletes one record given by address.
    bool remove(const FolderRecord* record);
    void removeAll();
    // Appends a copy of each record of `other` with a null tree node.
    void appendCopiesOf(const FolderRecordList& other);

    size_t count() const { return m_records.size(); }
    bool isEmpty() const { return m_records.empty(); }
    Records::const_iterator begin() const { return m_records.begin(); }
    Records::const_iterator end() const { return m_records.end(); }

private:
    void erase(Records::iterator position);

    Records m_records;
    // Records of each path in list order (more than one only when a path was added twice).
    std::unordered_map<std::u16string, std::vector<Records::iterator>> m_byPath;
    std::unordered_map<const FolderRecord*, Records::iterator> m_byAddress;
};
