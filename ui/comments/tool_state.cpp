/*
 * Supplies the looks that comment tools start with, finds a tool's current look and builds new
 * comments from it. default_comment_tool_state turns the built-in table into a list of styles,
 * which tool_style and tool_style_entry search by kind. new_comment_edit joins the look it finds
 * with the author and the caller's shape and text. Nothing here changes a document: the edit is
 * returned for the caller to apply.
 */
#include "ui/comments/tool_state.hpp"

#include <cstdlib>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

// Holds what differs between tools. Opacity 1.0 and no fill are the same for all and are filled in
// by default_comment_tool_state.
struct BuiltInLook {
    CommentKind kind;
    Rgb01 colour;
    double width;
};

constexpr Rgb01 kRed = {0.89, 0.13, 0.13};
constexpr Rgb01 kBlue = {0.0, 0.47, 0.84};
constexpr Rgb01 kInkBlue = {0.0, 0.4, 0.87};
constexpr Rgb01 kBlack = {0.0, 0.0, 0.0};

// In the order the list keeps them.
constexpr std::array<BuiltInLook, kCommentKindCount> kBuiltInLooks = {{
    {CommentKind::Eraser, kInkBlue, 2},
    {CommentKind::ReplaceText, kRed, 1},
    {CommentKind::FileAttachment, kBlue, 1},
    {CommentKind::Polygon, kRed, 2},
    {CommentKind::ConnectedLines, kRed, 2},
    {CommentKind::Cloud, kRed, 2},
    {CommentKind::Callout, kBlack, 1},
    {CommentKind::InsertText, kBlue, 1},
    {CommentKind::Note, {1.0, 0.82, 0.0}, 1},
    {CommentKind::TextBox, kBlack, 0},
    {CommentKind::Highlight, {1.0, 0.94, 0.0}, 1},
    {CommentKind::Underline, kBlue, 1},
    {CommentKind::Strikethrough, kRed, 1},
    {CommentKind::Squiggly, {0.18, 0.62, 0.36}, 1},
    {CommentKind::Drawing, kInkBlue, 2},
    {CommentKind::Line, kRed, 2},
    {CommentKind::Arrow, kRed, 2},
    {CommentKind::Rectangle, kRed, 2},
    {CommentKind::Oval, kRed, 2},
}};

// The position is the ending's number, so reordering the labels would rename endings; "None" must
// stay first because line_ending_label falls back to it.
constexpr std::array<std::string_view, 10> kLineEndingLabels = {"None",
                                                                "Square",
                                                                "Circle",
                                                                "Diamond",
                                                                "Open arrow",
                                                                "Closed arrow",
                                                                "Butt",
                                                                "Reverse open arrow",
                                                                "Reverse closed arrow",
                                                                "Slash"};

}  // namespace

std::string default_comment_author(const std::function<const char*(const char*)>& lookup) {
    for (const char* name : {"USER", "USERNAME", "LOGNAME"}) {
        const char* value = lookup(name);
        // A variable that is unset or not UTF-8 is passed over, and the next name is tried.
        if (!value || !base::is_valid_utf8(value)) continue;
        // Trimming serves the blank test alone: " Ann Lee " is returned with its spaces.
        if (!base::trim_white_space(value).empty()) return value;
    }
    return "Guest";
}

CommentToolState default_comment_tool_state() {
    CommentToolState state;
    state.author = default_comment_author([](const char* name) { return std::getenv(name); });
    for (const BuiltInLook& look : kBuiltInLooks) {
        // The values follow the field order of the style: tool, colour, opacity, width, fill.
        state.comment_styles.push_back(
            {static_cast<std::uint8_t>(look.kind), look.colour, 1.0, look.width, std::nullopt});
    }
    return state;
}

// Returns a copy, so changing it leaves the state alone. If a kind occurred twice, the first entry
// would count, as in tool_style_entry.
ToolStyle tool_style(const CommentToolState& state, CommentKind kind) {
    for (const ToolStyle& style : state.comment_styles) {
        if (style.tool == static_cast<std::uint8_t>(kind)) return style;
    }
    ToolStyle fallback = kFallbackToolStyle;
    // The shared fallback carries tool 0, which would otherwise name the wrong kind.
    fallback.tool = static_cast<std::uint8_t>(kind);
    return fallback;
}

// The pointer leads into comment_styles, so adding or removing entries can make it invalid; use it
// at once.
ToolStyle* tool_style_entry(CommentToolState& state, CommentKind kind) {
    for (ToolStyle& style : state.comment_styles) {
        if (style.tool == static_cast<std::uint8_t>(kind)) return &style;
    }
    return nullptr;
}

engine::DocumentEdit new_comment_edit(std::uint64_t page, const CommentToolState& state,
                                      CommentKind kind, annot::NewCommentKind spec,
                                      std::string contents) {
    // Works for a kind without an entry too, which then gets the fallback look.
    const ToolStyle style = tool_style(state, kind);
    annot::NewComment comment;
    comment.fill = style.fill;
    comment.colour = style.color;
    comment.opacity = style.opacity;
    comment.width = style.width;
    comment.contents = std::move(contents);
    comment.author = state.author;
    comment.kind = std::move(spec);
    comment.page = static_cast<std::size_t>(page);
    return engine::edits::AddComment{std::move(comment)};
}

std::string line_ending_label(std::uint8_t ending) {
    // Numbers from 10 up are mapped to 0 before indexing, so the array is not read past its end.
    return std::string(tr(kLineEndingLabels[ending < kLineEndingLabels.size() ? ending : 0]));
}

}  // namespace ts::ui
