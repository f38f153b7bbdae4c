#pragma once

#include <string>
#include <string_view>

// The HTML an RTF body holds when a mail program wrapped an HTML body in RTF (the document
// starts with \fromhtml): the HTML kept in \*\htmltag groups and in text outside \htmlrtf
// groups, with characters converted to UTF-8 from the document's code page (\ansicpg) and
// \u escapes. "" when the RTF holds no HTML.
std::string htmlFromRtf(std::string_view rtf);
