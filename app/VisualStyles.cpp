/*
 * Holds the table of looks and turns the chosen one into a palette and a style sheet for the whole
 * application. A stored value or a command number finds the row; the stored value also picks the
 * accent colour. resolve replaces the accent markers in a row with that colour, and makePalette
 * and styleSheet both draw their colours through it. apply runs the chain in a fixed order: base
 * style, palette, style sheet. The table is constant, so switching looks changes nothing but the
 * application's own style, palette and sheet.
 */
#include "app/VisualStyles.h"

#include "uibase/ColourBlend.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Sets the alpha byte to opaque, so the table can be written as plain RGB: C(0xbfdbff) is
// 0xffbfdbff.
constexpr QRgb C(unsigned rgb)
{
    return 0xff000000u | rgb;
}

// Field order: frame; window, windowText, base, text; tabRow, tabRowText; tabActive, tabActiveText;
// ribbonTop, ribbonBottom, ribbonText, ribbonBorder; panelTitleText; hover, hoverBorder; appButton;
// paneCaption, paneCaptionText; captionBar, captionBarText; header, headerText; statusBar, statusBarText.
const VisualStyle kStyles[] = {
    {32831, 5, "Office 2007 &Blue Theme", "Office 2007 Blue",
     {C(0xbfdbff), C(0xe3edf9), C(0x15315b), C(0xffffff), C(0x000000), C(0xbfdbff), C(0x15428b),
      C(0xe9f1fb), C(0x15428b), C(0xdbe6f4), C(0xc1d8f0), C(0x15428b), C(0x8db2e3), C(0x3e6aaa),
      C(0xffe7a2), C(0xffbd69), C(0x3a72c0), C(0xd7e5f7), C(0x15428b), C(0x7ba4dc), C(0xffffff),
      C(0xe4effc), C(0x15428b), C(0xc4daf3), C(0x15428b)}},
    {32832, 6, "Office 2007 B&lack Theme", "Office 2007 Black",
     {C(0x535353), C(0xe6e6e6), C(0x000000), C(0xffffff), C(0x000000), C(0x161616), C(0xffffff),
      C(0xeeeeee), C(0x000000), C(0xeeeeee), C(0xcfcfcf), C(0x000000), C(0x8f8f8f), C(0x4c4c4c),
      C(0xffe7a2), C(0xffbd69), C(0x3c3c3c), C(0x6a6a6a), C(0xffffff), C(0x3f3f3f), C(0xffffff),
      C(0xf0f0f0), C(0x000000), C(0x2e2e2e), C(0xffffff)}},
    {32833, 7, "Office 2007 &Silver Theme", "Office 2007 Silver",
     {C(0xd0d4dd), C(0xeef0f3), C(0x1f2530), C(0xffffff), C(0x000000), C(0xd9dce2), C(0x4c535c),
      C(0xf5f6f7), C(0x3b414a), C(0xf2f3f5), C(0xdde1e7), C(0x3b414a), C(0xa8aeb8), C(0x5c6470),
      C(0xffe7a2), C(0xffbd69), C(0x6b7b95), C(0xe3e6eb), C(0x3b414a), C(0xa4abb6), C(0xffffff),
      C(0xf1f2f4), C(0x3b414a), C(0xc9ced6), C(0x3b414a)}},
    {32834, 8, "Office 2007 &Aqua Theme", "Office 2007 Aqua",
     {C(0xa9c8d7), C(0xe4eff5), C(0x1d3e4f), C(0xffffff), C(0x000000), C(0xc3d9e4), C(0x2b5c74),
      C(0xeef6fa), C(0x2b5c74), C(0xe7f2f7), C(0xc8dee9), C(0x2b5c74), C(0x8fb7ca), C(0x3d728c),
      C(0xffe7a2), C(0xffbd69), C(0x2b8ab8), C(0xd3e5ee), C(0x2b5c74), C(0x6aa3bd), C(0xffffff),
      C(0xeaf3f8), C(0x2b5c74), C(0xb4cfdd), C(0x2b5c74)}},
    {32937, 13, "Office 2010 Bl&ue Theme", "Office 2010 Blue",
     {C(0xcfddee), C(0xe9eff8), C(0x1e395b), C(0xffffff), C(0x000000), C(0xdfe9f5), C(0x1e395b),
      C(0xffffff), C(0x1e395b), C(0xffffff), C(0xdce7f5), C(0x1e395b), C(0xa7bad1), C(0x3e6aaa),
      C(0xfce399), C(0xf2ca58), C(0x2e63b1), C(0xe9eff8), C(0x1e395b), C(0xc4d5eb), C(0x1e395b),
      C(0xf5f8fc), C(0x1e395b), C(0xcfddee), C(0x1e395b)}},
    {32938, 14, "Office 2010 Blac&k Theme", "Office 2010 Black",
     {C(0x474747), C(0xdcdcdc), C(0x000000), C(0xffffff), C(0x000000), C(0x3a3a3a), C(0xffffff),
      C(0xd6d6d6), C(0x000000), C(0xd6d6d6), C(0xb2b2b2), C(0x000000), C(0x7a7a7a), C(0x262626),
      C(0xfce399), C(0xf2ca58), C(0x5a5a5a), C(0x8a8a8a), C(0xffffff), C(0x5e5e5e), C(0xffffff),
      C(0xe6e6e6), C(0x000000), C(0x3a3a3a), C(0xffffff)}},
    {32939, 15, "Office 2010 Sil&ver Theme", "Office 2010 Silver",
     {C(0xe1e5eb), C(0xf2f4f6), C(0x3b3b3b), C(0xffffff), C(0x000000), C(0xe9edf1), C(0x3b3b3b),
      C(0xffffff), C(0x3b3b3b), C(0xffffff), C(0xe8ebef), C(0x3b3b3b), C(0xb6bac0), C(0x5f6670),
      C(0xfce399), C(0xf2ca58), C(0x3b6db4), C(0xeef0f3), C(0x3b3b3b), C(0xd6dbe2), C(0x3b3b3b),
      C(0xf6f7f9), C(0x3b3b3b), C(0xe1e5eb), C(0x3b3b3b)}},
    {32940, 12, "Windows &7/8/10 Theme", "Windows 7/8/10",
     {C(0xf0f0f0), C(0xf0f0f0), C(0x000000), C(0xffffff), C(0x000000), C(0xffffff), C(0x1e1e1e),
      C(0xf5f6f7), C(0x1e1e1e), C(0xf5f6f7), C(0xf5f6f7), C(0x1e1e1e), C(0xdadbdc), C(0x6d6d6d),
      C(0xe5f3ff), C(0xcce8ff), C(0x1979ca), C(0xffffff), C(0x1e1e1e), C(0xe5f3ff), C(0x1e1e1e),
      C(0xffffff), C(0x4c607a), C(0xf0f0f0), C(0x1e1e1e)}},
    {32941, 19, "Office 2013 &White Theme", "Office 2013 White",
     {C(0xffffff), C(0xffffff), C(0x444444), C(0xffffff), C(0x262626), C(0xffffff), C(0x444444),
      C(0xffffff), kAccent, C(0xffffff), C(0xffffff), C(0x444444), C(0xd4d4d4), C(0x666666),
      kAccentTint, kAccentTint, kAccent, C(0xffffff), C(0x444444), C(0xf3f3f3), C(0x444444),
      C(0xffffff), C(0x444444), kAccent, C(0xffffff)}},
    {32942, 20, "Office 2013 &Light Gray Theme", "Office 2013 Light Gray",
     {C(0xf3f3f3), C(0xf3f3f3), C(0x444444), C(0xffffff), C(0x262626), C(0xf3f3f3), C(0x444444),
      C(0xf9f9f9), kAccent, C(0xf9f9f9), C(0xf9f9f9), C(0x444444), C(0xc6c6c6), C(0x666666),
      kAccentTint, kAccentTint, kAccent, C(0xf3f3f3), C(0x444444), C(0xe6e6e6), C(0x444444),
      C(0xf9f9f9), C(0x444444), kAccent, C(0xffffff)}},
    {32947, 21, "Office 2013 &Dark Gray Theme", "Office 2013 Dark Gray",
     {C(0xababab), C(0xdedede), C(0x262626), C(0xffffff), C(0x262626), C(0xc6c6c6), C(0x262626),
      C(0xf1f1f1), kAccent, C(0xf1f1f1), C(0xf1f1f1), C(0x262626), C(0x9f9f9f), C(0x4c4c4c),
      kAccentTint, kAccentTint, kAccent, C(0xd4d4d4), C(0x262626), C(0xc6c6c6), C(0x262626),
      C(0xeaeaea), C(0x262626), kAccent, C(0xffffff)}},
    {32948, 25, "Office 2016 &Colorful", "Office 2016 Colorful",
     {C(0xe6e6e6), C(0xf1f1f1), C(0x262626), C(0xffffff), C(0x262626), kAccent, C(0xffffff),
      C(0xf1f1f1), kAccent, C(0xf1f1f1), C(0xf1f1f1), C(0x262626), C(0xd5d5d5), C(0x666666),
      C(0xc5c5c5), C(0xc5c5c5), kAccent, C(0xf1f1f1), C(0x262626), C(0xe1e1e1), C(0x262626),
      C(0xffffff), C(0x444444), kAccent, C(0xffffff)}},
    {32949, 26, "Office 2016 &Dark Gray Theme", "Office 2016 Dark Gray",
     {C(0x6a6a6a), C(0xd4d4d4), C(0x262626), C(0xffffff), C(0x262626), C(0x444444), C(0xf0f0f0),
      C(0xb2b2b2), C(0x000000), C(0xb2b2b2), C(0xb2b2b2), C(0x000000), C(0x8a8a8a), C(0x303030),
      C(0x8f8f8f), C(0x8f8f8f), kAccent, C(0xb2b2b2), C(0x000000), C(0x444444), C(0xf0f0f0),
      C(0xd4d4d4), C(0x262626), C(0x444444), C(0xf0f0f0)}},
    {32950, 27, "Office 2016 &White Theme", "Office 2016 White",
     {C(0xffffff), C(0xffffff), C(0x444444), C(0xffffff), C(0x262626), C(0xffffff), C(0x444444),
      C(0xffffff), kAccent, C(0xffffff), C(0xffffff), C(0x444444), C(0xd5d5d5), C(0x666666),
      C(0xe1e1e1), C(0xd5d5d5), kAccent, C(0xffffff), C(0x444444), C(0xf3f3f3), C(0x444444),
      C(0xffffff), C(0x444444), C(0xf3f3f3), C(0x444444)}},
    {32951, 28, "Office 2016 &Blac&k Gray Theme", "Office 2016 Black",
     {C(0x262626), C(0x363636), C(0xf0f0f0), C(0x262626), C(0xf0f0f0), C(0x262626), C(0xe6e6e6),
      C(0x444444), C(0xffffff), C(0x444444), C(0x444444), C(0xf0f0f0), C(0x5a5a5a), C(0xb2b2b2),
      C(0x616161), C(0x6e6e6e), kAccent, C(0x363636), C(0xf0f0f0), C(0x303030), C(0xf0f0f0),
      C(0x2d2d2d), C(0xe6e6e6), C(0x1f1f1f), C(0xe6e6e6)}},
};

