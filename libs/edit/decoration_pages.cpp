/*
 * Checks page choices, reads a page's display frame and writes finished layers into a document.
 * Callers check the indices first, because place_decoration_layers uses them unchecked. For each
 * page it stores the needed resources and then appends the layer's bytes under the marker of its
 * kind.
 */
#include "edit/decoration_pages.hpp"

#include "cos/page_tree.hpp"
#include "edit/decoration_resources.hpp"
#include "edit/page_layers.hpp"

namespace ts::edit {

DisplayFrame display_frame(const cos::Document& document, const cos::PageEntry& page) {
    const auto [width, height] = cos::page_display_size(page.dict, document);
    return {width, height, cos::page_display_matrix(page.dict, document)};
}

EditResult<void> check_page_indices(std::size_t page_count, std::span<const std::uint64_t> pages) {
    // Reports the first bad index in the order given, not the smallest: with 3 pages, the list 0,
    // 5, 3 fails on 5. An empty list passes.
    for (std::uint64_t index : pages) {
        if (index >= page_count) return std::unexpected(EditError::page_not_found(index));
    }
    return {};
}

EditResult<void> place_decoration_layers(cos::Document& document,
                                         std::span<const std::uint64_t> pages,
                                         std::vector<std::string> layers,
                                         const LayerPlacement& placement) {
    const std::vector<cos::PageEntry> entries = cos::pages_with_objects(document, pages);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The entries cover the whole document and are indexed by page, while layers runs parallel
        // to pages and needs at least as many elements.
        const cos::PageEntry& entry = entries[pages[i]];
        const cos::Reference page{entry.number, entry.generation};
        if (auto added = add_decoration_resources(document, entry, placement.opacity.has_value(),
                                                  placement.opacity.value_or(1), std::nullopt);
            !added) {
            return added;
        }
        if (placement.graphic) {
            // Must follow add_decoration_resources, which starts from the entry read before the
            // loop and would overwrite a picture stored earlier.
            if (auto added = add_image_resource(document, page, *placement.graphic); !added) {
                return added;
            }
        }
        cos::Bytes bytes(layers[i].begin(), layers[i].end());
        if (auto appended = append_page_content(document, page, decoration_marker(placement.kind),
                                                std::move(bytes), placement.behind);
            !appended) {
            return appended;
        }
    }
    return {};
}

}  // namespace ts::edit
