#pragma once
// What the links tool keeps in a tab between frames: the area being drawn,
// the selected link, the last click on a link, the link whose menu opens,
// and the requests it leaves for the document view.
#include <array>
#include <cstdint>
#include <optional>

#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

// A link of the document: its page and its index among the page's annotations.
struct PageLink {
    std::uint64_t page = 0;
    std::uint64_t link = 0;
    friend bool operator==(const PageLink&, const PageLink&) = default;
};

// A new link's area being drawn: its page and where it was pressed on the screen.
struct LinkDrag {
    std::uint64_t page = 0;
    ViewPoint start;
};

// The last single click on a link, at the toolkit's input time in seconds.
struct LinkClick {
    double time = 0;
    PageLink link;
};

// The area of a new link to create, in PDF space of its page.
struct NewLinkRequest {
    std::uint64_t page = 0;
    std::array<double, 4> area{};  // min x, min y, max x, max y
};

struct LinkToolState {
    std::optional<LinkDrag> link_drag;
    std::optional<PageLink> selected_link;
    std::optional<LinkClick> link_last_click;
    std::optional<PageLink> link_menu_target;        // taken when the page menu opens
    std::optional<PageLink> menu_link;               // the link the open page menu is for
    std::optional<NewLinkRequest> new_link_request;  // taken by the document view
    std::optional<PageLink> link_edit_request;       // likewise
};

}  // namespace ts::ui
