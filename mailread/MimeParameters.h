#pragma once

#include "mailread/AnsiCodePage.h"

#include <map>
#include <string>
#include <string_view>

// The parameters of a Content-Type or Content-Disposition value, read the way mail clients
// read them and decoded to UTF-8: RFC 2231 sections joined and read in their charset, RFC 2047
// words decoded (senders put them in parameters too), other 8-bit values read as the header's
// text. Names are lower-cased; the first of a name counts. The list's header reader and the
// preview both name attachments through it, so they name them alike.
class MimeParameters {
public:
    // `list` is the text from the first ";" of the value on.
    MimeParameters(std::string_view list, const AnsiCodePage& ansi);

    // The parameters of a Content-Type value; `mediaType` gets "type/subtype" in lower case, or
    // "" when the value names none (its parameters are then looked for in the whole value).
    static MimeParameters ofContentType(std::string_view value, const AnsiCodePage& ansi, std::string& mediaType);
    // The parameters of a Content-Disposition value; `isAttachment` tells whether its
    // disposition is "attachment".
    static MimeParameters ofDisposition(std::string_view value, const AnsiCodePage& ansi, bool& isAttachment);

    const std::string* find(const std::string& name) const;

private:
    std::map<std::string, std::string> m_values;
};

// A header text with its RFC 2047 encoded words decoded, as UTF-8: white space between two
// encoded words goes, and the bytes of neighbouring words in one charset are read together, so
// a character split between them reads whole. Other bytes read as UTF-8 when they are, else in
// `ansi`.
std::string decodeHeaderText(std::string_view value, const AnsiCodePage& ansi);

// A header field's value with its line breaks dropped and without the blanks around it.
std::string unfoldHeaderValue(std::string_view value);

// The identifier of a Content-ID value without its angle brackets; empty when it has none.
std::string contentIdOf(std::string_view value);

// The name of a Content-Transfer-Encoding value, in lower case.
std::string transferEncodingOf(std::string_view value);
