#pragma once

#include <gmime/gmime.h>

#include <cstddef>

// GMime holds every header field whole in memory, twice over while it decodes it, and
// several times the size of a header block of many short lines, so a field of gigabytes
// (a message file without line breaks) or a block of millions of lines would exhaust memory.
// Returns a stream of the message `message` (from its start to its end bound) in which
// each field of the message's header block longer than `limit` bytes keeps only its
// first `limit` bytes and the fields after the first `maxFields` are left out, or `message`
// itself (a new reference) when nothing is that long.
// The result stays seekable, so the parser still leaves part contents on disk.
GMimeStream* cutLongHeaders(GMimeStream* message, std::size_t limit, std::size_t maxFields);
