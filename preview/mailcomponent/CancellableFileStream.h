#pragma once

#include <gmime/gmime.h>

// A read-only GMime stream over a file that ends as soon as the caller of the current
// late-bound call abandons it (CallCancellation): a parse of a huge message then stops
// within one read instead of running to the end of the file. It reads with pread, so
// its substreams (the contents the parser leaves on disk) share the descriptor without
// a common file offset; the descriptor is closed with the last stream that uses it.
struct CancellableFileStream {
    GMimeStream parent;
    int fd;
    gboolean owner;
    gboolean eos;
};

struct CancellableFileStreamClass {
    GMimeStreamClass parent_class;
};

GType cancellable_file_stream_get_type();

// Opens `path` for reading (a link is followed); null when it cannot be opened.
GMimeStream* newCancellableFileStream(const char* path);
