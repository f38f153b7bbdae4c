#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Writing to a file descriptor and to new files: the counterpart of the reading in LargeFileReader.

// Writes every byte, continuing after short writes and interrupted calls; false on the first failure.
bool writeAll(int handle, std::string_view bytes);

// Copies the first `size` bytes of `input` (fewer when it ends sooner) to `output`. The kernel
// moves the bytes (copy_file_range) where it can, at half the cost of reading and writing them
// here; where it cannot, the rest is read and written. Interrupted calls are retried. 0 when
// done or when a set `cancel` stopped it, else the errno value of the failure.
int copyBytes(int input, int output, std::uint64_t size, const std::atomic<bool>* cancel = nullptr);

// Creates a new file at `path` (never over anything, never through a link; `mode` before the
// umask) and lets `fill` write it through its descriptor; `fill` returns 0 or the errno value of
// its failure. When creating, filling or closing fails, the file is removed and `error` is set.
bool writeNewFile(const std::string& path, int mode, int* error, const std::function<int(int handle)>& fill);
// The same for bytes in memory.
bool writeNewFile(const std::string& path, std::string_view bytes, int* error, int mode);
// The same for the regular file open at `input` (as long as it is now; `input` stays open). Anything
// but a regular file is refused (EISDIR, EINVAL); an `input` below 0 fails with errno's value.
bool copyOpenFileToNew(int input, const std::string& path, int mode, int* error);
