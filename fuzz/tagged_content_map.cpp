// Random PDF bytes through the tagged-content map with every type chosen.
#include "engine/tagged_content_map.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = ts::cos::share_bytes(ts::cos::Bytes(data, data + size));
    (void)ts::engine::tagged_content_map(bytes, std::nullopt, {true, true, true});
    return 0;
}
