/*
 * Checks the language table, the plural rules, the reading of locale names and the choice of a
 * language from the environment. Detection is given a made-up environment, so results don't depend
 * on the machine running the tests. The last test changes the thread's current language and has to
 * restore English for whatever runs next on that thread.
 */
#include "ui/i18n/languages.hpp"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace ts::ui {
namespace {

// Pins the row order, which other code relies on for English at row 0. `forms` runs parallel to
// `codes` and gives the number of plural forms expected of each row's rule, such as 6 for "ar" at
// index 16.
TEST(Languages, TableOrderAndRules) {
    const char* codes[] = {"en", "ja", "zh-hans", "zh-hant", "cs", "pt-br", "de", "es",
                           "fr", "ru", "kk",      "bg",      "te", "hu",    "uk", "it",
                           "ar", "pl", "sl",      "el",      "tr", "lt",    "vi"};
    const std::uint32_t forms[] = {2, 1, 1, 1, 3, 2, 2, 2, 2, 3, 2, 2,
                                   2, 2, 3, 2, 6, 3, 4, 2, 1, 3, 1};
    // Must stop the test on failure, since the loop uses the table's index on both arrays.
    ASSERT_EQ(LANGUAGES.size(), 23u);
    for (std::size_t i = 0; i < LANGUAGES.size(); ++i) {
        EXPECT_EQ(LANGUAGES[i].code, codes[i]);
        EXPECT_EQ(plural_form_count(LANGUAGES[i].plural_rule), forms[i]) << codes[i];
        EXPECT_EQ(LANGUAGES[i].right_to_left, LANGUAGES[i].code == "ar");
    }
    EXPECT_EQ(LANGUAGES[0].catalog_text, "");
    EXPECT_EQ(LANGUAGES[16].native_name, "\u0627\u0644\u0639\u0631\u0628\u064A\u0629");
}

// The counts sit at the edges of the rules: teens against other numbers with the same last digit
// (11 and 21), the same endings past one hundred (111, 101), and zero. For plural_lt, 29 has last
// digit 9 and lies outside 12 to 19, so it gives 1.
TEST(Languages, PluralRulesAtListedCounts) {
    struct Case {
        PluralRule rule;
        std::uint64_t n;
        std::uint32_t index;
    };
    const Case cases[] = {
        {plural_russian, 1, 0},     {plural_russian, 21, 0},
        {plural_russian, 2, 1},     {plural_russian, 24, 1},
        {plural_russian, 0, 2},     {plural_russian, 5, 2},
        {plural_russian, 11, 2},    {plural_russian, 14, 2},
        {plural_russian, 111, 2},   {plural_pl, 1, 0},
        {plural_pl, 22, 1},         {plural_pl, 12, 2},
        {plural_pl, 25, 2},         {plural_lt, 1, 0},
        {plural_lt, 21, 0},         {plural_lt, 2, 1},
        {plural_lt, 29, 1},         {plural_lt, 10, 2},
        {plural_lt, 11, 2},         {plural_lt, 15, 2},
        {plural_lt, 20, 2},         {plural_sl, 101, 0},
        {plural_sl, 102, 1},        {plural_sl, 103, 2},
        {plural_sl, 204, 2},        {plural_sl, 5, 3},
        {plural_sl, 111, 3},        {plural_ar, 0, 0},
        {plural_ar, 1, 1},          {plural_ar, 2, 2},
        {plural_ar, 3, 3},          {plural_ar, 110, 3},
        {plural_ar, 11, 4},         {plural_ar, 199, 4},
        {plural_ar, 100, 5},        {plural_ar, 101, 5},
        {plural_ar, 102, 5},        {plural_cs, 1, 0},
        {plural_cs, 3, 1},          {plural_cs, 0, 2},
        {plural_cs, 5, 2},          {plural_pt, 0, 0},
        {plural_pt, 1, 0},          {plural_pt, 2, 1},
        {plural_fr, 0, 0},          {plural_one_other, 0, 1},
        {plural_one_other, 1, 0},   {plural_one_other, 2, 1},
        {plural_none, 1, 0},        {plural_none, UINT64_MAX, 0},
        {plural_ar, UINT64_MAX, 4},  // ...615 % 100 = 15
    };
    for (const Case& c : cases) EXPECT_EQ(c.rule(c.n), c.index) << c.n;
}

TEST(Languages, FindAndResolve) {
    // The next line dereferences the result, so a null must end the test here.
    ASSERT_NE(find_language("PT-BR"), nullptr);
    EXPECT_EQ(find_language("PT-BR")->code, "pt-br");
    // Bare "pt" and "zh" are not rows. They get a language through the added candidates of
    // locale_candidates, not through find_language.
    EXPECT_EQ(find_language("pt"), nullptr);
    EXPECT_EQ(find_language("zh"), nullptr);
    EXPECT_EQ(resolve_language_setting("AUTO"), "auto");
    // The answer is the table's own spelling, not the one passed in.
    EXPECT_EQ(resolve_language_setting("De"), "de");
    EXPECT_EQ(resolve_language_setting("xx"), std::nullopt);
    EXPECT_EQ(language_choices_message(),
              "language must be one of auto, en, ja, zh-hans, zh-hant, cs, pt-br, de, es, fr, ru, "
              "kk, bg, te, hu, uk, it, ar, pl, sl, el, tr, lt, vi");
}

TEST(Languages, LocaleNames) {
    using Candidates = std::vector<std::string>;
    // The script is already named here, so no further candidate is added, whereas "zh_TW" below
    // gets "zh-hant" from its region.
    EXPECT_EQ(locale_candidates("zh-Hant-TW"), (Candidates{"zh-hant-tw", "zh-hant", "zh"}));
    EXPECT_EQ(locale_candidates("zh_TW"), (Candidates{"zh-tw", "zh-hant", "zh"}));
    EXPECT_EQ(locale_candidates("pt_PT.UTF-8"), (Candidates{"pt-pt", "pt-br", "pt"}));
    EXPECT_EQ(locale_candidates("de_DE@euro"), (Candidates{"de-de", "de"}));
    // The cut at the first "." leaves an empty name, hence no candidates.
    EXPECT_TRUE(locale_candidates("._@").empty());
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"pt_PT.UTF-8", "pt-br"},
        {"pt_BR.UTF-8", "pt-br"},
        {"zh_TW", "zh-hant"},
        {"zh-HK", "zh-hant"},
        {"zh_CN", "zh-hans"},
        {"zh_SG", "zh-hans"},
        {"zh", "zh-hans"},
        {"zh-Hant-TW", "zh-hant"},
        {"en_US.UTF-8", "en"},
        {"de_DE@euro", "de"},
        {"C", "en"},
        {"POSIX", "en"},
        {"C.UTF-8", "en"},
    };
    for (const auto& [locale, code] : cases) {
        const Language* language = language_for_locale(locale);
        ASSERT_NE(language, nullptr) << locale;
        EXPECT_EQ(language->code, code) << locale;
    }
    // Neither "sr-rs" nor "sr" is in the table, and an empty name has no candidates. Both give
    // null rather than English, which lets detection go on to its next source.
    EXPECT_EQ(language_for_locale("sr_RS"), nullptr);
    EXPECT_EQ(language_for_locale(""), nullptr);
}

