#pragma once
// The view state of one document tab: where it is, how it is zoomed and laid
// out, its page history, its find state and text selection, and the requests
// the document view carries out on its next frame.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "render/page_text.hpp"
#include "text/text_queries.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/view_geometry.hpp"
#include "ui/canvas/zoom.hpp"

namespace ts::ui {

inline constexpr std::size_t kMaxBackHistory = 200;

// Brings `fraction` (0 top .. 1 bottom) of the page's height to the view's
// top edge.
struct ScrollRequest {
    std::uint64_t page = 0;
    float fraction = 0;
    friend bool operator==(const ScrollRequest&, const ScrollRequest&) = default;
};

// Places the point at fractions (x, y) of the laid-out page at `offset` from
// the view's top-left corner; an absent fraction leaves that axis alone.
struct PagePosition {
    std::uint64_t page = 0;
    std::optional<float> x;
    std::optional<float> y;
    ViewPoint offset;
    friend bool operator==(const PagePosition&, const PagePosition&) = default;
};

// Wheel-step acceleration of one axis.
struct WheelAxis {
    double last_step_time = 0;
    std::uint32_t streak = 0;
    std::int8_t direction = 0;
    friend bool operator==(const WheelAxis&, const WheelAxis&) = default;
};

struct WheelMomentum {
    float velocity = 0;
    WheelAxis x;
    WheelAxis y;
    friend bool operator==(const WheelMomentum&, const WheelMomentum&) = default;
};

// One search hit: runs [first_run, end_run) of a page's text.
struct FindMatch {
    std::uint64_t page = 0;
    std::uint64_t first_run = 0;
    std::uint64_t end_run = 0;
    friend bool operator==(const FindMatch&, const FindMatch&) = default;
};

// The open find bar.
struct FindState {
    std::string input;  // what the field shows
    std::string query;  // what was last searched
    bool case_sensitive = false;
    bool whole_words = false;
    std::vector<FindMatch> matches;  // by page, then position
    std::optional<std::size_t> current_match;
    bool focus_request = false;
    // The search of the whole document: running from its start until the
    // page images are invalidated; `searched` holds the pages done (a page
    // whose text failed counts, without matches).
    bool searching = false;
    std::uint64_t start_page = 0;  // the current page when it started
    std::set<std::uint64_t> searched;
};

// Runs anchor..focus (either may be the larger) of the page's text.
struct RunSelection {
    std::uint64_t anchor = 0;
    std::uint64_t focus = 0;
    friend bool operator==(const RunSelection&, const RunSelection&) = default;
};

// A dragged rectangle in page units from the page's top-left corner; the
// corners are not put in order.
struct RectSelection {
    text::TextPoint first;
    text::TextPoint second;
    friend bool operator==(const RectSelection&, const RectSelection&) = default;
};

struct TextSelection {
    std::uint64_t page = 0;
    std::variant<RunSelection, RectSelection> shape;
    friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

using PageTexts = std::map<std::uint64_t, std::shared_ptr<const render::PageText>>;

// A page's rectangle on the screen in the last frame.
struct PageScreenRect {
    std::uint64_t page = 0;
    ViewRect rect;
};

struct ViewState {
    std::uint64_t current_page = 0;
    std::uint64_t page_count = 0;
    std::vector<float> page_heights;  // points, displayed height of each page

    float zoom = 1.0f;  // kMinZoom..kMaxZoom; in a fit mode the fitted value
    ZoomMode zoom_mode = ZoomMode::FitWidth;
    std::uint16_t view_rotation = 0;  // 0, 90, 180, 270
    bool two_up = false;
    bool continuous = true;
    bool cover_page = false;  // the first page stands alone in two-up

    ViewSize viewport_size{800, 600};
    ViewRect visible_rect;                          // screen rectangle of the page area
    std::vector<PageScreenRect> page_screen_rects;  // pages on screen in the last frame

    std::vector<std::uint64_t> back_history;  // newest last, at most kMaxBackHistory
    std::vector<std::uint64_t> forward_history;

    std::optional<ScrollRequest> scroll_request;
    std::optional<PagePosition> pending_position;
    std::optional<PagePosition> zoom_anchor;  // both fractions present
    WheelMomentum scroll_momentum;
    float pending_scroll_y = 0;  // points, positive towards the end
    std::optional<ViewPoint> scroll_to;  // an offset the next drawing scrolls to

    std::optional<FindState> find;
    std::optional<TextSelection> text_selection;
};

// What every new tab starts with, from the settings.
struct ViewDefaults {
    float zoom = 1.0f;
    ZoomMode zoom_mode = ZoomMode::FitWidth;
    bool two_up = false;
    bool continuous = true;
    bool highlight_fields = false;  // form fields are tinted on the page
};

// A view on page 0 with empty histories and no requests.
ViewState new_view_state(std::span<const PageInfo> pages, const ViewDefaults& defaults);

// The last page index, 0 for a document without pages.
std::uint64_t last_page(const ViewState& view);

}  // namespace ts::ui
