#pragma once

#include "preview/rendering/PageLook.h"

#include <string>
#include <string_view>

// The style sheet that shows a page in the look's colours: the page and every element in it take the
// look's background and text colours (over what an HTML body sets by style or by bgcolor and color
// attributes), links the look's link colour. Pictures (img, picture, video, svg, canvas, background
// images) keep their own colours: nothing filters or inverts them. No script is involved.
std::string lookStyleSheet(const PageLook& look);

// `page` with `styleSheet` in a <style> element at its start, after any leading comments and document
// type declaration, so the page keeps its rendering mode and its own <html> attributes.
std::u16string withStyleSheet(std::u16string_view page, std::string_view styleSheet);

// Whether `page` is the page the mail component makes of a plain-text body (its own markup).
bool isPlainTextPage(std::u16string_view page);
