#pragma once
// What the page overlays of text selection, links, hover tips and page marks
// keep in the tab, what the document view hands them each frame, and the
// page area's pointer as they read it.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/canvas/link_action.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/canvas/view_geometry.hpp"
#include "ui/canvas/view_state.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct ViewSession;
struct PagePaintInputs;

// The tab's own multi-press counter of the text selection.
struct PressCounter {
    double last_time = 0;               // input time of the last press
    std::optional<ViewPoint> last_pos;  // pointer position at that press
    std::uint32_t count = 0;            // saturating
};

// A difference found by comparing two documents, in PDF space of its page.
struct CompareMark {
    std::array<float, 4> rect{};
    std::uint64_t page = 0;
    Color32 colour;
    friend bool operator==(const CompareMark&, const CompareMark&) = default;
};

// The red frame that marks where a panel jumped to; it fades out once its
// page has been painted.
struct FlashMark {
    std::array<float, 4> rect{};  // PDF space
    std::uint64_t page = 0;
    double start_time = 0.0;  // input time of the first painted frame; 0 = not yet
};

// A tooltip of the page area: where the pointer was, and its text.
struct HoverTip {
    ViewPoint position;
    std::optional<std::string> text;
};

// One signature's validation as the badges read it.
enum class SignatureStatus : std::uint8_t { Valid = 0, Unknown = 1, Invalid = 2 };
struct SignatureMark {
    bool is_signed = false;
    std::uint64_t page = 0;
    std::array<double, 4> rect{};  // the widget, PDF space
    bool validated = false;        // the validation gave a verdict to show
    SignatureStatus status = SignatureStatus::Unknown;
};

// The page area's pointer in this frame, read right after the area's button.
struct PagePointer {
    std::optional<ViewPoint> latest;        // the pointer, when known
    std::optional<ViewPoint> press_origin;  // while the primary button is down
    std::optional<ViewPoint> pressed_at;    // this frame's primary press, finite
    bool hovered = false;
    bool held = false;               // the primary button is down on the area
    bool clicked = false;            // a primary release over the area that was no drag
    std::uint32_t click_count = 0;   // of that release: 1, 2 (double), 3 (triple) ...
    bool secondary_clicked = false;  // a secondary press over the area: the page menu opens
    bool drag_started = false;
    bool dragged = false;
    bool drag_stopped = false;
    // Where a press began that moved past the drag distance and was let go
    // this frame before any frame saw it dragging (a quick drag).
    std::optional<ViewPoint> quick_drag_from;
    bool alt = false;
    bool shift = false;
    double now = 0;
    double double_click_time = 0.3;
    float click_distance = 6;
};

// Kept in the tab from one frame to the next.
struct PageOverlayState {
    PressCounter press;
    std::optional<TextSelection> menu_selection;  // the selection the menu last opened for
    bool copy_requested = false;                  // the menu's Copy, taken by the document view
    bool ask_local_ai_requested = false;          // the menu's "Ask local AI", taken likewise
    std::vector<CompareMark> compare_marks;
    std::optional<FlashMark> flash_mark;
    HoverTip hover_tip;                       // this frame's tooltip
    std::optional<LinkAction> followed_link;  // taken by the document view
    PagePointer pointer;                      // this frame's
    bool was_dragged = false;                 // the area was dragged last frame
};

// What the document view hands the overlays each frame.
struct PageToolInputs {
    PageTool tool = PageTool::Select;
    bool takes_input = true;  // off: no link or comment hover
    // An editable document whose protection allows modifying or assembling.
    bool document_changes_allowed = false;
    bool links_blocked = false;
    bool hide_empty_highlight_hover = false;
    // A comment shape drawn, moved or resized, or the ink or eraser tool
    // chosen: no comment tips.
    bool comment_drawing = false;
    const ViewSession* view_session = nullptr;
    std::span<const SignatureMark> signatures;
};

// Reads the page area's pointer into the overlay state and starts the
// frame's outputs: no tooltip yet, and a selection drag ends once the area is
// no longer dragged with the primary button down. Called right after the
// page area's button.
void begin_page_overlays(PagePaintInputs& in);

}  // namespace ts::ui
