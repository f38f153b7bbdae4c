#include "uibase/LosslessLocalPath.h"

#include "base/NativePath.h"
#include "folders/FolderEnumerator.h"

#include <QUrl>

namespace {

constexpr QChar kReplacement(0xFFFD);

// The entry of `folder` that Qt shows as `shownName`; the name itself when none does.
std::u16string entryShownAs(const std::u16string& folder, const QString& shownName)
{
    FolderEnumerator entries(folder.empty() ? u"/" : folder);
    while (entries.next()) {
        if (QString::fromUtf8(pathToNative(entries.name())) == shownName)
            return entries.name();
    }
    return shownName.toStdU16String();
}

// Rebuilds the path component by component; only the components Qt could not
// decode are looked up, each in the folder found so far.
std::u16string recoverLostBytes(const QString& decodedPath)
{
    const QStringList components = decodedPath.split(QLatin1Char('/'));
    std::u16string path = components.first().toStdU16String();
    for (qsizetype i = 1; i < components.size(); ++i) {
        const QString& component = components[i];
        const std::u16string name =
            component.contains(kReplacement) ? entryShownAs(path, component) : component.toStdU16String();
        path += u'/';
        path += name;
    }
    return path;
}

}  // namespace

QByteArray localPathBytes(const QUrl& url)
{
    if (!url.isLocalFile())
        return QByteArray();
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

QString losslessLocalPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return QString();
    const QByteArray bytes = localPathBytes(url);
    const QString path = QString::fromStdU16String(pathFromNative(std::string_view(bytes.constData(), bytes.size())));
    return path.contains(kReplacement) ? losslessLocalPath(path) : path;
}

QString losslessLocalPath(const QString& decodedPath)
{
    if (!decodedPath.contains(kReplacement))
        return decodedPath;
    return QString::fromStdU16String(recoverLostBytes(decodedPath));
}
