// Random destinations, page boxes, rotations and view states through
// go_to_destination, then the next frame's layout and requests: no NaN, no
// infinity and no out-of-range value may reach the view state.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/canvas/destination.hpp"
#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/view_requests.hpp"

namespace {

using namespace ts::ui;

// Hands out the input as typed values in sequence. Reading past the end is allowed and yields
// zeros, so an input of any length drives the whole run.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    T take() {
        // Zeroed first because the copy may be partial: with two bytes left, a float gets those
        // two and zeros for the rest. Since n is capped at what remains, pos_ never passes size_
        // and the subtraction cannot wrap.
        T value{};
        const std::size_t n = std::min(sizeof(T), size_ - pos_);
        std::memcpy(&value, data_ + pos_, n);
        pos_ += n;
        return value;
    }
    bool flag() { return take<std::uint8_t>() % 2 == 1; }
    // Takes one byte for absent, five for present; an exhausted input gives absent.
    std::optional<float> maybe_float() {
        if (take<std::uint8_t>() % 2 == 0) return std::nullopt;
        return take<float>();
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

void check(bool ok) {
    if (!ok) std::abort();
}

// Rejects NaN and infinities as well as values outside 0 to 1, ends included.
bool in_unit(float v) { return std::isfinite(v) && v >= 0 && v <= 1; }

Destination destination_from(Bytes& in) {
    // A selector of 13 gives 13 % 6 = 1, an XYZ destination. Braced initialisers evaluate left to
    // right, so the fields consume the input in a fixed order.
    switch (in.take<std::uint8_t>() % 6) {
        case 0:
            return DestPage{};
        case 1:
            return DestXyz{in.maybe_float(), in.maybe_float(), in.maybe_float()};
        case 2:
            return DestFit{};
        case 3:
            return DestFitH{in.maybe_float()};
        case 4:
            return DestFitV{in.maybe_float()};
        default:
            return DestFitR{in.take<float>(), in.take<float>(), in.take<float>(), in.take<float>()};
    }
}

// Run after each jump, before layout, while the requests it left are still pending.
void check_view(const ViewState& view) {
    const std::uint64_t last = last_page(view);
    check(std::isfinite(view.zoom) && view.zoom >= kMinZoom && view.zoom <= kMaxZoom);
    check(view.current_page <= last);
    check(view.back_history.size() <= kMaxBackHistory);
    if (view.scroll_request) {
        check(view.scroll_request->page <= last);
        check(in_unit(view.scroll_request->fraction));
    }
    // x and y may each be absent; the offset needs only to be finite, with no range.
    if (const auto& p = view.pending_position) {
        check(p->page <= last);
        check(!p->x || in_unit(*p->x));
        check(!p->y || in_unit(*p->y));
        check(std::isfinite(p->offset.x) && std::isfinite(p->offset.y));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    // One to six pages, never none, which keeps the modulo for current_page below valid.
    const std::size_t page_count = 1 + in.take<std::uint8_t>() % 6;
    std::vector<PageInfo> pages(page_count);
    // Raw bit patterns: boxes may be inverted, NaN or infinite.
    for (PageInfo& page : pages) {
        page.x0 = in.take<float>();
        page.y0 = in.take<float>();
        page.x1 = in.take<float>();
        page.y1 = in.take<float>();
        page.width = in.take<float>();
        page.height = in.take<float>();
        page.rotation = in.take<std::uint16_t>();
    }
    ViewState view = new_view_state(pages, {in.take<float>(), ZoomMode(in.take<std::uint8_t>() % 4),
                                            in.flag(), in.flag()});
    view.view_rotation = in.take<std::uint16_t>();
    view.cover_page = in.flag();
    view.viewport_size = {in.take<float>(), in.take<float>()};
    view.current_page = in.take<std::uint8_t>() % page_count;

    // The same view carries through all four steps, so each jump starts from the state the last
    // one left.
    for (int step = 0; step < 4; ++step) {
        // Read in its own statement, as the evaluation order of function arguments is not fixed.
        const std::uint64_t target = in.take<std::uint8_t>();  // may lie beyond the document
        go_to_destination(view, target, destination_from(in), pages);
        check_view(view);

        const PageLayout layout = layout_pages(view, pages);
        check(std::isfinite(layout.zoom));
        for (std::uint64_t p : layout.page_order) {
            const ViewRect& r = layout.page_rects[p];
            check(std::isfinite(r.min_x) && std::isfinite(r.min_y) && std::isfinite(r.max_x) &&
                  std::isfinite(r.max_y));
        }
        // Feeds the laid-out zoom into the next step's jump.
        view.zoom = layout.zoom;
        const ViewPoint scroll =
            resolve_view_requests(view, layout, {in.take<float>(), in.take<float>()});
        check(std::isfinite(scroll.x) && std::isfinite(scroll.y) && scroll.x >= 0 && scroll.y >= 0);
        // Both requests must be used up within the frame, or they would carry over into the next
        // step.
        check(!view.scroll_request && !view.pending_position);
    }
    return 0;
}
