/*
 * Checks how value elements become plain text, rich paragraphs, shapes and images. value_of parses
 * a snippet and reads its root; rich wraps a body in an HTML exData element and unpacks the
 * paragraphs. Tests of images share one warnings list across several reads, so the expected count
 * grows from step to step and the order of the reads matters.
 */
#include "xfa/template_value.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/base64.hpp"
#include "xfa/testing/xml_element.hpp"

namespace ts::xfa {
namespace {

// The parsed document is gone once this returns, so the value has to own all its text and bytes.
XfaValue value_of(std::string_view text, std::vector<std::string>& warnings) {
    testing::ParsedXml xml(text);
    return read_xfa_value(xml.root(), warnings);
}

// Reports a value of another kind as a test failure and returns an empty list. Warnings are
// discarded, as rich text adds none.
std::vector<RichParagraph> rich(std::string_view body) {
    std::vector<std::string> warnings;
    const XfaValue value = value_of(
        fmt::format("<value><exData contentType=\"text/html\"><body>{}</body></exData></value>",
                    body),
        warnings);
    const auto* paragraphs = std::get_if<std::vector<RichParagraph>>(&value);
    EXPECT_NE(paragraphs, nullptr) << body;
    return paragraphs ? *paragraphs : std::vector<RichParagraph>{};
}

std::string joined(const RichParagraph& paragraph) {
    std::string text;
    for (const RichRun& run : paragraph.runs) text += run.text;
    return text;
}

// The comment node ahead of the integer is passed over, and the text keeps its spaces: it is
// neither trimmed nor converted to a number.
TEST(ReadXfaValue, ReadsTheFirstKnownChild) {
    std::vector<std::string> warnings;
    EXPECT_EQ(
        std::get<std::string>(value_of("<value><!--c--><integer> 12 </integer></value>", warnings)),
        " 12 ");
    EXPECT_EQ(std::get<std::string>(value_of(
                  "<value><exData contentType=\"text/plain\">a</exData></value>", warnings)),
              "a");
    // An element of an unknown kind gives the empty value, without a warning.
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(value_of("<value><other/></value>", warnings)));
    const XfaValue line =
        value_of("<value><line slope=\"/\"><edge thickness=\"2pt\"/></line></value>", warnings);
    EXPECT_TRUE(std::get<XfaLine>(line).rising);
    EXPECT_EQ(std::get<XfaLine>(line).edge.thickness, 2);
    // Only "/" counts as rising. This line also has no edge child and falls back to a default
    // edge.
    EXPECT_FALSE(
        std::get<XfaLine>(value_of("<value><line slope=\"\\\"/></value>", warnings)).rising);
    // The rectangle element is read as a border itself, so its empty fill comes out white.
    const XfaValue box = value_of("<value><rectangle><fill/></rectangle></value>", warnings);
    EXPECT_EQ(std::get<XfaRectangle>(box).border.fill, (XfaColor{1, 1, 1}));
    EXPECT_TRUE(warnings.empty());
}

TEST(ReadXfaValue, ReadsRichTextIntoParagraphs) {
    std::vector<RichParagraph> two = rich("<p>A</p><p>B</p>");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(joined(two[0]), "A");
    EXPECT_EQ(joined(two[1]), "B");
    // The first br leaves an empty paragraph between A and B. The second is followed only by white
    // space, so it is trimmed from the end: A, blank and B remain.
    std::vector<RichParagraph> broken = rich("<p>A</p><br/><p>B</p><br/><p> </p>");
    ASSERT_EQ(broken.size(), 3u);
    EXPECT_TRUE(broken[1].runs.empty());
    EXPECT_EQ(rich("<p style=\"text-align:center\">A</p>")[0].h_align, XfaHAlign::Center);
    // "middle" is no horizontal keyword, so the alignment stays unset.
    EXPECT_EQ(rich("<p style=\"text-align:middle\">A</p>")[0].h_align, XfaHAlign::Unset);

    // Sizes are resolved per run: 12 replaces the inherited 20, while "0" and "big" clear it. The
    // trailing "d" lies outside the spans and still has the paragraph's 20, so the spans did not
    // change their parent's style.
    const std::vector<RichParagraph> sized = rich(
        "<p style=\"font-size:20pt\"><span style=\"font-size:12pt\">a</span>"
        "<span style=\"font-size:0\">b</span><span style=\"font-size:big\">c</span>d</p>");
    ASSERT_EQ(sized.size(), 1u);
    ASSERT_EQ(sized[0].runs.size(), 4u);
    EXPECT_EQ(sized[0].runs[0].size, 12);
    EXPECT_EQ(sized[0].runs[1].size, std::nullopt);
    EXPECT_EQ(sized[0].runs[2].size, std::nullopt);
    EXPECT_EQ(sized[0].runs[3].size, 20);

    // 700 is bold and 500 is an explicit false. Inside b, the run "d" turns bold off again through
    // its own span.
    const std::vector<RichParagraph> weights = rich(
        "<p><span style=\"font-weight:700\">a</span><span style=\"font-weight:500\">b</span>"
        "<b>c<span style=\"font-weight:normal\">d</span></b></p>");
    const std::vector<RichRun>& runs = weights[0].runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].bold, true);
    EXPECT_EQ(runs[1].bold, false);
    EXPECT_EQ(runs[2].bold, true);
    EXPECT_EQ(runs[3].bold, false);

    // The embed attribute is found by its local name and loses its leading "#". Its run has no
    // text, yet the paragraph is kept, because an embed counts as content.
    const std::vector<RichParagraph> embedded = rich(
        "<p><span xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" "
        "xfa:embed=\"#som(a.b)\"/></p>");
    ASSERT_EQ(embedded.size(), 1u);
    EXPECT_EQ(embedded[0].runs[0].embed, "som(a.b)");
    EXPECT_EQ(embedded[0].runs[0].text, "");

    // No content type is given here; the body child alone makes the value rich text.
    std::vector<std::string> warnings;
    const XfaValue body_only =
        value_of("<value><exData><body><p>x</p></body></exData></value>", warnings);
    EXPECT_TRUE(std::holds_alternative<std::vector<RichParagraph>>(body_only));
}

