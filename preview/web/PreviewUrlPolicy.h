#pragma once

#include <QString>
#include <QUrl>

// What the message page may load and where its links go. A message is
// outside input: it may load nothing but the files of its own preview folder.

// True when `localPath` names something inside `folder` (not the folder itself),
// both by its written path and, when it exists, by where its links lead.
bool isInsidePreviewFolder(const QString& localPath, const QString& folder);
// A file inside the preview folder, inline data, or the empty page.
bool mayLoadInPreview(const QUrl& url, const QString& previewFolder);

// What becomes of one request of a message page.
enum class RequestVerdict {
    Load,         // a file of the preview folder, inline data, the empty page
    BlockRemote,  // a web resource (http, https) the user has not let load: counted for the bar
    Block,        // anything else, whatever the user chose
};
// The verdict for `url`; `remoteAllowed` lets web resources load (the user's choice for one message).
RequestVerdict previewRequestVerdict(const QUrl& url, const QString& previewFolder, bool remoteAllowed);
// A clicked link that the system browser (or mail program) opens: http, https and mailto.
bool opensInSystemBrowser(const QUrl& url);
// What the system is handed for such a link. A mailto link keeps its address and
// only the fields to, cc, bcc, subject, body and in-reply-to (key names in any
// letter case, values as written, no fragment): some mail programs attach local
// files a link names in attach= or attachment=. Web links go unchanged.
QUrl linkForSystem(const QUrl& url);
