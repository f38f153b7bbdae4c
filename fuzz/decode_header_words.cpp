/*
 * Runs the header word decoder on arbitrary text, ignoring its result.
 */
#include "tests/support/FuzzText.h"
#include "mailread/HeaderWords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    decodeHeaderWords(fuzzText(data, size));
    return 0;
}
