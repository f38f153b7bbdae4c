#pragma once

#include <vector>

// The choices of "Text without a character set": the code page header text
// that declares no charset is read in, or Automatic (the charset the message
// declares).
struct CharsetChoice {
    const char* menuText;
    unsigned codePage;  // AnsiCodePage::kAutomatic for Automatic
};

// In menu order; Western (Windows-1252) first, Automatic last.
const std::vector<CharsetChoice>& charsetChoices();
bool isCharsetChoice(unsigned codePage);
