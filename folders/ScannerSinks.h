#pragma once

#include "ListRowInfo.h"

#include <string>

// What the folder search, the listing loop and their workers talk to. The
// workers call these on their own thread; an implementation that shows
// anything hands the call to the user-interface thread.

// The list that collects found folders.
class IFolderListTarget {
public:
    virtual ~IFolderListTarget() = default;
    virtual int RowCount() const = 0;
    virtual std::u16string FirstCellText(int row) const = 0;
    // A row of three cells: the path (read-only), an empty editable hierarchy, the integer 0 (read-only).
    virtual void AppendFolderRow(const std::u16string& path) = 0;
};

// The status line that follows the search.
class IStatusText {
public:
    virtual ~IStatusText() = default;
    virtual void SetStatusText(const std::u16string& text) = 0;
};

// The item list that receives listed rows.
class IItemList {
public:
    virtual ~IItemList() = default;
    virtual void AppendRow(const ST_EML_LIST_ROW_INFO& row) = 0;
};

// The window told of every row found. SendItemFound returns only once the row
// has been handled ("send and wait"), so the worker never runs ahead of it.
class IItemProgressWindow {
public:
    virtual ~IItemProgressWindow() = default;
    virtual void SendItemFound(const ST_EML_LIST_ROW_INFO& row) = 0;
};

// Told of every folder a search had to leave out: one it could not open (the
// reason is the system's error text) and one that holds message files but
// whose full path is too long for the steps that open it by path.
class ISkippedFolders {
public:
    virtual ~ISkippedFolders() = default;
    virtual void FolderSkipped(const std::u16string& path, const std::u16string& reason) = 0;
};
