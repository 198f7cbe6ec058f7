/*
 * Holds the table of interface languages and decides which row the program uses. A setting that
 * names a row wins; otherwise the locale variables are broken into candidate codes, from specific
 * to general, and looked up in the table, with English as the last resort. The chosen row is kept
 * as a per-thread pointer, while the detection result and the parsed catalogs are shared by all
 * threads and made once. Code here relies on row 0 being English.
 */
#include "ui/i18n/languages.hpp"

#include <cstdlib>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "ui/i18n/embedded_catalogs.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kLogTarget = "tessolan_workbench_ui::i18n";

// A Language holds a once_flag and an atomic and so can be neither copied nor moved; the returned
// value is built directly in its place in the array.
Language row(std::string_view code, std::string_view native_name, PluralRule rule,
             bool right_to_left = false) {
    return {code, native_name, embedded_catalog(code), rule, right_to_left, {}, nullptr};
}

// Changes A to Z alone, whatever the C locale, so the bytes of multi-byte UTF-8 characters stay
// intact.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

std::string_view trim(std::string_view text) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// True for "C" and "POSIX" in any case and with an encoding: "C.UTF-8" is cut to "c".
bool names_c_locale(std::string_view locale) {
    const std::vector<std::string> candidates = locale_candidates(locale);
    return !candidates.empty() && (candidates.front() == "c" || candidates.front() == "posix");
}

// The user's preferred interface languages, in order: on Linux the
// colon-separated LANGUAGE variable (GNU gettext's list).
const Language* preferred_ui_language(const EnvironmentReader& environment) {
    const std::optional<std::string> list = environment("LANGUAGE");
    if (!list || !base::is_valid_utf8(*list)) return nullptr;
    std::string_view rest = *list;
    while (true) {
        // Parentheses, quotes, commas and line feeds separate names as well as colons.
        // "sr_RS:(pl)" gives "sr_RS", an empty piece that is skipped, and "pl"; the first piece
        // with a row in the table wins.
        const std::size_t cut = rest.find_first_of(":()\n\",");
        const std::string_view piece = trim(rest.substr(0, cut));
        if (!piece.empty()) {
            if (const Language* found = language_for_locale(piece)) return found;
        }
        if (cut == std::string_view::npos) return nullptr;
        rest.remove_prefix(cut + 1);
    }
}

thread_local const Language* CURRENT_LANGUAGE = &LANGUAGES[0];

std::once_flag g_detected_once;
// Written inside the call_once on g_detected_once and read after it, so it needs no lock of its
// own.
const Language* DETECTED_LANGUAGE = nullptr;

}  // namespace

std::uint32_t plural_none(std::uint64_t) { return 0; }
std::uint32_t plural_one_other(std::uint64_t n) { return n == 1 ? 0 : 1; }
// Zero takes the singular form too, unlike in plural_one_other.
std::uint32_t plural_pt(std::uint64_t n) { return n <= 1 ? 0 : 1; }
std::uint32_t plural_cs(std::uint64_t n) {
    if (n == 1) return 0;
    return (n >= 2 && n <= 4) ? 1 : 2;
}
std::uint32_t plural_russian(std::uint64_t n) {
    const std::uint64_t m10 = n % 10;
    const std::uint64_t m100 = n % 100;
    // The teens must be tested before the last digit: 111 ends in 1 but has m100 = 11 and takes
    // form 2, while 21 takes form 0.
    if (m100 >= 11 && m100 <= 14) return 2;
    if (m10 == 1) return 0;
    return (m10 >= 2 && m10 <= 4) ? 1 : 2;
}
std::uint32_t plural_pl(std::uint64_t n) {
    // The singular is for exactly 1, not for numbers ending in 1: 21 falls through to form 2, 22
    // takes form 1 and 12 form 2.
    if (n == 1) return 0;
    const std::uint64_t m10 = n % 10;
    const std::uint64_t m100 = n % 100;
    return (m10 >= 2 && m10 <= 4 && !(m100 >= 12 && m100 <= 14)) ? 1 : 2;
}
std::uint32_t plural_lt(std::uint64_t n) {
    const std::uint64_t m10 = n % 10;
    const std::uint64_t m100 = n % 100;
    // Tens take form 2 like the teens: 10, 11, 15 and 20 give 2, whereas 21 gives 0 and 29 gives
    // 1.
    if (m10 == 0) return 2;
    if (m10 == 1) return m100 == 11 ? 2 : 0;
    return (m100 >= 12 && m100 <= 19) ? 2 : 1;
}
std::uint32_t plural_sl(std::uint64_t n) {
    // The last two digits decide, so 101 is form 0 and 204 form 2, but 111 is form 3.
    switch (n % 100) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 3:
        case 4:
            return 2;
        default:
            return 3;
    }
}
std::uint32_t plural_ar(std::uint64_t n) {
    // 0, 1 and 2 have a form each, but as exact numbers: 102 has m100 = 2 and reaches form 5. 110
    // gives 3 and 111 gives 4.
    if (n <= 2) return static_cast<std::uint32_t>(n);
    const std::uint64_t m100 = n % 100;
    if (m100 >= 3 && m100 <= 10) return 3;
    if (m100 >= 11) return 4;
    return 5;
}

