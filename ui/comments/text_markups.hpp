#pragma once
// Text-markup comments made from the text selection: the edit the markup
// tools and the selection menu make, and the menu body that offers the four
// markups.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "annot/new_comment.hpp"
#include "engine/document_edit.hpp"
#include "ui/canvas/comment_kind.hpp"
#include "ui/comments/tool_state.hpp"

namespace ts::ui {

struct ViewState;
struct PageCaches;
struct PageInfo;
struct PageOverlayState;

struct TextMarkupChoice {
    std::string_view label;
    CommentKind tool;
};

inline constexpr std::array<TextMarkupChoice, 4> kTextMarkupChoices{{
    {"Highlight", CommentKind::Highlight},
    {"Underline", CommentKind::Underline},
    {"Strikethrough", CommentKind::Strikethrough},
    {"Squiggly underline", CommentKind::Squiggly},
}};

// Whether the kind is one of the four markups.
bool is_text_markup_tool(CommentKind kind);

// The add-comment edit of a markup of the tool (one of the four) over the
// quadrilaterals, in the tool's look and with the state's author.
engine::DocumentEdit text_markup_edit(std::uint64_t page, std::vector<annot::Quad> quads,
                                      CommentKind tool, const CommentToolState& tools);

// What the selection menu's markup entries read and change.
struct TextMarkupMenuInputs {
    ViewState& view;
    PageOverlayState& overlays;
    const PageCaches& caches;
    std::span<const PageInfo> pages;
    std::optional<engine::DocumentEdit>& pending_edit;
    const CommentToolState& tools;
};

// The four entries: a click marks the selection (the selection is then
// dropped) or, without one, queues nothing; either way the menu closes.
void text_markup_choice_menu(TextMarkupMenuInputs in);

}  // namespace ts::ui
