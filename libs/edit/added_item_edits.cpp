#include "edit/added_item_edits.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "cos/page_tree.hpp"
#include "edit/added_item_placing.hpp"
#include "edit/page_content_list.hpp"

namespace ts::edit {

EditResult<std::uint64_t> add_item(cos::Document& document, std::uint64_t page,
                                   const AddedContent& content) {
    auto placed = place_added_item(document, page, content, std::nullopt);
    if (!placed) return std::unexpected(placed.error());
    const std::size_t on_page = page_added_item_count(document, page);
    // The placed stream always lists; a page that doesn't list it has lost it.
    if (on_page == 0) return edit_failure("could not add the content");
    return on_page - 1;
}

EditResult<AddedItem> find_added_item(const cos::Document& document, std::uint64_t page,
                                      std::uint64_t position) {
    std::vector<AddedItem> items = page_added_items(document, page);
    if (position < items.size()) return std::move(items[position]);
    return edit_failure(fmt::format("page {} has no added item {}", page + 1, position + 1));
}

EditResult<void> update_added_item(cos::Document& document, std::uint64_t page,
                                   std::uint64_t position, const AddedContent& content) {
    auto item = find_added_item(document, page, position);
    if (!item) return std::unexpected(item.error());
    if (item->content.index() != content.index()) {
        return edit_failure("an item can't change between text and image");
    }
    auto placed = place_added_item(document, page, content, item->stream);
    if (!placed) return std::unexpected(placed.error());
    return {};
}

EditResult<void> delete_added_item(cos::Document& document, std::uint64_t page,
                                   std::uint64_t position) {
    auto item = find_added_item(document, page, position);
    if (!item) return std::unexpected(item.error());
    const cos::PageEntry entry = cos::collect_pages(document).at(page);
    std::vector<cos::Object> kept = page_contents_elements(document, entry.dict);
    std::erase_if(kept, [&](const cos::Object& element) {
        return element.as_ref() && *element.as_ref() == item->stream;
    });
    const std::vector<std::string> names = added_item_font_names(document, item->stream.number);
    std::optional<cos::Dictionary> resources;
    const cos::Object* given = cos::dict_get(entry.dict, "Resources");
    if (given && given->as_dict() && !names.empty()) {
        resources = *given->as_dict();
        remove_fonts_from_resources(document, *resources, names);
    }
    cos::Object page_object = cos::clone_object(*cos::get_object(document, entry.number));
    cos::Dictionary* page_dict =
        page_object.as_stream() ? &page_object.as_stream()->dict : page_object.as_dict();
    if (!page_dict) {
        return std::unexpected(
            EditError::pdf(cos::PdfError::not_dictionary({entry.number, entry.generation})));
    }
    cos::dict_set(*page_dict, "Contents", cos::Object(std::move(kept)));
    if (resources) cos::dict_set(*page_dict, "Resources", cos::Object(std::move(*resources)));
    cos::set_object(document, entry.number, entry.generation, std::move(page_object));
    return {};
}

}  // namespace ts::edit
