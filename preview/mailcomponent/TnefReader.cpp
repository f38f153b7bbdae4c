#include "preview/mailcomponent/TnefReader.h"

#include "base/QuietStdout.h"
#include "mailread/AnsiCodePage.h"
#include "preview/mailcomponent/MimeText.h"
#include "preview/mailcomponent/RtfHtml.h"
#include "preview/mailcomponent/TnefReadCache.h"

// The library's header declares C functions without saying so.
extern "C" {
#include <ytnef.h>
}

#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

constexpr unsigned kUtf8CodePage = 65001;

std::string bytesOf(const variableLength& value)
{
    if (!value.data || value.size <= 0)
        return {};
    return std::string(reinterpret_cast<const char*>(value.data), static_cast<std::size_t>(value.size));
}

std::string textOf(const variableLength& value)
{
    std::string text = bytesOf(value);
    const std::size_t end = text.find('\0');
    return end == std::string::npos ? text : text.substr(0, end);
}

variableLength* findProperty(MAPIProps& properties, unsigned type, unsigned id)
{
    variableLength* value = MAPIFindProperty(&properties, PROP_TAG(type, id));
    return value == MAPI_UNDEFINED ? nullptr : value;
}

// The iconv name of a Windows code page; Windows-1252 for one this program does not know.
std::string charsetOf(unsigned codePage)
{
    if (codePage == kUtf8CodePage)
        return "utf-8";
    const AnsiCodePage* known = AnsiCodePage::forCodePage(codePage);
    return known ? known->charsetName() : std::string("windows-1252");
}

// The code page the part's 8-bit texts are stored in (its OEM code page attribute).
unsigned partCodePage(const TNEFStruct& tnef)
{
    if (!tnef.CodePage.data || tnef.CodePage.size < 4)
        return AnsiCodePage::kWestern;
    const BYTE* data = tnef.CodePage.data;
    return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<unsigned>(data[3]) << 24);
}

std::string fileNameOf(Attachment& attachment, const std::string& charset)
{
    if (variableLength* wide = findProperty(attachment.MAPI, PT_UNICODE, PR_ATTACH_LONG_FILENAME)) {
        std::string name = convertToUtf8(bytesOf(*wide), "utf-16le", charset);
        name = name.substr(0, name.find('\0'));
        if (!name.empty())
            return name;
    }
    std::string name;
    if (variableLength* longName = findProperty(attachment.MAPI, PT_STRING8, PR_ATTACH_LONG_FILENAME))
        name = textOf(*longName);
    if (name.empty())
        name = textOf(attachment.Title);
    return convertToUtf8(name, charset.c_str(), charset);
}

// The HTML body: PR_BODY_HTML in the message's Internet code page (else the part's), or the
// HTML a compressed RTF body holds.
std::string bodyHtmlOf(TNEFStruct& tnef, const std::string& charset)
{
    variableLength* html = findProperty(tnef.MapiProperties, PT_BINARY, PR_BODY_HTML);
    if (!html)
        html = findProperty(tnef.MapiProperties, PT_STRING8, PR_BODY_HTML);
    if (html) {
        std::string htmlCharset = charset;
        if (variableLength* cpid = findProperty(tnef.MapiProperties, PT_LONG, PR_INTERNET_CPID);
            cpid && cpid->data && cpid->size >= 4)
            htmlCharset = charsetOf(cpid->data[0] | (cpid->data[1] << 8) | (cpid->data[2] << 16));
        const std::string text = textOf(*html);
        if (!text.empty())
            return convertToUtf8(text, htmlCharset.c_str(), htmlCharset);
    }
    variableLength* compressed = findProperty(tnef.MapiProperties, PT_BINARY, PR_RTF_COMPRESSED);
    if (!compressed)
        return {};
    int size = 0;
    BYTE* rtf = DecompressRTF(compressed, &size);
    if (!rtf)
        return {};
    std::string body = htmlFromRtf(std::string_view(reinterpret_cast<const char*>(rtf), size > 0 ? size : 0));
    std::free(rtf);
    return body;
}

}  // namespace

bool TnefReader::isTnefPart(const std::string& mimeType, const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return mimeType == "application/ms-tnef" || mimeType == "application/vnd.ms-tnef" || lower == "winmail.dat";
}

std::vector<TnefReader::File> TnefReader::readFiles(const std::string& tnefBytes)
{
    return read(tnefBytes).files;
}

TnefReader::Content TnefReader::read(const std::string& tnefBytes)
{
    Content content;
    if (tnefBytes.empty())
        return content;
    if (const Content* known = TnefReadCache::find(tnefBytes))
        return *known;
    auto tnef = std::make_unique<TNEFStruct>();
    TNEFInitialize(tnef.get());
    tnef->Debug = 0;
    std::string copy = tnefBytes;  // the parser takes a writable buffer
    int parsed = -1;
    {
        // The parser prints what it refuses on standard output; one parse at a time keeps it quiet.
        static std::mutex oneParse;
        const std::lock_guard lock(oneParse);
        const QuietStdout quiet;
        parsed = TNEFParseMemory(reinterpret_cast<BYTE*>(copy.data()), static_cast<long>(copy.size()), tnef.get());
        if (parsed == 0)
            content.bodyHtml = bodyHtmlOf(*tnef, charsetOf(partCodePage(*tnef)));
    }
    if (parsed == 0) {
        const std::string charset = charsetOf(partCodePage(*tnef));
        for (Attachment* attachment = tnef->starting_attach.next; attachment; attachment = attachment->next) {
            if (!attachment->FileData.data)
                continue;
            content.files.push_back({fileNameOf(*attachment, charset), bytesOf(attachment->FileData)});
        }
    }
    TNEFFree(tnef.get());
    TnefReadCache::keep(tnefBytes, content);
    return content;
}