// The rows are filled during static initialization, so another file's static initializers must not
// count on them. Their order is also the order in the choices message.
const std::array<Language, 23> LANGUAGES = {
    row("en", "English", plural_one_other),  row("ja", "日本語", plural_none),
    row("zh-hans", "简体中文", plural_none), row("zh-hant", "繁體中文", plural_none),
    row("cs", "Čeština", plural_cs),         row("pt-br", "Português (Brasil)", plural_pt),
    row("de", "Deutsch", plural_one_other),  row("es", "Español", plural_one_other),
    row("fr", "Français", plural_fr),        row("ru", "Русский", plural_russian),
    row("kk", "Қазақша", plural_one_other),  row("bg", "Български", plural_one_other),
    row("te", "తెలుగు", plural_one_other),    row("hu", "Magyar", plural_one_other),
    row("uk", "Українська", plural_russian), row("it", "Italiano", plural_one_other),
    row("ar", "العربية", plural_ar, true),   row("pl", "Polski", plural_pl),
    row("sl", "Slovenščina", plural_sl),     row("el", "Ελληνικά", plural_one_other),
    row("tr", "Türkçe", plural_none),        row("lt", "Lietuvių", plural_lt),
    row("vi", "Tiếng Việt", plural_none),
};

const Catalog& language_catalog(const Language& language) {
    // Every lookup comes here: one acquire load once the catalog exists.
    if (const Catalog* catalog = language.catalog.load(std::memory_order_acquire)) {
        return *catalog;
    }
    // Threads that race for the first lookup wait here until one has parsed the catalog. Should
    // the parsing throw, the flag stays unset and the next lookup tries again.
    std::call_once(language.catalog_once, [&] {
        ParsedCatalog parsed =
            parse_catalog(language.catalog_text, language.plural_rule, language.right_to_left);
        for (const std::string& message : parsed.messages) {
            base::logf(base::LogLevel::warn, kLogTarget,
                       "{} interface catalog: {}; that entry shows in English", language.code,
                       message);
        }
        // The release store pairs with the acquire load above: a thread that sees the pointer also
        // sees the finished catalog.
        language.catalog.store(new Catalog(std::move(parsed.catalog)), std::memory_order_release);
    });
    return *language.catalog.load(std::memory_order_acquire);
}

// Matches whole codes, ignoring ASCII case. "pt" does not find "pt-br"; such widening is left to
// locale_candidates.
const Language* find_language(std::string_view code) {
    for (const Language& language : LANGUAGES) {
        if (equals_ignoring_ascii_case(language.code, code)) return &language;
    }
    return nullptr;
}

