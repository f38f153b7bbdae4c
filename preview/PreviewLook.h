#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

// Images and fonts of the preview pane's panels and the About box.

QIcon applicationIcon();      // an envelope under a magnifier
QString aboutBannerPath();    // the picture across the top of the About box (SVG resource)

// A font whose character cell (ascent plus descent) is `cellHeight` pixels,
// the way dialog templates give font heights.
QFont cellHeightFont(const QString& family, int cellHeight, bool bold, bool italic = false);
