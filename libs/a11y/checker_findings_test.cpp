/*
 * Checks the template functions, the dictionary text reader and the rule catalog. Template cases
 * are plain input and output pairs, while the translation test builds a finding and renders it
 * again through a small German lookup. The dictionary test reads entries from a small document put
 * together in memory.
 */
#include "a11y/checker_findings.hpp"

#include <gtest/gtest.h>

#include "a11y/checker_rules.hpp"
#include "a11y/testing/tagged_files.hpp"

namespace ts::a11y {
namespace {

TEST(CheckerFindings, FillTemplateReplacesKnownPlaceholdersOnly) {
    struct Case {
        std::string_view text;
        std::vector<FindingArgument> arguments;
        std::string_view expected;
    };
    // In "{a{p}}" the placeholder ends at the first "}", so "{a{p}" is looked up, gives "y", and
    // the last brace stays. The "{p}" case maps to itself and has a duplicate, which shows that
    // the first argument wins and that its value isn't expanded again.
    const std::vector<Case> cases = {
        {"Page {p}: {n} untagged content items",
         {{"{p}", "3"}, {"{n}", "7"}},
         "Page 3: 7 untagged content items"},
        {"Page {p} and {q}", {{"{p}", "1"}}, "Page 1 and {q}"},
        {"Page {p} then {open", {{"{p}", "2"}}, "Page 2 then {open"},
        {"{a{p}}", {{"{p}", "x"}, {"{a{p}", "y"}}, "y}"},
        {"{p}", {{"{p}", "{p}"}, {"{p}", "second"}}, "{p}"},
        {"no placeholders", {}, "no placeholders"},
        {"", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fill_template(c.text, c.arguments), c.expected) << c.text;
    // The last "{what" has no closing brace and so is plain text.
    EXPECT_EQ(replace_what("{what}{what}x{what", "ab"), "ababx{what");
}

TEST(CheckerFindings, WhatFindingsTranslateTheTemplateAndTheWhatText) {
    // The page is the 0-based index 2, while "{p}" is the printed number "3"; the caller passes
    // both and neither is derived from the other.
    const CheckerFinding finding =
        make_what_finding(2, "{ty} element on page {p}: {what}", "no alternate text",
                          {{"{ty}", "Figure"}, {"{p}", "3"}});
    EXPECT_EQ(finding.text, "Figure element on page 3: no alternate text");
    EXPECT_EQ(finding.template_, "{ty} element on page {p}: {what}");
    ASSERT_EQ(finding.arguments.size(), 3u);
    EXPECT_EQ(finding.arguments.back(), (FindingArgument{"{what}", "no alternate text"}));
    EXPECT_EQ(finding.page, 2u);

    // Looks up whole templates, placeholders included, which is why the unfilled template has to
    // be kept in the finding.
    const Translate german = [](std::string_view english) -> std::string {
        if (english == "{ty} element on page {p}: {what}")
            return "{ty}-Element auf Seite {p}: {what}";
        if (english == "no alternate text") return "kein Alternativtext";
        if (english == "Figure") return "Abbildung";  // argument values stay untranslated
        return std::string(english);
    };
    EXPECT_EQ(fill_finding_text(finding, german),
              "Figure-Element auf Seite 3: kein Alternativtext");

    const std::vector<CheckerFinding> single = single_finding("No document language is set");
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].text, single[0].template_);
    // A document-wide finding has no place to point at.
    EXPECT_FALSE(single[0].page || single[0].area || single[0].object);
}

TEST(CheckerFindings, DictGetTextTrimsAndFollowsReferences) {
    // Entry Ref leads to a string that is an object of its own. Line holds the escapes for a
    // newline and a tab, so it is blank once parsed. Utf starts with the UTF-16 byte order mark
    // FEFF, followed by a space (0020) and "A" (0041), so trimming has to come after decoding.
    const cos::Document document = testing::open_file({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [] /Count 0 >>"},
        {3, "(  referenced text  )"},
        {4, "<< /TU (   ) /Ref 3 0 R /Name /NotAString /Line (\\n\\t) /Utf <FEFF00200041> >>"},
    });
    cos::SharedObject holder;
    const cos::Dictionary& dict = testing::dict_at(document, 4, holder);
    EXPECT_EQ(dict_get_text(document, dict, "TU"), std::nullopt);
    EXPECT_EQ(dict_get_text(document, dict, "Ref"), "referenced text");
    // A name object isn't a string, even though it reads like text.
    EXPECT_EQ(dict_get_text(document, dict, "Name"), std::nullopt);
    EXPECT_EQ(dict_get_text(document, dict, "Line"), std::nullopt);
    EXPECT_EQ(dict_get_text(document, dict, "Utf"), "A");
    EXPECT_EQ(dict_get_text(document, dict, "Missing"), std::nullopt);
}

TEST(CheckerCatalog, DefaultsAndLookups) {
    const CheckerOptions defaults = default_checker_rules();
    EXPECT_FALSE(defaults.pages.has_value());
    // Rules run from 0 to 31, and the defaults leave out rule 7.
    EXPECT_EQ(defaults.rules.size(), 31u);
    EXPECT_FALSE(defaults.rules.contains(7));
    EXPECT_TRUE(defaults.rules.contains(0) && defaults.rules.contains(31));

    // The pairs 7 and 8, and 16 and 17, sit on both sides of a category border.
    const std::vector<std::pair<std::uint8_t, std::string_view>> categories = {
        {0, "Document"},      {7, "Document"}, {8, "Page Content"},
        {16, "Page Content"}, {17, "Forms"},   {23, "Alternate Text"},
        {24, "Tables"},       {29, "Lists"},   {31, "Headings"}};
    for (const auto& [rule, name] : categories) {
        // The cast makes a failure print the number; a std::uint8_t would be streamed as a
        // character.
        EXPECT_EQ(rule_category_name(rule_category(rule)), name) << int(rule);
    }
    EXPECT_EQ(rule_label(7), "Color contrast");
    EXPECT_EQ(rule_name(27),
              "Tables must contain the same number of columns in each row and rows in each column");
    EXPECT_EQ(rule_help(31),
              "Heading levels shouldn't skip (an H1 followed by an H3). Retag the headings.");
    // The first number past the catalog gives an empty label rather than an error.
    EXPECT_EQ(rule_label(32), "");
    for (std::uint8_t rule = 0; rule < kCheckerRuleCount; ++rule) {
        EXPECT_FALSE(rule_label(rule).empty() || rule_name(rule).empty() ||
                     rule_help(rule).empty());
    }
}

}  // namespace
}  // namespace ts::a11y
