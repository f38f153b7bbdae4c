/*
 * Keeps records in list order, with two indexes of list iterators, by path and by address, that
 * every insertion and removal must update together. Both single-record removals find an iterator
 * through an index and hand it to one shared erase step. This works because a std::list iterator
 * stays valid while other elements come and go.
 */
#include "folders/FolderRecordList.h"

#include <algorithm>

FolderRecord& FolderRecordList::append(const std::u16string& path, const std::u16string& hierarchy)
{
    auto record = std::make_unique<FolderRecord>();
    record->folderPath = path;
    record->hierarchy = hierarchy;
    const auto position = m_records.insert(m_records.end(), std::move(record));
    m_byPath[path].push_back(position);
    m_byAddress.emplace(position->get(), position);
    return **position;
}

bool FolderRecordList::removeFolderByPath(const std::u16string& path)
{
    const auto found = m_byPath.find(path);
    if (found == m_byPath.end())
        return false;
    erase(found->second.front());
    return true;
}

bool FolderRecordList::remove(const FolderRecord* record)
{
    const auto found = m_byAddress.find(record);
    if (found == m_byAddress.end())
        return false;
    erase(found->second);
    return true;
}

void FolderRecordList::erase(Records::iterator position)
{
    // The path is read from the record itself, so the index entries go first and the record, which
    // the last line deletes, goes last.
    const auto samePath = m_byPath.find((*position)->folderPath);
    std::vector<Records::iterator>& positions = samePath->second;
    positions.erase(std::find(positions.begin(), positions.end(), position));
    if (positions.empty())
        m_byPath.erase(samePath);
    m_byAddress.erase(position->get());
    m_records.erase(position);
}

void FolderRecordList::removeAll()
{
    m_byPath.clear();
    m_byAddress.clear();
    m_records.clear();
}

void FolderRecordList::appendCopiesOf(const FolderRecordList& other)
{
    for (const auto& record : other)
        append(record->folderPath, record->hierarchy);
}
