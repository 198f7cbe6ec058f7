/*
 * Writes recognized words as a PDF content stream of invisible text laid over the picture. Each
 * word gets its own text matrix, which stretches Helvetica at size 1 to fill the word's baseline
 * and up vectors, whatever their direction. Words that have no extent or whose matrix is too large
 * are left out.
 */
#include "ocr/text_layer.hpp"

#include <unicode/uchar.h>

#include <array>
#include <cmath>
#include <string_view>

#include "base/utf8.hpp"
#include "fmt/format.h"
#include "fonts/text_width.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::ocr {

namespace {

// Text rendering mode 3 neither fills nor strokes. The tail closes what the head opens in reverse
// order, so the graphics state around the layer is untouched.
constexpr std::string_view kLayerHead = "/OCR BMC\nq\nBT\n3 Tr\n/TSHelv 1 Tf\n";
constexpr std::string_view kLayerTail = "ET\nQ\nEMC\n";
constexpr std::u32string_view kAscenderChars = U"bdfhijklt!?/\\()[]{}|'#$%&@\"";
constexpr std::u32string_view kDescenderChars = U"gjpqy()[]{}|_";
// No page coordinate comes near this; a matrix beyond it is not written, so
// that every reader can take the numbers.
constexpr double kMaxLayerNumber = 1e9;

bool in(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

bool alphabetic(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool alphanumeric(char32_t c) {
    return alphabetic(c) ||
           u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Ascent and descent of the word's glyphs, as fractions of the font size.
std::array<double, 2> vertical_extent(std::string_view text) {
    const std::vector<char32_t> chars = base::code_points(text);
    bool any_alphanumeric = false, tall = false, deep = false;
    for (const char32_t c : chars) {
        any_alphanumeric = any_alphanumeric || alphanumeric(c);
        // Letters beyond ASCII count as tall, lower case included, so "é" gets the full ascent.
        tall = tall || u_isUUppercase(static_cast<UChar32>(c)) || (c >= U'0' && c <= U'9') ||
               in(kAscenderChars, c) || (c >= 0x80 && alphabetic(c));
        deep = deep || in(kDescenderChars, c);
    }
    if (!any_alphanumeric) return {0.72, -0.21};
    return {tall ? 0.718 : 0.523, deep ? -0.21 : 0.0};
}

}  // namespace

std::string layer_number(double value) {
    if (std::fabs(value) < 1e-9) value = 0;
    // Four decimals are always printed, so stripping zeros stops at the point: 100 goes from
    // "100.0000" to "100", and -0.00004 from "-0.0000" to "-0", then "0".
    std::string text = fmt::format("{:.4f}", value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

cos::Bytes ocr_text_layer(const std::vector<PlacedWord>& words) {
    std::string out(kLayerHead);
    for (const PlacedWord& word : words) {
        const double w = fonts::helvetica_text_width(word.text, 1.0);
        const double h = std::hypot(word.up_x, word.up_y);
        // The negated form skips NaN as well as zero; w is a divisor below.
        if (!(w > 0) || !(h > 0)) continue;
        const auto [ascent, descent] = vertical_extent(word.text);
        const double s = ascent - descent;
        const double a = word.baseline_x / w, b = word.baseline_y / w;
        const double c = word.up_x / s, d = word.up_y / s;
        // Moves the baseline so that the descent, not the baseline, rests on the origin. With
        // ascent 0.718, descent -0.21 and an up vector of (0, 9.28), d is 10 and f is origin_y +
        // 2.1.
        const double e = word.origin_x - c * descent, f = word.origin_y - d * descent;
        const std::array<double, 6> matrix{a, b, c, d, e, f};
        bool writable = true;
        // NaN fails this comparison too, so it is never written.
        for (const double v : matrix) writable = writable && std::fabs(v) <= kMaxLayerNumber;
        if (!writable) continue;
        for (const double v : matrix) out += layer_number(v) + ' ';
        out += "Tm " + fonts::literal_string(fonts::encode_win_ansi(word.text)) + " Tj\n";
    }
    out += kLayerTail;
    return cos::Bytes(out.begin(), out.end());
}

}  // namespace ts::ocr
