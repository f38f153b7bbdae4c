#include "TempDir.h"

#include "NativePath.h"
#include "Text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zoztest-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    if (!m_path.empty()) {
        // Give back permissions a test took away so everything can be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 m_path, std::filesystem::directory_options::skip_permission_denied, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (!it->is_symlink(ignored) && it->is_directory(ignored))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
}

std::u16string TempDir::Path16() const
{
    return PathFromNative(m_path);
}

std::string TempDir::Join(std::string_view relative) const
{
    return m_path + "/" + std::string(relative);
}

std::string TempDir::Write(std::string_view relative, std::string_view bytes) const
{
    const std::filesystem::path path = Join(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::string TempDir::MakeDir(std::string_view relative) const
{
    const std::string path = Join(relative);
    std::filesystem::create_directories(path);
    return path;
}

std::u16string U16(std::string_view utf8)
{
    return PathFromNative(utf8);
}

std::string U8(std::u16string_view text)
{
    return text::ToUtf8(text);
}
