#pragma once

#include <string>
#include <string_view>

// The readable text of an HTML document (UTF-8): tags, comments, scripts and
// styles dropped, character references decoded, block ends as line breaks.
// Good enough to search in, not to show.
std::string htmlToText(std::string_view html);
