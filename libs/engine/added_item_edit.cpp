/*
 * Carries out the engine's edits of added text boxes and pictures by passing them to the edit
 * library and turning its results into engine errors. Text edits and deletions go straight
 * through. The two picture edits first check their target, then import the file into the document
 * as an image object, and last store an item that refers to that object. That order matters
 * because a refusal after the import would leave an unused image behind.
 */
#include "engine/added_item_edit.hpp"

#include <fmt/format.h>

#include "cos/page_tree.hpp"
#include "create/images_to_pdf.hpp"
#include "edit/added_item_edits.hpp"
#include "engine/edit_geometry.hpp"

namespace ts::engine {
namespace {

using Kind = EngineError::Kind;
using Result = std::expected<void, EngineError>;

// Drops the value of a successful result and keeps only the message of a failed one, as an Edit
// error.
template <class T>
Result edited(const edit::EditResult<T>& result) {
    if (result) return {};
    return fail(Kind::Edit, result.error().message());
}

}  // namespace

Result add_text(cos::Document& document, const edits::AddText& edit) {
    return edited(edit::add_item(document, edit.page, edit.content));
}

Result edit_added_item(cos::Document& document, const edits::EditAddedItem& edit) {
    return edited(edit::update_added_item(document, edit.page, edit.item_index, edit.content));
}

Result delete_added_item(cos::Document& document, const edits::DeleteAddedItem& edit) {
    return edited(edit::delete_added_item(document, edit.page, edit.item_index));
}

Result add_image(cos::Document& document, const edits::AddImage& edit) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    // Pages count from zero here but from one in messages: index 2 in a two-page document gives
    // "page 3 does not exist". The check also guards the lookup of the page's size further down.
    if (edit.page >= pages.size()) {
        return fail(Kind::Invalid, fmt::format("page {} does not exist", edit.page + 1));
    }
    auto image = create::import_image_xobject(document, edit.name, *edit.image);
    if (!image) return std::unexpected(EngineError::other(image.error().file, image.error().text));
    Rect box;
    // A placement given by the caller is used as it is; without one, the picture is centred on the
    // page as displayed, using its own width and height.
    if (edit.placement) {
        box = *edit.placement;
    } else {
        const auto [width, height] = cos::page_display_size(pages[edit.page].dict, document);
        box = centred_image_rect(width, height, image->width, image->height);
    }
    edit::AddedImage item;
    item.rect = {box.x0, box.y0, box.x1, box.y1};
    item.image = image->reference;
    return edited(edit::add_item(document, edit.page, item));
}

// The item keeps its box, crop, turns and mirroring; only the picture changes.
// The item is found, and must be a picture, before the file is read into the
// document.
Result replace_added_image(cos::Document& document, const edits::ReplaceAddedImage& edit) {
    auto item = edit::find_added_item(document, edit.page, edit.item_index);
    // The lookup's own message is passed on, such as one for an item that doesn't exist.
    if (!item) return edited(item);
    auto* picture = std::get_if<edit::AddedImage>(&item->content);
    if (!picture) return fail(Kind::Edit, "an item can't change between text and image");
    auto image = create::import_image_xobject(document, edit.name, *edit.image);
    if (!image) return std::unexpected(EngineError::other(image.error().file, image.error().text));
    // Only the reference is swapped, and the item then goes back under the same page and index.
    picture->image = image->reference;
    return edited(edit::update_added_item(document, edit.page, edit.item_index, *picture));
}

}  // namespace ts::engine
