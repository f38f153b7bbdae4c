#include "preview/mailcomponent/TnefReader.h"

#include "mailread/AnsiCodePage.h"
#include "preview/mailcomponent/CompressedRtf.h"
#include "preview/mailcomponent/MessageContent.h"
#include "preview/mailcomponent/MimeText.h"
#include "preview/mailcomponent/RtfHtml.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint32_t kSignature = 0x223E9F78;
constexpr unsigned kAttachmentLevel = 2;

// Attribute ids, with their type in the high word.
constexpr std::uint32_t kOemCodePage = 0x00069007;
constexpr std::uint32_t kMessageProperties = 0x00069003;
constexpr std::uint32_t kAttachRendData = 0x00069002;  // starts each attachment
constexpr std::uint32_t kAttachTitle = 0x00018010;
constexpr std::uint32_t kAttachData = 0x0006800F;
constexpr std::uint32_t kAttachmentProperties = 0x00069005;

// Property types and ids.
constexpr std::uint16_t kMultiValued = 0x1000;
constexpr std::uint16_t kLong = 0x0003;
constexpr std::uint16_t kString8 = 0x001E;
constexpr std::uint16_t kUnicode = 0x001F;
constexpr std::uint16_t kObject = 0x000D;
constexpr std::uint16_t kBinary = 0x0102;
constexpr std::uint16_t kFirstNamedId = 0x8000;
constexpr std::uint16_t kAttachDataObject = 0x3701;
constexpr std::uint16_t kAttachLongFileName = 0x3707;
constexpr std::uint16_t kBodyHtml = 0x1013;
constexpr std::uint16_t kRtfCompressed = 0x1009;
constexpr std::uint16_t kInternetCodePage = 0x3FDE;

constexpr unsigned kUtf8CodePage = 65001;

// Little-endian fields read off the front of a byte range; a read past its end fails.
class Fields {
public:
    explicit Fields(std::string_view bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_bytes.empty(); }
    bool take(std::size_t size, std::string_view& field)
    {
        if (size > m_bytes.size())
            return false;
        field = m_bytes.substr(0, size);
        m_bytes.remove_prefix(size);
        return true;
    }
    bool skip(std::size_t size)
    {
        std::string_view ignored;
        return take(size, ignored);
    }
    bool number(std::size_t size, std::uint32_t& value)
    {
        std::string_view field;
        if (!take(size, field))
            return false;
        value = 0;
        for (std::size_t i = size; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(field[i]);
        return true;
    }
    // Values in property lists are padded to four bytes; the padding may be missing at the end.
    void skipPadding(std::size_t size) { m_bytes.remove_prefix(std::min((4 - size % 4) % 4, m_bytes.size())); }

private:
    std::string_view m_bytes;
};

struct Attribute {
    unsigned level = 0;
    std::uint32_t id = 0;
    std::string_view data;
};

// The part's attributes in order; false (with the list unfinished) when the bytes are not TNEF
// or an attribute runs past their end. Checksums are not held against the data: the framing
// alone says where each attribute is.
bool readAttributes(std::string_view tnef, std::vector<Attribute>& attributes)
{
    Fields fields(tnef);
    std::uint32_t signature = 0;
    if (!fields.number(4, signature) || signature != kSignature || !fields.skip(2))
        return false;
    while (!fields.atEnd()) {
        Attribute attribute;
        std::uint32_t level = 0;
        std::uint32_t size = 0;
        if (!fields.number(1, level) || !fields.number(4, attribute.id) || !fields.number(4, size) ||
            !fields.take(size, attribute.data) || !fields.skip(2))
            return false;
        attribute.level = level;
        attributes.push_back(attribute);
    }
    return true;
}

struct Property {
    std::uint16_t type = 0;  // without the multi-valued flag
    std::uint16_t id = 0;
    std::string_view value;  // the first value
};

// Bytes a value of a fixed-size type takes in a property list; 0 for one of variable size,
// and for a type this reader does not know (after which nothing more can be read).
std::size_t fixedSize(std::uint16_t type)
{
    switch (type) {
    case 0x0002:  // 16-bit integer, padded
    case 0x0003:  // 32-bit integer
    case 0x0004:  // 32-bit float
    case 0x000A:  // error code
    case 0x000B:  // boolean, padded
        return 4;
    case 0x0005:  // 64-bit float
    case 0x0006:  // currency
    case 0x0007:  // application time
    case 0x0014:  // 64-bit integer
    case 0x0040:  // time
        return 8;
    case 0x0048:  // GUID
        return 16;
    default:
        return 0;
    }
}

bool isVariableSize(std::uint16_t type)
{
    return type == kString8 || type == kUnicode || type == kBinary || type == kObject;
}

// The properties of an attMAPIProps or attAttachment attribute with ids below the named range,
// up to the first that cannot be read.
std::vector<Property> readProperties(std::string_view block)
{
    std::vector<Property> properties;
    Fields fields(block);
    std::uint32_t count = 0;
    if (!fields.number(4, count))
        return properties;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t type = 0;
        std::uint32_t id = 0;
        if (!fields.number(2, type) || !fields.number(2, id))
            break;
        if (id >= kFirstNamedId) {
            // A named property: its GUID, then a number (kind 0) or a UTF-16 name (kind 1).
            std::uint32_t kind = 0;
            std::uint32_t nameSize = 0;
            if (!fields.skip(16) || !fields.number(4, kind) || kind > 1)
                break;
            if (kind == 0 && !fields.skip(4))
                break;
            if (kind == 1 && !(fields.number(4, nameSize) && fields.skip(nameSize)))
                break;
            if (kind == 1)
                fields.skipPadding(nameSize);
        }
        Property property{static_cast<std::uint16_t>(type & ~kMultiValued), static_cast<std::uint16_t>(id), {}};
        const bool variable = isVariableSize(property.type);
        const std::size_t size = fixedSize(property.type);
        if (!variable && size == 0)
            break;
        std::uint32_t values = 1;
        if ((variable || (type & kMultiValued) != 0) && !fields.number(4, values))
            break;
        bool read = true;
        for (std::uint32_t v = 0; v < values && read; ++v) {
            std::uint32_t valueSize = static_cast<std::uint32_t>(size);
            std::string_view value;
            read = (!variable || fields.number(4, valueSize)) && fields.take(valueSize, value);
            if (variable)
                fields.skipPadding(valueSize);
            if (v == 0)
                property.value = value;
        }
        if (!read)
            break;
        if (id < kFirstNamedId)
            properties.push_back(property);
    }
    return properties;
}

