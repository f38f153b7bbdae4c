#pragma once

#include <string>
#include <string_view>

// Turning a plain-text body (UTF-8) into the HTML a mail client shows.

// Undoes format=flowed wrapping: soft-broken lines (ending in a space) of the
// same quote depth are joined, space-stuffing is removed, and with `delSp`
// the space before each soft break goes too. The signature separator "-- " stays a hard break.
std::string unwrapFlowed(std::string_view text, bool delSp);

// Escapes the text, keeps its line breaks and white space and makes
// http, https and mailto links clickable; a whole HTML page.
std::string plainTextToHtml(std::string_view text);
// The same as blocks of a page: one per 64 KB of text, split after a line break where
// the text has one there, since the web view lays out one huge block very slowly.
std::string plainTextToHtmlBlock(std::string_view text);
std::string htmlPage(std::string_view bodyHtml);          // a UTF-8 page around body content
// How every page of plainTextToHtml and htmlPage starts, so that the page's reader can tell
// a plain-text body, in our own markup, from an HTML body.
inline constexpr char kPlainTextPageStart[] = "<!DOCTYPE html>\n<html class=\"plain-text\">";

std::string escapeHtml(std::string_view text);
