#pragma once
// What the page tools keep in a tab between frames (area and signature
// drags, the links tool, the crop drag, the camera corners, the attachment
// waiting to be placed), the requests they leave for the document view, and
// the inputs the page painter hands them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "annot/links.hpp"
#include "cos/object.hpp"
#include "engine/document_edit.hpp"
#include "ui/canvas/link_tool_state.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/canvas/view_geometry.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

struct PrepareInputs;
struct FormFillInputs;
struct EditToolInputs;

// A drag of the marquee-zoom, snapshot or sign-area tool: its page and
// where it was pressed on the screen.
struct AreaDrag {
    bool active = false;
    std::uint64_t page = 0;
    ViewPoint start;
};

// A finished marquee or snapshot drag (an empty rectangle for a click).
struct AreaResult {
    ViewRect screen;
    std::uint64_t page = 0;
    ViewRect page_units;  // from the top-left corner of the displayed page
};

// A dragged signature rectangle in PDF space of its page.
struct SignArea {
    std::uint64_t page = 0;
    std::array<double, 4> rect{};  // min x, min y, max x, max y
};

struct CropDrag {
    std::uint64_t page = 0;
    ViewPoint origin;  // screen
};

// The corners of a photographed document on a page, in page units of the
// page as displayed without the view's rotation: top-left, top-right,
// bottom-right, bottom-left.
struct CameraCorners {
    enum Phase : std::uint64_t { Idle = 0, Dragging = 1, Unplaced = 2 };
    std::uint64_t phase = Unplaced;
    std::uint64_t corner = 0;  // the one dragged
    std::uint64_t page = 0;
    std::array<ViewPoint, 4> corners{};
};

// An area drag of the redaction or highlight tool: its page and where it
// was pressed on the screen.
struct MarkDrag {
    std::uint64_t page = 0;
    ViewPoint start;
};

// Areas of a page to mark, for the document view: redaction marks, or a
// highlight for the highlight tool.
struct MarkedArea {
    std::uint64_t page = 0;
    std::vector<annot::Quad> quads;
};

// A file chosen to be attached, waiting for the click that places it.
struct PendingAttachment {
    std::string name;
    std::string description;
    cos::SharedBytes data;
    std::uint64_t word = 0;
};

// The pointer as the page tools see it in one frame.
struct PointerFacts {
    bool known = false;  // the pointer position is valid
    ViewPoint position;
    bool over_area = false;  // over the page area, nothing in between
    ViewPoint press_origin;
    bool primary_click = false;  // released without a drag, pressed over the area
    bool double_click = false;
    bool drag_started = false;
    bool dragging = false;
    bool drag_stopped = false;
};

struct PageToolState {
    AreaDrag area_drag;
    std::optional<AreaResult> area_result;
    AreaDrag sign_drag;
    std::optional<SignArea> sign_area;
    LinkToolState links;
    std::optional<CropDrag> crop_drag;
    CameraCorners camera_corners;
    std::optional<PendingAttachment> pending_attachment;
    std::optional<MarkDrag> mark_drag;
    std::optional<MarkedArea> marked_area;            // taken by the document view
    std::optional<std::uint64_t> page_boxes_request;  // the page to open Set Page Boxes for
    bool open_page_boxes_dialog = false;
    // The frame the pointer facts were read in, and what they need of the last one.
    int facts_frame = -1;
    PointerFacts facts;
    bool was_dragging = false;
    bool press_over_area = false;
};

// A drag of a page tool under way: marquee zoom, snapshot, signature area,
// a new link's area, crop, or a corner of the camera tool.
bool tool_action_in_progress(const PageToolState& state);

// Drops the drag under way, so that its release does nothing: Escape, or
// the tab no longer taking input.
void cancel_tool_action(PageToolState& state);

// What the page tools get from the document view each frame.
struct AreaToolInputs {
    AreaToolInputs(PageToolState& tool_state, std::optional<engine::DocumentEdit>& edit)
        : state(tool_state), pending_edit(edit) {}

    PageToolState& state;
    std::optional<engine::DocumentEdit>& pending_edit;
    PageTool tool = PageTool::Select;
    bool placement_enabled = false;
    bool crop_allowed = false;
    bool modify_allowed = false;
    // The document's links, while the links or the select tool is on.
    std::span<const annot::LinkInfo> page_links;
    std::uint8_t view_override = 4;  // 4: none
    std::string_view author;
    std::string stamp_name_line;                // the name line of the dynamic stamps
    const CustomStamp* custom_stamp = nullptr;  // the custom stamp the tool places
    bool click_consumed = false;                // a placement took this frame's click
    PrepareInputs* prepare = nullptr;           // set in Prepare Form mode only
    FormFillInputs* form_fill = nullptr;        // the form's fields, when it has some
    EditToolInputs* edit_tool = nullptr;        // set while the tab has a session
};

}  // namespace ts::ui
