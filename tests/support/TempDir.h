#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

// A private temporary folder for one test, removed with everything below it
// (links are removed, never followed; trees of any depth, through folder
// handles) when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::u16string path16() const;
    // `relative` may hold "/" separators; missing parent folders are made.
    std::string write(std::string_view relative, std::string_view bytes) const;
    std::string makeDir(std::string_view relative) const;
    std::string join(std::string_view relative) const;
    // A chain of `depth` folders named `name`, each inside the one before,
    // below `relative` (made if missing). It is made through folder handles,
    // so it may reach past the longest path the system opens; a file
    // `fileName` holding `bytes` goes into the folders at `fileLevels` (1 is
    // the first). Returns the chain's paths, first to last.
    std::vector<std::string> makeDeepChain(std::string_view relative, const std::string& name, int depth,
                                           const std::set<int>& fileLevels, const std::string& fileName,
                                           std::string_view bytes) const;

private:
    std::string m_path;
};

std::u16string U16(std::string_view utf8);  // UTF-8 literal to UTF-16 (paths use the lossless rule)
std::string U8(std::u16string_view text);   // for readable assertion messages
std::string readFileBytes(const std::string& path);  // empty when it cannot be read
