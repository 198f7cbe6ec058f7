#include "forms/field_deletion.hpp"

#include <algorithm>

#include "forms/dictionary_change.hpp"
#include "forms/field_lookup.hpp"
#include "forms/read_helpers.hpp"
#include "forms/reference_lists.hpp"

namespace ts::forms {

namespace {

bool is_ref(const cos::Object& item, cos::Reference ref) {
    const cos::Reference* r = item.as_ref();
    return r && *r == ref;
}

cos::Array without(cos::Array items, cos::Reference ref) {
    std::erase_if(items, [&](const cos::Object& item) { return is_ref(item, ref); });
    return items;
}

std::expected<void, FormError> remove_widgets_from_pages(cos::Document& document,
                                                         const ReferenceSet& widgets) {
    if (widgets.empty()) return {};
    for (const cos::Reference page : page_ref_list(document)) {
        const auto annots = read_page_annots(document, page);
        if (!annots) continue;
        cos::Array kept = annots->items;
        std::erase_if(kept, [&](const cos::Object& item) {
            const cos::Reference* ref = item.as_ref();
            return ref && widgets.contains(*ref);
        });
        if (kept.size() == annots->items.size()) continue;
        if (auto stored = store_page_annots(document, page, *annots, std::move(kept)); !stored) {
            return stored;
        }
    }
    return {};
}

std::optional<cos::Reference> parent_of(const cos::Document& document, cos::Reference field) {
    const cos::SharedObject object = cos::get_object(document, field.number);
    const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
    return dict ? cos::dict_get_ref(*dict, "Parent") : std::nullopt;
}

bool has_no_kids(const cos::Document& document, cos::Reference parent) {
    const cos::SharedObject object = cos::get_object(document, parent.number);
    const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
    const cos::Object* kids = dict ? cos::dict_get(*dict, "Kids") : nullptr;
    const cos::SharedObject list = kids ? cos::resolve_object(document, *kids) : nullptr;
    const cos::Array* items = list ? list->as_array() : nullptr;
    return !items || items->empty();
}

std::expected<void, FormError> remove_from_acroform(cos::Document& document, cos::Reference field) {
    const auto root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::unexpected(FormError::no_form_fields());
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* dict = catalog ? dictionary_of(*catalog) : nullptr;
    const cos::Object* acroform = dict ? cos::dict_get(*dict, "AcroForm") : nullptr;
    if (!acroform) return {};
    if (const cos::Reference* ref = acroform->as_ref()) {
        return remove_reference_from_array(document, field, *ref, "Fields");
    }
    const cos::Dictionary* direct = acroform->as_dict();
    if (!direct) return {};
    cos::Dictionary form = *direct;
    const cos::Object* fields = cos::dict_get(form, "Fields");
    const cos::SharedObject list = fields ? cos::resolve_object(document, *fields) : nullptr;
    cos::Array kept =
        without(list ? array_items(*list).value_or(cos::Array{}) : cos::Array{}, field);
    cos::dict_set(form, "Fields", cos::Object(std::move(kept)));
    return change_dictionary(document, *root, [&](cos::Dictionary& d) {
        cos::dict_set(d, "AcroForm", cos::Object(std::move(form)));
    });
}

}  // namespace

std::expected<void, FormError> remove_reference_from_array(cos::Document& document,
                                                           cos::Reference field,
                                                           cos::Reference container,
                                                           std::string_view key) {
    return change_dictionary(document, container, [&](cos::Dictionary& dict) {
        const cos::Object* value = cos::dict_get(dict, key);
        const cos::SharedObject list = value ? cos::resolve_object(document, *value) : nullptr;
        cos::Array kept =
            without(list ? array_items(*list).value_or(cos::Array{}) : cos::Array{}, field);
        cos::dict_set(dict, key, cos::Object(std::move(kept)));
    });
}

std::expected<void, FormError> delete_field(cos::Document& document, std::string_view full_name) {
    const auto field = field_named(document, full_name);
    if (!field) return std::unexpected(field.error());
    ReferenceSet widgets;
    for (const FieldWidget& widget : field->widgets) widgets.insert(widget.object);
    if (auto removed = remove_widgets_from_pages(document, widgets); !removed) return removed;

    // The field leaves its parent; a parent left without kids would read back
    // as a terminal field, so it leaves its own parent in turn.
    cos::Reference current = field->object;
    for (std::size_t step = 0; step <= kMaxParentSteps; ++step) {
        const auto parent = parent_of(document, current);
        if (!parent) return remove_from_acroform(document, current);
        if (auto removed = remove_reference_from_array(document, current, *parent, "Kids");
            !removed) {
            return removed;
        }
        if (!has_no_kids(document, *parent)) return {};
        current = *parent;
    }
    return {};
}

}  // namespace ts::forms
