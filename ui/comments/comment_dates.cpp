/*
 * Turns the date text of a PDF comment into what the user reads. comment_date_style picks the
 * pattern and language, then comment_date_text cuts digits at fixed offsets, formats the date and
 * adds the time. The style's pattern is a view, so the text it came from must outlive the style.
 */
#include "ui/comments/comment_dates.hpp"

#include <fmt/format.h>

#include <optional>

#include "ui/i18n/languages.hpp"

namespace ts::ui {

namespace {

// The number of the `count` digits at `at`; none past the end or on another
// character.
std::optional<std::uint32_t> digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    return value;
}

}  // namespace

CommentDateStyle comment_date_style(const engine::Engine& engine) {
    CommentDateStyle style;
    if (engine.date_format) style.pattern = *engine.date_format;
    style.language = engine.date_language ? engine::match_date_language(*engine.date_language)
                                          : engine::match_date_language(current_language().code);
    return style;
}

std::string comment_date_text(std::string_view pdf_date, const CommentDateStyle& style) {
    std::string_view rest = pdf_date;
    if (rest.starts_with("D:")) rest.remove_prefix(2);
    const auto year = digits(rest, 0, 4);
    const auto month = digits(rest, 4, 2);
    const auto day = digits(rest, 6, 2);
    // "D:2026" has no month digits and "D:20261329" has month 13, so both come back whole, prefix
    // included.
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::string(pdf_date);
    const engine::DateLanguage& language =
        style.language ? *style.language : engine::date_languages().front();
    std::string text = engine::format_date(style.pattern, {*year, *month, *day}, language);
    // Hour and minute count as a pair: "2026122909" has an hour but no minute and shows the date
    // alone. Seconds and zone are not read.
    const auto hour = digits(rest, 8, 2);
    const auto minute = digits(rest, 10, 2);
    if (hour && minute && *hour < 24 && *minute < 60)
        text += fmt::format(" {:02}:{:02}", *hour, *minute);
    return text;
}

}  // namespace ts::ui
