#pragma once
// Today's date written in a pattern the user chose ("m/d/yyyy", "dd.mm.yyyy",
// "dddd d mmmm yyyy") and in one of the built-in date languages, for the date
// that Fill & Sign stamps onto a page.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.hpp"
#include "engine/engine.hpp"

namespace ts::engine {

inline constexpr std::string_view kDefaultDateFormat = "m/d/yyyy";

struct DateLanguage {
    std::string_view code;
    std::string_view native_name;
    std::array<std::string_view, 12> months;  // January first
    std::array<std::string_view, 12> short_months;
    std::array<std::string_view, 7> weekdays;  // Sunday first
    std::array<std::string_view, 7> short_weekdays;
    // Month names as written after a day number, for languages that inflect
    // them.
    std::optional<std::array<std::string_view, 12>> genitive_months;
};

// The 23 languages in search order; the first is English.
std::span<const DateLanguage> date_languages();

// One run of a repeated pattern character, or one escaped character.
struct DateToken {
    std::uint64_t count = 1;
    char32_t ch = 0;
    bool literal = false;
    friend bool operator==(const DateToken&, const DateToken&) = default;
};

std::vector<DateToken> tokenize_date_format(std::string_view pattern);

// The pattern trimmed of white space, or the message telling the user what
// to change.
std::expected<std::string, std::string> parse_date_format(std::string_view pattern);

// Never fails: out-of-range parts are written as numbers.
std::string format_date(std::string_view pattern, const LocalDate& date,
                        const DateLanguage& language);

// The language whose code matches `code` (trimmed, ASCII letters in any
// case); null when none does.
const DateLanguage* match_date_language(std::string_view code);

// Today's date in the given pattern (checked) or the engine's, and the given
// language or the engine's; an unknown language writes English.
std::expected<std::string, std::string> format_current_date(
    const Engine& engine, std::optional<std::string_view> pattern,
    std::optional<std::string_view> language, const SystemClock& clock = system_clock());

// Stores a valid pattern trimmed ("m/d/yyyy" as none); an error keeps the
// stored one.
std::expected<void, std::string> set_date_format(Engine& engine, std::string_view pattern);

// Stores the table's spelling of the code, none for no code; an unknown code
// is refused and the stored language kept.
std::expected<void, std::string> find_date_language(Engine& engine,
                                                    std::optional<std::string_view> code);

// The characters of `text` that the Western European encoding cannot hold,
// each once, in order of first use ("?" always fits).
std::string check_western_text(std::string_view text);

// Today's date as Fill & Sign writes it; refused when the date text holds
// characters the Western European encoding cannot hold.
std::expected<std::string, std::string> fill_sign_date_text(
    const Engine& engine, std::optional<std::string_view> pattern,
    std::optional<std::string_view> language, const SystemClock& clock = system_clock());

// The text without its bracketed parts: form1[0].name[2] gives form1.name.
std::string strip_som_indexes(std::string_view text);

}  // namespace ts::engine
