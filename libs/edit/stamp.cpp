/*
 * Draws extra content on one page: it checks the page index, adds resources to the page for that
 * content, then appends the content under the caller's tag.
 */
#include "edit/stamp.hpp"

#include "cos/page_tree.hpp"
#include "edit/decoration_resources.hpp"
#include "edit/page_layers.hpp"

namespace ts::edit {

EditResult<void> stamp_page_content(cos::Document& document, std::uint64_t page,
                                    std::string_view tag, cos::Bytes content) {
    if (page >= cos::collect_pages(document).size()) {
        return std::unexpected(EditError::page_not_found(page));
    }
    const std::vector<cos::PageEntry> entries =
        cos::pages_with_objects(document, std::span(&page, 1));
    const cos::PageEntry& entry = entries[page];
    // Resources come first because this step reads the bytes that the append below moves away; if
    // it fails, nothing is appended.
    if (auto added = add_decoration_resources(document, entry, false, 1,
                                              std::span<const std::uint8_t>(content));
        !added) {
        return added;
    }
    return append_page_content(document, {entry.number, entry.generation}, tag, std::move(content),
                               false);
}

}  // namespace ts::edit
