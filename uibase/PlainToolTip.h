#pragma once

#include <QString>

// A tooltip that shows `text` exactly as written. Qt renders a tooltip as rich
// text whenever it looks like markup (a tag, or "&lt;", on its first line), so a
// subject, attachment name or folder path could turn bold or load a local image.
// The text is escaped and put in a paragraph that keeps its spaces and line
// breaks and never wraps, as a plain tooltip does. Empty stays empty: no tooltip.
QString plainToolTip(const QString& text);
