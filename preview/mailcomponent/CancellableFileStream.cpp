#include "CancellableFileStream.h"

#include "CallCancellation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

G_DEFINE_TYPE(CancellableFileStream, cancellable_file_stream, GMIME_TYPE_STREAM)

namespace {

CancellableFileStream* Self(GMimeStream* stream)
{
    return reinterpret_cast<CancellableFileStream*>(stream);
}

gint64 FileSize(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<gint64>(info.st_size) : -1;
}

bool AtBoundEnd(GMimeStream* stream)
{
    return stream->bound_end != -1 && stream->position >= stream->bound_end;
}

ssize_t Read(GMimeStream* stream, char* buffer, size_t length)
{
    if (CallCancellation::Requested() || AtBoundEnd(stream))
        return -1;
    if (stream->bound_end != -1)
        length = static_cast<size_t>(std::min<gint64>(stream->bound_end - stream->position, length));
    ssize_t got;
    do {
        got = ::pread(Self(stream)->fd, buffer, length, stream->position);
    } while (got < 0 && errno == EINTR);
    if (got > 0)
        stream->position += got;
    else if (got == 0)
        Self(stream)->eos = TRUE;
    return got;
}

ssize_t Write(GMimeStream*, const char*, size_t)
{
    return -1;
}

int Flush(GMimeStream*)
{
    return 0;
}

int Close(GMimeStream*)
{
    return 0;  // the descriptor goes with the last stream that uses it
}

gboolean Eos(GMimeStream* stream)
{
    return Self(stream)->eos || AtBoundEnd(stream);
}

int Reset(GMimeStream* stream)
{
    stream->position = stream->bound_start;
    Self(stream)->eos = FALSE;
    return 0;
}

gint64 End(GMimeStream* stream)
{
    return stream->bound_end != -1 ? stream->bound_end : FileSize(Self(stream)->fd);
}

gint64 Seek(GMimeStream* stream, gint64 offset, GMimeSeekWhence whence)
{
    gint64 target = offset;
    if (whence == GMIME_STREAM_SEEK_CUR)
        target = stream->position + offset;
    else if (whence == GMIME_STREAM_SEEK_END)
        target = End(stream) + offset;
    if (stream->bound_end != -1)
        target = std::min(target, stream->bound_end);
    target = std::max(target, stream->bound_start);
    if (target != stream->position)
        Self(stream)->eos = FALSE;
    stream->position = target;
    return target;
}

gint64 Tell(GMimeStream* stream)
{
    return stream->position;
}

gint64 Length(GMimeStream* stream)
{
    const gint64 end = End(stream);
    return end < stream->bound_start ? -1 : end - stream->bound_start;
}

GMimeStream* NewOnDescriptor(int fd, gboolean owner, gint64 start, gint64 end)
{
    auto* stream = static_cast<CancellableFileStream*>(g_object_new(cancellable_file_stream_get_type(), nullptr));
    stream->fd = fd;
    stream->owner = owner;
    g_mime_stream_construct(GMIME_STREAM(stream), start, end);
    return GMIME_STREAM(stream);
}

// The substream keeps this stream, and so the descriptor, alive (GMime holds it as its super stream).
GMimeStream* Substream(GMimeStream* stream, gint64 start, gint64 end)
{
    return NewOnDescriptor(Self(stream)->fd, FALSE, start, end);
}

void Finalize(GObject* object)
{
    auto* stream = reinterpret_cast<CancellableFileStream*>(object);
    if (stream->owner && stream->fd >= 0)
        ::close(stream->fd);
    G_OBJECT_CLASS(cancellable_file_stream_parent_class)->finalize(object);
}

}  // namespace

static void cancellable_file_stream_class_init(CancellableFileStreamClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    GMimeStreamClass* stream = GMIME_STREAM_CLASS(klass);
    stream->read = Read;
    stream->write = Write;
    stream->flush = Flush;
    stream->close = Close;
    stream->eos = Eos;
    stream->reset = Reset;
    stream->seek = Seek;
    stream->tell = Tell;
    stream->length = Length;
    stream->substream = Substream;
}

static void cancellable_file_stream_init(CancellableFileStream* stream)
{
    stream->fd = -1;
    stream->owner = FALSE;
    stream->eos = FALSE;
}

GMimeStream* NewCancellableFileStream(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    return fd < 0 ? nullptr : NewOnDescriptor(fd, TRUE, 0, -1);
}
