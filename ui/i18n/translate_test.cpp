/*
 * Runs the lookup functions against small catalogs written inline, so the results do not depend on
 * the shipped translations. The tests cover the fallbacks from context to plain entry to source,
 * the choice of plural forms, and many threads sharing catalogs. The language is set on each
 * thread separately, and tests that change it put the first entry of LANGUAGES back.
 */
#include "ui/i18n/translate.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/log.hpp"
#include "ui/i18n/languages.hpp"

namespace ts::ui {
namespace {

// The entries make every path visible: "Delete" differs between plain and "key", "Dark" exists
// only under "theme", and "Light" and "File" exist only as plain entries.
const Language kGerman{"de",
                       "Deutsch",
                       "# test catalog\n"
                       "\tFile\tDatei\n"
                       "\tDelete\tL\u00F6schen\n"
                       "\tLight\tHell\n"
                       "key\tDelete\tEntf\n"
                       "theme\tDark\tDunkel\n"
                       "@plural\t{n} page|{n} pages\t{n} Seite|{n} Seiten\n",
                       plural_one_other,
                       false,
                       {},
                       {}};

// Three forms where English has two, so a wrong index shows in the ending of the word.
const Language kCzech{
    "cs",
    "\u010Ce\u0161tina",
    "@plural\t{n} page|{n} pages\t{n} str\u00E1nka|{n} str\u00E1nky|{n} str\u00E1nek\n",
    plural_cs,
    false,
    {},
    {}};

// Each of the six forms starts with its own letter, so a result such as "f7" names the form that
// was chosen.
const Language kArabic{
    "ar", "ar", "@plural\t{n} file|{n} files\tz{n}|o{n}|t{n}|f{n}|m{n}|x{n}\n", plural_ar, true,
    {},   {}};

struct LanguageScope {
    explicit LanguageScope(const Language& language) { set_current_language(language); }
    // Goes back to the first language of the list, not to the one set before, so an inner scope
    // would not restore an outer one.
    ~LanguageScope() { set_current_language(LANGUAGES[0]); }
};

TEST(Translate, EnglishReturnsTheSourceItself) {
    const std::string source = "File";
    // Compares addresses: without a translation the caller's own text is returned, not a copy.
    EXPECT_EQ(tr(source).data(), source.data());
    EXPECT_EQ(tr_ctx("theme", "Dark"), "Dark");
    EXPECT_EQ(tr_key("Delete"), "Delete");
    EXPECT_FALSE(has_translation("File"));
    EXPECT_EQ(translate_owned(""), "");
}

TEST(Translate, LookupsAndFallbacks) {
    LanguageScope german(kGerman);
    EXPECT_EQ(tr("File"), "Datei");
    EXPECT_EQ(tr("Missing"), "Missing");
    EXPECT_EQ(tr_ctx("theme", "Dark"), "Dunkel");
    EXPECT_EQ(tr_ctx("theme", "Light"), "Hell");  // plain entry
    EXPECT_EQ(tr_ctx("theme", "Other"), "Other");
    EXPECT_EQ(tr_key("Delete"), "Entf");
    EXPECT_EQ(tr_key("File"), "File");  // never the plain entry
    EXPECT_TRUE(has_translation("File"));
    EXPECT_EQ(translate_owned("File"), "Datei");
    // The result is the catalog's own text, the same on every call.
    EXPECT_EQ(tr("File").data(), tr("File").data());
}

TEST(Translate, PluralForms) {
    EXPECT_EQ(plural(1, "{n} page", "{n} pages"), "1 page");
    EXPECT_EQ(plural(0, "{n} page", "{n} pages"), "0 pages");
    EXPECT_EQ(plural(2, "{n} page", "{n} pages"), "2 pages");
    // The largest count must reach the text without being narrowed or turned negative.
    EXPECT_EQ(plural(UINT64_MAX, "{n} page", "{n} pages"), "18446744073709551615 pages");
    // Only the count is filled in; "{list}" stays for the caller to fill.
    EXPECT_EQ(plural(3, "{n} field: {list}", "{n} fields: {list}"), "3 fields: {list}");
    {
        LanguageScope czech(kCzech);
        EXPECT_EQ(plural(1, "{n} page", "{n} pages"), "1 str\u00E1nka");
        EXPECT_EQ(plural(3, "{n} page", "{n} pages"), "3 str\u00E1nky");
        EXPECT_EQ(plural(5, "{n} page", "{n} pages"), "5 str\u00E1nek");
        // This pair is not in the Czech catalog, so the English forms and the test for 1 apply.
        EXPECT_EQ(plural(5, "{n} file", "{n} files"), "5 files");
    }
    LanguageScope arabic(kArabic);
    // One count for each form, then the largest one, which ends in 15 and takes the same form as
    // 42.
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {0, "z0"},
        {1, "o1"},
        {2, "t2"},
        {7, "f7"},
        {42, "m42"},
        {100, "x100"},
        {UINT64_MAX, "m18446744073709551615"}};
    for (const auto& [n, expected] : cases) EXPECT_EQ(plural(n, "{n} file", "{n} files"), expected);
}

// Atomic because whichever thread first needs a catalog may be the one that logs.
std::atomic<int> g_warnings{0};
void count_warning(const base::LogRecord& record) {
    // Only the exact record for the broken line counts; other warnings are ignored.
    if (record.level == base::LogLevel::warn && record.target == "tessolan_workbench_ui::i18n" &&
        record.message ==
            "it interface catalog: line 2: expected `context<TAB>source<TAB>translation`; "
            "that entry shows in English") {
        ++g_warnings;
    }
}

// The second line has no tabs and causes one warning, while the entry above it must still work.
const Language kItalian{"it", "Italiano", "\tFile\tFile IT\nbad line\n", plural_one_other, false,
                        {},   {}};
const Language kPolish{"pl", "Polski", "\tFile\tPlik\n", plural_pl, false, {}, {}};

TEST(Translate, ThreadsShareCatalogsParsedOnce) {
    // Installed before any thread starts, so the warning from the first parse is not missed.
    base::set_log_sink(count_warning, base::LogLevel::warn);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::jthread> workers;
    for (int t = 0; t < 8; ++t) {
        workers.emplace_back([&, t] {
            // Odd workers use Italian and even ones Polish, four of each, so both catalogs are
            // first requested by competing threads.
            const Language& language = t % 2 ? kItalian : kPolish;
            set_current_language(language);
            const std::string_view expected = t % 2 ? "File IT" : "Plik";
            while (!stop) {
                // Mismatches are only counted here and checked once, after the threads have ended.
                if (tr("File") != expected) ++wrong;
            }
        });
    }
    // The interface thread switches back and forth meanwhile.
    for (int i = 0; i < 2000; ++i) {
        set_current_language(i % 2 ? kItalian : kPolish);
        if (tr("File") != (i % 2 ? "File IT" : "Plik")) ++wrong;
    }
    stop = true;
    // Destroying the threads joins them, so stop must be set first or this would wait forever. The
    // sink is removed only after that.
    workers.clear();
    set_current_language(LANGUAGES[0]);
    base::set_log_sink(nullptr, base::LogLevel::warn);
    EXPECT_EQ(wrong, 0);
    // Four workers and this thread all use the Italian catalog, yet its bad line is reported once.
    EXPECT_EQ(g_warnings, 1);
}

}  // namespace
}  // namespace ts::ui
