/*
 * Recognises pseudo file systems by looking up a descriptor's type number in a fixed list. The
 * number comes through a replaceable function pointer, held atomically so that it can be swapped
 * while other threads read it.
 */
#include "base/PseudoFileSystems.h"

#include <algorithm>
#include <array>
#include <atomic>

#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

constexpr uint64_t kConfigFsMagic = 0x62656570;  // not in <linux/magic.h>
constexpr uint64_t kFuseControlMagic = 0x65735543;
constexpr uint64_t kMessageQueueMagic = 0x19800202;

constexpr std::array<uint64_t, 14> kPseudoTypes = {
    PROC_SUPER_MAGIC, SYSFS_MAGIC,      DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC,
    DEBUGFS_MAGIC,    TRACEFS_MAGIC,    SECURITYFS_MAGIC,   PSTOREFS_MAGIC,     BPF_FS_MAGIC,
    kConfigFsMagic,   kFuseControlMagic, kMessageQueueMagic, HUGETLBFS_MAGIC,
};

bool systemFileSystemType(int descriptor, uint64_t& type)
{
    struct statfs info {};
    if (fstatfs(descriptor, &info) != 0)
        return false;
    // Going through 32 unsigned bits prevents sign extension, which would keep types with the top
    // bit set from matching the list.
    type = static_cast<uint64_t>(static_cast<uint32_t>(info.f_type));
    return true;
}

std::atomic<FileSystemTypeReader> g_reader{&systemFileSystemType};

}  // namespace

bool isPseudoFileSystemType(uint64_t type)
{
    return std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end();
}

bool isOnPseudoFileSystem(int descriptor)
{
    uint64_t type = 0;
    return g_reader.load()(descriptor, type) && isPseudoFileSystemType(type);
}

FileSystemTypeReader replaceFileSystemTypeReader(FileSystemTypeReader reader)
{
    // A null reader restores the system's, so the pointer called above is never null.
    return g_reader.exchange(reader ? reader : &systemFileSystemType);
}
