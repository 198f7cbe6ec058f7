/*
 * Checks the catalog parser from outside, through the messages it returns and the maps it fills.
 * Single lines run through a table of accepted and refused cases; longer texts then cover what
 * needs several lines, such as numbering, duplicate keys and line endings. The last test follows
 * Arabic entries from parsing through filling in placeholders to the form that is drawn. Message
 * texts are compared in full, so a change of wording in the parser has to be made here as well.
 */
#include "ui/i18n/catalog.hpp"

#include <gtest/gtest.h>

#include "ui/i18n/languages.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {
namespace {

// Parses left to right and drops the catalog. The default rule expects two plural forms.
std::vector<std::string> messages_of(std::string_view text, PluralRule rule = plural_one_other) {
    return parse_catalog(text, rule, false).messages;
}

TEST(CatalogParse, LineChecksAndMessages) {
    struct Case {
        std::string_view line;
        std::string_view message;  // empty: accepted
    };
    const Case cases[] = {
        {"\tFile\tDatei", ""},
        {"# comment\twith\ttabs", ""},
        {"   \t  ", ""},
        {"  #\tnot\tcomment", ""},  // an entry under the context "  #"
        {" # not a comment", "line 1: expected `context<TAB>source<TAB>translation`"},
        {"\tOne tab", "line 1: expected `context<TAB>source<TAB>translation`"},
        {"\ta\tb\tc", "line 1: expected `context<TAB>source<TAB>translation`"},
        {"\tEnds\\", "line 1: expected `context<TAB>source<TAB>translation`"},
        {"\tEnds\\\tx", "line 1: trailing backslash; use \\\\ for a literal backslash"},
        {"\tBad \\q\tx", "line 1: unknown escape \\q; use \\n, \\t or \\\\"},
        {"\tBad \\\u00E9\tx", "line 1: unknown escape \\\u00E9; use \\n, \\t or \\\\"},
        {"\t\tx", "line 1: source and translation must be nonempty"},
        {"\tx\t", "line 1: source and translation must be nonempty"},
        {"\tRemove {name}\tEntfernen", "line 1: placeholders differ from the English source"},
        {"\t{a} {b}\t{b} {a}", ""},
        {"\t{a}\t{a} {a}", "line 1: placeholders differ from the English source"},
        {"\tOpen\u2026\t\u00D6ffnen", "line 1: trailing ellipsis differs from the English source"},
        {"\tOpen\t\u00D6ffnen\u2026", "line 1: trailing ellipsis differs from the English source"},
        {"@id\tfile.word_count\tW\u00F6rter {x} z\u00E4hlen\u2026", ""},
        {"@plural\t{n} page|{n} pages\t{n} Seite|{n} Seiten", ""},
        {"@plural\t{n} page\t{n} Seite|{n} Seiten", "line 1: plural source must be one|other"},
        {"@plural\ta|b|c\tx|y", "line 1: plural source must be one|other"},
        {"@plural\t{n} page|pages\tx|y",
         "line 1: English plural forms must be nonempty and have matching placeholders"},
        {"@plural\t|{n} pages\tx|y",
         "line 1: English plural forms must be nonempty and have matching placeholders"},
        {"@plural\t{n} page|{n} pages\t{n} Seite", "line 1: expected 2 nonempty plural forms"},
        {"@plural\t{n} page|{n} pages\t{n} Seite|", "line 1: expected 2 nonempty plural forms"},
        {"@plural\t{n} page|{n} pages\t{n} Seite|Seiten",
         "line 1: plural placeholders differ from the English source"},
        {"@other\ta\tb", "line 1: unknown reserved context @other"},
        {"key\tDelete\tEntf", ""},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> messages = messages_of(c.line);
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty())
                << c.line << ": " << (messages.empty() ? "" : messages[0]);
        } else {
            // ASSERT and not EXPECT: with no message at all, reading messages[0] below would be
            // out of bounds.
            ASSERT_EQ(messages.size(), 1u) << c.line;
            EXPECT_EQ(messages[0], c.message) << c.line;
        }
    }
}

