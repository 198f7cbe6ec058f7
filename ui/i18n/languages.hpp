#pragma once
// The 23 interface languages, their plural rules, and the choice of the
// language from the setting or the environment.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/i18n/catalog.hpp"

namespace ts::ui {

struct Language {
    std::string_view code;
    std::string_view native_name;
    std::string_view catalog_text;
    PluralRule plural_rule;
    bool right_to_left = false;
    // Filled once, on the first lookup in this language, and kept until exit
    // (never freed: lookups hand out views into it).
    mutable std::once_flag catalog_once;
    mutable std::atomic<const Catalog*> catalog{nullptr};
};

std::uint32_t plural_none(std::uint64_t n);
std::uint32_t plural_one_other(std::uint64_t n);
std::uint32_t plural_pt(std::uint64_t n);
inline constexpr PluralRule plural_fr = plural_pt;
std::uint32_t plural_cs(std::uint64_t n);
std::uint32_t plural_russian(std::uint64_t n);
std::uint32_t plural_pl(std::uint64_t n);
std::uint32_t plural_lt(std::uint64_t n);
std::uint32_t plural_sl(std::uint64_t n);
std::uint32_t plural_ar(std::uint64_t n);

// In table order; row 0 is English, which has no catalog.
extern const std::array<Language, 23> LANGUAGES;

// The catalog of a language, parsed (and its bad entries logged) on first use.
const Catalog& language_catalog(const Language& language);

const Language* find_language(std::string_view code);
// "auto", the row's own code, or nothing.
std::optional<std::string_view> resolve_language_setting(std::string_view text);
// "language must be one of auto, en, ja, …" for a rejected launch option.
std::string language_choices_message();
std::vector<std::string> locale_candidates(std::string_view locale);
const Language* language_for_locale(std::string_view locale);

// Reads one environment variable; nothing when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;
EnvironmentReader process_environment();

// LC_ALL, LC_MESSAGES, LANG, then the user's preferred languages (the
// colon-separated LANGUAGE variable), then English.
const Language& detect_ui_language(const EnvironmentReader& environment);
const Language& language_or_detected(std::string_view setting);

// The interface language of the calling thread; English until set.
const Language& current_language();
void set_current_language(const Language& language);
// Makes the catalog of the language setting current (the detected
// language's when no row has that code).
void apply_interface_language(std::string_view setting);

}  // namespace ts::ui
