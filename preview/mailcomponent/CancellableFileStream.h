#pragma once

#include <gmime/gmime.h>

#include <string>

// A read-only GMime stream over a file that ends as soon as the caller of the current
// read abandons it (CallCancellation): a parse of a huge message then stops
// within one read instead of running to the end of the file. It reads with pread, so
// its substreams (the contents the parser leaves on disk) share the descriptor without
// a common file offset; the descriptor is closed with the last stream that uses it.
// The parser reads 4 KB at a time, so each stream reads ahead in blocks of its own:
// the file is the preview's private copy and does not change underneath.
struct CancellableFileStream {
    GMimeStream parent;
    int fd;
    gboolean owner;
    gboolean eos;
    char* block;          // read ahead, allocated at the first small read
    gint64 blockCapacity;  // no more than the stream holds
    gint64 blockStart;     // the file offset of block[0]
    gint64 blockLength;
};

struct CancellableFileStreamClass {
    GMimeStreamClass parent_class;
};

GType cancellable_file_stream_get_type();

// Opens `path` for reading with the checked open of message files (a link is followed, only
// a regular file is read, up to the size it had when opened); null when it cannot be opened,
// with `reason` saying why.
GMimeStream* newCancellableFileStream(const std::string& path, std::u16string* reason = nullptr);
