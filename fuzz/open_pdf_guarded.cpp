// The reopen check over arbitrary bytes; the first byte is the expected
// page count.
#include <cstddef>
#include <cstdint>

#include "inspect/structure_inspection.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const ts::cos::SharedBytes bytes = ts::cos::share_bytes(ts::cos::Bytes(data + 1, data + size));
    (void)ts::inspect::open_pdf_guarded(bytes, std::nullopt, data[0]);
    return 0;
}
