/*
 * Checks the author choice, the built-in looks, the fallback look, the edit for a new comment and
 * the line-ending labels, without drawing anything. The author tests pass a map in place of the
 * process environment, so their results do not depend on the machine. The expected orders, colours
 * and widths are written out again here, so a change to the built-in table has to be made in both
 * places.
 */
#include "ui/comments/tool_state.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ts::ui {
namespace {

// Acts like getenv: a name missing from the map gives nullptr, while an empty value gives an empty
// string. The pointers lead into the map, which outlives the call, and the result is a string of
// its own.
std::string author_from(const std::map<std::string, std::string>& environment) {
    return default_comment_author([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

TEST(CommentToolState, AuthorIsTheFirstUsableVariableUnchanged) {
    // USER is set but blank, so the second variable is taken, with its outer spaces kept.
    EXPECT_EQ(author_from({{"USER", "   "}, {"USERNAME", " Ann Lee "}, {"LOGNAME", "x"}}),
              " Ann Lee ");
    EXPECT_EQ(author_from({{"USER", "ann"}, {"USERNAME", "bob"}}), "ann");
    EXPECT_EQ(author_from({{"USER", ""}, {"LOGNAME", "carol"}}), "carol");
    EXPECT_EQ(author_from({{"USER", "\xff\xfe"}, {"USERNAME", "dave"}}), "dave") << "not UTF-8";
    EXPECT_EQ(author_from({}), "Guest");
    // Variables that are set but blank count the same as missing ones.
    EXPECT_EQ(author_from({{"USER", "\t\n"}, {"USERNAME", ""}, {"LOGNAME", " "}}), "Guest");
}

TEST(CommentToolState, BuiltInStylesInTheirListOrder) {
    using K = CommentKind;
    const CommentToolState state = default_comment_tool_state();
    const K order[] = {
        K::Eraser,    K::ReplaceText, K::FileAttachment, K::Polygon,  K::ConnectedLines,
        K::Cloud,     K::Callout,     K::InsertText,     K::Note,     K::TextBox,
        K::Highlight, K::Underline,   K::Strikethrough,  K::Squiggly, K::Drawing,
        K::Line,      K::Arrow,       K::Rectangle,      K::Oval};
    // Stops the test on a wrong size, as the loop below indexes the list by position.
    ASSERT_EQ(state.comment_styles.size(), 19u);
    for (std::size_t at = 0; at < 19; ++at) {
        const ToolStyle& style = state.comment_styles[at];
        EXPECT_EQ(style.tool, static_cast<std::uint8_t>(order[at])) << at;
        EXPECT_EQ(style.opacity, 1.0);
        EXPECT_EQ(style.fill, std::nullopt);
    }
    // A sample of the tools, looked up by kind, so these checks do not depend on the list order
    // tested above.
    struct Look {
        K kind;
        Rgb01 colour;
        double width;
    };
    const Look looks[] = {
        {K::Note, {1, 0.82, 0}, 1},
        {K::TextBox, {0, 0, 0}, 0},
        {K::Highlight, {1, 0.94, 0}, 1},
        {K::Underline, {0, 0.47, 0.84}, 1},
        {K::Squiggly, {0.18, 0.62, 0.36}, 1},
        {K::Drawing, {0, 0.4, 0.87}, 2},
        {K::Oval, {0.89, 0.13, 0.13}, 2},
        {K::Callout, {0, 0, 0}, 1},
        {K::ReplaceText, {0.89, 0.13, 0.13}, 1},
        {K::Eraser, {0, 0.4, 0.87}, 2},
    };
    for (const Look& look : looks) {
        const ToolStyle style = tool_style(state, look.kind);
        EXPECT_EQ(style.color, look.colour) << comment_kind_command(look.kind);
        EXPECT_EQ(style.width, look.width) << comment_kind_command(look.kind);
    }
    EXPECT_FALSE(state.keep_tool_selected);
    EXPECT_FALSE(state.hide_empty_highlight_hover);
    EXPECT_EQ(state.group_tools, (std::array<std::uint8_t, 3>{0, 2, 6}));
    // The author comes from the real environment here, so its text is unknown; "Guest" ensures
    // that it is not empty.
    EXPECT_FALSE(state.author.empty());
}

TEST(CommentToolState, MissingEntryGivesTheFallbackLook) {
    // Built directly, so it has no styles at all, and any kind is missing.
    CommentToolState state;
    const ToolStyle style = tool_style(state, CommentKind::Cloud);
    // The fallback must bear the kind asked for and not its own tool number.
    EXPECT_EQ(style.tool, static_cast<std::uint8_t>(CommentKind::Cloud));
    EXPECT_EQ(style.color, (Rgb01{1, 0.82, 0}));
    EXPECT_EQ(style.opacity, 1.0);
    EXPECT_EQ(style.width, 1.0);
    EXPECT_EQ(style.fill, std::nullopt);
    EXPECT_EQ(tool_style_entry(state, CommentKind::Cloud), nullptr);
}

TEST(CommentToolState, NewCommentEditTakesTheToolsLookAndAuthor) {
    CommentToolState state = default_comment_tool_state();
    state.author = "Ann";
    // Points into `state`, so the changes below are seen by new_comment_edit.
    ToolStyle* square = tool_style_entry(state, CommentKind::Rectangle);
    square->fill = Rgb01{0, 1, 0};
    square->opacity = 0.4;
    const engine::DocumentEdit edit = new_comment_edit(
        3, state, CommentKind::Rectangle, annot::kinds::Rectangle{{1, 2}, {3, 4}}, "hello");
    const auto* add = std::get_if<engine::edits::AddComment>(&edit.kind);
    // The checks below read through this pointer, so the test must stop if the edit is of another
    // type.
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->comment.fill, (Rgb01{0, 1, 0}));
    EXPECT_EQ(add->comment.colour, (Rgb01{0.89, 0.13, 0.13}));
    EXPECT_EQ(add->comment.opacity, 0.4);
    // Not set in this test: it comes from the built-in look for Rectangle.
    EXPECT_EQ(add->comment.width, 2.0);
    EXPECT_EQ(add->comment.contents, "hello");
    EXPECT_EQ(add->comment.author, "Ann");
    EXPECT_EQ(add->comment.page, 3u);
    EXPECT_TRUE(std::holds_alternative<annot::kinds::Rectangle>(add->comment.kind));
}

TEST(CommentToolState, LineEndingLabels) {
    EXPECT_EQ(line_ending_label(0), "None");
    EXPECT_EQ(line_ending_label(4), "Open arrow");
    EXPECT_EQ(line_ending_label(8), "Reverse closed arrow");
    // 9 is the last label and 10 the first number past the list; 255 is the largest value the
    // parameter can hold.
    EXPECT_EQ(line_ending_label(9), "Slash");
    EXPECT_EQ(line_ending_label(10), "None");
    EXPECT_EQ(line_ending_label(255), "None");
}

}  // namespace
}  // namespace ts::ui
