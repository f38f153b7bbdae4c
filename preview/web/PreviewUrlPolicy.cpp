#include "PreviewUrlPolicy.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool StartsInside(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && path.size() > folder.size() + 1 && path.startsWith(folder)
        && path.at(folder.size()) == QLatin1Char('/');
}

}  // namespace

bool IsInsidePreviewFolder(const QString& localPath, const QString& folder)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    if (!QDir::isAbsolutePath(localPath) || !StartsInside(QDir::cleanPath(localPath), cleanFolder))
        return false;
    const QFileInfo target(localPath);
    if (!target.exists() && !target.isSymLink())
        return true;  // a missing page: the view shows its own error page
    const QString realFolder = QFileInfo(cleanFolder).canonicalFilePath();
    return StartsInside(target.canonicalFilePath(), realFolder);
}

bool MayLoadInPreview(const QUrl& url, const QString& previewFolder)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data"))
        return true;
    if (scheme == QLatin1String("about"))
        return url.path() == QLatin1String("blank");
    if (scheme != QLatin1String("file") || !url.host().isEmpty())
        return false;
    return IsInsidePreviewFolder(url.toLocalFile(), previewFolder);
}

bool OpensInSystemBrowser(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}
