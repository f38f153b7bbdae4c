#pragma once

#include "folders/ListRow.h"

#include <string>

// What the folder search, the listing loop and their workers talk to. The
// workers call these on their own thread; an implementation that shows
// anything hands the call to the user-interface thread.

// The list that collects found folders.
class FolderListTarget {
public:
    virtual ~FolderListTarget() = default;
    virtual int numberOfRows() const = 0;
    virtual std::u16string firstCellText(int row) const = 0;
    // A row of three cells: the path (read-only), an empty editable hierarchy, the integer 0 (read-only).
    virtual void appendFolderRow(const std::u16string& path) = 0;
};

// The status line that follows the search.
class StatusLine {
public:
    virtual ~StatusLine() = default;
    virtual void setStatusText(const std::u16string& text) = 0;
};

// The item list that receives listed rows.
class ListRowTarget {
public:
    virtual ~ListRowTarget() = default;
    virtual void appendRow(const ListRow& row) = 0;
};

// The window told of every row found, in listing order, on the listing's
// thread. It may take the row's texts: the row is not used after the call.
class ListingWindow {
public:
    virtual ~ListingWindow() = default;
    virtual void itemFound(ListRow& row) = 0;
};

// Told of every folder a search had to leave out: one it could not open (the
// reason is the system's error text) and one that holds message files but
// whose full path is too long for the steps that open it by path.
class SkippedFolderSink {
public:
    virtual ~SkippedFolderSink() = default;
    virtual void folderSkipped(const std::u16string& path, const std::u16string& reason) = 0;
};
