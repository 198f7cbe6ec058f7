#pragma once
// Stand-ins for what the tool bar and the stamp list show of the comment,
// Fill & Sign and stamp tools until those tools arrive: they draw nothing
// and report no choice.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"

namespace ts::ui {

struct App;
struct CommentStyleEntry;
struct DocumentTab;
struct ThemePalette;

// A style change of a comment tool, with the comment it applies to.
using CommentStyleChange = engine::edits::SetCommentProperties;

// A comment of a page as the comments tools list it: its kind numbered as
// the comment tools (19 = a kind the interface does not handle) and the
// reference that, when present, keeps the tool bar from restyling it.
struct CommentRecord {
    std::uint64_t page = 0;
    std::uint64_t id = 0;
    std::uint8_t kind = 19;
    std::optional<std::string> reference;
};

struct CommentRef {
    std::uint64_t page = 0;
    std::uint64_t id = 0;
};

// The properties of the comment tool under the tool bar; the style change
// made in this frame (its page and comment fields left 0).
std::optional<CommentStyleChange> comment_tool_properties(
    std::uint8_t tool, std::vector<CommentStyleEntry>& styles);

// The saved signature and initials entries of the Fill & Sign menu; the
// command chosen.
std::optional<std::string_view> fill_sign_rail_ui(App& app, const ThemePalette& palette);

// The stamp palette after the standard stamps.
void stamps_palette(App& app);

std::vector<CommentRecord> comment_records(const engine::Session& session);
std::optional<CommentRef> selected_comment(const DocumentTab& tab);

}  // namespace ts::ui
