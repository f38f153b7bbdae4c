/*
 * Parses arbitrary text as a date header into a fresh record.
 */
#include "tests/support/FuzzText.h"
#include "mailread/MessageDates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MessageHeader record;
    parseDateHeader(record, fuzzText(data, size));
    return 0;
}
