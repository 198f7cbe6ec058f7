/*
 * Tests the catalog check in two stages. The first tests run small catalogs written in place
 * against a six-entry source list, so each finding can be predicted exactly. The later ones read
 * the source list and catalogs from the source tree, then look at plural texts through ui::plural.
 * Those plural tests switch the program-wide current language and set it back to the first
 * language when they end.
 */
#include "tools/i18n_check/catalog_check.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ui/i18n/translate.hpp"

namespace ts::i18n_check {
namespace {

namespace fs = std::filesystem;

// TS_SOURCE_DIR has to be defined by the build as a string with the root of the source tree.
const fs::path kCatalogs = fs::path(TS_SOURCE_DIR) / "ui" / "i18n" / "catalogs";

// A file that cannot be opened yields an empty string and no error, so callers have to notice
// missing content themselves.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The failed expectation is recorded but does not stop the test. The first language stands in so
// that the returned reference is still valid.
const ui::Language& language(std::string_view code) {
    const ui::Language* found = ui::find_language(code);
    EXPECT_NE(found, nullptr) << code;
    return found != nullptr ? *found : ui::LANGUAGES[0];
}

// The comment line is skipped and the third column ignored, which leaves six keys: three plain
// texts, one key name, one plural and one id.
const SourceList kSources = parse_source_list(
    "# a list written by the test\n"
    "\tOpen…\tui/a.cpp:1\n"
    "\tRemove {name} from Recent\tui/a.cpp:2\n"
    "\tSave\tui/a.cpp:3\n"
    "key\tDelete\tui/b.cpp:4\n"
    "@plural\t{n} page|{n} pages\tui/c.cpp:5\n"
    "@id\tfile.word_count\tui/d.cpp:6\n");

// The catalog holds seven entries but translated is 6, because the flag line is read without being
// counted as a source. Were it counted, it would show up as stale and passes() would be false.
TEST(CatalogCheck, ACompleteCatalogPasses) {
    const std::string catalog =
        "# German\n"
        "\tOpen…\tÖffnen…\n"
        "\tRemove {name} from Recent\t{name} aus Zuletzt verwendet entfernen\n"
        "\tSave\tSpeichern\n"
        "key\tDelete\tEntf\n"
        "@plural\t{n} page|{n} pages\t{n} Seite|{n} Seiten\n"
        "@id\tfile.word_count\tWörter zählen…\n"
        "flag\tenglish signature labels\tyes\n";
    const CatalogFindings findings = check_catalog(language("de"), catalog, kSources);
    EXPECT_TRUE(findings.passes());
    EXPECT_EQ(findings.translated, kSources.size());
    EXPECT_EQ(coverage_line("de", findings, kSources.size()), "de: 6 of 6 sources (100.0 %)");
}

// Of the seven entries the reader drops four and accepts Save, Print and the key name Delete.
// Print is stale, the other two are translated, and the remaining four of the six sources are
// missing. A dropped entry whose source is in the list therefore shows up twice, once as dropped
// and once as missing.
TEST(CatalogCheck, ReportsWhatTheReaderDropsWhatIsStaleAndWhatIsMissing) {
    const std::string catalog =
        "\tOpen…\tÖffnen\n"                                // ellipsis lost
        "\tRemove {name} from Recent\t{file} entfernen\n"  // placeholder differs
        "\tSave\tSpeichern\n"
        "\tPrint\tDrucken\n"  // not in the list
        "key\tDelete\tEntf\n"
        "@plural\t{n} page|{n} pages\t{n} stránka|{n} stránky\n"  // Czech has three
        "@idx\tfile.word_count\tWörter\n";                        // reserved context
    const CatalogFindings findings = check_catalog(language("cs"), catalog, kSources);
    // An assertion rather than an expectation, since the lines below index up to element 3.
    ASSERT_EQ(findings.dropped.size(), 4u);
    EXPECT_EQ(findings.dropped[0], "line 1: trailing ellipsis differs from the English source");
    EXPECT_EQ(findings.dropped[1], "line 2: placeholders differ from the English source");
    EXPECT_EQ(findings.dropped[2], "line 6: expected 3 nonempty plural forms");
    EXPECT_EQ(findings.dropped[3], "line 7: unknown reserved context @idx");
    EXPECT_EQ(findings.stale, (std::vector<SourceKey>{{"", "Print"}}));
    // The order is that of the sorted source set, by context and then by source: the empty context
    // comes first, then @id, then @plural.
    EXPECT_EQ(findings.missing, (std::vector<SourceKey>{{"", "Open…"},
                                                        {"", "Remove {name} from Recent"},
                                                        {"@id", "file.word_count"},
                                                        {"@plural", "{n} page|{n} pages"}}));
    EXPECT_FALSE(findings.passes());
}

// The same word under another context is a different key, so this one entry is stale and leaves
// the key name missing as well.
TEST(CatalogCheck, KeyNamesAndContextsAreTheirOwnSources) {
    // "Delete" as a plain text is not the key name "Delete".
    const std::string catalog = "\tDelete\tLöschen\n";
    const CatalogFindings findings = check_catalog(language("de"), catalog, kSources);
    EXPECT_EQ(findings.stale, (std::vector<SourceKey>{{"", "Delete"}}));
    EXPECT_NE(
        std::find(findings.missing.begin(), findings.missing.end(), SourceKey{"key", "Delete"}),
        findings.missing.end());
}

TEST(SourceList, ReadsTheCommittedListWithItsEscapes) {
    const SourceList list = parse_source_list(read_file(kCatalogs / "sources.tsv"));
    // The lower bound also catches a list that could not be read, as that would parse to an empty
    // set and make the loop below pass without checking anything.
    EXPECT_GT(list.size(), 1000u);
    EXPECT_TRUE(list.contains({"", "Open…"}));
    EXPECT_TRUE(list.contains({"@id", "file.word_count"}));
    for (const auto& [context, source] : list) {
        EXPECT_FALSE(source.empty()) << context;
        // Of the contexts that begin with '@', only @id and @plural may occur in the list.
        EXPECT_FALSE(context.starts_with('@') && context != "@id" && context != "@plural")
            << context;
    }
}

// Every shipped catalog is complete and passes every check; coverage is
// printed per language.
TEST(ShippedCatalogs, PassEveryCheck) {
    const SourceList sources = parse_source_list(read_file(kCatalogs / "sources.tsv"));
    std::size_t shipped = 0;
    for (const auto& entry : fs::directory_iterator(kCatalogs)) {
        const fs::path& path = entry.path();
        // Only .tsv files count as catalogs, and the source list kept in the same directory is
        // left out by its name.
        if (path.extension() != ".tsv" || path.stem().string().starts_with("sources")) continue;
        ++shipped;
        const std::string code = path.stem().string();
        const ui::Language* catalog_language = ui::find_language(code);
        // The file's stem has to be a language code the program knows. The assertion ends the test
        // here because the next line dereferences the pointer.
        ASSERT_NE(catalog_language, nullptr) << path << " names no interface language";
        const CatalogFindings findings = check_catalog(*catalog_language, read_file(path), sources);
        std::cout << coverage_line(code, findings, sources.size()) << "\n";
        // These failures are not fatal, so one run reports every finding of every catalog it
        // reaches.
        for (const std::string& message : findings.dropped)
            ADD_FAILURE() << code << ": " << message;
        for (const auto& [context, source] : findings.stale) {
            ADD_FAILURE() << code << ": stale entry \"" << context << "\" / \"" << source << "\"";
        }
        for (const auto& [context, source] : findings.missing) {
            ADD_FAILURE() << code << ": missing \"" << context << "\" / \"" << source << "\"";
        }
    }
    // With no catalog found the loop has checked nothing, and the test is marked as skipped
    // instead of passed.
    if (shipped == 0) GTEST_SKIP() << "no catalog is shipped yet";
}

// The shipped catalogs' counted texts as the program shows them, at the
// counts where each language's rule changes form (the last two digits, the
// teens, zero).
TEST(ShippedCatalogs, CountedPagesTakeTheFormOfTheirCount) {
    struct Case {
        std::string_view code;
        std::uint64_t n;
        std::string_view shown;
    };
    // In Russian 21 takes the form of 1, but 11 and 111 take the form of 5, so neither the last
    // digit alone nor the whole number decides. Polish keeps the singular for 1 itself, hence 101
    // differs from 1, while Slovenian gives 101 the form of 1. French uses the singular for 0 too.
    const Case cases[] = {
        {"ru", 1, "1 страница"},    {"ru", 2, "2 страницы"},    {"ru", 5, "5 страниц"},
        {"ru", 11, "11 страниц"},   {"ru", 21, "21 страница"},  {"ru", 22, "22 страницы"},
        {"ru", 25, "25 страниц"},   {"ru", 111, "111 страниц"}, {"uk", 1, "1 сторінка"},
        {"uk", 2, "2 сторінки"},    {"uk", 5, "5 сторінок"},    {"uk", 11, "11 сторінок"},
        {"uk", 21, "21 сторінка"},  {"uk", 22, "22 сторінки"},  {"uk", 25, "25 сторінок"},
        {"uk", 111, "111 сторінок"}, {"fr", 0, "0 page"},       {"fr", 1, "1 page"},
        {"fr", 2, "2 pages"},       {"pt-br", 0, "0 página"},   {"pt-br", 1, "1 página"},
        {"pt-br", 2, "2 páginas"},  {"ja", 1, "1 ページ"},       {"ja", 21, "21 ページ"},
        {"cs", 0, "0 stránek"},     {"cs", 1, "1 stránka"},     {"cs", 4, "4 stránky"},
        {"cs", 5, "5 stránek"},     {"cs", 22, "22 stránek"},   {"pl", 1, "1 strona"},
        {"pl", 2, "2 strony"},      {"pl", 5, "5 stron"},       {"pl", 12, "12 stron"},
        {"pl", 22, "22 strony"},    {"pl", 101, "101 stron"},   {"pl", 102, "102 strony"},
        {"sl", 1, "1 stran"},       {"sl", 101, "101 stran"},   {"sl", 2, "2 strani"},
        {"sl", 3, "3 strani"},      {"sl", 5, "5 strani"},      {"hu", 1, "1 oldal"},
        {"hu", 5, "5 oldal"},       {"lt", 0, "0 puslapių"},    {"lt", 1, "1 puslapis"},
        {"lt", 2, "2 puslapiai"},   {"lt", 9, "9 puslapiai"},   {"lt", 10, "10 puslapių"},
        {"lt", 11, "11 puslapių"},  {"lt", 12, "12 puslapių"},  {"lt", 21, "21 puslapis"},
        {"lt", 22, "22 puslapiai"}, {"lt", 101, "101 puslapis"}, {"el", 1, "1 σελίδα"},
        {"el", 2, "2 σελίδες"},     {"tr", 1, "1 sayfa"},       {"tr", 5, "5 sayfa"},
        {"vi", 1, "1 trang"},       {"vi", 5, "5 trang"},       {"te", 1, "1 పేజీ"},
        {"te", 2, "2 పేజీలు"},
    };
    for (const Case& c : cases) {
        // ui::plural takes no language argument, so the current language has to be set before each
        // call.
        ui::set_current_language(language(c.code));
        EXPECT_EQ(ui::plural(c.n, "{n} page", "{n} pages"), c.shown) << c.code << " at " << c.n;
    }
    // Expectations do not leave the loop on failure, so a mismatch still reaches this reset and
    // later tests do not inherit the last language.
    ui::set_current_language(ui::LANGUAGES[0]);
}

// The languages with three and four forms at every count where a rule of
// theirs changes form, in the counted bytes, whose forms all differ.
TEST(ShippedCatalogs, CountedBytesTakeEveryFormOfTheirRule) {
    // Each language's shown array runs parallel to these counts, so a count added here needs a
    // text at the same position in every row and a larger array size.
    const std::uint64_t counts[] = {0, 1, 2, 3, 5, 11, 12, 21, 22, 101, 102};
    struct Language {
        std::string_view code;
        std::array<std::string_view, 11> shown;
    };
    // Slovenian shows all four forms: 1 and 101 share one, 2 and 102 another, 3 has the third, and
    // 0, 5, 11, 12, 21 and 22 take the fourth. Czech goes by the whole number, so 22 takes the
    // form of 5, whereas Polish gives 22 the form of 2.
    const Language languages[] = {
        {"cs", {"0 bajtů", "1 bajt", "2 bajty", "3 bajty", "5 bajtů", "11 bajtů", "12 bajtů",
                "21 bajtů", "22 bajtů", "101 bajtů", "102 bajtů"}},
        {"pl", {"0 bajtów", "1 bajt", "2 bajty", "3 bajty", "5 bajtów", "11 bajtów", "12 bajtów",
                "21 bajtów", "22 bajty", "101 bajtów", "102 bajty"}},
        {"lt", {"0 baitų", "1 baitas", "2 baitai", "3 baitai", "5 baitai", "11 baitų", "12 baitų",
                "21 baitas", "22 baitai", "101 baitas", "102 baitai"}},
        {"sl", {"0 bajtov", "1 bajt", "2 bajta", "3 bajti", "5 bajtov", "11 bajtov", "12 bajtov",
                "21 bajtov", "22 bajtov", "101 bajt", "102 bajta"}},
    };
    for (const Language& l : languages) {
        ui::set_current_language(language(l.code));
        for (std::size_t i = 0; i < std::size(counts); ++i) {
            EXPECT_EQ(ui::plural(counts[i], "{n} byte", "{n} bytes"), l.shown[i])
                << l.code << " at " << counts[i];
        }
    }
    ui::set_current_language(ui::LANGUAGES[0]);
}

}  // namespace
}  // namespace ts::i18n_check
