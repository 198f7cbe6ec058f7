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

// The positions of a list's entries grouped by page, each page's in list
// order: the entries of page p are order[starts[p]] .. order[starts[p + 1] - 1].
struct PageIndex {
    std::vector<std::size_t> order;
    std::vector<std::size_t> starts;
};

struct ViewSession {
    std::vector<PageInfo> pages;
    std::vector<CommentArea> comment_areas;
    std::vector<LinkArea> link_areas;  // whole document, in the engine's order
    // Built by index_view_session, so that a painted page looks at its own
    // areas only, not at every area of the document.
    PageIndex link_index;
    PageIndex comment_index;
};

// Indexes the links and comments by page; call after changing them.
void index_view_session(ViewSession& session);

// The positions in the list of the areas on `page`, in list order. A list
// changed since it was indexed is looked through whole.
template <typename Area>
std::vector<std::size_t> areas_on_page(const std::vector<Area>& areas, const PageIndex& index,
                                       std::size_t page_count, std::uint64_t page) {
    std::vector<std::size_t> found;
    if (index.order.size() == areas.size() && index.starts.size() == page_count + 1) {
        if (page < page_count)
            found.assign(index.order.begin() + static_cast<std::ptrdiff_t>(index.starts[page]),
                         index.order.begin() + static_cast<std::ptrdiff_t>(index.starts[page + 1]));
        return found;
    }
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (areas[i].page == page) found.push_back(i);
    return found;
}

// Whether every coordinate of an area is finite; other areas are never hit.
bool finite_area(const std::array<float, 4>& area);

// The link of the page under the screen point: the last one in list order
// when links overlap; none when the page is not in the session. An area
// with a coordinate that is not finite is never hit.
const LinkArea* link_at(const ViewSession& session, std::uint64_t page,
                        const PageGeometry& geometry, ViewPoint point);

}  // namespace ts::ui
