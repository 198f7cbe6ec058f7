/*
 * Copies pages between documents, merges duplicate resources among the new objects and, for a
 * titled insertion, brings along the source bookmarks that lead to copied pages. The page copy
 * comes first because it yields the map from source pages to new ones, which the outline reader
 * needs to translate destinations. The bookmarks are read into a plain tree of OutlineItem values,
 * filtered, and then written under one new carrying bookmark. Nothing in the outline steps writes
 * to the source.
 */
#include "organize/page_import.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "organize/bookmark_edits.hpp"
#include "organize/copied_destinations.hpp"
#include "organize/dedupe.hpp"
#include "organize/deleted_objects.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/outline_entries.hpp"
#include "organize/page_copy.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

// Relies on object_numbers listing the numbers in ascending order, so the last one is the highest.
// With objects 1, 2 and 7 the result is 8; an empty document starts at 1.
std::uint32_t first_new_number(const cos::Document& document) {
    const std::vector<std::uint32_t> numbers = cos::object_numbers(document);
    return numbers.empty() ? 1 : numbers.back() + 1;
}

std::vector<cos::Reference> objects_from(const cos::Document& document, std::uint32_t first) {
    std::vector<cos::Reference> references;
    for (std::uint32_t number : cos::object_numbers(document)) {
        if (number >= first)
            references.push_back({number, cos::object_generation(document, number)});
    }
    return references;
}

OrganizeResult<PageCopy> copy_and_merge(cos::Document& target, const cos::Document& source,
                                        std::span<const std::uint64_t> page_indices,
                                        std::uint64_t position, bool skip_field_renaming) {
    // Must be taken before the copy: this number is the boundary that later tells copied objects
    // from those the target already had.
    const std::uint32_t first = first_new_number(target);
    auto copy = copy_objects_with_map(target, source, page_indices, position, skip_field_renaming);
    if (!copy) {
        // A copy that fails midway may already have added objects, so everything from the boundary
        // on is marked deleted before the error is passed on.
        for (const cos::Reference made : objects_from(target, first)) {
            mark_object_deleted(target, made);
        }
        return std::unexpected(copy.error());
    }
    // Passes just the newly added objects as the list to work on.
    merge_duplicate_resources(target, objects_from(target, first), true);
    return copy;
}

// Resolves the entry in the source and clones it, because a reference stored as it stands would
// point at an unrelated object number in the target.
std::optional<cos::Object> entry_value(const cos::Document& source, const cos::Dictionary& dict,
                                       std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return std::nullopt;
    return cos::clone_object(*cos::resolve_object(source, *value));
}

// An outline item with a positive Count is open. Whole reals are accepted too: 3.0 passes, while
// 2.5, -3, infinity and a missing entry do not.
bool positive_whole(const cos::Object* count) {
    if (!count) return false;
    if (const std::int64_t* i = count->as_int()) return *i > 0;
    if (const double* r = count->as_real())
        return std::isfinite(*r) && std::trunc(*r) == *r && *r > 0;
    return false;
}

// Walks the source outline under two limits that damaged files could otherwise exceed: a nesting
// depth, and an item budget shared by the whole walk rather than renewed for each level.
struct SourceOutlineReader {
    const cos::Document& source;
    CopyContext context;
    std::uint64_t budget = kMaxSourceOutlineItems;

    // Dest takes precedence over A: once a Dest exists the action is not consulted, even if the
    // destination does not translate. Of the actions, just GoTo is followed.
    std::optional<cos::Object> destination_of(const cos::Dictionary& item) const {
        if (const cos::Object* dest = cos::dict_get(item, "Dest"))
            return translate_destination(context, *dest);
        const cos::Object* action = cos::dict_get(item, "A");
        if (!action) return std::nullopt;
        const cos::SharedObject resolved = cos::resolve_object(source, *action);
        const cos::Dictionary* dict = dictionary_of(*resolved);
        if (!dict || !cos::dict_get(*dict, "S") || !cos::dict_get(*dict, "S")->is_name("GoTo")) {
            return std::nullopt;
        }
        const cos::Object* d = cos::dict_get(*dict, "D");
        return d ? translate_destination(context, *d) : std::nullopt;
    }