// The frame's chrome; $name$ stands for a colour of the look.
const char kSheetTemplate[] = R"(
QMainWindow { background: $frame$; }
QMainWindow::separator { background: $frame$; width: 5px; height: 5px; }
QDockWidget { color: $paneCaptionText$; }
QDockWidget::title { background: $paneCaption$; padding: 5px 6px; border-bottom: 1px solid $ribbonBorder$;
                     text-align: left; }
#RibbonBar { background: $tabRow$; }
#RibbonTabRow QToolButton { color: $tabRowText$; background: transparent; border: 1px solid transparent;
                            padding: 3px 9px; }
#RibbonTabRow QToolButton:hover { background: $hover$; border-color: $hoverBorder$; color: $ribbonText$; }
#RibbonTabRow QToolButton:pressed { background: $hoverBorder$; color: $ribbonText$; }
#RibbonTabRow QToolButton#RibbonTab:checked { background: $tabActive$; color: $tabActiveText$;
                                             border: 1px solid $ribbonBorder$; border-bottom-color: $tabActive$; }
#RibbonTabRow QToolButton#RibbonAppButton { background: $appButton$; border: 1px solid $appButton$;
                                           padding: 3px 14px; }
#RibbonTabRow QToolButton#RibbonAppButton:hover { background: $appButtonHover$; }
#RibbonTabRow QToolButton#RibbonAppButton::menu-indicator { image: none; width: 0px; }
#RibbonTabRow QToolButton[popupMode="2"] { padding-right: 18px; }
#RibbonTabRow QToolButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: center right;
                                            right: 4px; }
