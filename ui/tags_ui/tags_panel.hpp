#pragma once
// The Tags panel: the active document's structure tree as an indented,
// searchable list, the selected tag's reference, page and marked content,
// and its properties editor. It changes nothing itself: each frame it hands
// back at most one page to show and one edit.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "ui/tags_ui/tags_panel_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// Rows of the list are this tall (plus the item spacing); the list takes the
// panel's height but for the selected tag's section below it, and at least
// this much; an ancestor walk takes at most this many steps.
inline constexpr float kTagRowHeight = 26.0f;
inline constexpr float kTagListMinHeight = 100.0f;
inline constexpr float kTagSectionReserve = 260.0f;
inline constexpr std::size_t kTagAncestorSteps = 256;

// The session's tag tree, read again only when the document or its edit
// counter changed; the same shared list otherwise.
SharedTagTree cached_tag_tree(TagsPanelState& state, const engine::Session& session);

// The selected tag's marked content, cached like the tree; empty when no
// tag is selected.
SharedTagContent cached_tag_content(TagsPanelState& state, const engine::Session& session);

// The indexes of the rows shown, in document order: with a query (already
// lower-cased) every tag whose type or title holds it, with its ancestors;
// without one, every tag but the descendants of a collapsed one.
std::vector<std::size_t> shown_tag_rows(const std::vector<TagEntry>& tags, std::string_view query,
                                        const std::set<cos::Reference>& collapsed);

// The siblings before and after the tag (same parent, document order); a
// top-level tag has neither.
struct TagSiblings {
    std::optional<std::size_t> previous;
    std::optional<std::size_t> next;
};
TagSiblings tag_siblings(const std::vector<TagEntry>& tags, std::size_t index);

// "Title · 12", or the type when the title is absent or empty.
std::string tag_row_label(const TagEntry& entry);
// "MCID 3 · Go to page 2 · text".
std::string tag_content_line(const TagContentItem& item);

// Selects the tag and loads its texts, as a click on its row does; false
// when the tree has no such tag.
bool select_tag(TagsPanelState& state, const std::vector<TagEntry>& tags, cos::Reference tag);

TagsPanelResult show_tags_panel(const ThemePalette& palette, engine::DocumentId document,
                                const std::vector<TagEntry>& tags,
                                const std::vector<TagContentItem>& content, TagsPanelState& state,
                                bool editable);

}  // namespace ts::ui
