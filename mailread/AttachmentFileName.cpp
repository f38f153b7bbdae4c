/*
 * Turns text taken from a message into one file name without a folder part, and derives further
 * names from it. Cleaning runs in a fixed order: bytes are replaced first, then blanks and leading
 * dots are trimmed, then the name is split at its last dot and only the stem is shortened.
 * Numbered and message names reuse that split and length limit, and numbering expects a name that
 * is already clean.
 */
#include "mailread/AttachmentFileName.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

// An extension longer than this is part of the name, not a type ("a.very-long-description").
constexpr std::size_t kMaxExtensionBytes = 16;

// The parameter is unsigned so that UTF-8 bytes from 0x80 up pass; as negative chars they would be
// below 0x20 and turn into "_".
bool isUnsafeByte(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\';
}

// The bytes of a bidirectional control at `at` (U+061C, U+200E, U+200F, U+202A-U+202E,
// U+2066-U+2069 in UTF-8), or 0: they reorder what follows them, so that "invoice<U+202E>fdp.exe"
// shows as "invoice" + "exe.pdf" and a name would lie about its extension.
std::size_t bidiControlLength(std::string_view name, std::size_t at)
{
    // Reads past the end give 0, which matches no byte tested below, so a sequence cut off at the
    // end of the name counts as no control.
    const auto byte = [&](std::size_t i) { return at + i < name.size() ? static_cast<unsigned char>(name[at + i]) : 0; };
    if (byte(0) == 0xD8 && byte(1) == 0x9C)
        return 2;
    if (byte(0) != 0xE2)
        return 0;
    const unsigned char second = byte(1);
    const unsigned char third = byte(2);
    const bool marks = second == 0x80 && (third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE));
    const bool isolates = second == 0x81 && third >= 0xA6 && third <= 0xA9;
    return marks || isolates ? 3 : 0;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Where the extension starts (its dot), or the name's size when it has none.
std::size_t extensionStart(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    // The length counts the dot, so 15 bytes may follow it. A dot in first place starts no
    // extension: ".profile" is all stem.
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot > kMaxExtensionBytes)
        return name.size();
    return dot;
}

// Cuts `text` to at most `bytes` without splitting a UTF-8 sequence.
std::string_view cutAtCharacter(std::string_view text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    // `text[end]` is the first byte dropped. While it is a continuation byte the cut lies inside a
    // character, so it moves back to the lead byte and drops the whole character: C3 A9 cut to one
    // byte gives an empty text.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// The stem cut so that stem + suffix + extension fits in kMaxFileNameBytes.
std::string fitName(std::string_view stem, std::string_view suffix, std::string_view extension)
{
    // The inner minimum keeps the subtraction from wrapping below zero. With " (2)" and ".pdf" the
    // stem may take 255 - 8 = 247 bytes.
    const std::size_t room = kMaxFileNameBytes - std::min(kMaxFileNameBytes, suffix.size() + extension.size());
    std::string name(cutAtCharacter(stem, room));
    while (!name.empty() && isBlank(name.back()))
        name.pop_back();
    name += suffix;
    name += extension;
    return name;
}

// Trailing dots stay while leading ones go, so "." and ".." end up empty and get the fallback
// name.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (isBlank(text.front()) || text.front() == '.'))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string extensionForMimeType(std::string_view mimeType)
{
    static const std::array<std::pair<std::string_view, std::string_view>, 24> kExtensions = {{
        {"application/gzip", ".gz"},
        {"application/json", ".json"},
        {"application/ms-tnef", ".dat"},
        {"application/msword", ".doc"},
        {"application/pdf", ".pdf"},
        {"application/pgp-signature", ".asc"},
        {"application/pkcs7-signature", ".p7s"},
        {"application/rtf", ".rtf"},
        {"application/vnd.ms-excel", ".xls"},
        {"application/x-pkcs7-signature", ".p7s"},
        {"application/xml", ".xml"},
        {"application/zip", ".zip"},
        {"audio/mpeg", ".mp3"},
        {"image/gif", ".gif"},
        {"image/jpeg", ".jpg"},
        {"image/png", ".png"},
        {"image/svg+xml", ".svg"},
        {"message/delivery-status", ".txt"},
        {"message/rfc822", ".eml"},
        {"text/calendar", ".ics"},
        {"text/csv", ".csv"},
        {"text/html", ".html"},
        {"text/plain", ".txt"},
        {"video/mp4", ".mp4"},
    }};
    std::string lower(mimeType);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [type, extension] : kExtensions) {
        if (type == lower)
            return std::string(extension);
    }
    return ".bin";
}

std::string cleanAttachmentFileName(std::string_view name, std::size_t number, std::string_view mimeType)
{
    std::string safe;
    safe.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        if (const std::size_t control = bidiControlLength(name, i)) {
            safe += '_';
            i += control;
            continue;
        }
        safe += isUnsafeByte(static_cast<unsigned char>(name[i])) ? '_' : name[i];
        ++i;
    }
    const std::string_view kept = trimmed(safe);
    if (kept.empty())
        return "attachment-" + std::to_string(number) + extensionForMimeType(mimeType);
    const std::size_t dot = extensionStart(kept);
    return fitName(kept.substr(0, dot), {}, kept.substr(dot));
}

std::string numberedFileName(std::string_view cleanName, unsigned n)
{
    if (n == 0)
        return std::string(cleanName);
    const std::size_t dot = extensionStart(cleanName);
    return fitName(cleanName.substr(0, dot), " (" + std::to_string(n) + ")", cleanName.substr(dot));
}

std::string messageFileName(std::string_view subject, std::string_view extension)
{
    // The extension goes on before cleaning so that the length cut spares it. An empty subject
    // leaves ".pdf", which trimming turns into "pdf"; that no longer ends with the extension, so
    // the result is "message.pdf".
    std::string name = cleanAttachmentFileName(std::string(subject) + std::string(extension), 1, {});
    const bool kept = name.size() > extension.size() && name.ends_with(extension);
    return kept ? name : "message" + std::string(extension);
}
