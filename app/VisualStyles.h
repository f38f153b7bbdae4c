#pragma once

#include "uibase/LookColours.h"

#include <QColor>
#include <QString>

#include <span>

// One selectable look: its command, the number kept in the settings store
// and the text of its item in the Style menu.
struct VisualStyle {
    int commandId;
    int storedValue;
    const char* menuText;
    const char* lookName;
    LookColours colours;
};

// The fifteen looks of the viewer: Fusion plus one palette and one style
// sheet per look, applied to the whole application.
class VisualStyles {
public:
    static constexpr int DefaultStoredValue = 27;  // Office 2016 White

    static std::span<const VisualStyle> table();
    static const VisualStyle* findByStoredValue(int storedValue);
    static const VisualStyle* findByCommand(int commandId);

    // Green for the Office 2013 and 2016 looks, blue for every other.
    static QColor accentColor(int storedValue);
    // Puts the look on every window; an unknown value applies the default look.
    static void apply(int storedValue);
    static QString styleSheet(const VisualStyle& style);
};
