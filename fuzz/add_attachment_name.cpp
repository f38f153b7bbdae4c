#include "mailread/AttachmentNames.h"
#include "tests/support/FuzzText.h"

extern "C" int llvmFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MessageHeader record;
    const std::u16string value = fuzzText(data, size);
    addAttachmentName(record, value);
    addAttachmentName(record, value);  // the second time is a duplicate
    return 0;
}
