#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The RTF a PR_RTF_COMPRESSED value holds: LZFu-compressed or stored ("MELA") RTF behind a
// 16-byte header that declares the sizes. The declared size of the RTF is only believed up to
// `maxBytes` and up to what the compressed bytes can give (one 17-byte run of references
// gives at most 136 bytes); a larger declaration is refused, as is a header that does not
// fit. Returns false then, leaving `rtf` empty.
bool decompressRtf(std::string_view value, std::size_t maxBytes, std::string& rtf);
