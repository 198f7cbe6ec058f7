/*
 * Turns the raw text of a field into the form that is read or stored. The check box test stands
 * alone. For choice lists, choice_values_to_save splits and trims the lines and passes each one it
 * keeps to choice_save_value, which maps one shown text to its save text. The functions hold no
 * state and leave the field as it was.
 */
#include "xfa/field_values.hpp"

#include <algorithm>

#include "base/white_space.hpp"

namespace ts::xfa {

bool checkbox_value_is_on(std::string_view value, std::string_view on_value) {
    const std::string_view trimmed = base::trim_white_space(value);
    // Blank is off even beside an empty on-value.
    if (trimmed.empty()) return false;
    // The on-value is compared as given and before the off words. So "0" is on when the on-value
    // is "0", while "1" is off beside the on-value " 1".
    if (trimmed == on_value) return true;
    std::string lowered(trimmed);
    std::ranges::transform(lowered, lowered.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    });
    if (lowered == "0" || lowered == "no" || lowered == "off" || lowered == "false") return false;
    // Text that is neither the on-value nor an off word counts as on when the on-value is blank:
    // "yes" is on beside "" but off beside "1".
    return base::trim_white_space(on_value).empty();
}

std::string choice_save_value(const XfaField& field, std::string_view text) {
    if (field.save_items.empty()) return std::string(text);
    // A text that is already a save value is kept, so mapping a stored value again does not change
    // it.
    if (std::ranges::find(field.save_items, text) != field.save_items.end()) {
        return std::string(text);
    }
    const auto shown = std::ranges::find(field.display_items, text);
    const auto position = static_cast<std::size_t>(shown - field.display_items.begin());
    // The save list may be shorter than the display list; a shown text without a partner is kept
    // as it is.
    if (shown != field.display_items.end() && position < field.save_items.size()) {
        return field.save_items[position];
    }
    return std::string(text);
}

std::string choice_values_to_save(const XfaField& field, std::string_view value) {
    if (field.ui_kind != XfaUiKind::ChoiceList) return std::string(value);
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < value.size()) {
        const std::size_t feed = value.find('\n', at);
        std::string_view line =
            value.substr(at, feed == std::string_view::npos ? value.npos : feed - at);
        if (line.ends_with('\r') && feed != std::string_view::npos) line.remove_suffix(1);
        line = base::trim_white_space(line);
        if (!line.empty()) lines.push_back(line);
        if (feed == std::string_view::npos) break;
        at = feed + 1;
    }
    if (!field.multi_select) return choice_save_value(field, lines.empty() ? "" : lines.front());
    // The limit counts distinct results. With the items A and B, the lines B, A, B, C give B and
    // A, and the loop ends at the second B. A field without display items still keeps one line.
    const std::size_t limit = std::max<std::size_t>(field.display_items.size(), 1);
    std::vector<std::string> saved;
    for (std::string_view line : lines) {
        if (saved.size() >= limit) break;
        std::string mapped = choice_save_value(field, line);
        if (std::ranges::find(saved, mapped) == saved.end()) saved.push_back(std::move(mapped));
    }
    std::string joined;
    for (const std::string& text : saved) {
        if (!joined.empty()) joined += '\n';
        joined += text;
    }
    return joined;
}

std::string plain_text_of_paragraphs(const std::vector<RichParagraph>& paragraphs) {
    std::string text;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) text += '\n';
        for (const RichRun& run : paragraphs[i].runs) text += run.text;
    }
    return text;
}

}  // namespace ts::xfa
