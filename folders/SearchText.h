#pragma once

#include <string>
#include <string_view>

// Text in the one form the message search compares: UTF-8 with Unicode case
// folding, compatibility forms unified and accents (combining marks) removed,
// so "Résumé", "RESUME" and "resume" all read "resume".
namespace searchtext {

std::string fold(std::u16string_view text);
// UTF-8 input; bytes that are not valid UTF-8 are kept with ASCII letters lowered.
std::string foldUtf8(std::string_view utf8);
// The same, appended to `out`.
void appendFoldedUtf8(std::string& out, std::string_view utf8);

}  // namespace searchtext
