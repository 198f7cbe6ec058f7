/*
 * Tests the path of a finding's text, from filling a template, through storing the finding, to the
 * translated line. The translation test uses a small catalog and a callback that records each key
 * it is asked for, so it checks the lookups as well as the resulting text.
 */
#include "preflight/pdfa_finding.hpp"

#include <gtest/gtest.h>

#include <map>

namespace ts::preflight {
namespace {

TEST(FillFirstPlaceholder, OnlyTheFirstIsReplaced) {
    // The less obvious cases: an empty value removes the placeholder, braces with a space between
    // them are no placeholder, and a value that is itself "{}" is inserted once and not filled
    // again. The last text is longer than the 32 characters reserved at the least.
    const struct {
        std::string_view text, value, expected;
    } cases[] = {
        {"Page {} has additional actions", "5", "Page 5 has additional actions"},
        {"{} and {}", "one", "one and {}"},
        {"{}", "", ""},
        {"no placeholder", "x", "no placeholder"},
        {"{ } {", "x", "{ } {"},
        {"a{}", "{}", "a{}"},
        {"A {} annotation has no appearance stream, described at some length so the text is long",
         "Square",
         "A Square annotation has no appearance stream, described at some length so the text is "
         "long"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fill_first_placeholder(c.text, c.value), c.expected) << c.text;
    }
}

TEST(PushFinding, MessageFromTemplateAndArgument) {
    std::vector<PdfaFinding> findings;
    // The page index 3 must come back unchanged; it plays no part in the message.
    push_finding(findings, "6.3.2", "A {} annotation isn't set to print, or is hidden", "Square", 3,
                 true);
    push_finding(findings, "6.2.11.4", "A font {} isn't embedded", std::nullopt, std::nullopt,
                 false);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].message, "A Square annotation isn't set to print, or is hidden");
    EXPECT_EQ(findings[0].page, 3u);
    EXPECT_TRUE(findings[0].fixable);
    // Without an argument the template stays as written, "{}" and all.
    EXPECT_EQ(findings[1].message, "A font {} isn't embedded");
    EXPECT_EQ(findings[1].argument, std::nullopt);
    EXPECT_FALSE(findings[1].fixable);
}

TEST(PreflightFindingText, TranslatesTheTemplateThenFillsIt) {
    // std::less<> lets find() take a string_view without building a std::string. The first
    // translation has a second "{}", which must survive the filling.
    const std::map<std::string, std::string, std::less<>> catalog = {
        {"Page {} has additional actions", "Seite {} hat Zusatzaktionen {}"},
        {"The document is encrypted", "Das Dokument ist verschl\xC3\xBCsselt"},
        {"The font {} isn't embedded", "Eine Schrift ist nicht eingebettet"},
    };
    std::vector<std::string> keys;
    const TranslateFn translate = [&](std::string_view english) {
        keys.emplace_back(english);
        const auto found = catalog.find(english);
        return found == catalog.end() ? std::string(english) : found->second;
    };
    std::vector<PdfaFinding> findings;
    // The argument is the page number as a reader counts, "2", while the page field holds the
    // zero-based index 1.
    push_finding(findings, "6.5.2", "Page {} has additional actions", "2", 1, true);
    push_finding(findings, "6.1.3", "The document is encrypted", std::nullopt, std::nullopt, true);
    push_finding(findings, "6.2.11.4", "The font {} isn't embedded", "Courier", std::nullopt,
                 false);
    // This template isn't in the catalog, so the callback hands back the English text.
    push_finding(findings, "6.2.8", "An image asks to be interpolated", std::nullopt, std::nullopt,
                 true);

    EXPECT_EQ(preflight_finding_text(findings[0], translate), "Seite 2 hat Zusatzaktionen {}");
    EXPECT_EQ(preflight_finding_text(findings[1], translate),
              "Das Dokument ist verschl\xC3\xBCsselt");
    // A translation that lost its placeholder is shown without the argument.
    EXPECT_EQ(preflight_finding_text(findings[2], translate), "Eine Schrift ist nicht eingebettet");
    // With neither a translation nor an argument, the template comes out as it is.
    EXPECT_EQ(preflight_finding_text(findings[3], translate), "An image asks to be interpolated");
    // The key is the English template, never the filled message.
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "Page {} has additional actions", "The document is encrypted",
                        "The font {} isn't embedded", "An image asks to be interpolated"}));
}

}  // namespace
}  // namespace ts::preflight
