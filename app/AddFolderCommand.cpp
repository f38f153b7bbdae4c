/*
 * Adds one folder to the tree, picked by the user or passed in, and derives the name it is shown
 * under from its path. Run only asks; AddFolder does the checks and the adding.
 */
#include "AddFolderCommand.h"

#include "FolderBrowser.h"
#include "SCFoldersTree.h"

CAddFolderCommand::CAddFolderCommand(QWidget* owner, CSCFoldersTree* tree)
    : m_owner(owner)
    , m_tree(tree)
{
}

bool CAddFolderCommand::Run()
{
    // A cancelled chooser gives an empty path, which AddFolder turns down.
    const QString path = FolderBrowser().ChooseFolder(m_owner, QStringLiteral("Select The Target Folder"));
    return AddFolder(path);
}

bool CAddFolderCommand::AddFolder(const QString& path)
{
    if (path.isEmpty() || IsInTree(path))
        return false;
    CEMLFolderList chosen;
    chosen.Append(path.toStdU16String(), HierarchyForFolder(path).toStdU16String());
    m_tree->AddFolders(chosen);
    return true;
}

QString CAddFolderCommand::HierarchyForFolder(const QString& path)
{
    // "/data/mail" gives "mail"; "/data/mail/" has an empty last section and becomes "data\mail\"
    // below.
    const QString lastName = path.section(QLatin1Char('/'), -1);
    if (!lastName.isEmpty())
        return lastName;
    QString hierarchy = path;
    hierarchy.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (hierarchy.startsWith(QLatin1Char('\\')))
        hierarchy.remove(0, 1);
    return hierarchy;
}

bool CAddFolderCommand::IsInTree(const QString& path) const
{
    const std::u16string wanted = path.toStdU16String();
    for (const auto& record : m_tree->Folders()) {
        if (record->strFolderPath == wanted)
            return true;
    }
    return false;
}
