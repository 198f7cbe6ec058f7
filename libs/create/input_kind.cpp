/*
 * Sorts a file into PDF, image, text or unknown by looking at its bytes and name, without decoding
 * anything. classify_input_file tries a search for the PDF marker first, then the image signatures
 * at the very start of the data, and last the name's suffix. The first match wins, so the order of
 * these steps is part of the result.
 */
#include "create/input_kind.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace ts::create {

namespace {

constexpr std::size_t kPdfHeaderWindow = 1024;

// The length is tested first because std::equal reads head.size() bytes without a bound of its
// own. Data shorter than the signature simply does not match.
bool classify_starts_with(std::span<const std::uint8_t> bytes,
                          std::initializer_list<std::uint8_t> head) {
    return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

// BMP's information header announces its own size; only the known versions
// (core, info, the two Adobe variants, v4 and v5) are taken as pictures.
bool is_bmp(std::span<const std::uint8_t> bytes) {
    // 18 bytes cover the 14 byte file header and the little-endian size field behind it; the bytes
    // 28 00 00 00 there give 40. The letters BM alone could just as well begin a text.
    if (bytes.size() < 18 || !classify_starts_with(bytes, {'B', 'M'})) return false;
    const std::uint32_t header = std::uint32_t{bytes[14]} | std::uint32_t{bytes[15]} << 8 |
                                 std::uint32_t{bytes[16]} << 16 | std::uint32_t{bytes[17]} << 24;
    constexpr std::array<std::uint32_t, 6> kKnownSizes = {12, 40, 52, 56, 108, 124};
    return std::find(kKnownSizes.begin(), kKnownSizes.end(), header) != kKnownSizes.end();
}

bool is_image(std::span<const std::uint8_t> bytes) {
    return classify_starts_with(bytes, {0xFF, 0xD8}) ||                                   // JPEG
           classify_starts_with(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) ||  // PNG
           classify_starts_with(bytes, {'I', 'I', 0x2A, 0x00}) ||                         // TIFF
           classify_starts_with(bytes, {'M', 'M', 0x00, 0x2A}) ||                         //
           classify_starts_with(bytes, {'I', 'I', 0x2B, 0x00}) ||                         // BigTIFF
           classify_starts_with(bytes, {'M', 'M', 0x00, 0x2B}) ||                         //
           classify_starts_with(bytes, {'G', 'I', 'F', '8', '7', 'a'}) ||                 // GIF
           classify_starts_with(bytes, {'G', 'I', 'F', '8', '9', 'a'}) ||                 //
           classify_starts_with(bytes, {0x00, 0x00, 0x00, 0x0C, 'j', 'P', 0x20, 0x20, 0x0D, 0x0A,
                                        0x87, 0x0A}) ||              // JPEG 2000
           classify_starts_with(bytes, {0xFF, 0x4F, 0xFF, 0x51}) ||  // its codestream
           is_bmp(bytes);
}

// Only text is folded to lower case, so suffix must be passed in lower case.
bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    // Without this test the iterator text.end() - suffix.size() would point before the start of
    // the text.
    if (text.size() < suffix.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [&](char a, char b) { return a == lower(b); });
}

}  // namespace

InputKind classify_input_file(std::string_view name, std::span<const std::uint8_t> data) {
    // first() must not be asked for more bytes than there are, hence the minimum. A marker
    // starting at offset 1019 ends with the window and is found; one starting at 1020 is cut and
    // missed.
    const std::span<const std::uint8_t> head = data.first(std::min(data.size(), kPdfHeaderWindow));
    static constexpr std::array<std::uint8_t, 5> kPdf{'%', 'P', 'D', 'F', '-'};
    if (std::search(head.begin(), head.end(), kPdf.begin(), kPdf.end()) != head.end())
        return InputKind::Pdf;
    if (is_image(data)) return InputKind::Image;
    if (ends_with_ignoring_case(name, ".txt") || ends_with_ignoring_case(name, ".text"))
        return InputKind::Text;
    return InputKind::Unknown;
}

}  // namespace ts::create
