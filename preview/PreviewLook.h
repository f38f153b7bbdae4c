#pragma once

#include "preview/rendering/PageLook.h"

#include <QFont>
#include <QIcon>
#include <QString>

class QPalette;

// Images and fonts of the preview pane's panels and the About box.

QIcon applicationIcon();      // an envelope under a magnifier
QString aboutBannerPath();    // the picture across the top of the About box (SVG resource)

// A font whose character cell (ascent plus descent) is `cellHeight` pixels,
// the way dialog templates give font heights.
QFont cellHeightFont(const QString& family, int cellHeight, bool bold, bool italic = false);

// The colours a message's page takes in the look of `palette`: its text, base and link colours; a
// dark base makes it a dark look.
PageLook pageLook(const QPalette& palette);
