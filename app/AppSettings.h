#pragma once

#include "app/RecentFolders.h"

#include <QString>

#include <string>
#include <vector>

struct WindowLayout;

// The look remembered under "RecentVisualTheme" in the per-user settings store
// (organisation "Talvex ZOZ Adizuv 19.12", application "Talvex ZOZ Adizuv", in the
// XDG config folder): a stored value of the style table, or `fallback` when none
// or an unknown one is stored.
int readRecentVisualTheme(int fallback);
void writeRecentVisualTheme(int storedValue);

// "Text without a character set" under "TextWithoutCharset": a code page of
// the choices, or AnsiCodePage::kAutomatic (stored as "auto"); `fallback`
// when none or another value is stored.
unsigned readTextWithoutCharset(unsigned fallback);
void writeTextWithoutCharset(unsigned codePage);

// The folder attachments were last saved to, under "LastSaveFolder"; "" when none is stored.
QString readLastSaveFolder();
void writeLastSaveFolder(const QString& folder);

// "Recent Folders" under "RecentFolders" (an array of Path and Hierarchy, both
// as bytes: a path's are the file system's), newest first; entries without a path are skipped.
std::vector<RecentFolder> readRecentFolders();
void writeRecentFolders(const std::vector<RecentFolder>& folders);

// The folders in the tree when the viewer was last closed, under "OpenFolders" (as "RecentFolders",
// in the order they were added), and the one selected then under "SelectedFolder" ("" for none).
struct OpenFolders {
    std::vector<RecentFolder> folders;
    std::u16string selected;
};
OpenFolders readOpenFolders();
void writeOpenFolders(const OpenFolders& open);

// "Reopen folders at start" under "ReopenFolders" and "Open the home page when closing" under
// "OpenHomePageOnClose": on unless "false" is stored.
bool readReopenFolders();
void writeReopenFolders(bool on);
bool readOpenHomePageOnClose();
void writeOpenHomePageOnClose(bool on);

// The window's layout under "WindowGeometry", "WindowState", "ItemListHeader", "ItemListColumns" and "PreviewShare",
// written when the viewer ends and read at start; empty fields when none is stored.
WindowLayout readWindowLayout();
void writeWindowLayout(const WindowLayout& layout);

// The zoom of the message page under "PreviewZoom", in percent; 1.0 (100 %) when none
// or no number is stored, a stored value held within the view's levels.
double readPreviewZoom();
void writePreviewZoom(double factor);
