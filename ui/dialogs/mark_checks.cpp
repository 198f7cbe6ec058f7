#include "ui/dialogs/mark_checks.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "edit/header_footer.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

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

std::string code_point_text(char32_t c) {
    return fmt::format("U+{:04X}", static_cast<std::uint32_t>(c));
}

std::optional<std::string> undrawable_text_message(const MarksDialogState& marks,
                                                   std::uint8_t kind) {
    const std::optional<char32_t> c = first_undrawable(marks, kind);
    if (!c) return std::nullopt;
    return undrawable_char_notice(*c);
}

std::string undrawable_char_notice(char32_t c) {
    std::string shown;
    base::append_utf8(shown, c);
    return fill_placeholders(
        tr("The PDF text fonts can't draw \u201c{c}\u201d ({code}). Choose supported text."),
        {{"c", shown}, {"code", code_point_text(c)}});
}

bool mark_ok_enabled(const MarksDialogState& marks, std::uint8_t kind, std::uint64_t page_count) {
    return !first_undrawable(marks, kind) && has_content(marks, kind) &&
           !pages_in_range_subset(marks.pages, page_count).empty();
}

}  // namespace ts::ui
