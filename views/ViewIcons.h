#pragma once

#include <QIcon>

// The images of the folder tree and the item list, drawn as SVG so they stay
// sharp at every screen scale.

// Folder tree nodes (16 px): 0 the root's yellow folder, 1 the orange box of a
// hierarchy name, 2 the blue folder of an added folder.
QIcon folderTreeImage(int index);

// Item list header (12 px): 0 page, 1 exclamation mark, 2 paper clip, 3 flag.
QIcon listHeaderImage(int index);

// Item list rows (16 px): 0 closed envelope, 5 paper clip; other numbers give no image.
QIcon listRowImage(int index);

