#include "folders/FolderRecordList.h"

#include <algorithm>

FolderRecord& FolderRecordList::append(const std::u16string& path, const std::u16string& hierarchy)
{
    auto record = std::make_unique<FolderRecord>();
    record->folderPath = path;
    record->hierarchy = hierarchy;
    m_records.push_back(std::move(record));
    return *m_records.back();
}

bool FolderRecordList::removeFolderByPath(const std::u16string& path)
{
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const auto& record) { return record->folderPath == path; });
    if (it == m_records.end())
        return false;
    m_records.erase(it);
    return true;
}

bool FolderRecordList::remove(const FolderRecord* record)
{
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const auto& held) { return held.get() == record; });
    if (it == m_records.end())
        return false;
    m_records.erase(it);
    return true;
}

void FolderRecordList::removeAll()
{
    m_records.clear();
}

void FolderRecordList::appendCopiesOf(const FolderRecordList& other)
{
    for (const auto& record : other)
        append(record->folderPath, record->hierarchy);
}
