#pragma once
// The steps every decoration edit shares: checking the chosen pages, the
// display frame a layer is drawn in, and placing one built layer per page.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/page_tree.hpp"
#include "edit/edit_error.hpp"
#include "edit/layer_marker.hpp"

namespace ts::edit {

// The page as displayed: width, height and the matrix from display space
// to the page's default user space.
struct DisplayFrame {
    double width = 0;
    double height = 0;
    cos::Matrix matrix;
};
DisplayFrame display_frame(const cos::Document& document, const cos::PageEntry& page);

// "page {} does not exist" for the first index past the end.
EditResult<void> check_page_indices(std::size_t page_count, std::span<const std::uint64_t> pages);

struct LayerPlacement {
    DecorationKind kind = DecorationKind::Watermark;
    std::optional<double> opacity;          // adds the opacity state TSGS{p}
    std::optional<cos::Reference> graphic;  // adds TSPic{n}
    bool behind = false;
};

// Puts layers[i] onto pages[i] with the standard font, the placement's
// resources and its marker. Pages done before a failure keep their layer.
EditResult<void> place_decoration_layers(cos::Document& document,
                                         std::span<const std::uint64_t> pages,
                                         std::vector<std::string> layers,
                                         const LayerPlacement& placement);

}  // namespace ts::edit
