#pragma once
// What the editing tools leave in the tab for the page painter to show over
// a page image: a render of the page without the object being edited, and
// a block of content lifted and carried by the pointer.
#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>

#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

// An object or text run open in its editor on a page.
struct EditSessionRef {
    std::uint64_t page = 0;
    std::uint64_t object = 0;
};

// A page rendered with one object left out, asked for by the document view
// while that object is being edited.
struct EditPreview {
    enum Kind : std::uint8_t { ObjectEdit = 0, TextRunEdit = 1, None = 2 };
    std::optional<ImTextureID> texture;
    std::uint64_t revision = 0;  // the document revision it was rendered from
    std::uint64_t page = 0;
    Kind kind = None;
    std::uint64_t object = 0;
};

// Content being moved on a page: where it came from and, once dropped,
// where it goes (PDF space of the page, y upward).
struct MoveDrag {
    std::uint64_t page = 0;
    bool lifted = false;
    std::array<double, 4> source{};  // x0, y0, x1, y1
    std::optional<std::array<double, 4>> target;
};

struct PageEditPreviews {
    EditPreview edit_preview;
    std::optional<EditSessionRef> object_edit;
    std::optional<EditSessionRef> text_run_edit;
    std::optional<MoveDrag> move_drag;
    // Screen position of the press while the pointer drag is under way.
    std::optional<ViewPoint> drag_press;
    // The page rendered without the content being moved.
    std::optional<ImTextureID> move_background;
};

// Paints the edit preview over the page when the open editor matches it,
// through `draw` clipped to `clip` ∩ the page.
void paint_edit_preview(ImDrawList& draw, const PageEditPreviews& previews, std::uint64_t page,
                        const PageGeometry& geometry, const ViewRect& clip);

// Paints the lifted content at its place under the pointer (or at its
// dropped target) over the page rendered without it. `page_texture` is the
// page's image; `pointer` the pointer position when known.
void paint_moved_content(ImDrawList& draw, const PageEditPreviews& previews, std::uint64_t page,
                         const PageGeometry& geometry, const PageInfo& info, const ViewRect& clip,
                         ImTextureID page_texture, std::optional<ViewPoint> pointer);

}  // namespace ts::ui
