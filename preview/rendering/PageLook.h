#pragma once

#include <string>

// The colours of the pane a message's page is shown in, as CSS colours ("#rrggbb"). A plain-text
// body is shown in them in every look; in a dark look an HTML body gets a dark rendering in them.
struct PageLook {
    std::string text = "#000000";
    std::string background = "#ffffff";
    std::string link = "#0000ee";
    bool dark = false;
};
