#pragma once
// Four floats side by side, for the few passes of assembly that compare one
// value against many neighbours at once.
#include <cstdint>
#if defined(__SSE__)
#include <immintrin.h>
#endif

namespace ts::text {

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));

// Bit k set where lane k of `mask` is set (all ones); one instruction where
// the processor has it.
inline std::uint32_t lane_bits(LaneMask mask) {
#if defined(__SSE__)
    return static_cast<std::uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(mask)));
#else
    return static_cast<std::uint32_t>((mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) |
                                      (mask[3] & 8));
#endif
}

}  // namespace ts::text
