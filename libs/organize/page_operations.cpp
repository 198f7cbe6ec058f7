/*
 * Rotates, moves, reverses and inserts pages by working on a flat list of page references
 * collected from the page tree. Page numbers are zero-based positions in that list, and they are
 * checked before the document is changed. Rotation edits the page dictionaries and leaves the tree
 * alone, while the other edits reorder or extend the list and hand it to write_page_tree. The list
 * is collected anew on each call, so no state is kept between operations.
 */
#include "organize/page_operations.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cos/page_tree.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

// The % operator keeps the sign of its left side, so -90 gives -90 and is lifted to 270. The
// result is always 0 to 359.
std::int64_t euclid_360(std::int64_t value) {
    const std::int64_t r = value % 360;
    return r < 0 ? r + 360 : r;
}

// The rotation a value stands for, snapped to the nearest quarter turn as
// the view draws it, so that a turn never writes a value the standard
// forbids (45 turned by 90 gives 180, not 135).
std::int64_t rotation_value(const cos::Document& document, const cos::Object* value) {
    // A missing entry counts as no rotation, and so does a value that is not a number, through
    // value_or below.
    if (!value) return 0;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    return cos::snap_rotation(cos::object_to_int(*resolved).value_or(0));
}

std::vector<std::uint64_t> sorted_unique(std::span<const std::uint64_t> indices) {
    std::vector<std::uint64_t> sorted(indices.begin(), indices.end());
    std::sort(sorted.begin(), sorted.end());
    // std::unique drops only neighbouring duplicates, so the sort must come first: {4, 1, 4}
    // becomes {1, 4}.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

// Callers index the returned list directly, so they must use this check before touching any entry.
OrganizeResult<std::vector<PageRef>> checked_pages(const cos::Document& document,
                                                   std::span<const std::uint64_t> indices) {
    auto pages = collect_page_refs(document);
    if (!pages) return std::unexpected(pages.error());
    if (auto checked = check_page_indices(indices, pages->size()); !checked) {
        return std::unexpected(checked.error());
    }
    return pages;
}

}  // namespace

OrganizeResult<void> rotate_pages(cos::Document& document, std::span<const std::uint64_t> pages,
                                  std::int64_t degrees) {
    if (degrees % 90 != 0) {
        return std::unexpected(OrganizeError::invalid("rotation must be a multiple of 90 degrees"));
    }
    auto list = checked_pages(document, pages);
    if (!list) return std::unexpected(list.error());
    // Has to come before the loop, which writes each page back under its own reference: if two
    // list entries named one object, turning one page would turn the other too.
    if (auto owned = own_page_objects(document, *list, pages); !owned) return owned;
    // Reduced before it is added to the current rotation, so a huge multiple of 90 cannot overflow
    // the sum. A turn of -90 becomes 270.
    const std::int64_t turn = euclid_360(degrees);
    for (std::uint64_t index : pages) {
        const PageRef& entry = (*list)[index];
        auto page = editable_dictionary(document, entry.reference);
        if (!page) return std::unexpected(page.error());
        cos::Dictionary& dict = *dictionary_of(*page);
        // The page's own entry wins over an inherited one. The result is stored on the page
        // itself, so siblings that inherit the same value do not turn. For example, 270 turned by
        // 180 is 450, stored as 90.
        const cos::Object* own = cos::dict_get(dict, "Rotate");
        const std::int64_t current =
            rotation_value(document, own ? own : entry.inherited_value("Rotate"));
        cos::dict_set(dict, "Rotate", cos::Object::integer(euclid_360(current + turn)));
        // The dictionary reference above points into the page moved here, so it must not be used
        // afterwards.
        cos::set_object(document, entry.reference.number, entry.reference.generation,
                        std::move(*page));
    }
    return {};
}

OrganizeResult<std::int64_t> effective_page_rotation(const cos::Document& document,
                                                     std::uint64_t page) {
    auto list = collect_page_refs(document);
    if (!list) return std::unexpected(list.error());
    if (page >= list->size()) return std::unexpected(OrganizeError::page_not_found(page));
    return rotation_value(document, (*list)[page].inherited_value("Rotate"));
}