// The same English pair is held against rules with 1 and 6 forms, which shows that the expected
// number follows the rule and not the two English forms.
TEST(CatalogParse, PluralFormCountFollowsTheRule) {
    EXPECT_TRUE(messages_of("@plural\t{n} page|{n} pages\t{n} x", plural_none).empty());
    EXPECT_EQ(messages_of("@plural\t{n} page|{n} pages\t{n} x|{n} y", plural_none)[0],
              "line 1: expected 1 nonempty plural forms");
    EXPECT_EQ(messages_of("@plural\t{n} page|{n} pages\t{n} a|{n} b|{n} c", plural_ar)[0],
              "line 1: expected 6 nonempty plural forms");
    EXPECT_TRUE(
        messages_of("@plural\t{n} page|{n} pages\t{n} a|{n} b|{n} c|{n} d|{n} e|{n} f", plural_ar)
            .empty());
    // The count is one more than the largest index, so 3 and 4 stand for the indexes 0 to 2 and 0
    // to 3.
    EXPECT_EQ(plural_form_count(plural_cs), 3u);
    EXPECT_EQ(plural_form_count(plural_sl), 4u);
}

TEST(CatalogParse, DuplicatesAndLineNumbers) {
    const std::string text =
        "# header\n"
        "\n"
        "\tFile\tDatei\n"
        "\tFile\tAkte\n"
        "key\tFile\tTaste\n"
        "\tOpen {x}\tbad\n"
        "\tOpen {x}\t\u00D6ffnen {x}\n"
        "ctx\tSay \\\"hi\\n\"\tx\n";  // unknown escape \" on line 8
    const ParsedCatalog parsed = parse_catalog(text, plural_one_other, false);
    ASSERT_EQ(parsed.messages.size(), 3u);
    EXPECT_EQ(parsed.messages[0], "line 4: duplicate key \"\" / \"File\"");
    EXPECT_EQ(parsed.messages[1], "line 6: placeholders differ from the English source");
    EXPECT_EQ(parsed.messages[2], "line 8: unknown escape \\\"; use \\n, \\t or \\\\");
    EXPECT_EQ(parsed.catalog.plain.at("File"), "Datei");
    EXPECT_EQ(parsed.catalog.plain.at("Open {x}"), "\u00D6ffnen {x}");
    EXPECT_EQ(parsed.catalog.contexts.at("key").at("File"), "Taste");
}

TEST(CatalogParse, DuplicateKeysQuotedWithEscapes) {
    // Both lines hold the same source: a, a line break, a double quote, b and a backslash.
    const ParsedCatalog parsed =
        parse_catalog("ctx\ta\\n\"b\\\\\tx\nctx\ta\\n\"b\\\\\ty\n", plural_one_other, false);
    ASSERT_EQ(parsed.messages.size(), 1u);
    // The message escapes the key again for display. It also puts a backslash before the double
    // quote, which is not an escape that a catalog column accepts.
    EXPECT_EQ(parsed.messages[0], "line 2: duplicate key \"ctx\" / \"a\\n\\\"b\\\\\"");
    EXPECT_EQ(parsed.catalog.contexts.at("ctx").at("a\n\"b\\"), "x");
}

