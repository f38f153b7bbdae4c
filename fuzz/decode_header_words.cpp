#include "FuzzText.h"
#include "HeaderWords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecodeHeaderWords(FuzzText(data, size));
    return 0;
}
