/*
 * Holds the fixed table of code pages on offer and tells whether a number is among them. Both
 * functions use the same table, so what is listed and what is accepted cannot drift apart.
 */
#include "app/CharsetChoices.h"

#include "mailread/AnsiCodePage.h"

#include <algorithm>

const std::vector<CharsetChoice>& charsetChoices()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<CharsetChoice> choices = {
        {"&Western (Windows-1252)", 1252},
        {"&Central European (Windows-1250)", 1250},
        {"C&yrillic (Windows-1251)", 1251},
        {"Cyrillic (&KOI8-R)", 20866},
        {"&Greek (Windows-1253)", 1253},
        {"&Turkish (Windows-1254)", 1254},
        {"&Hebrew (Windows-1255)", 1255},
        {"&Arabic (Windows-1256)", 1256},
        {"&Baltic (Windows-1257)", 1257},
        {"&Vietnamese (Windows-1258)", 1258},
        {"T&hai (Windows-874)", 874},
        {"&Japanese (Shift_JIS, 932)", 932},
        {"&Simplified Chinese (GBK, 936)", 936},
        {"K&orean (949)", 949},
        {"T&raditional Chinese (Big5, 950)", 950},
        {"A&utomatic (as the message declares)", AnsiCodePage::kAutomatic},
    };
    return choices;
}

// Automatic counts as a choice here; a caller that needs a real code page has to rule it out
// itself.
bool isCharsetChoice(unsigned codePage)
{
    const std::vector<CharsetChoice>& choices = charsetChoices();
    return std::any_of(choices.begin(), choices.end(),
                       [codePage](const CharsetChoice& choice) { return choice.codePage == codePage; });
}
