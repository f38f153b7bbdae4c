/*
 * Gives a dark palette a lighter window colour, and leaves a palette with a light base as it was.
 */
#include "folders/ui/CheckBoxLook.h"

#include <QColor>
#include <QPalette>

void outlineCheckBoxesOnDarkBase(QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    if (base.lightness() >= 128)
        return;
    const QColor text = palette.color(QPalette::Text);
    const QColor outline((base.red() + text.red()) / 2, (base.green() + text.green()) / 2,
                         (base.blue() + text.blue()) / 2);
    // Offsets a later darkening by the same factor, 1.4, back to about the midpoint.
    palette.setColor(QPalette::Window, outline.lighter(140));
}
