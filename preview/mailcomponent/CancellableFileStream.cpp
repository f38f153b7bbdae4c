/*
 * Implements GMime's stream methods over a file descriptor, with positions that are absolute file
 * offsets. A read first checks for cancellation and the bound, then goes straight to pread when it
 * is large or through the stream's read-ahead block when it is small; the position moves only once
 * bytes have arrived. Seek and reset change the position and the end flag but keep the block,
 * which may still serve afterwards. Substreams borrow the descriptor of the stream they come from
 * and have their own position, end flag and block.
 */
#include "preview/mailcomponent/CancellableFileStream.h"

#include "base/NativePath.h"
#include "base/RegularFileInput.h"
#include "preview/mailcomponent/CallCancellation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

G_DEFINE_TYPE(CancellableFileStream, cancellable_file_stream, GMIME_TYPE_STREAM)

namespace {

CancellableFileStream* self(GMimeStream* stream)
{
    // Valid because `parent` is the first member, so both pointers hold the same address.
    return reinterpret_cast<CancellableFileStream*>(stream);
}

gint64 fileSize(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<gint64>(info.st_size) : -1;
}

bool atBoundEnd(GMimeStream* stream)
{
    // -1 marks a stream without an upper bound. A bound is exclusive: a stream from 100 to 200 is
    // at its end at position 200.
    return stream->bound_end != -1 && stream->position >= stream->bound_end;
}

constexpr gint64 kBlockBytes = 256 << 10;

ssize_t readAt(int fd, char* buffer, size_t length, gint64 offset)
{
    ssize_t got;
    // A signal can interrupt pread before it has read anything; that is no failure of the file, so
    // the call is repeated.
    do {
        got = ::pread(fd, buffer, length, offset);
    } while (got < 0 && errno == EINTR);
    return got;
}

// Serves a read from the block read ahead, reading the next block when the position has left it.
ssize_t readThroughBlock(CancellableFileStream* self, char* buffer, size_t length, gint64 position)
{
    // blockLength is 0 at first and after a failed read, so the test then holds for any position
    // and the block is read anew.
    if (position < self->blockStart || position >= self->blockStart + self->blockLength) {
        if (!self->block) {
            const GMimeStream* stream = &self->parent;
            // A small part takes a small block: a substream from 1000 to 1300 allocates 300 bytes,
            // and keeps that capacity.
            self->blockCapacity = stream->bound_end == -1
                ? kBlockBytes
                : std::clamp<gint64>(stream->bound_end - stream->bound_start, 1, kBlockBytes);
            self->block = static_cast<char*>(g_malloc(static_cast<gsize>(self->blockCapacity)));
        }
        // Near the end of a bounded stream the block may run past bound_end; read() has already
        // cut the length, so those bytes are not handed out.
        const ssize_t got = readAt(self->fd, self->block, static_cast<size_t>(self->blockCapacity), position);
        self->blockStart = position;
        self->blockLength = std::max<ssize_t>(got, 0);
        if (got <= 0)
            return got;
    }
    // A block at 0 with 262144 bytes gives a 4096-byte read at 260000 only the remaining 2144; the
    // next read fetches a new block.
    const gint64 available = self->blockStart + self->blockLength - position;
    const size_t count = static_cast<size_t>(std::min<gint64>(available, static_cast<gint64>(length)));
    std::memcpy(buffer, self->block + (position - self->blockStart), count);
    return static_cast<ssize_t>(count);
}

ssize_t read(GMimeStream* stream, char* buffer, size_t length)
{
    // Cancellation is reported as an error, not as an end of file, so it leaves the eos flag
    // alone.
    if (CallCancellation::requested() || atBoundEnd(stream))
        return -1;
    if (stream->bound_end != -1)
        length = static_cast<size_t>(std::min<gint64>(stream->bound_end - stream->position, length));
    CancellableFileStream* file = self(stream);
    // A request of a full block or more would gain only an extra copy from the block, so it
    // bypasses it.
    const ssize_t got = static_cast<gint64>(length) >= kBlockBytes
        ? readAt(file->fd, buffer, length, stream->position)
        : readThroughBlock(file, buffer, length, stream->position);
    if (got > 0)
        stream->position += got;
    else if (got == 0)
        file->eos = TRUE;
    return got;
}

ssize_t write(GMimeStream*, const char*, size_t)
{
    return -1;
}

int flush(GMimeStream*)
{
    return 0;
}

int close(GMimeStream*)
{
    return 0;  // the descriptor goes with the last stream that uses it
}

gboolean eos(GMimeStream* stream)
{
    return self(stream)->eos || atBoundEnd(stream);
}

int reset(GMimeStream* stream)
{
    stream->position = stream->bound_start;
    self(stream)->eos = FALSE;
    return 0;
}

gint64 end(GMimeStream* stream)
{
    return stream->bound_end != -1 ? stream->bound_end : fileSize(self(stream)->fd);
}

gint64 seek(GMimeStream* stream, gint64 offset, GMimeSeekWhence whence)
{
    gint64 target = offset;
    if (whence == GMIME_STREAM_SEEK_CUR)
        target = stream->position + offset;
    else if (whence == GMIME_STREAM_SEEK_END)
        target = end(stream) + offset;
    // Clamped at both ends: in a stream from 100 to 200, 50 past the end gives 200, and an
    // absolute offset of 20 gives 100.
    if (stream->bound_end != -1)
        target = std::min(target, stream->bound_end);
    target = std::max(target, stream->bound_start);
    if (target != stream->position)
        self(stream)->eos = FALSE;
    stream->position = target;
    return target;
}

gint64 tell(GMimeStream* stream)
{
    return stream->position;
}

gint64 length(GMimeStream* stream)
{
    const gint64 last = end(stream);
    return last < stream->bound_start ? -1 : last - stream->bound_start;
}

GMimeStream* newOnDescriptor(int fd, gboolean owner, gint64 start, gint64 end)
{
    auto* stream = static_cast<CancellableFileStream*>(g_object_new(cancellable_file_stream_get_type(), nullptr));
    stream->fd = fd;
    stream->owner = owner;
    g_mime_stream_construct(GMIME_STREAM(stream), start, end);
    return GMIME_STREAM(stream);
}

// The substream keeps this stream, and so the descriptor, alive (GMime holds it as its super stream).
GMimeStream* substream(GMimeStream* stream, gint64 start, gint64 end)
{
    return newOnDescriptor(self(stream)->fd, FALSE, start, end);
}

void finalize(GObject* object)
{
    auto* stream = reinterpret_cast<CancellableFileStream*>(object);
    // A substream holds the same descriptor number without owning it; closing it there would cut
    // off the other streams.
    if (stream->owner && stream->fd >= 0)
        ::close(stream->fd);
    g_free(stream->block);
    G_OBJECT_CLASS(cancellable_file_stream_parent_class)->finalize(object);
}

}  // namespace

static void cancellable_file_stream_class_init(CancellableFileStreamClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = finalize;
    GMimeStreamClass* stream = GMIME_STREAM_CLASS(klass);
    stream->read = read;
    stream->write = write;
    stream->flush = flush;
    stream->close = close;
    stream->eos = eos;
    stream->reset = reset;
    stream->seek = seek;
    stream->tell = tell;
    stream->length = length;
    stream->substream = substream;
}

static void cancellable_file_stream_init(CancellableFileStream* stream)
{
    stream->fd = -1;
    stream->owner = FALSE;
    stream->eos = FALSE;
    stream->block = nullptr;
    stream->blockCapacity = 0;
    stream->blockStart = 0;
    stream->blockLength = 0;
}

GMimeStream* newCancellableFileStream(const std::string& path, std::u16string* reason)
{
    RegularFileInput input;
    if (!input.open(pathFromNative(path), nullptr)) {
        if (reason)
            *reason = input.problem();
        return nullptr;
    }
    // Bounded at the size at open: a file that grows while it is read still ends.
    const gint64 size = input.size();
    // TRUE makes this stream's finalize close the descriptor that release() hands over.
    return newOnDescriptor(input.release(), TRUE, 0, size);
}
