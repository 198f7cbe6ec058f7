#pragma once
// Which selected comment a style change of the active comment tool applies
// to: one the permissions let the user change, of the tool's own kind (a
// line also takes the arrow tool's style).
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "annot/comment_list.hpp"
#include "engine/document_edit.hpp"
#include "engine/permission_queries.hpp"
#include "ui/canvas/comment_kind.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

inline constexpr std::int32_t kModifyAnnotationsBit = 32;

// A style change of a comment tool, with the comment it applies to.
using CommentStyleChange = engine::edits::SetCommentProperties;
// A comment by page and /Annots index.
using CommentRef = std::pair<std::uint64_t, std::uint64_t>;

// Whether a comment of `kind` takes the style of `tool`.
bool kind_takes_tool(std::optional<CommentKind> kind, CommentKind tool);

// The edit that restyles the selected comment; none when the permissions
// forbid changing comments or the selected top-level comment is not of the
// tool's kind.
std::optional<engine::DocumentEdit> comment_style_edit(
    const engine::PermissionState& permissions, std::span<const annot::CommentRecord> records,
    CommentRef selected, CommentKind tool, CommentStyleChange change);

// Applies the change to the active tab's selected comment, through the
// edit that reports refusals; nothing without a selection, a loaded
// document or a match.
void restyle_selected_comment(const AreaScope& scope, CommentKind tool,
                              const CommentStyleChange& change);

}  // namespace ts::ui
