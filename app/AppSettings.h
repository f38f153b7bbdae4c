#pragma once

// The look remembered under "RecentVisualTheme" in the per-user settings store
// (organisation "Talvex ZOZ Adizuv 19.12", application "Talvex ZOZ Adizuv", in the
// XDG config folder): a stored value of the style table, or `fallback` when none
// or an unknown one is stored.
int readRecentVisualTheme(int fallback);
void writeRecentVisualTheme(int storedValue);