    std::vector<OutlineItem> level(std::optional<cos::Reference> next, std::uint64_t depth) {
        std::vector<OutlineItem> items;
        if (depth >= kMaxSourceOutlineLevels) return items;
        // Catches a Next chain that loops back within this level. A loop through First gets a
        // fresh set on each level, so the depth limit and the budget end that one.
        ReferenceSet met;
        while (next && budget > 0 && met.insert(*next).second) {
            --budget;
            const cos::SharedObject object = cos::get_object(source, next->number);
            const cos::Dictionary* dict = dictionary_of(*object);
            // A broken item ends its level, but the siblings read before it are kept.
            if (!dict) break;
            next = cos::dict_get_ref(*dict, "Next");
            OutlineItem item;
            item.title = entry_value(source, *dict, "Title");
            item.color = entry_value(source, *dict, "C");
            item.flags = entry_value(source, *dict, "F");
            item.destination = destination_of(*dict);
            item.open = positive_whole(cos::dict_get(*dict, "Count"));
            // Children are read before the following sibling, so they draw on the shared budget
            // first.
            if (const std::optional<cos::Reference> first = cos::dict_get_ref(*dict, "First")) {
                item.children = level(first, depth + 1);
            }
            items.push_back(std::move(item));
        }
        return items;
    }
};

// Only bookmarks that lead to a copied page come along; one that leads
// elsewhere (or nowhere) gives its place to those of its children that do.
void keep_leading_items(std::vector<OutlineItem>& items, std::vector<OutlineItem>& kept) {
    for (OutlineItem& item : items) {
        std::vector<OutlineItem> children;
        keep_leading_items(item.children, children);
        if (item.destination) {
            item.children = std::move(children);
            kept.push_back(std::move(item));
        } else {
            std::ranges::move(children, std::back_inserter(kept));
        }
    }
}

// The carrying bookmark goes before the first top-level bookmark that leads
// at or after the end of the inserted run.
OrganizeResult<void> add_carrying_bookmark(cos::Document& target, std::string_view title,
                                           const std::vector<OutlineItem>& items,
                                           cos::Reference first_page, std::uint64_t inserted,
                                           std::uint64_t position) {
    auto pages = collect_page_refs(target);
    if (!pages) return std::unexpected(pages.error());
    // The pages are counted after the insertion, so the inserted ones are taken off to get the old
    // count. That count caps a position beyond the end. With 5 old pages and 3 inserted at 2,
    // run_end is 3 + 2 = 5; at position 99 it is 3 + 5 = 8, so no bookmark qualifies and the new
    // one goes last.
    const std::uint64_t before = pages->size() > inserted ? pages->size() - inserted : 0;
    const std::uint64_t run_end = inserted + std::min(position, before);
    std::optional<std::size_t> place;
    const OutlineListing listing = read_outline_entries(target, 0);
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        if (listing.entries[i].page && *listing.entries[i].page >= run_end) {
            place = i;
            break;
        }
    }
    auto root = resolve_bookmark_parent(target, {});
    if (!root) return std::unexpected(to_organize_error(root.error()));
    cos::Dictionary bookmark;
    cos::dict_set(bookmark, "Title", cos::text_string_object(title));
    cos::dict_set(bookmark, "Dest", cos::Array{cos::Object(first_page), cos::name_object("Fit")});
    // Reserves the object number with a null placeholder, because the children need their parent's
    // reference before the parent's First and Last are known.
    const cos::Reference reserved{cos::add_object(target, cos::Object::null()), 0};
    auto written = write_outline_items(target, reserved, items);
    if (!written) return std::unexpected(written.error());
    if (*written) {
        cos::dict_set(bookmark, "First", (*written)->first);
        cos::dict_set(bookmark, "Last", (*written)->last);
        // A negative Count marks the bookmark as closed: three direct children give -3.
        cos::dict_set(bookmark, "Count",
                      cos::Object::integer(-static_cast<std::int64_t>(items.size())));
    }
    // Replaces the placeholder, which has to happen before relink_children works on the list
    // containing it.
    cos::set_object(target, reserved.number, 0, std::move(bookmark));
    std::vector<cos::Reference> children = outline_children_of(target, *root);
    // The place comes from the listing and not from this child list, so it is capped to keep the
    // insertion in range.
    const std::size_t at = place && *place <= children.size() ? *place : children.size();
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), reserved);
    if (auto linked = relink_children(target, *root, children); !linked) {
        return std::unexpected(to_organize_error(linked.error()));
    }
    // Runs last, once the new bookmark is linked into the tree whose counts it works out.
    if (auto counted = recount_outline(target); !counted) {
        return std::unexpected(to_organize_error(counted.error()));
    }
    return {};
}

}  // namespace

