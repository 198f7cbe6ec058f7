/*
 * Turns PDF name bytes into text that can be turned back into the same bytes, and lower-cases text
 * through ICU. The way back works because name_bytes_to_string escapes # in both of its branches,
 * so a # in its result starts an escape that decode_name_escapes can resolve.
 */
#include "forms/names.hpp"

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/utf8.hpp"

namespace ts::forms {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string name_bytes_to_string(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    if (base::is_valid_utf8(bytes)) {
        for (char c : bytes) {
            if (c == '#') {
                out += "#23";
            } else {
                out += c;
            }
        }
        return out;
    }
    // One bad byte sends the whole name this way, so its well-formed characters are escaped too:
    // C3 A9 FF becomes #C3#A9#FF.
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x21 && byte <= 0x7E && c != '#') {
            out += c;
        } else {
            out += fmt::format("#{:02X}", byte);
        }
    }
    return out;
}

std::string decode_name_escapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && i + 2 < text.size()) {
            const int high = hex_digit(text[i + 1]);
            const int low = hex_digit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                // With the loop's own step this passes the whole escape, so a decoded # starts no
                // new one: #2341 gives #41, not A.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The root locale keeps language-specific rules out. The length in bytes may change: U+0130 takes
// two bytes, its lower case three.
std::string lower_case(std::string_view text) {
    std::string lowered;
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(lowered);
    return lowered;
}

}  // namespace ts::forms