const Property* findProperty(const std::vector<Property>& properties, std::uint16_t type, std::uint16_t id)
{
    for (const Property& property : properties) {
        if (property.type == type && property.id == id)
            return &property;
    }
    return nullptr;
}

std::uint32_t le32(std::string_view bytes)
{
    Fields fields(bytes);
    std::uint32_t value = 0;
    return fields.number(4, value) ? value : 0;
}

// The iconv name of a Windows code page; Windows-1252 for one this program does not know.
std::string charsetOf(unsigned codePage)
{
    if (codePage == kUtf8CodePage)
        return "utf-8";
    const AnsiCodePage* known = AnsiCodePage::forCodePage(codePage);
    return known ? known->charsetName() : std::string("windows-1252");
}

// The charset of the part's 8-bit texts (its OEM code page attribute), Windows-1252 without one.
std::string partCharset(const std::vector<Attribute>& attributes)
{
    for (const Attribute& attribute : attributes) {
        if (attribute.level != kAttachmentLevel && attribute.id == kOemCodePage && attribute.data.size() >= 4)
            return charsetOf(le32(attribute.data));
    }
    return charsetOf(AnsiCodePage::kWestern);
}

std::string_view untilNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

std::string textOf(std::string_view bytes, const std::string& charset)
{
    return convertToUtf8(untilNul(bytes), charset.c_str(), charset);
}

// What an attachment's attributes say, as they come.
struct FileAttributes {
    std::string name;
    std::string longName;
    std::string_view data;
    bool hasData = false;
};

void readAttachmentProperties(std::string_view block, const std::string& charset, FileAttributes& file)
{
    for (const Property& property : readProperties(block)) {
        if (property.id == kAttachLongFileName && property.type == kUnicode) {
            // UTF-16 up to its first NUL unit.
            const std::string_view wide = property.value;
            std::size_t units = 0;
            while (units * 2 + 1 < wide.size() && (wide[units * 2] || wide[units * 2 + 1]))
                ++units;
            file.longName = convertToUtf8(wide.substr(0, units * 2), "utf-16le", charset);
        } else if (property.id == kAttachLongFileName && property.type == kString8) {
            file.longName = textOf(property.value, charset);
        } else if (property.id == kAttachDataObject && (property.type == kObject || property.type == kBinary) &&
                   !property.value.empty()) {
            file.data = property.value;
            file.hasData = true;
        }
    }
}

}  // namespace

bool TnefReader::isTnefPart(const std::string& mimeType, const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return mimeType == "application/ms-tnef" || mimeType == "application/vnd.ms-tnef" || lower == "winmail.dat";
}

std::vector<TnefReader::File> TnefReader::readFiles(std::string_view tnefBytes)
{
    std::vector<Attribute> attributes;
    if (!readAttributes(tnefBytes, attributes))
        return {};
    const std::string charset = partCharset(attributes);
    std::vector<FileAttributes> found;
    for (const Attribute& attribute : attributes) {
        if (attribute.level != kAttachmentLevel)
            continue;
        if (attribute.id == kAttachRendData || found.empty())
            found.emplace_back();
        FileAttributes& file = found.back();
        if (attribute.id == kAttachTitle) {
            file.name = textOf(attribute.data, charset);
        } else if (attribute.id == kAttachData && !file.hasData) {
            file.data = attribute.data;
            file.hasData = true;
        } else if (attribute.id == kAttachmentProperties) {
            readAttachmentProperties(attribute.data, charset, file);
        }
    }
    std::vector<File> files;
    for (const FileAttributes& file : found) {
        if (file.hasData)
            files.push_back({file.longName.empty() ? file.name : file.longName, std::string(file.data)});
    }
    return files;
}

std::string TnefReader::readBodyHtml(std::string_view tnefBytes)
{
    std::vector<Attribute> attributes;
    if (!readAttributes(tnefBytes, attributes))
        return {};
    std::vector<Property> properties;
    for (const Attribute& attribute : attributes) {
        if (attribute.level != kAttachmentLevel && attribute.id == kMessageProperties)
            properties = readProperties(attribute.data);
    }
    const Property* html = findProperty(properties, kBinary, kBodyHtml);
    if (!html)
        html = findProperty(properties, kString8, kBodyHtml);
    if (html && !untilNul(html->value).empty()) {
        const Property* codePage = findProperty(properties, kLong, kInternetCodePage);
        return textOf(html->value, codePage ? charsetOf(le32(codePage->value)) : partCharset(attributes));
    }
    const Property* compressed = findProperty(properties, kBinary, kRtfCompressed);
    std::string rtf;
    if (!compressed || !decompressRtf(compressed->value, MessageContent::kMaxBodyBytes, rtf))
        return {};
    return htmlFromRtf(rtf);
}
