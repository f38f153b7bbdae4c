#pragma once

#include "LookColours.h"

#include <QColor>
#include <QString>

#include <span>

// One selectable look: its command, the number kept in the settings store
// and the text of its item in the Style menu.
struct ST_VISUAL_STYLE {
    int commandId;
    int storedValue;
    const char* menuText;
    const char* lookName;
    ST_LOOK_COLOURS colours;
};

// The fifteen looks of the viewer: Fusion plus one palette and one style
// sheet per look, applied to the whole application.
class CVisualStyles {
public:
    static constexpr int DefaultStoredValue = 27;  // Office 2016 White

    static std::span<const ST_VISUAL_STYLE> Table();
    static const ST_VISUAL_STYLE* FindByStoredValue(int storedValue);
    static const ST_VISUAL_STYLE* FindByCommand(int commandId);

    // Green for the Office 2013 and 2016 looks, blue for every other.
    static QColor AccentColor(int storedValue);
    // Puts the look on every window; an unknown value applies the default look.
    static void Apply(int storedValue);
    static QString StyleSheet(const ST_VISUAL_STYLE& style);
};
