#pragma once

#include <gmime/gmime.h>

#include <cstddef>
#include <string>
#include <unordered_map>

// Makes the images an HTML body shows by "cid:" URLs visible in a page written
// beside the message file: each image part referenced is decoded into its own
// file there, named after the message file ("<name>.<n>.<ext>"), once however
// often it is referenced, and the references become the relative file names.
// A part that is not an image, a name already taken, or a message over the
// limits of files and bytes keeps its reference as it was.
class CidImageWriter {
public:
    static constexpr int kMaxFiles = 500;
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

    // `root` is the message's top part, which must outlive the writer.
    CidImageWriter(GMimeObject* root, const std::string& messagePath);

    void rewrite(std::string& html);
    // The relative URL of `part` written as a file when it is an image; "" otherwise.
    std::string urlForImage(GMimeObject* part);

private:
    std::string urlFor(const std::string& contentId);
    void indexContentIds();
    std::string writeImage(GMimePart* part);

    GMimeObject* m_root;
    std::string m_folder;    // the message file's folder with its "/", or "" for the current one
    std::string m_fileName;  // the message file's own name
    bool m_indexed = false;
    std::unordered_map<std::string, GMimeObject*> m_partsById;  // the first part of each Content-ID
    std::unordered_map<GMimeObject*, std::string> m_urls;       // "" for a part not written
    int m_filesTried = 0;
    std::size_t m_bytesWritten = 0;
};
