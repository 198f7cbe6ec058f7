/*
 * Classifies a file by trying tests in a fixed order: the PDF marker near the start, then image
 * signatures at the very start, then the ending of the name. The first match wins, so content
 * outranks the name, and a name ending in .pdf counts for nothing by itself.
 */
#include "engine/input_kind.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace ts::engine {

namespace {

constexpr std::size_t kPdfHeaderWindow = 1024;

bool starts_with(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> head) {
    // The size test comes first so that std::equal never reads past the end of a short or empty
    // file.
    return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

bool is_image(std::span<const std::uint8_t> bytes) {
    // TIFF and BigTIFF appear twice because II and MM mark the two byte orders.
    return starts_with(bytes, {0xFF, 0xD8, 0xFF}) ||                                // JPEG
           starts_with(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) ||     // PNG
           starts_with(bytes, {'I', 'I', 0x2A, 0x00}) ||                            // TIFF
           starts_with(bytes, {'M', 'M', 0x00, 0x2A}) ||                            //
           starts_with(bytes, {'I', 'I', 0x2B, 0x00}) ||                            // BigTIFF
           starts_with(bytes, {'M', 'M', 0x00, 0x2B}) ||                            //
           starts_with(bytes, {'G', 'I', 'F', '8', '7', 'a'}) ||                    // GIF
           starts_with(bytes, {'G', 'I', 'F', '8', '9', 'a'}) ||                    //
           starts_with(bytes, {0x00, 0x00, 0x00, 0x0C, 'j', 'P', 0x20, 0x20, 0x0D,  // JPEG 2000
                               0x0A, 0x87, 0x0A}) ||
           starts_with(bytes, {0xFF, 0x4F, 0xFF, 0x51}) ||  // JPEG 2000 codestream
           starts_with(bytes, {'B', 'M'});                  // BMP
}

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    // Without this test, the subtraction below would point before the start of a short name.
    if (text.size() < suffix.size()) return false;
    // Lowers the name alone, so the suffix must be passed in lower case. Bytes outside A to Z stay
    // as they are, whatever the locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [&](char a, char b) { return a == lower(b); });
}

}  // namespace

InputKind classify_input_file(std::string_view name, std::span<const std::uint8_t> bytes) {
    // first() needs a count within the span, so a shorter file is searched whole. The marker must
    // fit in the window entirely: 1019 + 5 = 1024 makes offset 1019 the last start that matches.
    const std::span<const std::uint8_t> head = bytes.first(std::min(bytes.size(), kPdfHeaderWindow));
    static constexpr std::array<std::uint8_t, 5> kPdf{'%', 'P', 'D', 'F', '-'};
    if (std::search(head.begin(), head.end(), kPdf.begin(), kPdf.end()) != head.end())
        return InputKind::Pdf;
    if (is_image(bytes)) return InputKind::Image;
    if (ends_with_ignoring_case(name, ".txt") || ends_with_ignoring_case(name, ".text"))
        return InputKind::Text;
    return InputKind::Unknown;
}

}  // namespace ts::engine