#RibbonCategoryArea { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 $ribbonTop$,
                                                  stop: 1 $ribbonBottom$);
                      border-top: 1px solid $ribbonBorder$; border-bottom: 1px solid $ribbonBorder$; }
#RibbonPanel { background: transparent; border-right: 1px solid $ribbonBorder$; }
#RibbonPanel QToolButton { color: $ribbonText$; background: transparent; border: 1px solid transparent;
                           border-radius: 2px; padding: 2px 4px; }
#RibbonPanel QToolButton:hover { background: $hover$; border-color: $hoverBorder$; }
#RibbonPanel QToolButton:pressed { background: $hoverBorder$; }
#RibbonPanel QToolButton:disabled { color: $ribbonDisabled$; }
#RibbonPanelTitle { color: $panelTitleText$; background: transparent; }
#CaptionBar { background: $captionBar$; color: $captionBarText$; border-bottom: 1px solid $ribbonBorder$; }
QHeaderView::section { background: $header$; color: $headerText$; border: none;
                       border-right: 1px solid $ribbonBorder$; border-bottom: 1px solid $ribbonBorder$;
                       padding: 3px 5px; }
QStatusBar { background: $statusBar$; color: $statusBarText$; }
)";

// Gives the real colour of a table entry. kAccent and kAccentTint are markers and must be compared
// before the conversion, because fromRgb ignores the alpha byte and would turn a marker into an
// ordinary colour.
QColor resolve(QRgb colour, const QColor& accent)
{
    if (colour == kAccent)
        return accent;
    // The tint lies 78% of the way from the accent to white: the green (51, 153, 51) becomes
    // roughly (210, 233, 210), pale enough to serve as a hover background.
    if (colour == kAccentTint)
        return blend(accent, Qt::white, 0.78);
    return QColor::fromRgb(colour);
}

