/*
 * Goes once through the document's objects and mends annotations, form fields, images and, for
 * level 3b, file specifications. fix_objects picks at most one treatment per object, in a fixed
 * order of tests, and each helper stores the object only if something changed and adds to the
 * shared counts. Before the loop it maps annotations to the pages that list them, so that a
 * multimedia annotation can be unlinked from those pages before it is replaced by null. The pages
 * must already be objects of their own.
 */
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cos/page_tree.hpp"
#include "preflight/device_colour.hpp"
#include "preflight/document_scan.hpp"
#include "preflight/forbidden_action.hpp"
#include "preflight/pdfa_fixup_steps.hpp"
#include "preflight/pdfa_names.hpp"

namespace ts::preflight {
namespace {

constexpr std::int64_t kHiddenFlags = 0x27;  // Invisible, Hidden and NoView
constexpr std::int64_t kPrintFlag = 4;

// Every page (by its reference) whose /Annots lists each reference, built
// once per conversion so an annotation costs one lookup, not a page walk.
using ListingPages = std::unordered_map<cos::Reference, std::vector<cos::Reference>, ReferenceHash>;

ListingPages map_listing_pages(const cos::Document& document) {
    ListingPages map;
    for (const cos::PageEntry& page : cos::collect_pages(document)) {
        const cos::Object* entry = cos::dict_get(page.dict, "Annots");
        if (entry == nullptr) continue;
        const cos::SharedObject annots = cos::resolve_object(document, *entry);
        const cos::Array* array = annots->as_array();
        if (array == nullptr) continue;
        const cos::Reference page_reference{page.number, page.generation};
        for (const cos::Object& element : *array) {
            const cos::Reference* reference = element.as_ref();
            // Annotations written directly into the array have no reference to look up, so they
            // don't enter the map.
            if (reference == nullptr) continue;
            std::vector<cos::Reference>& pages = map[*reference];
            // One page's elements are handled together, so comparing with the last entry is
            // enough: a page listing the same annotation twice is entered once. unlink_from_page
            // drops both listings in one go.
            if (pages.empty() || pages.back() != page_reference) pages.push_back(page_reference);
        }
    }
    return map;
}

// Drops every listing of `annotation` from the page's current /Annots.
cos::PdfResult<void> unlink_from_page(cos::Document& document, const cos::Reference& page,
                                      const cos::Reference& annotation) {
    // The page is fetched anew rather than taken from the map's walk, because an earlier removal
    // may already have shortened its /Annots.
    auto object = editable_object(document, page);
    if (!object) return std::unexpected(object.error());
    cos::Dictionary dict = *dictionary_of(**object);
    const cos::Object* entry = cos::dict_get(dict, "Annots");
    if (entry == nullptr) return {};
    const cos::SharedObject annots = cos::resolve_object(document, *entry);
    const cos::Array* array = annots->as_array();
    if (array == nullptr) return {};
    cos::Array kept;
    kept.reserve(array->size());
    for (const cos::Object& element : *array) {
        const cos::Reference* reference = element.as_ref();
        if (reference == nullptr || *reference != annotation) kept.push_back(element);
    }
    // Equal sizes mean the annotation wasn't listed, and the page is left unstored.
    if (kept.size() == array->size()) return {};
    // The shortened array goes directly into the page. An indirect array that other pages share
    // stays untouched, and those pages are handled through their own entries in the map.
    cos::dict_set(dict, "Annots", cos::Object(std::move(kept)));
    cos::set_object(document, page.number, page.generation,
                    with_dictionary(**object, std::move(dict)));
    return {};
}

// An unlinked annotation would still be a live object that an update keeps
// and the final check reports; it becomes Null, and the next save writes
// only what the catalog reaches.
cos::PdfResult<void> remove_multimedia(cos::Document& document, const ListingPages& pages,
                                       const cos::Reference& annotation, FixupCounts& counts) {
    // An annotation that no page lists is still replaced by null and counted below.
    if (const auto found = pages.find(annotation); found != pages.end()) {
        for (const cos::Reference& page : found->second) {
            if (auto unlinked = unlink_from_page(document, page, annotation); !unlinked) {
                return unlinked;
            }
        }
    }
    cos::set_object(document, annotation.number, annotation.generation, cos::Object::null());
    document.rewrite_required = true;
    counts.multimedia += 1;
    return {};
}

// Handles annotations and form fields alike for actions; the flags are touched only when
// `annotation` is true, as a plain field has no /F to print by.
void fix_annotation_or_field(cos::Document& document, const cos::Reference& reference,
                             cos::Dictionary dict, bool annotation, FixupCounts& counts) {
    bool removed_action = cos::dict_remove(dict, "AA").has_value();
    if (const cos::Object* action = cos::dict_get(dict, "A");
        action != nullptr && is_forbidden_action(document, *action)) {
        cos::dict_remove(dict, "A");
        removed_action = true;
    }
    bool changed = removed_action;
    // A missing subtype compares unequal to "Popup", so such an annotation gets its flags set too.
    if (annotation && cos::dict_get_name(dict, "Subtype") != "Popup") {
        const cos::Object* entry = cos::dict_get(dict, "F");
        const std::int64_t flags = entry ? cos::object_to_int(*entry).value_or(0) : 0;
        // Other bits are kept. Flags 6 (Hidden and Print) become 4, a missing or non-integer /F
        // counts as 0 and also becomes 4, while 68 stays 68 and causes no change.
        const std::int64_t shown = (flags & ~kHiddenFlags) | kPrintFlag;
        if (shown != flags) {
            cos::dict_set(dict, "F", cos::Object::integer(shown));
            counts.printable += 1;
            changed = true;
        }
    }
    // Counts objects, not entries: losing both /AA and a forbidden /A adds one.
    if (removed_action) counts.actions += 1;
    if (changed) cos::set_object(document, reference.number, reference.generation, std::move(dict));
}

void clean_image(cos::Document& document, const cos::Reference& reference,
                 const cos::Object& object, cos::Dictionary dict, FixupCounts& counts) {
    bool changed = false;
    // Only a true value is changed, and it is set to false rather than removed. A false or
    // non-boolean entry doesn't make the image count as changed.
    if (cos::Object* interpolate = cos::dict_get_mut(dict, "Interpolate");
        interpolate != nullptr && interpolate->as_bool() != nullptr && *interpolate->as_bool()) {
        *interpolate = cos::Object::boolean(false);
        changed = true;
    }
    // |= doesn't short-circuit, so both keys are removed even when `changed` is already true.
    changed |= cos::dict_remove(dict, "Alternates").has_value();
    changed |= cos::dict_remove(dict, "OPI").has_value();
    if (!changed) return;
    cos::set_object(document, reference.number, reference.generation,
                    with_dictionary(object, std::move(dict)));
    counts.images += 1;
}

}  // namespace

cos::PdfResult<void> fix_objects(cos::Document& document, PdfaLevel level, FixupCounts& counts) {
    // Built before the loop, while the pages still list the annotations that the loop will remove.
    const ListingPages pages = map_listing_pages(document);
    for (const auto& [reference, object] : collect_objects(document)) {
        const cos::Dictionary* found = dictionary_of(*object);
        if (found == nullptr) continue;
        cos::Dictionary dict = *found;
        // Both are views that may point into `dict`, so they must not be read once a branch has
        // moved it away.
        const std::optional<std::string_view> type = cos::dict_get_name(dict, "Type");
        const std::optional<std::string_view> subtype = cos::dict_get_name(dict, "Subtype");
        const bool annotation = type == "Annot";
        // This test has to precede the general annotation branch, which would otherwise set a
        // multimedia annotation to print instead of removing it.
        if (annotation && subtype && one_of(kMultimediaAnnotations, *subtype)) {
            if (auto removed = remove_multimedia(document, pages, reference, counts); !removed) {
                return removed;
            }
        } else if (object->as_dict() != nullptr && (annotation || cos::dict_contains(dict, "FT"))) {
            fix_annotation_or_field(document, reference, std::move(dict), annotation, counts);
        } else if (object->as_stream() != nullptr && subtype == "Image") {
            clean_image(document, reference, *object, std::move(dict), counts);
        } else if (level == PdfaLevel::A3b && type == "Filespec" &&
                   cos::dict_contains(dict, "EF") && !cos::dict_contains(dict, "AFRelationship")) {
            // Reached for level 3b only, and only where no relationship is given, so an existing
            // value isn't overwritten. "Unspecified" is the standard's value for a relationship
            // that isn't known.
            cos::dict_set(dict, "AFRelationship", cos::name_object("Unspecified"));
            cos::set_object(document, reference.number, reference.generation,
                            with_dictionary(*object, std::move(dict)));
            counts.embedded_files += 1;
        }
    }
    return {};
}

}  // namespace ts::preflight
