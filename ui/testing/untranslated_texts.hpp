#pragma once
// Test support: in the pseudo-language every interface text comes out of
// the lookups bracketed and accented, so a drawn text with plain letters and
// none of the pseudo-language's marks is one that never went through them:
// it would show in English in every translated interface too.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/testing/drawn_texts.hpp"
#include "ui/testing/text_layout_faults.hpp"

namespace ts::ui::testing {

namespace untranslated {

// Marks of the pseudo-language: its brackets, its padding and the accented
// letters it writes for plain ones.
constexpr std::string_view kMarks[] = {"[", "]", "~", "á", "ç", "é", "í", "ñ", "ö", "š", "ü", "ý",
                                       "ž", "Å", "Ç", "É", "Í", "Ñ", "Ö", "Š", "Ü", "Ý", "Ž"};

inline bool has_plain_letter(std::string_view text) {
    for (const char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

inline bool has_mark(std::string_view text) {
    for (const std::string_view mark : kMarks)
        if (text.find(mark) != std::string_view::npos) return true;
    return false;
}

}  // namespace untranslated

// Whether `text` is `entry`, or numbers and `entry` ("18 pt", "8.50 × 11.00 in"),
// or, for an entry ending in "*", starts with what comes before it.
inline bool kept_text(std::string_view text, std::string_view entry) {
    if (entry.ends_with('*')) return text.starts_with(entry.substr(0, entry.size() - 1));
    const std::size_t after_number = text.find_first_not_of("0123456789.,- \u00d7");
    return text == entry || (after_number > 0 && after_number != std::string_view::npos &&
                             text.substr(after_number) == entry);
}

// Whether the text lies in a text field, whose text is the user's.
inline bool in_a_text_field(const DrawnText& t, const WidgetTree& tree) {
    for (const auto& [id, node] : tree.nodes) {
        if (node.role != WidgetRole::TextInput || node.window != t.window || !node.bounds) continue;
        const WidgetRect& b = *node.bounds;
        if (ImRect(static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                   static_cast<float>(b.y1))
                .Contains(t.rect.GetCenter()))
            return true;
    }
    return false;
}

// The drawn texts of more than one character with a plain letter and no
// mark, except the text fields' and those `kept` names (a document's name,
// a product's, a unit's symbol): each once, in the order drawn.
inline std::vector<std::string> untranslated_texts(const FrameLayout& layout,
                                                   std::span<const std::string_view> kept) {
    std::vector<std::string> found;
    for (const DrawnText& t : layout.texts) {
        if (t.text.size() < 2 || !untranslated::has_plain_letter(t.text) ||
            untranslated::has_mark(t.text) || in_a_text_field(t, layout.tree))
            continue;
        if (std::any_of(kept.begin(), kept.end(),
                        [&](std::string_view entry) { return kept_text(t.text, entry); }))
            continue;
        if (std::find(found.begin(), found.end(), t.text) == found.end()) found.push_back(t.text);
    }
    return found;
}

}  // namespace ts::ui::testing
