/*
 * Saves $TMPDIR, redirects it for the whole process, and on destruction restores or unsets it;
 * objects that overlap must be destroyed in reverse order of creation.
 */
#include "tests/preview/rendering/TempFolderEnvironment.h"

#include <unistd.h>

#include <cstdlib>

TempFolderEnvironment::TempFolderEnvironment()
{
    if (const char* previous = std::getenv("TMPDIR"))
        m_previous = previous;
    ::setenv("TMPDIR", m_dir.path().c_str(), 1);
}

TempFolderEnvironment::~TempFolderEnvironment()
{
    if (m_previous)
        ::setenv("TMPDIR", m_previous->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

std::string TempFolderEnvironment::privateFolderName() const
{
    return "zozadizuv-" + std::to_string(::getuid());
}
