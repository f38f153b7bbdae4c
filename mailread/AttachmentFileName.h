#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// File names for attachments. A name from a message is never trusted as a path: what these
// functions return can be created directly in a folder, and nowhere else.

// The longest file name (in bytes) the file systems we write to accept.
constexpr std::size_t kMaxFileNameBytes = 255;

// The name to save the attachment under: path separators, NUL, control characters and
// bidirectional controls (which could make it show another extension) become "_", leading dots and surrounding blanks go, and the name is cut to kMaxFileNameBytes keeping
// its extension. A part without a usable name becomes "attachment-N" (N = `number`) with an
// extension from its MIME type.
std::string cleanAttachmentFileName(std::string_view name, std::size_t number, std::string_view mimeType);

// The usual extension of a MIME type, with its dot (".pdf"); ".bin" when none is known.
std::string extensionForMimeType(std::string_view mimeType);

// The n-th other name for a clean name that is taken: "report (n).pdf", still within
// kMaxFileNameBytes. n = 0 gives the name itself.
std::string numberedFileName(std::string_view cleanName, unsigned n);

// The file name for a message written in another form (a PDF): its subject (UTF-8) cleaned as an
// attachment's name would be, with `extension` (".pdf"); "message" + extension when the subject
// leaves no name.
std::string messageFileName(std::string_view subject, std::string_view extension);
