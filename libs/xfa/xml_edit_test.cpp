/*
 * Checks the text-splicing helpers by exact output, mostly through tables of input and expected
 * result that one loop walks. The functions that return an edit or a name are called on plain
 * strings, while the prefix lookup needs parsed nodes and so goes through a small parsed document.
 * Tests share no state, and each failure in a table prints the input that caused it.
 */
#include "xfa/xml_edit.hpp"

#include <gtest/gtest.h>

#include "xfa/testing/xml_element.hpp"

namespace ts::xfa {
namespace {

// A carriage return must become a reference, since a parser would turn a raw one into a line feed.
// Characters left out set the flag, but an invalid byte becomes U+FFFD and does not.
TEST(XmlEscapeText, EscapesMarkupAndDropsWhatXmlCannotHold) {
    const struct {
        std::string_view text;
        std::string_view escaped;
        bool dropped;
    } cases[] = {
        {"a<b & \"c\"\r\f", "a&lt;b &amp; &quot;c&quot;&#xD;", true},
        {"\t\n\t\n", "\t\n\t\n", false},
        {"it's > 1", "it's &gt; 1", false},
        {"\u00A0\u00E9\uFFFD\U0001F600", "\u00A0\u00E9\uFFFD\U0001F600", false},
        {"a\u0085b\uFFFEc\uFFFF\x01", "abc", true},
        {"", "", false},
        {"bad \xFF byte", "bad \uFFFD byte", false},
    };
    for (const auto& c : cases) {
        const EscapedText out = xml_escape_text(c.text);
        EXPECT_EQ(out.text, c.escaped) << c.text;
        EXPECT_EQ(out.dropped, c.dropped) << c.text;
    }
}

// A hyphen or U+00B7 may continue a name but not start one, so it stays behind an added "_".
// U+00D7 may do neither and is replaced, as is a colon, which would read as a prefix.
TEST(XmlElementName, KeepsWhatAnXmlNameMayHold) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Name", "Name"},
        {"first name", "first_name"},
        {"2nd", "_2nd"},
        {"ns:x", "ns_x"},
        {"", "_"},
        {"-x", "_-x"},
        {"_x", "_x"},
        {"x.y-z", "x.y-z"},
        {"Prénom", "Prénom"},
        {"ä", "ä"},
        {"日付", "日付"},
        {"a\xFF", "a_"},
        {"\u00B7x", "_\u00B7x"},
        {"a\u00D7b", "a_b"},
    };
    for (const auto& [name, element] : cases) EXPECT_EQ(xml_element_name(name), element) << name;
}

TEST(StartTagName, ReadsTheNameAsWritten) {
    const std::string_view tagged = "<xfa:data xmlns:xfa=\"u\">x</xfa:data>";
    EXPECT_EQ(start_tag_name(tagged, 0, tagged.size()), "xfa:data");
    EXPECT_EQ(start_tag_name("<a/>", 0, 4), "a");
    // The range ends right after "<", so the name beyond it must not be read.
    EXPECT_EQ(start_tag_name("<a>", 0, 1), std::nullopt);
    EXPECT_EQ(start_tag_name("<abc", 0, 4), std::nullopt);
    EXPECT_EQ(start_tag_name("< a>", 0, 4), std::nullopt);
}

// A ">" or "/>" inside a quoted value does not end the tag.
TEST(FillEmptyElement, PutsContentAfterWhatTheElementHolds) {
    const struct {
        std::string_view text;
        std::optional<std::string_view> result;
    } cases[] = {
        {"<a b=\"x>y\"/>", "<a b=\"x>y\">c</a>"},
        {"<a b='x/>'/>", "<a b='x/>'>c</a>"},
        {"<a>t</a>", "<a>tc</a>"},
        {"<a><b/></a>", "<a><b/>c</a>"},
        {"<a>", std::nullopt},
        {"<a b=\"never closed>", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<TextEdit> edit = fill_empty_element(c.text, 0, c.text.size(), "c");
        ASSERT_EQ(edit.has_value(), c.result.has_value()) << c.text;
        if (!edit) continue;
        // The edit is applied as a caller would apply it, so its offsets are checked along with
        // its replacement text.
        std::string out(c.text);
        out.replace(edit->start, edit->end - edit->start, edit->replacement);
        EXPECT_EQ(out, *c.result);
    }
}

TEST(XfaDataPrefix, FindsThePrefixInScope) {
    testing::ParsedXml prefixed(
        "<x:datasets xmlns:x=\"http://www.xfa.org/schema/xfa-data/1.0/\"><x:data><a/></x:data>"
        "</x:datasets>");
    XmlNode a = prefixed.root().first_child().first_child();
    EXPECT_EQ(xfa_data_prefix(a), "x");
    testing::ParsedXml default_namespace(
        "<datasets xmlns=\"http://www.xfa.org/schema/xfa-data/1.0/\"><a/></datasets>");
    EXPECT_EQ(xfa_data_prefix(default_namespace.root().first_child()), std::nullopt);
    // The prefix is found by its URI: "x" bound to something else does not count.
    testing::ParsedXml none("<datasets xmlns:x=\"other\"><a/></datasets>");
    EXPECT_EQ(xfa_data_prefix(none.root().first_child()), std::nullopt);
}

TEST(AddFieldWarning, NamesFourLabelsAndKeepsTwentyWarnings) {
    std::vector<std::string> warnings;
    for (std::string_view label : {"a", "b", "c", "d", "e", "f"}) {
        add_field_warning(warnings, "Not written", label);
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Not written: a, b, c, d, \u2026");

    // At twenty warnings a new message is lost, but a known one still takes further labels.
    std::vector<std::string> full(20, "Other");
    full[3] = "Known: x";
    add_field_warning(full, "New", "y");
    EXPECT_EQ(full.size(), 20u);
    add_field_warning(full, "Known", "z");
    EXPECT_EQ(full[3], "Known: x, z");
}

}  // namespace
}  // namespace ts::xfa
