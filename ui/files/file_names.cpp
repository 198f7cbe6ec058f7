/*
 * Works on names as UTF-8 text through a few character tests kept local to the file. The two
 * cleaning functions share those tests but differ in result: sanitize_file_name drops control
 * characters and direction marks, while output_base_name turns controls into _ and leaves
 * direction marks in. Both trim the end before testing for a device name, as trimming can uncover
 * one.
 */
#include "ui/files/file_names.hpp"

#include <cstddef>
#include <vector>

#include "base/utf8.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kRefused = "\"*/:<>?\\|";
constexpr std::size_t kMaxBaseBytes = 200;

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// Marks that change the shown order of the name's letters, so a name can
// pretend to end in another extension.
bool is_direction_control(char32_t c) {
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x061C;
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool is_refused(char32_t c) {
    // The range test comes first because the cast keeps only the low byte: U+013A would otherwise
    // turn into a colon and be refused.
    return c < 0x80 && kRefused.find(static_cast<char>(c)) != kRefused.npos;
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// CON, PRN, AUX, NUL, and COM or LPT with a digit 1 to 9 (or, where
// allowed, a superscript one, two or three) before the first full stop.
bool is_reserved_stem(std::string_view name, bool superscripts) {
    std::string stem;
    for (const char c : name.substr(0, name.find('.'))) stem += ascii_upper(c);
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    if (!stem.starts_with("COM") && !stem.starts_with("LPT")) return false;
    const std::string_view digit = std::string_view(stem).substr(3);
    // A plain digit is one byte, while a superscript takes two in UTF-8 and is compared below.
    // COM10 and bare COM match neither.
    if (digit.size() == 1) return digit[0] >= '1' && digit[0] <= '9';
    return superscripts && (digit == "\u00B9" || digit == "\u00B2" || digit == "\u00B3");
}

}  // namespace

std::string sanitize_file_name(std::string_view name) {
    std::vector<char32_t> kept;
    for (const char32_t c : base::code_points(name)) {
        if (is_control(c) || is_direction_control(c)) continue;
        kept.push_back(is_refused(c) ? U'_' : c);
    }
    while (!kept.empty() && (kept.back() == U'.' || is_white_space(kept.back()))) kept.pop_back();
    if (kept.empty()) return "attachment";
    std::string out;
    for (const char32_t c : kept) base::append_utf8(out, c);
    // Tested on the trimmed text: "con. " has become con by now and gets the _.
    return is_reserved_stem(out, true) ? "_" + out : out;
}

std::string output_base_name(std::string_view name) {
    if (name.size() > 3) {
        // Only one ending is taken off, in any letter case: Report.pdf.pdf gives Report.pdf.
        const std::string_view tail = name.substr(name.size() - 4);
        const auto first = static_cast<unsigned char>(tail[0]);
        std::string lower;
        for (const char c : tail) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if ((first & 0xC0) != 0x80 && lower == ".pdf") name.remove_suffix(4);
    }
    std::string out;
    std::size_t pos = 0;
    while (pos < name.size()) {
        std::string piece;
        const char32_t c = base::next_code_point(name, pos);
        base::append_utf8(piece, is_control(c) || is_refused(c) ? U'_' : c);
        // Measured before adding, so a character that does not fit is left out whole.
        if (out.size() + piece.size() > kMaxBaseBytes) break;
        out += piece;
    }
    while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
    if (!out.empty() && is_reserved_stem(out, false)) return "_" + out;
    return out;
}

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The colon is refused too, so C:x.pdf does not pass.
    return name.find_first_of("/\\:") == std::string_view::npos;
}

}  // namespace ts::ui
