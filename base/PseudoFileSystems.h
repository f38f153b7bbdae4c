#pragma once

#include <cstdint>

// The kernel's pseudo file systems (proc, sysfs, devpts, cgroup, debugfs, ...):
// their folders show processes and devices, not files, and lead back into the
// real tree (/proc/<pid>/cwd, /proc/<pid>/root), so a folder search stays out.
// devtmpfs reports the tmpfs type and cannot be told from /tmp by its type.

// True for the file system types, as statfs reports them, that are pseudo file systems.
bool isPseudoFileSystemType(uint64_t type);
// True when the open folder `descriptor` lies on a pseudo file system; false
// also when its type cannot be read.
bool isOnPseudoFileSystem(int descriptor);

// How the file system type of an open descriptor is read (fstatfs); tests
// replace it to stand a temporary folder in for a pseudo file system.
using FileSystemTypeReader = bool (*)(int descriptor, uint64_t& type);
// Installs `reader` (null: the system's) and returns the one it replaces.
FileSystemTypeReader replaceFileSystemTypeReader(FileSystemTypeReader reader);