// The reader owns its copy of the map, so it can outlive the argument it was made from. A name
// missing from the map reads as a variable that is not set.
EnvironmentReader fake_environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

TEST(Languages, DetectFromEnvironment) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string_view code;
    };
    // The C locale, an unsupported locale and a value that is not valid UTF-8 are each passed over
    // for the next variable. Surrounding white space is trimmed. LANGUAGE is a list whose first
    // supported name wins: "sr:it_IT:de" gives "it", not "de". When nothing fits, English remains.
    const Case cases[] = {
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "fr"},
        {{{"LC_ALL", "sr_RS"}, {"LANG", "de_DE"}}, "de"},
        {{{"LC_ALL", "  it_IT.UTF-8 \n"}}, "it"},
        {{{"LC_ALL", "\xFF"}, {"LC_MESSAGES", "ja_JP"}}, "ja"},
        {{{"LANGUAGE", "sr:it_IT:de"}}, "it"},
        {{{"LANG", "POSIX"}, {"LANGUAGE", "sr_RS:(pl)"}}, "pl"},
        {{{"LANGUAGE", "sr"}}, "en"},
        {{}, "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detect_ui_language(fake_environment(c.environment)).code, c.code);
    }
}

TEST(Languages, CurrentLanguageIsPerThread) {
    EXPECT_EQ(current_language().code, "en");
    set_current_language(*find_language("de"));
    std::string_view other_thread;
    // The new thread starts with its own pointer at English although this one has switched to
    // German. Joining first makes the captured view ready to read.
    std::thread([&] { other_thread = current_language().code; }).join();
    EXPECT_EQ(other_thread, "en");
    EXPECT_EQ(current_language().code, "de");
    // Without this, later tests on the same thread would run in German.
    set_current_language(LANGUAGES[0]);
    // Compares addresses: a known code returns the table row itself, whatever its case, and never
    // reaches the detection from the real environment.
    EXPECT_EQ(&language_or_detected("DE"), find_language("de"));
}

}  // namespace
}  // namespace ts::ui
