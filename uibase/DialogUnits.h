#pragma once

#include <QRect>

class QFont;

// Dialog templates are laid out in dialog units: a quarter of the dialog
// font's average character width across, an eighth of its height down.
struct DialogUnits {
    explicit DialogUnits(const QFont& dialogFont);
    int X(int units) const;
    int Y(int units) const;
    QRect rect(int x, int y, int width, int height) const;

    int baseWidth;   // average character width in pixels
    int baseHeight;  // character height in pixels
};

// The font dialog templates name ("MS Shell Dlg" 8): the desktop's dialog font at 8 points.
QFont dialogFont();
