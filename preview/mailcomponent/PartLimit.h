#pragma once

#include <gmime/gmime.h>

#include <cstddef>

// GMime builds every part of a message in memory while it parses, so a message of a few
// megabytes holding hundreds of thousands of parts or enclosed messages would take gigabytes.
// Before the parse, the message is scanned once for the lines that open a part (a delimiter
// line of a boundary that a Content-Type declared earlier in the file). Returns the position
// where the part after the first `limit` parts begins, so the message can be ended there, or
// -1 when the message holds no more than `limit` parts. The stream is left at its start.
gint64 findPartLimit(GMimeStream* message, std::size_t limit);
