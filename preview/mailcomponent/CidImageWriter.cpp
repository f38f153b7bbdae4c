/*
 * Turns cid: references into relative URLs of files written on demand. rewrite() passes each
 * referenced Content-ID to urlFor(), which builds the index of parts on its first call and hands
 * the part found to urlForImage(); that checks the type, looks in the URL cache and only then has
 * writeImage() decode and write. An empty string means "no URL" at each step and leaves the
 * reference as it stands. The index, the cache and the file and byte counts live as long as the
 * writer, so repeated calls share them.
 */
#include "preview/mailcomponent/CidImageWriter.h"

#include "base/FileWrite.h"
#include "preview/mailcomponent/CidReferences.h"
#include "preview/mailcomponent/MimeText.h"

#include <string_view>
#include <utility>
#include <vector>

namespace {

// Nesting deeper than this is not searched for Content-IDs.
constexpr int kMaxDepth = 64;

bool isImage(GMimeObject* object)
{
    GMimeContentType* type = g_mime_object_get_content_type(object);
    return GMIME_IS_PART(object) && type && g_mime_content_type_is_type(type, "image", "*");
}

std::string imageExtension(GMimeObject* image)
{
    // File names take their extension from this table, not from the message's own text; a subtype
    // not listed, such as jxl, gives ".bin".
    static const std::pair<const char*, const char*> kExtensions[] = {
        {"png", ".png"},   {"jpeg", ".jpg"},     {"jpg", ".jpg"},    {"pjpeg", ".jpg"},
        {"gif", ".gif"},   {"webp", ".webp"},    {"bmp", ".bmp"},    {"x-bmp", ".bmp"},
        {"x-ms-bmp", ".bmp"}, {"svg+xml", ".svg"}, {"avif", ".avif"}, {"apng", ".png"},
        {"tiff", ".tif"},  {"x-icon", ".ico"},   {"vnd.microsoft.icon", ".ico"},
    };
    const char* subtype = g_mime_content_type_get_media_subtype(g_mime_object_get_content_type(image));
    for (const auto& [name, extension] : kExtensions) {
        if (subtype && g_ascii_strcasecmp(subtype, name) == 0)
            return extension;
    }
    return ".bin";
}

}  // namespace

CidImageWriter::CidImageWriter(GMimeObject* root, const std::string& messagePath) : m_root(root)
{
    // For "/tmp/a.eml" the folder is "/tmp/" and the name "a.eml"; without a slash the folder is
    // empty.
    std::size_t slash = messagePath.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    m_folder = messagePath.substr(0, nameStart);
    m_fileName = messagePath.substr(nameStart);
}

void CidImageWriter::rewrite(std::string& html)
{
    rewriteCidReferences(html, [this](const std::string& contentId) { return urlFor(contentId); });
}

std::string CidImageWriter::urlFor(const std::string& contentId)
{
    indexContentIds();
    auto part = m_partsById.find(contentId);
    return part == m_partsById.end() ? std::string() : urlForImage(part->second);
}

std::string CidImageWriter::urlForImage(GMimeObject* part)
{
    if (!isImage(part))
        return {};
    auto known = m_urls.find(part);
    if (known != m_urls.end())
        return known->second;
    std::string url = writeImage(GMIME_PART(part));
    // An empty URL is stored too, so a part that could not be written is not decoded again at its
    // next reference.
    m_urls.emplace(part, url);
    return url;
}

// Content-IDs of every part of the message proper, not of enclosed messages; the first in MIME order wins.
void CidImageWriter::indexContentIds()
{
    if (m_indexed)
        return;
    m_indexed = true;
    std::vector<std::pair<GMimeObject*, int>> stack{{m_root, 0}};
    while (!stack.empty()) {
        auto [object, depth] = stack.back();
        stack.pop_back();
        if (!object || depth > kMaxDepth)
            continue;
        const char* id = g_mime_object_get_content_id(object);
        if (id && *id)
            m_partsById.emplace(id, object);
        if (!GMIME_IS_MULTIPART(object))
            continue;
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        // Pushed last to first, so the stack gives the first child back first; emplace keeps an
        // existing entry, which lets the earliest part win.
        for (int i = g_mime_multipart_get_count(multipart) - 1; i >= 0; --i)
            stack.emplace_back(g_mime_multipart_get_part(multipart, i), depth + 1);
    }
}

// The relative URL of the written file, or "" when nothing was written.
std::string CidImageWriter::writeImage(GMimePart* part)
{
    // Decoded block by block and given up once past the room left, so a huge image is never held whole.
    std::string bytes;
    if (m_fileName.empty() || m_filesTried >= kMaxFiles || !decodePartBytes(part, kMaxBytes - m_bytesWritten, bytes))
        return {};
    // Counted before the write, so a name already taken uses up its number: after a failure at
    // "a.eml.1.png" the next image tries number 2.
    ++m_filesTried;
    std::string name = m_fileName + "." + std::to_string(m_filesTried) + imageExtension(GMIME_OBJECT(part));
    if (!writeNewFile(m_folder + name, bytes, nullptr, 0600))
        return {};
    m_bytesWritten += bytes.size();
    return percentEncodeUrlPath(name);
}
