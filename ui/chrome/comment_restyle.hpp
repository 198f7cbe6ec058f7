#pragma once
// Which selected comment a style change of the active comment tool applies
// to: one the permissions let the user change, of the tool's own kind (a
// line also takes the arrow tool's style).
#include <cstdint>
#include <optional>
#include <span>

#include "engine/document_edit.hpp"
#include "engine/permission_queries.hpp"
#include "ui/chrome/tool_bar_standins.hpp"

namespace ts::ui {

struct App;

inline constexpr std::int32_t kModifyAnnotationsBit = 32;

// The edit that restyles the selected comment; none when the permissions
// forbid changing comments or no record of the selected comment (without a
// reference) has the tool's kind.
std::optional<engine::DocumentEdit> comment_style_edit(const engine::PermissionState& permissions,
                                                       std::span<const CommentRecord> records,
                                                       CommentRef selected, std::uint8_t tool,
                                                       CommentStyleChange change);

// Applies the change to the active tab's selected comment, through the
// edit that reports refusals; nothing without a selection, a loaded
// document or a match.
void restyle_selected_comment(App& app, std::uint8_t tool,
                              const CommentStyleChange& change);

}  // namespace ts::ui