// WCAG 2 relative luminance and contrast ratio.
double relativeLuminance(const QColor& colour)
{
    // Undoes the sRGB gamma for a channel between 0 and 1, because the weights below apply to
    // linear light. A channel of 0.5 comes out as about 0.21; 0 and 1 stay as they are. The
    // weights add up to 1, so white has luminance 1 and black 0.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The order of the two colours does not matter, as the lighter one is put on top. The result runs
// from 1 for equal luminance to 1.05 / 0.05 = 21 for black on white, and the added 0.05 keeps the
// divisor above zero for black.
double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `colour`, moved towards black on a light background or white on a dark one
// until it stands out from `background` by the ratio asked for graphics and captions (3:1).
QColor readableOn(const QColor& colour, const QColor& background)
{
    constexpr double kMinimumContrast = 3.0;
    // Around a luminance of 0.18 black and white stand out equally well, at about 4.6:1 (0.23 /
    // 0.05 and 1.05 / 0.23). Lighter backgrounds favour black and darker ones white, so the target
    // chosen here can reach 3:1 on any opaque background.
    const QColor target = relativeLuminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    QColor readable = colour;
    // Each step blends from the original colour, not from the last result, so the shift grows
    // evenly by 5% and step 20 is the target itself. A colour that already has enough contrast is
    // returned unchanged: the green accent has about 3.7:1 on white and stays, but about 2.7:1 on
    // 0xdedede and is darkened.
    for (int step = 1; step <= 20 && contrastRatio(readable, background) < kMinimumContrast; ++step)
        readable = blend(colour, target, step / 20.0);
    return readable;
}

// Builds the application palette from four of the look's colours and the accent; the remaining
// colours of the look go into the style sheet. The roles not set here keep what the QPalette
// constructor derives from the button and window colours, such as the shades for bevels.
QPalette makePalette(const LookColours& c, const QColor& accent)
{
    const QColor window = resolve(c.window, accent);
    const QColor windowText = resolve(c.windowText, accent);
    const QColor base = resolve(c.base, accent);
    const QColor text = resolve(c.text, accent);
    // Judged by the window colour, not the frame: a look with a dark frame but a light window,
    // such as 0x535353 around 0xe6e6e6, counts as light. In the table the row with stored value 28
    // is the dark one, its window 0x363636 having a lightness of 54.
    const bool dark = window.lightness() < 128;
    // Buttons are raised a little from the window. A dark window needs the larger factor, since 3%
    // of a small brightness would hardly show; a white window stays white.
    const QColor button = dark ? window.lighter(125) : window.lighter(103);

    QPalette palette(button, window);
    // Both groups get the same colours, so the window keeps its look when it loses the focus. The
    // disabled group is filled separately below.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, windowText);
        palette.setColor(group, QPalette::ButtonText, windowText);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, base);
        // Halfway between the two, so alternate rows differ from the base only faintly: white and
        // 0xe3edf9 give about 0xf1f6fc.
        palette.setColor(group, QPalette::AlternateBase, blend(base, window, 0.5));
        palette.setColor(group, QPalette::Highlight, accent);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        // Links and the preview's captions stand on the window colour and on the base colour.
        palette.setColor(group, QPalette::Link, readableOn(readableOn(dark ? accent.lighter(150) : accent, window), base));
        // QColor ignores the alpha byte of a plain number, so these are opaque. The tooltip's
        // background and text switch together on the same test and stay a readable pair.
        palette.setColor(group, QPalette::ToolTipBase, dark ? QColor(0x4a4a4a) : QColor(0xffffff));
        palette.setColor(group, QPalette::ToolTipText, dark ? QColor(0xf0f0f0) : QColor(0x262626));
        palette.setColor(group, QPalette::PlaceholderText, blend(text, base, 0.5));
    }
    // Slightly more than halfway to the window colour, which greys the text on dark and light
    // looks alike; a fixed grey would suit just one of them.
    const QColor disabledText = blend(windowText, window, 0.55);
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, disabledText);
    // A disabled field takes the window colour, so it no longer looks like a place to type.
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, blend(accent, window, 0.5));
    return palette;
}

}  // namespace

