// Hostile /Contents text: decoded as hexadecimal, or refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sign/byte_range.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = ts::sign::decode_signature_contents(ts::sign::ByteView(data, size));
    if (decoded && decoded->size() > size / 2 + 1) std::abort();
    return 0;
}
