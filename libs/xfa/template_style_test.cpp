/*
 * Feeds small XML snippets to the style readers and checks the structs that come back. The cases
 * lean on the edges of the rules: values that are clamped, keywords that do not match, and
 * attributes that are absent as opposed to given but false. ParsedXml supplies the root element
 * that each reader takes.
 */
#include "xfa/template_style.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "xfa/template_reading.hpp"
#include "xfa/testing/xml_element.hpp"

namespace ts::xfa {
namespace {

TEST(ParseXfaColor, ReadsThreeComponents) {
    EXPECT_EQ(parse_xfa_color("0,0,255"), (XfaColor{0, 0, 1}));
    // Too few components fail as a whole, but a fourth one, as in the next case, is ignored.
    EXPECT_EQ(parse_xfa_color("0,0"), std::nullopt);
    EXPECT_EQ(parse_xfa_color("10, 20, 30, 40"), (XfaColor{10 / 255.0, 20 / 255.0, 30 / 255.0}));
    EXPECT_EQ(parse_xfa_color("a,0,0"), std::nullopt);
    // Out-of-range components are clamped to 0..1 instead of being rejected.
    EXPECT_EQ(parse_xfa_color("300,-5,10"), (XfaColor{1, 0, 10 / 255.0}));
}

// Two edges alternate around the box, so sides 0 and 2 share the first and sides 1 and 3 the
// second.
TEST(ReadXfaBorder, SpreadsEdgesAndReadsFill) {
    testing::ParsedXml xml(
        "<border presence=\"hidden\"><edge thickness=\"-1pt\" stroke=\"dashDot\"/>"
        "<edge><color value=\"255,0,0\"/></edge><fill/></border>");
    const std::optional<XfaBorder> border = read_xfa_border(xml.root());
    ASSERT_TRUE(border.has_value());
    EXPECT_EQ(border->presence, XfaPresence::Hidden);
    // The -1pt thickness is raised to 0.
    EXPECT_EQ(border->edges[0].thickness, 0);
    EXPECT_EQ(border->edges[0].stroke, XfaStroke::Dashed);
    EXPECT_EQ(border->edges[2], border->edges[0]);
    EXPECT_EQ(border->edges[1].color, (XfaColor{1, 0, 0}));
    // The second edge names no thickness, so this pins the default of XfaEdge.
    EXPECT_EQ(border->edges[1].thickness, 0.5);
    EXPECT_EQ(border->edges[3], border->edges[1]);
    // The fill has no colour child and so reads as white; the border being hidden does not
    // suppress it.
    EXPECT_EQ(border->fill, (XfaColor{1, 1, 1}));
    // An empty node stands for an absent border element.
    EXPECT_FALSE(read_xfa_border({}).has_value());

    // A fill that is not visible gives nothing even though it names a colour.
    testing::ParsedXml hidden("<fill presence=\"hidden\"><color value=\"0,0,0\"/></fill>");
    EXPECT_EQ(read_xfa_fill(hidden.root()), std::nullopt);
    // With three edges the fourth side reuses the second, which is why the etched stroke shows up
    // at index 3 below.
    testing::ParsedXml three(
        "<border><edge/><edge stroke=\"etched\"/><edge stroke=\"dotted\"/></border>");
    const XfaBorder spread = *read_xfa_border(three.root());
    EXPECT_EQ(spread.edges[2].stroke, XfaStroke::Dotted);
    EXPECT_EQ(spread.edges[3].stroke, XfaStroke::ThreeD);
}

TEST(ReadXfaFont, TellsUnsetFromFalse) {
    testing::ParsedXml xml(
        "<font typeface=\" Arial \" size=\"10pt\" weight=\"normal\" underline=\"0\">"
        "<fill><color value=\"0,255,0\"/></fill></font>");
    const XfaFont font = read_xfa_font(xml.root());
    EXPECT_EQ(font.typeface, "Arial");
    EXPECT_EQ(font.size, 10);
    // A weight of "normal" is an explicit false, while the absent posture on the next line stays
    // unset.
    EXPECT_EQ(font.bold, false);
    EXPECT_EQ(font.italic, std::nullopt);
    EXPECT_EQ(font.underline, false);
    EXPECT_EQ(font.color, (XfaColor{0, 1, 0}));
    // Any underline value but "0" counts as true, and a size of 0 is dropped.
    testing::ParsedXml underlined("<font underline=\"2\" size=\"0\"/>");
    EXPECT_EQ(read_xfa_font(underlined.root()).underline, true);
    EXPECT_EQ(read_xfa_font(underlined.root()).size, std::nullopt);
}

TEST(ReadXfaPara, ReadsAlignmentsAndSpacing) {
    testing::ParsedXml xml(
        "<para vAlign=\"center\" hAlign=\"justifyAll\" lineHeight=\"0pt\" marginLeft=\"-2pt\"/>");
    const XfaPara para = read_xfa_para(xml.root());
    // "center" is a horizontal keyword only, so the vertical alignment stays unset.
    EXPECT_EQ(para.v_align, XfaVAlign::Unset);
    EXPECT_EQ(para.h_align, XfaHAlign::Justify);
    // A line height of 0 is dropped, yet the negative margin below is kept.
    EXPECT_EQ(para.line_height, std::nullopt);
    EXPECT_EQ(para.margin_left, -2);
}

TEST(ReadXfaCommon, ReadsGeometryNamesAnchorsAndSpans) {
    // Each row mixes an anchor, a span and a presence, which do not affect one another. "Hidden"
    // with a capital is no keyword, while " hidden " is trimmed and matches.
    const struct {
        std::string_view attributes;
        double anchor_x, anchor_y;
        std::uint32_t span;
        XfaPresence presence;
    } cases[] = {
        {"anchorType=\"bottomRight\" colSpan=\"0\" presence=\"Hidden\"", 1, 1, 1,
         XfaPresence::Visible},
        {"anchorType=\"middleCenter\" colSpan=\"100\" presence=\" hidden \"", 0.5, 0.5, 64,
         XfaPresence::Hidden},
        {"anchorType=\"Right\" colSpan=\"-1\"", 1, 0, 1, XfaPresence::Visible},
        {"anchorType=\"top\" colSpan=\"3\"", 0, 0, 3, XfaPresence::Visible},
    };
    // The attribute text is streamed into each check so that a failure names its row.
    for (const auto& c : cases) {
        testing::ParsedXml xml(fmt::format("<field {}/>", c.attributes));
        const XfaCommon common = read_xfa_common(xml.root());
        EXPECT_EQ(common.anchor_x, c.anchor_x) << c.attributes;
        EXPECT_EQ(common.anchor_y, c.anchor_y) << c.attributes;
        EXPECT_EQ(common.col_span, c.span) << c.attributes;
        EXPECT_EQ(common.presence, c.presence) << c.attributes;
    }
    testing::ParsedXml xml(
        "<field name=\"\" id=\"\" x=\"1in\" w=\"bad\"><margin leftInset=\"5mm\"/></field>");
    const XfaCommon common = read_xfa_common(xml.root());
    // An empty name is dropped, but an empty id survives as an empty string.
    EXPECT_EQ(common.name, std::nullopt);
    EXPECT_EQ(common.id, "");
    // Measurements come out in points: 1in is 72, and 5mm is 5 * 72 / 25.4, about 14.1732.
    EXPECT_EQ(common.x, 72);
    EXPECT_EQ(common.w, std::nullopt);
    EXPECT_NEAR(common.margin.left, 14.1732, 1e-4);
    EXPECT_EQ(common.margin.top, 0);
}

}  // namespace
}  // namespace ts::xfa