// The span refers to the static table, so it and the row pointers returned by the finders stay
// valid for the whole run and must not be deleted.
std::span<const VisualStyle> VisualStyles::table()
{
    return kStyles;
}

// Null when no row has the value. The values have gaps and are not in order (15 is followed by
// 12), so they cannot serve as an index and are searched for.
const VisualStyle* VisualStyles::findByStoredValue(int storedValue)
{
    const auto* it = std::find_if(std::begin(kStyles), std::end(kStyles),
                                  [storedValue](const VisualStyle& s) { return s.storedValue == storedValue; });
    return it == std::end(kStyles) ? nullptr : it;
}

// The same search by command number, the first field of a row: 32937 finds the row whose stored
// value is 13. Null for a command that is not a look.
const VisualStyle* VisualStyles::findByCommand(int commandId)
{
    const auto* it = std::find_if(std::begin(kStyles), std::end(kStyles),
                                  [commandId](const VisualStyle& s) { return s.commandId == commandId; });
    return it == std::end(kStyles) ? nullptr : it;
}

QColor VisualStyles::accentColor(int storedValue)
{
    // The case numbers repeat stored values from the table, so a new look gets the blue accent
    // unless it is added here. The accent matters even for rows without a marker, because the
    // palette uses it for the highlight and the links.
    switch (storedValue) {
    case 19: case 20: case 21:           // Office 2013
    case 25: case 26: case 27: case 28:  // Office 2016
        return QColor(51, 153, 51);
    default:
        return QColor(0, 122, 204);
    }
}

