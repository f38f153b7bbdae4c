/*
 * Keeps folder records in insertion order, each in its own heap allocation owned by the list.
 * Adding goes through Append, also when another list is copied, and both removals search linearly
 * and return false when nothing matches.
 */
#include "EMLFolderList.h"

#include <algorithm>

ST_EML_ITEM_FOLDER_INFO& CEMLFolderList::Append(const std::u16string& path, const std::u16string& hierarchy)
{
    auto record = std::make_unique<ST_EML_ITEM_FOLDER_INFO>();
    record->strFolderPath = path;
    record->strFolderHierarchy = hierarchy;
    m_records.push_back(std::move(record));
    // The reference stays valid while other records come and go, until this record is removed.
    return *m_records.back();
}

bool CEMLFolderList::RemoveFolderByPath(const std::u16string& path)
{
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const auto& record) { return record->strFolderPath == path; });
    if (it == m_records.end())
        return false;
    m_records.erase(it);
    return true;
}

bool CEMLFolderList::Remove(const ST_EML_ITEM_FOLDER_INFO* record)
{
    // Only addresses are compared, so `record` is not dereferenced and null simply finds nothing.
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const auto& held) { return held.get() == record; });
    if (it == m_records.end())
        return false;
    m_records.erase(it);
    return true;
}

void CEMLFolderList::RemoveAll()
{
    m_records.clear();
}

void CEMLFolderList::AppendCopiesOf(const CEMLFolderList& other)
{
    for (const auto& record : other)
        Append(record->strFolderPath, record->strFolderHierarchy);
}
