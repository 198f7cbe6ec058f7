/*
 * Tells a font's family class and its bold and italic switches from words found in the lower-cased
 * name. For the family the lookups run in a fixed order and the first hit decides; bold and italic
 * are looked up independently of it and of each other.
 */
#include "ui/editing/font_classification.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace ts::ui {

namespace {

constexpr std::array<std::string_view, 6> kMonospaceWords{"courier", "mono",   "consolas",
                                                          "menlo",   "monaco", "lucida console"};
constexpr std::array<std::string_view, 7> kSerifWords{"times",   "serif",    "roman",   "cambria",
                                                      "georgia", "palatino", "garamond"};
constexpr std::array<std::string_view, 5> kBoldWords{"bold", "black", "heavy", "semibold", "demi"};
constexpr std::array<std::string_view, 3> kItalicWords{"italic", "oblique", "slanted"};

// Matches anywhere in the name, not at word boundaries, and expects both `lower` and the words in
// lower case already.
template <std::size_t N>
bool font_name_has_word(const std::string& lower, const std::array<std::string_view, N>& words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) {
        return lower.find(word) != std::string::npos;
    });
}

}  // namespace

EditorFontStyle classify_font_family(std::string_view font_name, bool bold_flag, bool italic_flag) {
    std::string lower(font_name);
    // std::tolower is undefined for negative values other than EOF, so bytes above 127 have to
    // pass as unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EditorFontStyle style;
    if (font_name_has_word(lower, kMonospaceWords))
        style.family = edit::StandardFamily::Courier;
    else if (lower.find("sans") != std::string::npos)
        style.family = edit::StandardFamily::Helvetica;
    else if (font_name_has_word(lower, kSerifWords))
        style.family = edit::StandardFamily::Times;
    // A set flag stays set; the name can add a style but not take one away.
    style.bold = bold_flag || font_name_has_word(lower, kBoldWords);
    style.italic = italic_flag || font_name_has_word(lower, kItalicWords);
    return style;
}

}  // namespace ts::ui
