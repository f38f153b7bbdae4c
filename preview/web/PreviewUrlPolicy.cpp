/*
 * Decides by scheme, host and path what a message page may load and which clicked links leave for
 * the system. previewRequestVerdict asks mayLoadInPreview first, which hands file addresses to
 * isInsidePreviewFolder, and only then looks at web resources, so the user's choice never widens
 * the access to files. Clicked links take a second path: opensInSystemBrowser picks them and
 * linkForSystem trims the mailto ones. The functions keep no state between calls.
 */
#include "preview/web/PreviewUrlPolicy.h"

#include <QDir>
#include <QFileInfo>
#include <QUrlQuery>

#include <array>

namespace {

bool startsInside(const QString& path, const QString& folder)
{
    // The separator must follow the folder name: with the folder /tmp/p, /tmp/p/a.html passes and
    // /tmp/pq/a.html does not. An empty folder holds nothing, which also covers a canonical path
    // that could not be resolved.
    return !folder.isEmpty() && path.size() > folder.size() + 1 && path.startsWith(folder)
        && path.at(folder.size()) == QLatin1Char('/');
}

// The mail fields a link may fill in, as they are handed on.
constexpr std::array<QLatin1String, 6> kMailFields = {
    QLatin1String("to"),      QLatin1String("cc"),   QLatin1String("bcc"),
    QLatin1String("subject"), QLatin1String("body"), QLatin1String("in-reply-to"),
};

// The field a written key names (percent-encoding undone, letter case ignored); empty when none.
QLatin1String mailField(const QString& encodedKey)
{
    // Decoding comes before the comparison, so s%75bject is known as subject. The caller then
    // writes the field's own spelling from the table, not the key as the link had it.
    const QString key = QUrl::fromPercentEncoding(encodedKey.toUtf8());
    for (const QLatin1String field : kMailFields) {
        if (key.compare(field, Qt::CaseInsensitive) == 0)
            return field;
    }
    return {};
}

// The address with the known fields only; a fragment goes too, since a mail
// program may read "#&attach=..." as one more field.
QUrl mailtoWithKnownFields(const QUrl& url)
{
    QUrlQuery kept;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyEncoded)) {
        const QLatin1String field = mailField(key);
        if (!field.isEmpty())
            kept.addQueryItem(field, value);
    }
    QUrl link = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (!kept.isEmpty())
        link.setQuery(kept);
    return link;
}

bool isWebResource(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

bool isInsidePreviewFolder(const QString& localPath, const QString& folder)
{
    const QString cleanFolder = QDir::cleanPath(folder);
    if (!QDir::isAbsolutePath(localPath) || !startsInside(QDir::cleanPath(localPath), cleanFolder))
        return false;
    // A link whose target is gone does not exist for QFileInfo but is still a symlink. It goes on
    // to the canonical check below, where its empty path fails.
    const QFileInfo target(localPath);
    if (!target.exists() && !target.isSymLink())
        return true;  // a missing page: the view shows its own error page
    // The folder may itself be reached through links, so both sides are resolved before they are
    // compared.
    const QString realFolder = QFileInfo(cleanFolder).canonicalFilePath();
    return startsInside(target.canonicalFilePath(), realFolder);
}

bool mayLoadInPreview(const QUrl& url, const QString& previewFolder)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data"))
        return true;
    if (scheme == QLatin1String("about"))
        return url.path() == QLatin1String("blank");
    if (scheme != QLatin1String("file") || !url.host().isEmpty())
        return false;
    return isInsidePreviewFolder(url.toLocalFile(), previewFolder);
}

RequestVerdict previewRequestVerdict(const QUrl& url, const QString& previewFolder, bool remoteAllowed)
{
    if (mayLoadInPreview(url, previewFolder))
        return RequestVerdict::Load;
    if (!isWebResource(url))
        return RequestVerdict::Block;
    return remoteAllowed ? RequestVerdict::Load : RequestVerdict::BlockRemote;
}

bool opensInSystemBrowser(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return isWebResource(url);
}

QUrl linkForSystem(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0 ? mailtoWithKnownFields(url) : url;
}
