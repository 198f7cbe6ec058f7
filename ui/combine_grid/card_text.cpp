/*
 * Works out a card's shortened name and its list of buttons without drawing anything. fitted_name
 * splits the stem into characters and searches for the longest shortened form its caller's test
 * accepts. card_buttons pairs each label and icon with the action a click should report, in
 * display order.
 */
#include "ui/combine_grid/card_text.hpp"

#include <cstdio>

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

// Splits UTF-8 by lead byte, so a cut never falls inside a code point. A stray continuation byte
// counts as one character.
std::vector<std::string> name_characters(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        // A sequence cut off by the end of the text takes just the bytes that are left.
        length = std::min(length, text.size() - i);
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

}  // namespace

std::string shortened_name(const std::vector<std::string>& characters, std::size_t count,
                           std::string_view suffix) {
    std::string text;
    for (std::size_t i = 0; i < std::min(count, characters.size()); ++i) text += characters[i];
    text += "\u2026";
    text += suffix;
    return text;
}

// The search expects that if a longer form fits, shorter ones do too. When not even zero
// characters fit, the ellipsis and suffix are returned all the same.
std::string fitted_name(std::string_view name, const std::function<bool(std::string_view)>& fits) {
    if (fits(name)) return std::string(name);
    std::string_view stem = name;
    std::string_view suffix;
    const std::size_t dot = name.rfind('.');
    // The length includes the dot, so ".pdf" counts 4. A dot at position 0 starts a hidden file's
    // name, not an extension.
    if (dot != std::string_view::npos && dot != 0 && name.size() - dot < 7) {
        suffix = name.substr(dot);
        stem = name.substr(0, dot);
    }
    const std::vector<std::string> characters = name_characters(stem);
    std::size_t lo = 0;
    std::size_t hi = characters.size();
    while (lo < hi) {
        // Rounded up so that `lo = mid` makes progress: with lo 0 and hi 1, mid is 1, where
        // rounding down would loop forever.
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        if (fits(shortened_name(characters, mid, suffix))) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return shortened_name(characters, lo, suffix);
}

std::vector<CardButton> card_buttons(CardKind kind, const CombineEntry& entry,
                                     const TakenPages& taken, std::uint64_t slot,
                                     bool has_message) {
    using namespace combine_action;
    std::vector<CardButton> buttons;
    if (kind == CardKind::File) {
        const auto* count = std::get_if<std::uint64_t>(&taken);
        if (is_ready(entry) && count && *count >= 2 && *count <= 2000)
            buttons.push_back({std::string(tr("Expand")), "maximize-2",
                               CombineAction{SetExpanded{entry.id, true}}});
        buttons.push_back({fill_placeholders(tr("Remove {name}"), {{"name", entry.name}}),
                           "trash-2", CombineAction{RemoveFile{entry.id}}});
        if (!has_message)
            buttons.push_back(
                {std::string(tr("Preview")), "search", CombineAction{PreviewFile{entry.id}}});
        return buttons;
    }
    buttons.push_back(
        {std::string(tr("Collapse")), "minimize-2", CombineAction{SetExpanded{entry.id, false}}});
    buttons.push_back({std::string(tr("Remove page")), "trash-2",
                       CombineAction{RemovePages{std::pair{entry.id, slot}}}});
    if (!has_message)
        buttons.push_back(
            {std::string(tr("Preview")), "search", CombineAction{PreviewPage{entry.id, slot}}});
    return buttons;
}

}  // namespace ts::ui
