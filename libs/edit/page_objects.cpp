/*
 * Builds the list of things on a page that can be picked together, and refuses the whole page when
 * it breaks a limit. The entry points that take a page number read the content once and hand that
 * reading to the lister, which gathers added items, text regions and images and appends them in
 * that order. Text and images drawn by an added item's own stream are skipped, because the item
 * already stands for them. The reading and the images travel out with the list, so a later edit
 * can go on from them.
 */
#include "edit/page_objects.hpp"

#include <set>

#include "edit/added_items.hpp"
#include "edit/page_images.hpp"
#include "edit/paragraphs.hpp"
#include "edit/selection_content.hpp"
#include "edit/text_regions.hpp"
#include "edit/text_runs.hpp"
#include "edit/geometry_limits.hpp"

namespace ts::edit {
namespace {

// Tells whether a content part is the stream of an added item by comparing references. A part that
// is out of range, or whose entry is not a reference, counts as the page's own content.
bool in_added_part(std::span<const ContentPart> parts, std::size_t part,
                   const std::set<cos::Reference>& added) {
    if (part >= parts.size()) return false;
    const cos::Reference* ref = parts[part].object.as_ref();
    return ref && added.contains(*ref);
}

}  // namespace

EditResult<std::vector<PageObject>> page_object_list(const cos::Document& document,
                                                     std::uint64_t page) {
    auto reading = read_page_objects(document, page);
    if (!reading) return std::unexpected(reading.error());
    return std::move(reading->objects);
}

EditResult<PageObjectReading> read_page_objects(const cos::Document& document, std::uint64_t page) {
    // The page's content, checked against the selection limits and parsed
    // once for both the text and the images.
    auto reading = read_selection_page(document, page);
    if (!reading) return std::unexpected(reading.error());
    return list_page_objects(document, page, std::move(*reading));
}

EditResult<PageObjectReading> list_page_objects(const cos::Document& document, std::uint64_t page,
                                                SelectionPage read) {
    // Of the page's parts the listing needs only which stream each is.
    const std::vector<ContentPart>& parts = read.parts;
    const std::vector<AddedItem> items = page_added_items(document, page);
    // Checked before the placements are located, so an oversized page stops early. The total is
    // checked again below, because regions and images add to it.
    if (items.size() > kSelectionObjects) {
        return edit_failure("this page has too many objects to select together");
    }
    auto layout = locate_added_items(document, page);
    if (!layout) return std::unexpected(layout.error());
    std::set<cos::Reference> added;
    for (const AddedItem& item : items) added.insert(item.stream);

    // The placements are read by item index further down, so fewer placements than items would run
    // past their end.
    if (items.size() > layout->placements.size()) {
        return edit_failure("an added item has no placement");
    }
    const content::ParsedContent& parsed = read.parsed;
    if (parsed.error) return edit_failure(parsed.error->message());
    const std::vector<Paragraph> paragraphs = paragraphs_of_operations(
        document, read.entry.dict, read.joined.stream_ends, parsed.operations);
    const std::vector<TextRegion> regions = build_text_regions(paragraphs, true);
    auto images = find_page_images(document, read.entry.dict, read.joined, parsed.operations);
    if (!images) return std::unexpected(images.error());

    // Every source is read before the list is made, so that it is made once.
    std::vector<PageObject> objects;
    objects.reserve(items.size() + regions.size() + images->size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const AddedText* text = std::get_if<AddedText>(&items[i].content);
        objects.push_back(PageObject{.label = text ? std::optional(text->text) : std::nullopt,
                                     .index = i,
                                     .source = ObjectSource::AddedItem,
                                     .kind = text ? "text" : "image",
                                     .rect = layout->placements[i].bounds});
    }
    for (std::size_t i = 0; i < regions.size(); ++i) {
        // One paragraph from an added stream is enough to leave the whole region out. The index
        // stays the position in regions, so with region 0 skipped the next one is still listed as
        // 1.
        const bool in_item = std::ranges::any_of(regions[i].paragraphs, [&](std::size_t p) {
            return p < paragraphs.size() && in_added_part(parts, paragraphs[p].part, added);
        });
        if (in_item) continue;
        objects.push_back(PageObject{.label = regions[i].text,
                                     .index = i,
                                     .source = ObjectSource::TextRegion,
                                     .kind = "text",
                                     .rect = regions[i].bbox});
    }

    for (std::size_t i = 0; i < images->size(); ++i) {
        const ImagePlacement& image = (*images)[i];
        // Images with no visible box are left out too, which also makes the dereference below
        // valid.
        if (in_added_part(parts, image.stream_index, added) || !image.visible_box) continue;
        objects.push_back(PageObject{.label = std::nullopt,
                                     .index = i,
                                     .source = ObjectSource::Image,
                                     .kind = image.is_form ? "form" : "image",
                                     .rect = *image.visible_box});
    }

    if (objects.size() > kSelectionObjects) {
        return edit_failure("this page has too many objects to select together");
    }
    // One bad rectangle fails the whole listing instead of dropping that object.
    for (const PageObject& object : objects) {
        if (!sound_rect(object.rect, kRectLimit)) {
            return edit_failure("an object has invalid geometry");
        }
    }
    return PageObjectReading{std::move(objects), std::move(read), std::move(*images)};
}

}  // namespace ts::edit
