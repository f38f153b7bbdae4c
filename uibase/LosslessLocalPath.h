#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

// The bytes of a local file URL's path, as its percent-encoding gives them
// (toLocalFile() would decode them to text); empty for a URL that is not a local file.
QByteArray localPathBytes(const QUrl& url);

// The path of a local file or folder that the desktop hands over (a folder
// chooser, a drop, a command line) in the lossless form the rest of the program
// uses: bytes that are not valid UTF-8 as U+DC80..U+DCFF. Qt decodes such bytes
// to U+FFFD; a name that lost bytes that way is found again among its folder's
// entries. Empty for a URL that is not a local file.
QString losslessLocalPath(const QUrl& url);
// The same for a path Qt has already decoded to text.
QString losslessLocalPath(const QString& decodedPath);
