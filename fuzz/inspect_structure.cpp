// The whole structure inspection over arbitrary bytes. The first byte picks
// the password: odd bytes try "u" (the user password of the encrypted
// seeds), even bytes none.
#include <cstddef>
#include <cstdint>

#include "inspect/structure_inspection.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::optional<std::string> password =
        data[0] & 1 ? std::optional<std::string>("u") : std::nullopt;
    const ts::cos::SharedBytes bytes = ts::cos::share_bytes(ts::cos::Bytes(data + 1, data + size));
    auto summary = ts::inspect::inspect_structure(bytes, password);
    if (summary && summary->pages.empty()) __builtin_trap();
    return 0;
}
