#pragma once
// Float helpers of text geometry: a minimum or maximum ignores an undefined
// (NaN) operand, and float sort keys compare by the IEEE 754 total order, so
// that damaged coordinates never break a sort.
#include <bit>
#include <cmath>
#include <cstdint>

namespace ts::text {

// std::fmin and std::fmax, written out so that they are inlined: line
// assembly calls them for every glyph, and as library calls they cost more
// than the comparisons they stand for.
inline double min_ignoring_nan(double a, double b) { return b < a || std::isnan(a) ? b : a; }
inline double max_ignoring_nan(double a, double b) { return a < b || std::isnan(a) ? b : a; }
inline float min_ignoring_nan(float a, float b) { return b < a || std::isnan(a) ? b : a; }
inline float max_ignoring_nan(float a, float b) { return a < b || std::isnan(a) ? b : a; }

inline float min_f(float a, float b) { return min_ignoring_nan(a, b); }
inline float max_f(float a, float b) { return max_ignoring_nan(a, b); }

// The minimum and maximum that ignore an undefined operand.
struct NanIgnoring {
    static float lo(float a, float b) { return min_f(a, b); }
    static float hi(float a, float b) { return max_f(a, b); }
};

// Plain comparisons, which give what NanIgnoring does where no operand is
// undefined, at a fraction of its cost.
struct Plain {
    static float lo(float a, float b) { return b < a ? b : a; }
    static float hi(float a, float b) { return a < b ? b : a; }
};

// A signed integer that orders like the IEEE 754 total order of the value:
// -NaN < -inf < ... < -0 < +0 < ... < +inf < +NaN.
inline std::int32_t total_order_key(float v) {
    const auto bits = std::bit_cast<std::int32_t>(v);
    return bits < 0 ? bits ^ 0x7fffffff : bits;
}

inline std::int64_t total_order_key(double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits < 0 ? bits ^ 0x7fffffffffffffff : bits;
}

inline bool total_less(float a, float b) { return total_order_key(a) < total_order_key(b); }

// The height of a glyph or fragment box as line assembly measures it: the
// larger of the difference and 0.1, or 0.1 where the difference is
// undefined, as max_f gives it without its test for an undefined operand.
inline float box_height(float y0, float y1) {
    const float d = y1 - y0;
    return d > 0.1f ? d : 0.1f;
}

}  // namespace ts::text
