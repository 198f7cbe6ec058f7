#pragma once
// The fixed text forms of small interface values, written the way a debug
// print writes them: a name, a name with its payload in parentheses, or a
// name with its named fields in braces. Texture names, the state report of
// the automation channel and a few labels are made from them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/engine.hpp"
#include "forms/field_model.hpp"

namespace ts::ui {

// A text payload: in double quotes, with quotes, backslashes and control
// characters escaped.
std::string quoted_text(std::string_view text);

// DocId(3)
std::string document_id_text(engine::DocumentId id);
// AllTools, or Tool("comment") for one tool.
std::string left_panel_text(std::optional<std::string_view> tool_id);
// The navigation panel of a document's initial view (0 page only, 1
// bookmarks, 2 pages, 3 attachments, 4 layers): PageOnly … Layers.
std::string_view initial_view_panel_text(std::uint8_t panel);
// Its label before translation: "Page Only", "Pages Panel and Page", else
// the text form.
std::string initial_view_panel_label(std::uint8_t panel);
// Text, CheckBox, …, Signature; Unknown for a field of no known kind.
std::string_view field_kind_text(std::optional<forms::FieldKind> kind);
// Single or TwoUp.
std::string_view page_layout_text(bool two_up);

// What a page thumbnail is at.
struct ThumbnailPending {};
struct ThumbnailReady {
    std::uint64_t page = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
struct ThumbnailFailed {
    std::string message;
};
using ThumbnailState =
    std::variant<std::monostate, ThumbnailPending, ThumbnailReady, ThumbnailFailed>;
// None, Pending, Ready { page: 2, width: 120, height: 160 }, Failed("…")
std::string thumbnail_state_text(const ThumbnailState& state);

}  // namespace ts::ui
