#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

// Images and fonts of the preview pane's panels and the About box.

QIcon ApplicationIcon();      // an envelope under a magnifier
QString AboutBannerPath();    // the picture across the top of the About box (SVG resource)

// A font whose character cell (ascent plus descent) is `cellHeight` pixels,
// the way dialog templates give font heights.
QFont CellHeightFont(const QString& family, int cellHeight, bool bold, bool italic = false);
