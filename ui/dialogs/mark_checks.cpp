#include "ui/dialogs/mark_checks.hpp"

#include <algorithm>

#include "base/white_space.hpp"
#include "edit/header_footer.hpp"
#include "ui/editing/undrawable_text.hpp"

namespace ts::ui {

namespace {

// As the edits trim: a text of only no-break or ideographic spaces is blank too.
bool blank(const std::string& text) { return base::trim_white_space(text).empty(); }

std::optional<char32_t> first_undrawable(const MarksDialogState& marks, std::uint8_t kind) {
    if (kind == 0)
        return edit::first_undrawable_header_char(header_footer_settings(marks.header_footer));
    if (kind == 1 && !marks.from_file) return edit::first_undrawable_stamp_char(marks.watermark);
    return std::nullopt;
}

bool has_content(const MarksDialogState& marks, std::uint8_t kind) {
    switch (kind) {
        case 0:
            return !std::ranges::all_of(marks.header_footer.texts, blank);
        case 1:
            return marks.from_file ? marks.source.has_value() : !blank(marks.watermark.text);
        default:
            return !marks.from_file || marks.source.has_value();
    }
}

}  // namespace

std::optional<std::string> undrawable_text_message(const MarksDialogState& marks,
                                                   std::uint8_t kind) {
    const std::optional<char32_t> c = first_undrawable(marks, kind);
    if (!c) return std::nullopt;
    return undrawable_char_notice(*c);
}

bool mark_ok_enabled(const MarksDialogState& marks, std::uint8_t kind, std::uint64_t page_count) {
    return !first_undrawable(marks, kind) && has_content(marks, kind) &&
           !pages_in_range_subset(marks.pages, page_count).empty();
}

}  // namespace ts::ui
