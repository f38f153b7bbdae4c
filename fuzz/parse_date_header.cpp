#include "FuzzText.h"
#include "MessageDates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ST_EML_HEADER_INFO record;
    ParseDateHeader(record, FuzzText(data, size));
    return 0;
}