TEST(CatalogParse, CrLfEqualsLf) {
    // Covers a comment, a plain entry and a plural entry, as each of them ends in a line break
    // that gains a CR below.
    const std::string lf = "# c\n\tFile\tDatei\n@plural\t{n} page|{n} pages\t{n} S|{n} Sn\n";
    std::string crlf;
    for (const char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const ParsedCatalog a = parse_catalog(lf, plural_one_other, false);
    const ParsedCatalog b = parse_catalog(crlf, plural_one_other, false);
    EXPECT_TRUE(b.messages.empty());
    // Comparing whole maps would reveal a CR left at the end of a value, such as "Datei" followed
    // by CR.
    EXPECT_EQ(a.catalog.plain, b.catalog.plain);
    EXPECT_EQ(a.catalog.plurals, b.catalog.plurals);
    // A CR inside a line stays part of its column.
    const ParsedCatalog inner = parse_catalog("\ta\rb\tc\rd\n", plural_one_other, false);
    // Only a CR at the very end of a line is dropped, so both of these survive, one in the key and
    // one in the value.
    EXPECT_EQ(inner.catalog.plain.at("a\rb"), "c\rd");
}

TEST(CatalogParse, FailedEntryDoesNotTakeItsKeyAndMapsAreFilled) {
    // The first line lacks the ellipsis in its translation and is refused; the second has the same
    // key and is correct.
    const ParsedCatalog parsed = parse_catalog(
        "\tSave\u2026\tSpeichern\n\tSave\u2026\tSpeichern\u2026\n@id\tfile.x\tX\n"
        "calendar date\tMay\tMai\n",
        plural_one_other, false);
    // A single message means that the second line was not reported as a duplicate of the refused
    // one.
    EXPECT_EQ(parsed.messages.size(), 1u);
    EXPECT_EQ(parsed.catalog.plain.at("Save\u2026"), "Speichern\u2026");
    EXPECT_EQ(parsed.catalog.ids.at("file.x"), "X");
    EXPECT_EQ(parsed.catalog.contexts.at("calendar date").at("May"), "Mai");
}

TEST(CatalogParse, InvalidUtf8ReadsAsReplacement) {
    // The byte 0xFF cannot occur in valid UTF-8. It costs neither the line nor the entry: the key
    // is stored with U+FFFD in its place.
    const ParsedCatalog parsed = parse_catalog("\tA\xFF\tB\n", plural_one_other, false);
    EXPECT_EQ(parsed.catalog.plain.at("A\uFFFD"), "B");
}

TEST(CatalogLookup, EmptyMapAndHit) {
    TextMap<std::string> map;
    // A missing entry gives a null pointer and not an empty string, so callers have to test the
    // result before reading it.
    EXPECT_EQ(catalog_lookup(map, "x"), nullptr);
    map.emplace("x", "y");
    ASSERT_NE(catalog_lookup(map, std::string_view("x")), nullptr);
    EXPECT_EQ(*catalog_lookup(map, "x"), "y");
}

// An Arabic catalog is kept in display order from the moment it is loaded;
// a file name or a number filled into an entry keeps its own order all
// the way to the drawing form, where only the Arabic letters are turned.
TEST(CatalogParse, ArabicEntriesAreStoredInDisplayOrderAroundNamesAndNumbers) {
    const std::string open = "\u0641\u062A\u062D";  // فتح
    const std::string of = "\u0645\u0646";          // من
    // The translations are written in reading order, with the Arabic word first.
    const ParsedCatalog parsed = parse_catalog(
        "\tOpen {name}\t" + open + " {name}\n\tPage {n} of {total}\t" + of + " {total} {n}\n",
        plural_ar, true);
    ASSERT_TRUE(parsed.messages.empty());
    const std::string* opened = catalog_lookup(parsed.catalog.plain, "Open {name}");
    ASSERT_NE(opened, nullptr);
    // In display order the word that is read first stands at the right, so the placeholder comes
    // before it, with its braces intact.
    EXPECT_EQ(*opened, "{name} " + open);
    // The name is filled in after the entry was reordered, so the reordering never touches it.
    const std::string filled = fill_placeholders(*opened, {{"name", "report 2024.pdf"}});
    const std::string drawn = prepare_for_drawing(filled);
    // Only the start is compared, because the Arabic letters after it are changed for drawing.
    EXPECT_TRUE(drawn.starts_with("report 2024.pdf ")) << drawn;

    const std::string* page = catalog_lookup(parsed.catalog.plain, "Page {n} of {total}");
    ASSERT_NE(page, nullptr);
    // Either order of the two numbers is accepted below; what counts is that the digits within 12
    // keep their order.
    const std::string numbers =
        prepare_for_drawing(fill_placeholders(*page, {{"n", "3"}, {"total", "12"}}));
    // The Arabic word at the right end, the number 12 not turned into 21.
    EXPECT_TRUE(numbers.starts_with("12 3 ") || numbers.starts_with("3 12 ")) << numbers;
}

}  // namespace
}  // namespace ts::ui
