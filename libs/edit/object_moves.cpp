/*
 * Moves selected text regions, images and added items of a page by one offset in page space.
 * move_objects checks the whole selection first, then moves the three kinds in turn on a copy of
 * the document and lists the page again; the copy replaces the document only when all of that has
 * succeeded. Added items are moved here, by rewriting their placement operation and the
 * description stored with their stream, while text and images go to their own group functions.
 */
#include "edit/object_moves.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "content/content_parser.hpp"
#include "content/content_writer.hpp"
#include "content/operands.hpp"
#include "content/splice.hpp"
#include "cos/page_tree.hpp"
#include "edit/document_copy.hpp"
#include "edit/image_group_move.hpp"
#include "edit/page_content_writing.hpp"
#include "edit/page_objects.hpp"
#include "edit/selection_content.hpp"
#include "edit/text_group_move.hpp"
#include "edit/geometry_limits.hpp"

namespace ts::edit {
namespace {

constexpr double kCoordinateLimit = 1e9;

bool finite_within(double value, double limit) {
    return std::isfinite(value) && std::abs(value) <= limit;
}

double move_determinant(const cos::Matrix& m) { return m.a * m.d - m.b * m.c; }

// A precondition of local_offset, which divides by this determinant. NaN and infinity are refused
// too.
bool move_invertible(const cos::Matrix& m) {
    const double det = move_determinant(m);
    return std::isfinite(det) && std::abs(det) >= kMinDeterminant;
}

// The move (dx, dy) seen through the inverse of m's linear part.
std::pair<double, double> local_offset(const cos::Matrix& m, double dx, double dy) {
    // Solves a*x + c*y = dx and b*x + d*y = dy. With a scale of 2 both ways, a move of (10, 0)
    // becomes (5, 0); with a quarter turn (0, 1, -1, 0) it becomes (0, -10).
    const double det = move_determinant(m);
    return {(m.d * dx - m.c * dy) / det, (m.a * dy - m.b * dx) / det};
}

cos::Object move_reals(std::initializer_list<double> values) {
    cos::Array array;
    for (double v : values) array.push_back(cos::Object::real(v));
    return cos::Object(std::move(array));
}

EditResult<void> check_selection(std::span<const PageObject> listed,
                                 std::span<const ObjectKey> selection, double dx, double dy) {
    // The listing is in key order (added items, text regions, images, each
    // by index), so a key is looked up by halving.
    std::set<ObjectKey> seen;
    for (const ObjectKey& key : selection) {
        if (!seen.insert(key).second) return edit_failure("an object was selected more than once");
        // lower_bound gives the first key not below the wanted one, which may be a different
        // object, so the key is compared again.
        const auto found = std::ranges::lower_bound(listed, key, {}, &PageObject::key);
        if (found == listed.end() || found->key() != key) {
            return edit_failure("a selected object no longer exists; select the objects again");
        }
        const cos::Rect& r = found->rect;
        // Tests the rectangle where it would end up, so an object already far out can refuse an
        // offset that is fine for others.
        if (!sound_rect({r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy}, kCoordinateLimit)) {
            return edit_failure("the object move is too large");
        }
    }
    return {};
}

}  // namespace

// Keeps the order of the selection. A kind that isn't selected gives an empty list.
std::vector<std::uint64_t> indices_of_source(std::span<const ObjectKey> selection,
                                             ObjectSource source) {
    std::vector<std::uint64_t> indices;
    for (const ObjectKey& key : selection) {
        if (key.source == source) indices.push_back(key.index);
    }
    return indices;
}

EditResult<void> move_objects(cos::Document& document, std::uint64_t page,
                              std::span<const ObjectKey> selection, double dx, double dy) {
    if (selection.empty() || selection.size() > kMaxMovedObjects) {
        return edit_failure("select between 1 and 1000 objects to move");
    }
    // One of the two offsets may be 0, but not both.
    if (!finite_within(dx, kCoordinateLimit) || !finite_within(dy, kCoordinateLimit) ||
        (dx == 0 && dy == 0)) {
        return edit_failure("the move must be finite and non-zero");
    }
    auto reading = read_page_objects(document, page);
    if (!reading) return std::unexpected(reading.error());
    // Everything is checked before the first move, so a stale key or a move that is too large is
    // reported before the copy is made.
    if (auto checked = check_selection(reading->objects, selection, dx, dy); !checked) {
        return checked;
    }
    // The steps below change only this copy. An early return drops it and leaves the caller's
    // document without a partial move.
    cos::Document copy = clone_document_shared(document);
    const auto text = indices_of_source(selection, ObjectSource::TextRegion);
    if (auto moved = move_text_in_selection(copy, page, text, dx, dy); !moved) return moved;
    const auto images = indices_of_source(selection, ObjectSource::Image);
    const auto items = indices_of_source(selection, ObjectSource::AddedItem);
    // With no text moved the copy's content is what the check read, so the
    // images move on that parse instead of a new one; with no added item
    // moved either, the page is listed again from that parse too (the list
    // itself is not kept: only whether the moved page still lists).
    SelectionPage& read = reading->page;
    std::optional<std::vector<content::ContentEdit>> image_edits;
    // The parse describes the page before any move. Once text has been moved its operation
    // positions no longer fit, and the images must be read afresh.
    if (text.empty() && read.parts_read_alike) {
        auto moved =
            move_parsed_images(copy, page, {read.parts, read.joined, read.parsed.operations},
                               reading->images, images, dx, dy);
        if (!moved) return std::unexpected(moved.error());
        // Holding a value also records that the images were moved on the existing parse, which the
        // relisting below depends on.
        image_edits = std::move(*moved);
    } else if (auto moved = move_images_in_group(copy, page, images, dx, dy); !moved) {
        return moved;
    }
    if (auto moved = move_added_items(copy, page, items, dx, dy); !moved) return moved;
    if (image_edits && items.empty()) {
        // The page reading is moved from here, so nothing after this may use it. The edits tell
        // how the content differs from that parse.
        auto reread = reread_selection_page(copy, page, std::move(read), *image_edits);
        if (!reread) return std::unexpected(reread.error());
        if (auto relisted = list_page_objects(copy, page, std::move(*reread)); !relisted) {
            return std::unexpected(relisted.error());
        }
    } else if (auto relisted = read_page_objects(copy, page); !relisted) {
        return std::unexpected(relisted.error());
    }
    document = std::move(copy);
    return {};
}

EditResult<void> move_added_items(cos::Document& document, std::uint64_t page,
                                  std::span<const std::uint64_t> items, double dx, double dy) {
    // Comes before the page check, so a move with no added items succeeds without reading the
    // page.
    if (items.empty()) return {};
    if (page >= cos::collect_pages(document).size()) {
        return std::unexpected(EditError::page_not_found(page));
    }
    auto parts = load_selection_content(document, page);
    if (!parts) return std::unexpected(parts.error());
    auto layout = locate_added_items(document, page);
    if (!layout) return std::unexpected(layout.error());
    // Parsed from the layout's own content, because the placements name their operations by index
    // and the edits below use byte positions in that same content.
    const content::ParsedContent parsed =
        content::parse_content(layout->content, layout->part_ends);

    // Keyed by operation index, so an operation gets one replacement and the edits are made in
    // content order.
    std::map<std::size_t, content::Operation> replacements;
    std::vector<std::pair<std::size_t, cos::Dictionary>> updates;
    for (const std::uint64_t k : items) {
        if (k >= layout->placements.size()) {
            return edit_failure("a selected added item no longer exists");
        }
        const AddedItemPlacement& placement = layout->placements[k];
        const cos::Matrix& base = placement.base_matrix;
        // The offset is needed in two spaces: through m for the item's rectangle and through base
        // for its placement matrix. If base scales by 2 and the move origin by 3, a move of 12
        // shifts the rectangle by 2 and the matrix by 6.
        const cos::Matrix m = content::multiply_matrix(placement.move_origin, base);
        if (!move_invertible(m) || !move_invertible(base)) return edit_failure("an added item has no area");
        const auto [rx, ry] = local_offset(m, dx, dy);
        const cos::Rect& old = placement.rect;
        const cos::Rect rect{old.x0 + rx, old.y0 + ry, old.x1 + rx, old.y1 + ry};
        if (!sound_rect(rect, kCoordinateLimit))
            return edit_failure("the added item move is too large");
        const auto [tx, ty] = local_offset(base, dx, dy);
        // Only the translation changes, so the item keeps its scale and rotation.
        cos::Matrix moved = placement.placement_matrix;
        moved.e += tx;
        moved.f += ty;
        for (double v : {moved.a, moved.b, moved.c, moved.d, moved.e, moved.f}) {
            if (!finite_within(v, kMatrixLimit))
                return edit_failure("the added item move is too large");
        }
        // Works on a copy of the description and replaces Rect; entries not set here stay as they
        // were. MoveOrigin is written with its old value, since the move is carried by the
        // placement matrix.
        cos::Dictionary description = placement.description;
        const cos::Matrix& o = placement.move_origin;
        cos::dict_set(description, "MoveOrigin", move_reals({o.a, o.b, o.c, o.d, o.e, o.f}));
        cos::dict_set(description, "Rect", move_reals({rect.x0, rect.y0, rect.x1, rect.y1}));
        // Put off until the contents are written, because the stream that belongs to a part is
        // known only from the new contents.
        updates.emplace_back(placement.part, std::move(description));
        std::vector<cos::Object> operands;
        for (double v : {moved.a, moved.b, moved.c, moved.d, moved.e, moved.f}) {
            operands.push_back(cos::Object::real(v));
        }
        replacements.insert_or_assign(placement.operation,
                                      content::new_operation("cm", std::move(operands)));
    }

    std::vector<content::ContentEdit> edits;
    for (const auto& [index, operation] : replacements) {
        if (index >= parsed.operations.size()) {
            return edit_failure("an added item placement is missing");
        }
        cos::Bytes text;
        if (auto written = content::write_operation(operation, text); !written) {
            return edit_failure("an added item placement is missing");
        }
        // The edit covers just the operation's own bytes, and what separated it from the next one
        // stays in the content, so the writer's line feed isn't needed.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        edits.push_back(
            {parsed.operations[index].start, parsed.operations[index].end, std::move(text)});
    }
    const content::JoinedContent joined{layout->content, layout->part_ends};
    const std::vector<cos::Bytes> buffers =
        content::splice_content_streams(joined, std::move(edits));
    cos::Object contents = write_page_contents(document, *parts, buffers);
    const cos::Array single{contents};
    // The page contents may be one reference or an array of them; the single one is treated as an
    // array of one, so that a part number can index either. entries can point into contents, which
    // therefore must not be moved away until the loop is done.
    const cos::Array& entries = contents.as_array() ? *contents.as_array() : single;
    for (auto& [part, description] : updates) {
        // The part number comes from the layout read before writing, so it is checked against the
        // new contents, and the entry must be a reference for the stream to be stored again.
        const cos::Reference* ref = part < entries.size() ? entries[part].as_ref() : nullptr;
        if (!ref) return edit_failure("the added item stream is missing");
        cos::Object object = cos::clone_object(*cos::get_object(document, ref->number));
        // The description belongs in the stream's dictionary; an object that is a plain dictionary
        // is accepted as well.
        cos::Dictionary* dict = object.as_stream() ? &object.as_stream()->dict : object.as_dict();
        if (!dict) return std::unexpected(EditError::pdf(cos::PdfError::not_dictionary(*ref)));
        cos::dict_set(*dict, "TSAdded", cos::Object(std::move(description)));
        // Stored under the same number and generation, so the references in the page contents stay
        // valid.
        cos::set_object(document, ref->number, ref->generation, std::move(object));
    }
    // Through the page-contents store, which gives a page written straight
    // into its parent's /Kids an object of its own first.
    return store_page_contents(document, page, std::move(contents));
}

}  // namespace ts::edit
