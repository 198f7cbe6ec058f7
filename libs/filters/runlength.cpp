/*
 * Expands run-length data: each length byte announces literal bytes, one byte to repeat, or the
 * end. Room is asked for before each run is written, and a truncated run returns what was decoded
 * so far with the error.
 */
#include "filters/runlength.hpp"

#include <algorithm>

#include "filters/bounded_output.hpp"

namespace ts::filters {

namespace {

constexpr std::string_view kRunLength = "RunLengthDecode";

}  // namespace

StepResult runlength_decode(ByteSpan input, std::size_t limit) {
    Bytes out = bounded_buffer(saturating_mul(input.size(), 2), limit);
    std::size_t pos = 0;
    while (pos < input.size()) {
        const unsigned length = input[pos++];
        if (length == 128) break;
        if (length < 128) {
            // Lengths 0 to 127 stand for 1 to 128 literal bytes. If fewer remain, those are still
            // copied before the failure is returned.
            const std::size_t wanted = length + 1;
            const std::size_t count = std::min(wanted, input.size() - pos);
            if (!make_room(out, count, limit)) return limit_failure(limit);
            out.insert(out.end(), input.begin() + pos, input.begin() + pos + count);
            pos += count;
            if (count < wanted) {
                return step_failed(FilterError::corrupt(kRunLength, "truncated literal run"),
                                   std::move(out));
            }
        } else {
            if (pos == input.size()) {
                return step_failed(FilterError::corrupt(kRunLength, "truncated repeat run"),
                                   std::move(out));
            }
            // 129 gives 128 copies and 255 gives 2.
            if (!make_room(out, 257 - length, limit)) return limit_failure(limit);
            out.insert(out.end(), 257 - length, input[pos++]);
        }
    }
    return out;
}

}  // namespace ts::filters
