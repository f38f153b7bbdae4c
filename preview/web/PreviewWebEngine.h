#pragma once

#include <QString>

class QWebEngineProfile;

// Set-up of the HTML view that shows message pages.

// Before the QApplication exists: the attributes the web engine needs, and no
// sandbox when running as root (the engine refuses to start sandboxed as root).
void prepareWebEngine();
// The one profile of message pages: off the record (no cache or cookies on disk),
// no JavaScript, no plug-ins, no cookies, and a request filter that keeps every load
// inside the preview folder (web resources are left to each page's filter). Created on first use, owned by the application.
QWebEngineProfile* previewWebProfile();
// The folder message pages come from, read once: the only place they may load files from.
const QString& previewPageFolder();
