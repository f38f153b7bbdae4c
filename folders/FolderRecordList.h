#pragma once

#include "folders/FolderRecord.h"

#include <list>
#include <memory>
#include <string>

// An ordered list that owns its folder records: whoever unlinks a record
// deletes it, and emptying the list deletes them all.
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
    Records m_records;
};
