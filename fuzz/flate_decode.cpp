// Flate decoding of arbitrary bytes, the same bytes read piece by piece
// through scan_flate, and their round trip through flate_encode.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "filters/flate.hpp"
#include "filters/testing/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::filters;
    const ByteSpan input(data, size);
    const auto decoded = flate_decode(input, testing::kFuzzLimit);
    testing::check_step(decoded);

    Bytes scanned;
    const bool stopped = scan_flate(input, testing::kFuzzLimit, [&](ByteSpan piece) {
        scanned.insert(scanned.end(), piece.begin(), piece.end());
        return true;
    });
    if (stopped || scanned.size() > testing::kFuzzLimit) std::abort();
    // Whole or damaged data reads alike both ways; past the limit, or when
    // both readings of a header that only looked valid fail, the scan may
    // have handed on what decoding then dropped.
    if (decoded && scanned != *decoded) std::abort();
    if (!decoded && decoded.error().error.kind == FilterError::Kind::Corrupt &&
        !decoded.error().partial.empty() && scanned != decoded.error().partial) {
        std::abort();
    }

    auto round_trip = flate_decode(flate_encode(input), size);
    if (!round_trip || !std::equal(round_trip->begin(), round_trip->end(), data, data + size)) {
        std::abort();
    }
    return 0;
}
