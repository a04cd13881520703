#include "fuzz_targets.h"

// libFuzzer's entry point for one target, chosen at compile time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return HOARDWICK_FUZZ_FUNCTION(data, size);
}