// The result views a literal or the table and not the argument, so it stays valid after the
// argument is gone.
std::optional<std::string_view> resolve_language_setting(std::string_view text) {
    if (equals_ignoring_ascii_case(text, "auto")) return "auto";
    if (const Language* language = find_language(text)) return language->code;
    return std::nullopt;
}

std::string language_choices_message() {
    std::string message = "language must be one of auto";
    for (const Language& language : LANGUAGES) message.append(", ").append(language.code);
    return message;
}

// Lists the codes to try for a locale name, most specific first. The encoding and modifier are cut
// off, "_" and "-" both separate parts, and empty parts are dropped: "de_DE@euro" gives "de-de",
// "de". A name without parts gives an empty list.
std::vector<std::string> locale_candidates(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    std::string part;
    for (const char c : locale) {
        if (c == '_' || c == '-') {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part.push_back(ascii_lower(c));
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));

    std::vector<std::string> candidates;
    for (std::size_t count = parts.size(); count > 0; --count) {
        std::string joined = parts[0];
        for (std::size_t i = 1; i < count; ++i) joined += "-" + parts[i];
        candidates.push_back(std::move(joined));
    }
    // parts[0] and the insertions before the last element below need at least one entry.
    if (candidates.empty()) return candidates;
    const auto has_part = [&](std::string_view p) {
        return std::find(parts.begin(), parts.end(), p) != parts.end();
    };
    // The table has Chinese by script and no plain "zh" row, so a name without a script gets one
    // from its region: "zh_TW" gives "zh-tw", "zh-hant", "zh". Other regions, or none, give
    // "zh-hans".
    if (parts[0] == "zh" && !has_part("hans") && !has_part("hant")) {
        const bool traditional = has_part("tw") || has_part("hk") || has_part("mo");
        candidates.insert(candidates.end() - 1, traditional ? "zh-hant" : "zh-hans");
    }
    // Any Portuguese locale may use the Brazilian row. "pt_BR" already yields "pt-br", which is
    // not added twice.
    if (parts[0] == "pt" &&
        std::find(candidates.begin(), candidates.end(), "pt-br") == candidates.end()) {
        candidates.insert(candidates.end() - 1, "pt-br");
    }
    return candidates;
}

// Null means that no row fits, so callers can try their next source; the C locale counts as
// English.
const Language* language_for_locale(std::string_view locale) {
    const std::vector<std::string> candidates = locale_candidates(locale);
    if (!candidates.empty() && (candidates[0] == "c" || candidates[0] == "posix")) {
        return &LANGUAGES[0];
    }
    for (const std::string& candidate : candidates) {
        if (const Language* language = find_language(candidate)) return language;
    }
    return nullptr;
}

EnvironmentReader process_environment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

const Language& detect_ui_language(const EnvironmentReader& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = environment(name);
        if (!value || !base::is_valid_utf8(*value)) continue;
        const std::string_view locale = trim(*value);
        // The C locale says nothing about the user's language. Without this skip it would resolve
        // to English and end the search, and LC_ALL=C.UTF-8 would hide LANG=fr_FR.UTF-8.
        if (names_c_locale(locale)) continue;
        if (const Language* language = language_for_locale(locale)) return *language;
    }
    if (const Language* language = preferred_ui_language(environment)) return *language;
    return LANGUAGES[0];
}

// "auto" is no row's code, so it leads to detection just as an unknown setting does. Detection
// runs once per process; later changes to the environment have no effect.
const Language& language_or_detected(std::string_view setting) {
    if (const Language* language = find_language(setting)) return *language;
    std::call_once(g_detected_once,
                   [] { DETECTED_LANGUAGE = &detect_ui_language(process_environment()); });
    return *DETECTED_LANGUAGE;
}

const Language& current_language() { return *CURRENT_LANGUAGE; }

// Keeps the address, so the language must live as long as this thread may use it. Other threads
// are not affected.
void set_current_language(const Language& language) { CURRENT_LANGUAGE = &language; }

void apply_interface_language(std::string_view setting) {
    set_current_language(language_or_detected(setting));
}

}  // namespace ts::ui
