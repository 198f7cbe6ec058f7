/*
 * Checks how styles and SOM paths pass from container to child, and which kinds of value yield
 * plain text.
 */
#include "xfa/layout_style.hpp"

#include <gtest/gtest.h>

namespace ts::xfa {
namespace {

XfaCommon named(std::optional<std::string> name) {
    XfaCommon node;
    node.name = std::move(name);
    return node;
}

TEST(StyleContext, SomPathGrowsOnlyForNamedContainers) {
    const StyleContext root;
    const StyleContext order = child_style(named("order"), root, 0);
    EXPECT_EQ(order.som_path, "order[0]");
    EXPECT_EQ(child_style(named("line"), order, 2).som_path, "order[0].line[2]");
    // The index 5 leaves no trace, because a container without a name adds no segment.
    EXPECT_EQ(child_style(named(std::nullopt), order, 5).som_path, "order[0]");
    // resolve_style never extends the path.
    EXPECT_EQ(resolve_style(named("x"), order).som_path, "order[0]");
}

// Resolves two levels in a row, so that a setting has to survive a node that doesn't mention it.
TEST(StyleContext, UnsetSettingsAreInherited) {
    StyleContext parent;
    parent.colour = {1, 0, 0};
    parent.h_align = 2;
    parent.margin_right = 7;
    XfaCommon node;
    node.font.size = 14;
    node.para.margin_left = 3;
    const StyleContext style = resolve_style(node, parent);
    EXPECT_EQ(style.size, 14);
    EXPECT_EQ(style.typeface, "Courier");
    EXPECT_EQ(style.colour, (XfaColor{1, 0, 0}));
    EXPECT_EQ(style.h_align, 2);
    EXPECT_EQ(style.margin_left, 3);
    EXPECT_EQ(style.margin_right, 7);

    XfaCommon aligned;
    aligned.para.h_align = XfaHAlign::Justify;
    aligned.para.v_align = XfaVAlign::Bottom;
    aligned.font.bold = true;
    aligned.font.typeface = "Arial";
    // Resolved over the first node's result, not over parent: size 14 must come through from
    // there, while Arial replaces the default typeface.
    const StyleContext second = resolve_style(aligned, style);
    // These numbers pin the enum values that apply_font_and_para casts to the codes in
    // StyleContext.
    EXPECT_EQ(second.h_align, 3);
    EXPECT_EQ(second.v_align, 2);
    EXPECT_TRUE(second.bold);
    EXPECT_EQ(second.typeface, "Arial");
    EXPECT_EQ(second.size, 14);
}

TEST(StyleContext, ValueTextOfEachKind) {
    EXPECT_EQ(value_text(XfaValue{std::string("abc")}), "abc");
    RichParagraph p1, p2;
    p1.runs.push_back({{}, "Hello ", {}});
    p1.runs.push_back({{}, "world", {}});
    p2.runs.push_back({{}, "two", {}});
    // Runs join with nothing between them and paragraphs with a newline.
    EXPECT_EQ(value_text(XfaValue{std::vector<RichParagraph>{p1, p2}}), "Hello world\ntwo");
    // A default value and an image both give nothing, as opposed to an empty string.
    EXPECT_EQ(value_text(XfaValue{}), std::nullopt);
    EXPECT_EQ(value_text(XfaValue{XfaImage{}}), std::nullopt);
}

}  // namespace
}  // namespace ts::xfa
