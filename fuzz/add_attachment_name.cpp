#include "mailread/AttachmentNames.h"
#include "tests/support/FuzzText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MessageHeader record;
    const std::u16string value = fuzzText(data, size);
    addAttachmentName(record, value);
    const std::u16string once = record.attachments;
    addAttachmentName(record, value);  // the second time is a duplicate and adds nothing
    if (record.attachments != once)
        std::abort();
    return 0;
}
