/*
 * Edits the arrays of references that tie fields to their kids and pages to their annotations.
 * Each write ends in one of two ways: the array object is replaced under its own number, or the
 * holder's dictionary gets a direct array through change_dictionary. Callers that rework a whole
 * page list read it with read_page_annots and hand the same PageAnnots to store_page_annots, which
 * uses it to pick between the two.
 */
#include "forms/reference_lists.hpp"

#include <utility>

#include "forms/dictionary_change.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

// Appends `item` to the list under `key` of `holder`; see the header.
WriteResult append_to_list(cos::Document& document, cos::Reference holder, std::string_view key,
                           cos::Reference item) {
    const cos::SharedObject stored = cos::get_object(document, holder.number);
    const cos::Dictionary* dict = dictionary_of(*stored);
    const cos::Object* list = dict ? cos::dict_get(*dict, key) : nullptr;
    cos::Array items;
    if (list) {
        if (const cos::Reference* ref = list->as_ref()) {
            cos::SharedObject target = cos::get_object(document, ref->number);
            if (const cos::Array* array = target->as_array()) {
                items = *array;
                items.push_back(cos::Object(item));
                // Storing under the same number and generation keeps the holder's reference valid,
                // and anything else that refers to this array sees the new item too.
                cos::set_object(document, ref->number, ref->generation,
                                cos::Object(std::move(items)));
                return {};
            }
        } else if (const cos::Array* array = list->as_array()) {
            items = *array;
        }
    }
    // Reached with the old items when the list is direct, and with none when it is absent or not
    // an array. In the latter case the holder ends up with a list of just this item, in place of
    // whatever stood there.
    items.push_back(cos::Object(item));
    return change_dictionary(document, holder, [&](cos::Dictionary& d) {
        cos::dict_set(d, key, cos::Object(std::move(items)));
    });
}

}  // namespace

WriteResult add_kid_reference(cos::Document& document, cos::Reference parent, std::uint32_t kid) {
    return append_to_list(document, parent, "Kids", {kid, 0});
}

WriteResult add_widget_to_page(cos::Document& document, cos::Reference page, std::uint32_t widget) {
    return append_to_list(document, page, "Annots", {widget, 0});
}

WriteResult replace_annotation_reference(cos::Document& document, cos::Reference page,
                                         cos::Array annots, cos::Reference old_widget,
                                         cos::Reference new_widget) {
    // Items that are not references to the old widget keep their place, and the page is written
    // even when nothing matched.
    for (cos::Object& item : annots) {
        if (const cos::Reference* ref = item.as_ref(); ref && *ref == old_widget) {
            item = cos::Object(new_widget);
        }
    }
    return change_dictionary(document, page, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "Annots", cos::Object(std::move(annots)));
    });
}

std::optional<PageAnnots> read_page_annots(const cos::Document& document, cos::Reference page) {
    const cos::SharedObject stored = cos::get_object(document, page.number);
    const cos::Dictionary* dict = stored ? dictionary_of(*stored) : nullptr;
    const cos::Object* annots = dict ? cos::dict_get(*dict, "Annots") : nullptr;
    if (!annots) return std::nullopt;
    PageAnnots found;
    // Recorded before the target is looked at, so a reference to something that is no array still
    // comes back here, with no items.
    if (const cos::Reference* ref = annots->as_ref()) found.array_object = *ref;
    const cos::SharedObject target = cos::resolve_object(document, *annots);
    if (target) found.items = array_items(*target).value_or(cos::Array{});
    return found;
}

WriteResult set_page_annots(cos::Document& document, cos::Reference page, cos::Array items) {
    return change_dictionary(document, page, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "Annots", cos::Object(std::move(items)));
    });
}

WriteResult store_page_annots(cos::Document& document, cos::Reference page,
                              const PageAnnots& annots, cos::Array items) {
    // The page dictionary is not touched on this path; it already refers to the object being
    // replaced.
    if (annots.array_object) {
        cos::set_object(document, annots.array_object->number, annots.array_object->generation,
                        cos::Object(std::move(items)));
        return {};
    }
    return set_page_annots(document, page, std::move(items));
}

}  // namespace ts::forms
