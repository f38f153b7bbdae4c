#pragma once

#include <string>

// The preview shows no frames: a frame's address is refused when it loads, but a frame whose
// document is written into its tag (<iframe srcdoc="...">) loads nothing and so is never asked
// about. Renames every "srcdoc" attribute of an <iframe> tag in `html` (UTF-8) to "data-srcdoc",
// which a browser ignores. Tags are read as a browser's tokenizer reads them (quoted and unquoted
// values, "/" between attributes); an "<iframe" inside a comment or a script is renamed too,
// which changes nothing that shows.
void disableFrameDocuments(std::string& html);
