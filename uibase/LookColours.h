#pragma once

#include <QRgb>

// Stands for the look's accent colour (see VisualStyles::accentColor) in a colour table.
inline constexpr QRgb kAccent = 0x00000000;
// A light tint of the accent colour.
inline constexpr QRgb kAccentTint = 0x00000001;

// The colours of one look: the frame's chrome (ribbon, pane captions, caption
// bar, list header, status bar) and the palette that dialogs and lists use.
struct LookColours {
    QRgb frame;  // main window background around the panes
    QRgb window, windowText, base, text;
    QRgb tabRow, tabRowText;  // the ribbon's top row
    QRgb tabActive, tabActiveText;
    QRgb ribbonTop, ribbonBottom, ribbonText, ribbonBorder;
    QRgb panelTitleText;
    QRgb hover, hoverBorder;
    QRgb appButton;
    QRgb paneCaption, paneCaptionText;
    QRgb captionBar, captionBarText;
    QRgb header, headerText;
    QRgb statusBar, statusBarText;
};
