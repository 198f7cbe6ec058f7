#pragma once
// The document as the view sees it: its pages, and the comment and link
// areas on them (both empty until the engine lists them).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/canvas/link_action.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_mapping.hpp"

namespace ts::ui {

// Areas are in PDF space of their page (x0, y0, x1, y1, y upward).
struct LinkArea {
    LinkAction action;
    std::uint64_t page = 0;
    std::array<float, 4> area{};
};

struct CommentArea {
    std::string subtype;  // the PDF subtype name, e.g. "Highlight"
    std::optional<std::string> author;
    std::optional<std::string> contents;
    std::optional<std::string> reply_to;  // set for a reply: the comment it answers
    std::uint64_t page = 0;
    std::array<float, 4> area{};
    bool hidden = false;
};

struct ViewSession {
    std::vector<PageInfo> pages;
    std::vector<CommentArea> comment_areas;
    std::vector<LinkArea> link_areas;  // whole document, in the engine's order
};

// Whether every coordinate of an area is finite; other areas are never hit.
bool finite_area(const std::array<float, 4>& area);

// The link of the page under the screen point: the last one in list order
// when links overlap; none when the page is not in the session. An area
// with a coordinate that is not finite is never hit.
const LinkArea* link_at(const ViewSession& session, std::uint64_t page,
                        const PageGeometry& geometry, ViewPoint point);

}  // namespace ts::ui
