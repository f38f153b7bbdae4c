/*
 * Maps each path and hierarchy key to the position of its first record, so that comparing two
 * positions replaces a walk of the tree.
 */
#include "folders/TreeFolderIndex.h"

#include "folders/FolderHierarchy.h"

TreeFolderIndex::TreeFolderIndex(const FolderRecordList& tree)
{
    size_t position = 0;
    for (const auto& record : tree) {
        // emplace leaves an existing entry alone, so a repeated path keeps its lowest position.
        m_firstWithPath.emplace(record->folderPath, position);
        m_firstWithHierarchy.emplace(hierarchyKey(record->hierarchy), position);
        ++position;
    }
}

TreeMatch TreeFolderIndex::findInTree(const std::u16string& path, std::u16string_view hierarchy) const
{
    const auto pathHit = m_firstWithPath.find(path);
    const auto hierarchyHit = m_firstWithHierarchy.find(hierarchyKey(hierarchy));
    const bool hasPath = pathHit != m_firstWithPath.end();
    const bool hasHierarchy = hierarchyHit != m_firstWithHierarchy.end();
    // A record matching both ways counts as the path; an earlier record decides.
    if (hasPath && (!hasHierarchy || pathHit->second <= hierarchyHit->second))
        return TreeMatch::Path;
    // A path at position 5 and a hierarchy at 2 give Hierarchy.
    return hasHierarchy ? TreeMatch::Hierarchy : TreeMatch::None;
}
