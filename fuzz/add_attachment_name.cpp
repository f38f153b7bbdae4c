#include "AttachmentNames.h"
#include "FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ST_EML_HEADER_INFO record;
    const std::u16string value = FuzzText(data, size);
    AddAttachmentName(record, value);
    AddAttachmentName(record, value);  // the second time is a duplicate
    return 0;
}