// Returns an empty list when the catalog, the outline or its first item is missing, so a source
// without bookmarks is not an error.
std::vector<OutlineItem> read_source_outline(const cos::Document& source,
                                             const ReferenceMap& page_map) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(source.trailer);
    if (!root) return {};
    const cos::SharedObject catalog = cos::get_object(source, root->number);
    const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
    const cos::Object* outlines = catalog_dict ? cos::dict_get(*catalog_dict, "Outlines") : nullptr;
    if (!outlines) return {};
    const cos::SharedObject outline = cos::resolve_object(source, *outlines);
    const cos::Dictionary* dict = dictionary_of(*outline);
    const std::optional<cos::Reference> first =
        dict ? cos::dict_get_ref(*dict, "First") : std::nullopt;
    if (!first) return {};
    // The page map lets destinations be translated to the new pages, which is why the pages must
    // be copied beforehand.
    SourceOutlineReader reader{source, CopyContext(source, {}, page_map)};
    return reader.level(first, 0);
}

// Writes one level of siblings and recurses for their children; an empty span gives no value,
// which callers read as having no First or Last to set.
OrganizeResult<std::optional<WrittenItems>> write_outline_items(
    cos::Document& target, cos::Reference parent, std::span<const OutlineItem> items) {
    std::optional<WrittenItems> written;
    for (const OutlineItem& item : items) {
        // Each item's number is reserved up front, since its children and its previous sibling
        // refer to it before its own dictionary is complete.
        const cos::Reference made{cos::add_object(target, cos::Object::null()), 0};
        cos::Dictionary dict;
        if (item.title) cos::dict_set(dict, "Title", *item.title);
        if (item.color) cos::dict_set(dict, "C", *item.color);
        if (item.flags) cos::dict_set(dict, "F", *item.flags);
        if (item.destination) cos::dict_set(dict, "Dest", *item.destination);
        cos::dict_set(dict, "Parent", parent);
        if (written) {
            cos::dict_set(dict, "Prev", written->last);
            // Next cannot be known while an item is being written, so it is added one round later.
            // For two childless items A and B, A is stored without Next, then reopened in B's
            // round and pointed at B. This relies on A's dictionary having been stored at the end
            // of its own round.
            auto previous = editable_dictionary(target, written->last);
            if (!previous) return std::unexpected(previous.error());
            cos::dict_set(*dictionary_of(*previous), "Next", made);
            cos::set_object(target, written->last.number, written->last.generation,
                            std::move(*previous));
        }
        auto children = write_outline_items(target, made, item.children);
        if (!children) return std::unexpected(children.error());
        if (*children) {
            cos::dict_set(dict, "First", (*children)->first);
            cos::dict_set(dict, "Last", (*children)->last);
            // Counts direct children, with the sign carrying the open state: two children give 2
            // if the item is open and -2 if closed.
            const auto n = static_cast<std::int64_t>(item.children.size());
            cos::dict_set(dict, "Count", cos::Object::integer(item.open ? n : -n));
        }
        cos::set_object(target, made.number, 0, std::move(dict));
        if (!written) written = WrittenItems{made, made, 0};
        written->last = made;
        ++written->count;
    }
    return written;
}

// Brings in pages without bookmarks; the page map from the copy is dropped here.
OrganizeResult<ImportedPages> import_pages(cos::Document& target, const cos::Document& source,
                                           std::span<const std::uint64_t> page_indices,
                                           std::uint64_t position, bool skip_field_renaming) {
    auto copy = copy_and_merge(target, source, page_indices, position, skip_field_renaming);
    if (!copy) return std::unexpected(copy.error());
    return ImportedPages{std::move(copy->new_pages), std::move(copy->renamed_fields)};
}

OrganizeResult<ImportedPages> insert_pages_from_document(
    cos::Document& target, const cos::Document& source, std::string_view title,
    std::span<const std::uint64_t> page_indices, std::uint64_t position, bool skip_field_renaming) {
    auto copy = copy_and_merge(target, source, page_indices, position, skip_field_renaming);
    if (!copy) return std::unexpected(copy.error());
    std::vector<OutlineItem> read = read_source_outline(source, copy->page_map);
    std::vector<OutlineItem> items;
    keep_leading_items(read, items);
    // No carrying bookmark is made when nothing leads to a copied page, so the title then goes
    // unused.
    if (!copy->new_pages.empty() && !items.empty()) {
        if (auto added = add_carrying_bookmark(target, title, items, copy->new_pages.front(),
                                               copy->new_pages.size(), position);
            !added) {
            return std::unexpected(added.error());
        }
    }
    // The page list is moved out here and no earlier, because the bookmark step above still reads
    // its first entry and its size.
    return ImportedPages{std::move(copy->new_pages), std::move(copy->renamed_fields)};
}

}  // namespace ts::organize
