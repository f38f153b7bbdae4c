// Reads arbitrary bytes as a TNEF part (winmail.dat) the way the preview does: the files for the
// attachment list, the body for the page, and the compressed RTF reader on its own. Fails when a
// name or the body is not UTF-8, or when the RTF reader gives more than it may.

#include "preview/mailcomponent/CompressedRtf.h"
#include "preview/mailcomponent/TnefReader.h"

#include <glib.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool isUtf8(const std::string& text)
{
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bool valid = isUtf8(TnefReader::readBodyHtml(bytes));
    std::size_t total = 0;
    for (const TnefReader::File& file : TnefReader::readFiles(bytes)) {
        valid = valid && isUtf8(file.name);
        total += file.bytes.size();
    }
    // The files are pieces of the part.
    valid = valid && total <= size;
    constexpr std::size_t kCap = 1 << 16;
    std::string rtf;
    if (decompressRtf(bytes, kCap, rtf))
        valid = valid && rtf.size() <= kCap && rtf.size() <= 8 * size;
    if (!valid)
        std::abort();
    return 0;
}
