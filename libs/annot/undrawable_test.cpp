/*
 * Checks which characters are reported as undrawable for each kind of comment, and the rich text
 * written into a text box. Dictionaries are parsed from PDF source, so types such as references
 * and reals reach the code as they would from a file. The rich text function changes its
 * dictionary in place, and the tests then read /DS and /RC back from it.
 */
#include "annot/undrawable.hpp"

#include <gtest/gtest.h>

#include "annot/rich_text.hpp"
#include "annot/testing/appearance_checks.hpp"

namespace ts::annot {
namespace {

using testing::parsed_dict;

TEST(FirstUndrawableInComment, OneFieldPerKind) {
    // The FEFF prefix marks the strings as UTF-16. In <FEFF03B14E2D> the Greek letter passes and
    // the second character is the one reported. The stamp without /TSStamp and the square give no
    // answer although their text could not be drawn.
    const struct {
        const char* dict;
        std::optional<UndrawableText> answer;
    } cases[] = {
        // Tab, line feed and the euro sign (WinAnsi 0x80) are drawable.
        {"<< /Subtype /FreeText /Contents <FEFF0009000A20AC> >>", std::nullopt},
        // A text box draws what the fallback face has: Greek, not Chinese.
        {"<< /Subtype /FreeText /Contents <FEFF004103B1> >>", std::nullopt},
        {"<< /Subtype /FreeText /Contents <FEFF03B14E2D> >>",
         UndrawableText{"the comment's text", U'\u4E2D'}},
        {"<< /Subtype /FreeText /Contents 4 0 R >>", std::nullopt},
        {"<< /Subtype /Polygon /TSMeasureValue <FEFF2248> >>",
         UndrawableText{"the measurement label", U'\u2248'}},
        {"<< /Subtype /Stamp /TSStamp true /TSByLine <FEFF0416> >>",
         UndrawableText{"the stamp's \"By\" line", U'\u0416'}},
        {"<< /Subtype /Stamp /TSByLine <FEFF0416> >>", std::nullopt},
        {"<< /Subtype /Redact /OverlayText <FEFF4E2D> >>",
         UndrawableText{"the redaction's overlay text", U'\u4E2D'}},
        {"<< /Subtype /Square /Contents <FEFF4E2D> >>", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(first_undrawable_in_comment(parsed_dict(c.dict)), c.answer) << c.dict;
}

// The entry must exist and be a string; both are dereferenced unchecked.
std::string text_of(const cos::Dictionary& dict, std::string_view key) {
    return cos::decode_text_string(cos::dict_get(dict, key)->as_string()->bytes);
}

// Stops inside the style attribute, because what follows depends on the box.
constexpr std::string_view kBodyStart =
    "<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\" "
    "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" xfa:spec=\"2.0.2\" style=\"";

TEST(WriteTextBoxRichText, ParagraphsStyleAndOrder) {
    // /RC stands before /Contents here so that the order check below can tell replacing from
    // appending.
    cos::Dictionary box =
        parsed_dict("<< /Subtype /FreeText /RC (old) /Contents (Hello\\r\\nWorld) >>");
    write_text_box_rich_text(box);
    // CR LF counts as one break, so Hello ends up without a trailing CR.
    EXPECT_EQ(text_of(box, "DS"), "font: Helvetica 12pt; text-align:left; color:#000000");
    EXPECT_EQ(text_of(box, "RC"),
              std::string(kBodyStart) +
                  "font-size:12pt;text-align:left;color:#000000;font-weight:normal;"
                  "font-style:normal;font-family:Helvetica;font-stretch:normal\">"
                  "<p dir=\"ltr\">Hello</p><p dir=\"ltr\">World</p></body>");
    // /RC keeps its place; /DS is appended.
    EXPECT_EQ(box.entries[1].key, "RC");
    EXPECT_EQ(box.entries.back().key, "DS");
}

TEST(WriteTextBoxRichText, ValuesOfTheStyle) {
    // A trailing line feed opens an empty last paragraph. Alignment needs an integral number, so
    // 2.0 is right and 2.5 is left. Gray 0.5 is 127.5 of 255, written as 80 in hex.
    const struct {
        const char* dict;
        const char* ds;
        const char* paragraphs;
    } cases[] = {
        {"<< /Contents (a\\n) /Q 2.0 >>", "font: Helvetica 12pt; text-align:right; color:#000000",
         "<p dir=\"ltr\">a</p><p dir=\"ltr\"></p>"},
        {"<< /Contents 4 0 R /Q 2.5 >>", "font: Helvetica 12pt; text-align:left; color:#000000",
         "<p dir=\"ltr\"></p>"},
        {"<< /Contents (a<b & \"c\") /Q 1 /DA (0.5 0.5 0.5 rg /Helv 10.25 Tf) >>",
         "font: Helvetica 10.25pt; text-align:center; color:#808080",
         "<p dir=\"ltr\">a&lt;b &amp; &quot;c&quot;</p>"},
        // Control characters XML cannot carry are dropped; a CR inside stays.
        {"<< /Contents (x\\001y\\rz\\r) /DA (1 0 0 rg) >>",
         "font: Helvetica 12pt; text-align:left; color:#FF0000", "<p dir=\"ltr\">xy\rz</p>"},
    };
    for (const auto& c : cases) {
        cos::Dictionary box = parsed_dict(c.dict);
        write_text_box_rich_text(box);
        EXPECT_EQ(text_of(box, "DS"), c.ds) << c.dict;
        const std::string rc = text_of(box, "RC");
        // The search starts past the fixed opening, skipping the > of the XML declaration, and
        // finds the end of the body tag. Only the paragraphs are compared.
        EXPECT_EQ(rc.substr(rc.find('>', kBodyStart.size()) + 1),
                  std::string(c.paragraphs) + "</body>")
            << c.dict;
    }
}

}  // namespace
}  // namespace ts::annot