// Fills the sheet template with the look's colours. The names in the list below have to match
// those between the dollar signs in the template; a name without an entry would stay in the sheet
// as text and spoil its rule.
QString VisualStyles::styleSheet(const VisualStyle& style)
{
    const LookColours& c = style.colours;
    const QColor accent = accentColor(style.storedValue);
    // These three are resolved ahead of the list because two entries are derived from them: the
    // disabled text, 60% of the way from the ribbon's text to its top colour, and the lighter
    // hover shade of the application button.
    const QColor ribbonText = resolve(c.ribbonText, accent);
    const QColor ribbonTop = resolve(c.ribbonTop, accent);
    const QColor appButton = resolve(c.appButton, accent);
    const std::vector<std::pair<const char*, QColor>> colours = {
        {"frame", resolve(c.frame, accent)},
        {"tabRow", resolve(c.tabRow, accent)},
        {"tabRowText", resolve(c.tabRowText, accent)},
        {"tabActive", resolve(c.tabActive, accent)},
        {"tabActiveText", resolve(c.tabActiveText, accent)},
        {"ribbonTop", ribbonTop},
        {"ribbonBottom", resolve(c.ribbonBottom, accent)},
        {"ribbonText", ribbonText},
        {"ribbonDisabled", blend(ribbonText, ribbonTop, 0.6)},
        {"ribbonBorder", resolve(c.ribbonBorder, accent)},
        {"panelTitleText", resolve(c.panelTitleText, accent)},
        {"hover", resolve(c.hover, accent)},
        {"hoverBorder", resolve(c.hoverBorder, accent)},
        {"appButton", appButton},
        {"appButtonHover", appButton.lighter(115)},
        {"paneCaption", resolve(c.paneCaption, accent)},
        {"paneCaptionText", resolve(c.paneCaptionText, accent)},
        {"captionBar", resolve(c.captionBar, accent)},
        {"captionBarText", resolve(c.captionBarText, accent)},
        {"header", resolve(c.header, accent)},
        {"headerText", resolve(c.headerText, accent)},
        {"statusBar", resolve(c.statusBar, accent)},
        {"statusBarText", resolve(c.statusBarText, accent)},
    };
    QString sheet = QString::fromLatin1(kSheetTemplate);
    // The closing dollar sign is part of the search, so "tabRow" cannot match inside
    // "$tabRowText$" and the order of the list does not matter. name() yields the form #rrggbb,
    // which holds no dollar sign and so cannot create a new placeholder. With stored value 5,
    // $frame$ becomes #bfdbff.
    for (const auto& [name, colour] : colours)
        sheet.replace(QLatin1Char('$') + QLatin1String(name) + QLatin1Char('$'), colour.name());
    return sheet;
}

// Can be called again at run time to switch looks. An unknown stored value falls back to
// DefaultStoredValue, which therefore has to name a row of the table, since the result is used
// without another check.
void VisualStyles::apply(int storedValue)
{
    const VisualStyle* style = findByStoredValue(storedValue);
    if (!style)
        style = findByStoredValue(DefaultStoredValue);
    // A style sheet in place was put there by an earlier call, over Fusion (it hides the base style's name).
    const bool overFusion = !qApp->styleSheet().isEmpty() ||
                            QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    // Skipped when Fusion is already in place, which spares the widgets a needless change of style
    // on each switch. It has to come before the palette, because setting a style can put the
    // palette back to its defaults.
    if (!overFusion)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Uses the row's own stored value, not the argument, so after a fallback the accent fits the
    // look really shown.
    QApplication::setPalette(makePalette(style->colours, accentColor(style->storedValue)));
    // Replaces the earlier sheet as a whole, so no rule of the previous look remains. Where a rule
    // names a colour it wins over the palette, which covers the widgets the sheet leaves alone.
    qApp->setStyleSheet(styleSheet(*style));
}
