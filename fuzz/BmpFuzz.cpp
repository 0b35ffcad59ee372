// Feeds arbitrary bytes to the bitmap reader: a picture must come out whole or not at all.
#include "platform/Bmp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::optional<platform::Picture> pic = platform::DecodeBmp(bytes);
    if (pic && !pic->Valid()) std::abort();
    return 0;
}