TEST(ReadXfaValue, DecodesPicturesAndLeavesOutBadOnes) {
    // Seven bytes encode to 12 characters. They are split after the fourth by a newline and
    // spaces, which must vanish before decoding.
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 1, 2, 3};
    const std::string encoded = base::base64_encode(png);
    std::vector<std::string> warnings;
    const XfaValue image =
        value_of(fmt::format("<value><image contentType=\"image/png\">{}\n  {}</image></value>",
                             encoded.substr(0, 4), encoded.substr(4)),
                 warnings);
    EXPECT_EQ(std::get<XfaImage>(image).data, png);
    EXPECT_EQ(std::get<XfaImage>(image).content_type, "image/png");
    // With another transfer encoding the characters are the bytes, but white space is still
    // removed.
    const XfaValue raw =
        value_of("<value><image transferEncoding=\"none\">a b</image></value>", warnings);
    EXPECT_EQ(std::get<XfaImage>(raw).data, (std::vector<std::uint8_t>{'a', 'b'}));
    EXPECT_TRUE(warnings.empty());

    // "!" is outside the base64 alphabet, so decoding fails and adds the first warning.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        value_of("<value><image>!!!!</image></value>", warnings)));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "an image's base64 data could not be decoded; it is left out");

    // One character past the base64 form of the largest allowed image, so the text limit rejects
    // it before decoding.
    const std::string huge(44'739'245, 'A');
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        value_of("<value><image>" + huge + "</image></value>", warnings)));
    // Well under the text limit but one byte over the size limit. Being raw, it reaches the second
    // check, which gives the same message.
    const std::string decoded_over(33'554'433, 'x');
    EXPECT_TRUE(std::holds_alternative<std::monostate>(value_of(
        "<value><image transferEncoding=\"none\">" + decoded_over + "</image></value>", warnings)));
    // One warning per rejected image: the failed decoding first, then the two size limits.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[1], "an image is larger than 32 MB; it is left out");
    EXPECT_EQ(warnings[2], "an image is larger than 32 MB; it is left out");
}

}  // namespace
}  // namespace ts::xfa
