/*
 * Checks how a comment's look becomes the default of its tool, first on the plain conversion with
 * hand-built records and styles, then through a small application that holds comments in a
 * document. The conversion tests start from the stock tool state, so a value the comment does not
 * supply falls back to a known one. The application tests address comments by page 0 and the index
 * that add returned, then look at the tool styles, the notice and the requested dialog.
 */
#include "ui/comments/default_style.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/comments/testing/comment_app.hpp"

namespace ts::ui {
namespace {

using K = CommentKind;
// Stands in for an opacity or width that is not a number. NaN compares unequal even to itself, so
// an expected value can only match once it has been replaced.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Only the subtype is filled in, because the conversion takes the look from the separate style
// argument.
annot::CommentRecord comment(const char* subtype) {
    annot::CommentRecord record;
    record.subtype = subtype;
    return record;
}

annot::CommentStyle style_of(const char* subtype) {
    annot::CommentStyle style;
    style.subtype = subtype;
    // Marks the subtypes that can have an interior. With the flag set, a missing fill means "no
    // fill" and clears the tool's default.
    style.takes_fill =
        std::string_view(subtype) == "Square" || std::string_view(subtype) == "Circle" ||
        std::string_view(subtype) == "Polygon" || std::string_view(subtype) == "FreeText";
    return style;
}

TEST(DefaultStyle, ACommentsLookBecomesItsToolsDefault) {
    const CommentToolState state = default_comment_tool_state();
    const Rgb01 green{0, 1, 0};

    annot::CommentStyle arrow = style_of("Line");
    arrow.line_endings = {{annot::LineEnding::None, annot::LineEnding::ClosedArrow}};
    EXPECT_EQ(default_style_from_comment(state, comment("Line"), arrow)->kind, K::Arrow);
    annot::CommentStyle reversed = style_of("Line");
    // An arrow at the start alone is enough, and the reversed open form counts as an arrow too.
    reversed.line_endings = {{annot::LineEnding::ROpenArrow, annot::LineEnding::None}};
    EXPECT_EQ(default_style_from_comment(state, comment("Line"), reversed)->kind, K::Arrow);
    annot::CommentStyle plain = style_of("Line");
    // Square and slash are line endings but not arrows, so the look still goes to the line tool.
    plain.line_endings = {{annot::LineEnding::Square, annot::LineEnding::Slash}};
    EXPECT_EQ(default_style_from_comment(state, comment("Line"), plain)->kind, K::Line);

    EXPECT_FALSE(default_style_from_comment(state, comment("Stamp"), style_of("Stamp")));

    annot::CommentStyle filled = style_of("Square");
    filled.fill = green;
    EXPECT_EQ(default_style_from_comment(state, comment("Square"), filled)->style.fill, green);

    // The default is green beforehand, so a fill that was merely left alone would show up as green
    // instead of none.
    CommentToolState square_filled = state;
    tool_style_entry(square_filled, K::Rectangle)->fill = green;
    const auto emptied =
        default_style_from_comment(square_filled, comment("Square"), style_of("Square"));
    EXPECT_EQ(emptied->style.fill, std::nullopt) << "a rectangle without interior loses the fill";

    // Both the flag and a fill are set here, yet the highlight tool gets no fill: the flag alone
    // does not let one through.
    annot::CommentStyle highlight = style_of("Highlight");
    highlight.fill = green;
    highlight.takes_fill = true;
    EXPECT_EQ(default_style_from_comment(state, comment("Highlight"), highlight)->style.fill,
              std::nullopt);

    // An opacity of 0.05 is raised to the lower limit of 0.1, while NaN gives a fully opaque 1.0
    // rather than a limit.
    annot::CommentStyle faint = style_of("Ink");
    faint.opacity = 0.05;
    EXPECT_EQ(default_style_from_comment(state, comment("Ink"), faint)->style.opacity, 0.1);
    faint.opacity = kNaN;
    EXPECT_EQ(default_style_from_comment(state, comment("Ink"), faint)->style.opacity, 1.0);
}

TEST(DefaultStyle, WidthIsClampedToTheToolAndANonFiniteWidthIsIgnored) {
    const CommentToolState state = default_comment_tool_state();
    struct Case {
        const char* subtype;
        std::optional<double> width;
        double expected;
    };
    // The same 0.0 becomes 0.5 for a line but stays 0.0 for a text box, so the range belongs to
    // the tool. Infinity is not clamped to the upper end: 3.5 passes for a square, so its limit is
    // at least that, yet infinity gives 2.0 just as a missing width does.
    const Case cases[] = {
        {"Line", 40.0, 12.0},
        {"Line", 0.0, 0.5},
        {"FreeText", 0.0, 0.0},
        {"Square", 3.5, 3.5},
        {"Square", std::nullopt, 2.0},
        {"Square", kNaN, 2.0},
        {"Square", std::numeric_limits<double>::infinity(), 2.0},
    };
    for (const Case& c : cases) {
        annot::CommentStyle style = style_of(c.subtype);
        style.width = c.width;
        const auto chosen = default_style_from_comment(state, comment(c.subtype), style);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->style.width, c.expected) << c.subtype << " " << c.width.value_or(-1);
    }
}

TEST(DefaultStyle, MakeCurrentPropertiesDefaultOnTheDocument) {
    testing::CommentApp f;
    // The closed arrow at the second end sends this line's look to the arrow tool.
    const std::uint64_t line = f.add(
        annot::kinds::Line{
            annot::LineEnding::None, annot::LineEnding::ClosedArrow, {10, 10}, {100, 100}},
        {0, 0.5, 0}, std::nullopt, 0.5, 3.0);
    const std::uint64_t rectangle =
        f.add(annot::kinds::Rectangle{{10, 200}, {80, 260}}, {0, 0, 1}, annot::Rgb{1, 1, 0});

    use_comment_style_as_default(f.app.documents, f.app.comment_tools, f.app.notice, 0, line);
    const ToolStyle arrow = tool_style(f.app.comment_tools, K::Arrow);
    // Colour and opacity are read back from the document and compared with a tolerance; the width
    // has to match exactly.
    EXPECT_NEAR(arrow.color[1], 0.5, 0.01);
    EXPECT_NEAR(arrow.opacity, 0.5, 0.01);
    EXPECT_EQ(arrow.width, 3.0);
    ASSERT_TRUE(f.app.notice.notice);
    EXPECT_EQ(*f.app.notice.notice, "New arrow comments will look like this one");
    // The line tool must keep its stock style although the comment is a line annotation.
    EXPECT_EQ(tool_style(f.app.comment_tools, K::Line),
              tool_style(default_comment_tool_state(), K::Line));

    use_comment_style_as_default(f.app.documents, f.app.comment_tools, f.app.notice, 0, rectangle);
    EXPECT_EQ(tool_style(f.app.comment_tools, K::Rectangle).fill, (Rgb01{1, 1, 0}));
    EXPECT_EQ(*f.app.notice.notice, "New rectangle comments will look like this one");

    // Clearing the notice first means that one found at the end could only come from the two calls
    // below, which must change neither it nor the styles.
    f.app.notice.notice.reset();
    const auto before = f.app.comment_tools.comment_styles;
    use_comment_style_as_default(f.app.documents, f.app.comment_tools, f.app.notice, 0,
                                 7);  // no such comment
    set_default_comment_style(f.app.documents, f.app.comment_tools, f.app.notice, 3, 0,
                              annot::CommentStyle{});
    EXPECT_EQ(f.app.comment_tools.comment_styles, before);
    EXPECT_FALSE(f.app.notice.notice);
}

TEST(DefaultStyle, OpenPropertiesKeepsTheStyleAsReadAndOpensTheDialog) {
    testing::CommentApp f;
    const std::uint64_t oval = f.add(annot::kinds::Oval{{10, 10}, {90, 60}});
    // The dialog state starts with leftovers of an earlier use, a ticked box and the third tab, so
    // the checks below prove that opening replaces them.
    f.app.dialogs.comment_props = CommentPropsState{};
    f.app.dialogs.comment_props->make_default = true;
    f.app.dialogs.comment_props->tab = 2;
    open_comment_properties(f.app.documents, f.app.dialogs.comment_props, f.app.requests, 0, oval);
    ASSERT_TRUE(f.app.dialogs.comment_props);
    // The edited and the original style both start as the style read from the document, where an
    // oval has the subtype "Circle".
    EXPECT_EQ(f.app.dialogs.comment_props->edited.subtype, "Circle");
    EXPECT_EQ(f.app.dialogs.comment_props->original.subtype, "Circle");
    EXPECT_EQ(f.app.dialogs.comment_props->index, oval);
    EXPECT_FALSE(f.app.dialogs.comment_props->make_default);
    EXPECT_EQ(f.app.dialogs.comment_props->tab, 0);
    EXPECT_EQ(f.app.requests.dialog, (DialogKind{Dialog::CommentProps, 0}));

    // Without this reset the request of the first opening would still be there and hide what the
    // second call does.
    f.app.requests.dialog.reset();
    open_comment_properties(f.app.documents, f.app.dialogs.comment_props, f.app.requests, 0, 9);
    EXPECT_FALSE(f.app.requests.dialog) << "an unreadable comment opens nothing";
}

}  // namespace
}  // namespace ts::ui
