#pragma once
// Going to a PDF destination: a page, and where on it and at what zoom the
// view should show it.
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "ui/canvas/page_info.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

// Coordinates are PDF user space of the target page; an absent or non-finite
// value leaves that coordinate to the view.
struct DestPage {  // a page with no (or no recognised) view
    friend bool operator==(const DestPage&, const DestPage&) = default;
};
struct DestXyz {
    std::optional<float> left;
    std::optional<float> top;
    std::optional<float> zoom;  // used only when finite and above 0
    friend bool operator==(const DestXyz&, const DestXyz&) = default;
};
struct DestFit {  // also FitB
    friend bool operator==(const DestFit&, const DestFit&) = default;
};
struct DestFitH {  // also FitBH
    std::optional<float> top;
    friend bool operator==(const DestFitH&, const DestFitH&) = default;
};
struct DestFitV {  // also FitBV
    std::optional<float> left;
    friend bool operator==(const DestFitV&, const DestFitV&) = default;
};
struct DestFitR {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    friend bool operator==(const DestFitR&, const DestFitR&) = default;
};

using Destination = std::variant<DestPage, DestXyz, DestFit, DestFitH, DestFitV, DestFitR>;

// Goes to the page (capped, recording the history), then sets the zoom mode
// or zoom and the in-page position the destination asks for; a FitR
// rectangle is centred in the view and zoomed to fit when it spans at least
// one point each way.
void go_to_destination(ViewState& view, std::uint64_t page, const Destination& destination,
                       std::span<const PageInfo> pages);

// Goes to the page (capped, recording the history) and scrolls, both ways,
// so that the rectangle's corner nearest the view's top left, however the
// page and the view are turned, stands a little inside that corner; the
// zoom stays.
void reveal_page_rectangle(ViewState& view, std::uint64_t page, const DestFitR& rectangle,
                           std::span<const PageInfo> pages);

}  // namespace ts::ui