// The target counts positions among the pages that stay. With pages 0 to 4, moving {1, 3} to
// target 1 leaves 0, 2, 4 and gives 0, 1, 3, 2, 4. Moved pages keep their document order, whatever
// order the caller listed them in.
OrganizeResult<void> move_pages(cos::Document& document, std::span<const std::uint64_t> pages,
                                std::uint64_t target) {
    auto list = checked_pages(document, pages);
    if (!list) return std::unexpected(list.error());
    const std::vector<std::uint64_t> moved_indices = sorted_unique(pages);
    std::vector<PageRef> moved;
    std::vector<PageRef> remaining;
    // Walks the moved indices in step with the page loop. This works only because they ascend
    // without duplicates; a repeated index would never match again and would block those after it.
    std::size_t next = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const bool is_moved = next < moved_indices.size() && moved_indices[next] == i;
        if (is_moved) ++next;
        (is_moved ? moved : remaining).push_back(std::move((*list)[i]));
    }
    // A target past the end appends. The minimum is taken in 64 bits, before narrowing.
    const std::size_t at = static_cast<std::size_t>(std::min<std::uint64_t>(target, remaining.size()));
    remaining.insert(remaining.begin() + static_cast<std::ptrdiff_t>(at),
                     std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    return write_page_tree(document, remaining);
}

OrganizeResult<void> reverse_pages(cos::Document& document, std::span<const std::uint64_t> pages) {
    auto list = checked_pages(document, pages);
    if (!list) return std::unexpected(list.error());
    const std::vector<std::uint64_t> chosen = sorted_unique(pages);
    // Counts distinct pages, so {3, 3} is refused. It also keeps the size() - 1 below from
    // wrapping on an empty list.
    if (chosen.size() < 2) {
        return std::unexpected(OrganizeError::invalid("reversing needs at least two pages"));
    }
    // Only the chosen positions trade places: for {0, 2, 5}, pages 0 and 5 swap, and page 2, in
    // the middle, stays.
    for (std::size_t low = 0, high = chosen.size() - 1; low < high; ++low, --high) {
        std::swap((*list)[chosen[low]], (*list)[chosen[high]]);
    }
    return write_page_tree(document, *list);
}

OrganizeResult<cos::Reference> insert_blank_page(cos::Document& document, std::uint64_t position,
                                                 double width, double height) {
    // A page that is not finite or smaller than a point is one no viewer shows.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1) {
        return std::unexpected(OrganizeError::invalid(
            "a blank page needs a width and height of at least 1 point"));
    }
    // The page list and tree root are fetched before the new object is added, so a failure in
    // either leaves no stray page in the document.
    auto list = collect_page_refs(document);
    if (!list) return std::unexpected(list.error());
    const auto root = page_tree_root(document);
    if (!root) return std::unexpected(root.error());

    cos::Dictionary page;
    cos::dict_set(page, "Type", cos::name_object("Page"));
    cos::dict_set(page, "Parent", cos::Object(*root));
    cos::dict_set(page, "MediaBox",
                  cos::Object(cos::Array{cos::Object::integer(0), cos::Object::integer(0),
                                         cos::Object::real(width), cos::Object::real(height)}));
    cos::dict_set(page, "Resources", cos::Object(cos::Dictionary{}));
    const cos::Reference added{cos::add_object(document, std::move(page)), 0};

    const std::size_t at = static_cast<std::size_t>(std::min<std::uint64_t>(position, list->size()));
    // The page sets its own MediaBox and Resources, so its list entry carries no inherited values.
    // Until write_page_tree succeeds, the new object is not part of the page tree.
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), PageRef{added, {}, nullptr});
    if (auto written = write_page_tree(document, *list); !written) {
        return std::unexpected(written.error());
    }
    return added;
}

}  // namespace ts::organize
