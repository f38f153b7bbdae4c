#pragma once

#include <QByteArray>

// The main window's layout as the user left it, in the forms Qt saves and restores:
// an empty field (or a share of 0) means nothing is stored for it.
struct WindowLayout {
    QByteArray geometry;    // size, position and maximised state
    QByteArray dockState;   // the panes' sizes and docking
    QByteArray listHeader;  // the item list's column order, widths, sort column and order
    int listColumns = 0;    // the item list's columns when its header was stored (0: not known)
    double previewShare = 0.0;  // the preview pane's share of the window's height (or width beside the list)
};
