#pragma once

#include <functional>
#include <string>
#include <string_view>

// "cid:" URLs of an HTML body, which point at parts of the same message by Content-ID.

// Given a Content-ID (percent-decoded, without <>), the URL to put in its place; "" keeps the reference.
using CidResolver = std::function<std::string(const std::string& contentId)>;

// Replaces, in one pass, every cid: URL that opens an attribute value or a url(...)
// (after a quote, "=", "(" or ",", white space allowed between) and runs up to a
// quote, white space, ")" or ">". "cid" is matched in any letter case. Untouched
// when nothing is replaced.
void rewriteCidReferences(std::string& html, const CidResolver& resolve);

// Every byte but ASCII letters, digits and "-._~" as %XX, so a file name is a safe relative URL.
std::string percentEncodeUrlPath(std::string_view name);
