/*
 * Deletes form fields in two passes: first their widget references leave the pages' annotation
 * arrays, then the fields leave their parents' /Kids or the form's /Fields. delete_field and
 * delete_fields both turn names into read fields and hand them to delete_read_fields, which fixes
 * that order. The helpers take sets of references, so an array losing several entries is rewritten
 * once. A failed write ends the work and is returned; writes made before it are not rolled back
 * here.
 */
#include "forms/field_deletion.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "forms/dictionary_change.hpp"
#include "forms/field_lookup.hpp"
#include "forms/field_tree.hpp"
#include "forms/read_helpers.hpp"
#include "forms/reference_lists.hpp"

namespace ts::forms {

namespace {

// Direct objects in the array carry no reference and are kept, and so are references to other
// objects; the order of what remains does not change.
cos::Array without(cos::Array items, const ReferenceSet& refs) {
    std::erase_if(items, [&](const cos::Object& item) {
        const cos::Reference* ref = item.as_ref();
        return ref && refs.contains(*ref);
    });
    return items;
}

// Every reference in `refs` leaves the array under `key` of `container`.
std::expected<void, FormError> remove_references_from_array(cos::Document& document,
                                                            const ReferenceSet& refs,
                                                            cos::Reference container,
                                                            std::string_view key) {
    return change_dictionary(document, container, [&](cos::Dictionary& dict) {
        const cos::Object* value = cos::dict_get(dict, key);
        // A reference under `key` is followed for reading, but the result is stored in the
        // dictionary itself, so a separate array object keeps its old entries.
        const cos::SharedObject list = value ? cos::resolve_object(document, *value) : nullptr;
        // A missing entry or one that gives no array counts as empty, so the key then ends up
        // holding [] and the call still succeeds.
        cos::Array kept =
            without(list ? array_items(*list).value_or(cos::Array{}) : cos::Array{}, refs);
        cos::dict_set(dict, key, cos::Object(std::move(kept)));
    });
}

// Goes through the whole page list instead of asking a widget for its page, so a widget listed on
// several pages leaves each page whose annotations can be read.
std::expected<void, FormError> remove_widgets_from_pages(cos::Document& document,
                                                         const ReferenceSet& widgets) {
    if (widgets.empty()) return {};
    for (const cos::Reference page : page_ref_list(document)) {
        const auto annots = read_page_annots(document, page);
        // A page whose annotations cannot be read is passed over and does not fail the deletion.
        if (!annots) continue;
        cos::Array kept = annots->items;
        std::erase_if(kept, [&](const cos::Object& item) {
            const cos::Reference* ref = item.as_ref();
            return ref && widgets.contains(*ref);
        });
        // Equal sizes mean nothing was erased, and skipping the store keeps untouched pages out of
        // the document's changes.
        if (kept.size() == annots->items.size()) continue;
        if (auto stored = store_page_annots(document, page, *annots, std::move(kept)); !stored) {
            return stored;
        }
    }
    return {};
}

// Gives nothing for a field without a /Parent reference, and also for an object that is absent or
// no dictionary; unlink_fields then looks for the field in the form's /Fields.
std::optional<cos::Reference> parent_of(const cos::Document& document, cos::Reference field) {
    const cos::SharedObject object = cos::get_object(document, field.number);
    const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
    return dict ? cos::dict_get_ref(*dict, "Parent") : std::nullopt;
}

// Fetches the parent afresh, so it sees the /Kids just written by remove_references_from_array.
// Anything that does not resolve to an array counts as no kids.
bool has_no_kids(const cos::Document& document, cos::Reference parent) {
    const cos::SharedObject object = cos::get_object(document, parent.number);
    const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
    const cos::Object* kids = dict ? cos::dict_get(*dict, "Kids") : nullptr;
    const cos::SharedObject list = kids ? cos::resolve_object(document, *kids) : nullptr;
    const cos::Array* items = list ? list->as_array() : nullptr;
    return !items || items->empty();
}

std::expected<void, FormError> remove_from_acroform(cos::Document& document,
                                                    const ReferenceSet& leaving) {
    const auto root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::unexpected(FormError::no_form_fields());
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* dict = catalog ? dictionary_of(*catalog) : nullptr;
    const cos::Object* acroform = dict ? cos::dict_get(*dict, "AcroForm") : nullptr;
    // Without an /AcroForm there is no /Fields array to leave, so this is a success, while a
    // missing catalog reference above is an error.
    if (!acroform) return {};
    if (const cos::Reference* ref = acroform->as_ref()) {
        return remove_references_from_array(document, leaving, *ref, "Fields");
    }
    const cos::Dictionary* direct = acroform->as_dict();
    if (!direct) return {};
    // A direct /AcroForm has no object of its own to change, so a copy is edited and put back
    // through the catalog that holds it.
    cos::Dictionary form = *direct;
    const cos::Object* fields = cos::dict_get(form, "Fields");
    const cos::SharedObject list = fields ? cos::resolve_object(document, *fields) : nullptr;
    cos::Array kept =
        without(list ? array_items(*list).value_or(cos::Array{}) : cos::Array{}, leaving);
    cos::dict_set(form, "Fields", cos::Object(std::move(kept)));
    return change_dictionary(document, *root, [&](cos::Dictionary& d) {
        cos::dict_set(d, "AcroForm", cos::Object(std::move(form)));
    });
}

// The fields leave their parents (or the form's /Fields), each array written
// once; a parent left without kids would read back as a terminal field, so
// it leaves its own parent in turn, level by level.
std::expected<void, FormError> unlink_fields(cos::Document& document,
                                             const std::vector<cos::Reference>& fields) {
    std::vector<cos::Reference> level = fields;
    ReferenceSet top;
    // The step limit ends the climb when /Parent links form a loop, where emptied parents would
    // otherwise keep naming each other. With kids 11 and 12 of parent 10 both going, the first
    // round empties 10's /Kids, the second finds 10 has no parent and puts it in `top`.
    for (std::size_t step = 0; step <= kMaxParentSteps && !level.empty(); ++step) {
        std::vector<cos::Reference> parents;
        std::unordered_map<cos::Reference, ReferenceSet, ReferenceHash> leaving;
        for (const cos::Reference field : level) {
            const auto parent = parent_of(document, field);
            if (!parent) {
                top.insert(field);
            } else if (leaving[*parent].insert(field).second && leaving[*parent].size() == 1) {
                parents.push_back(*parent);
            }
        }
        std::vector<cos::Reference> emptied;
        for (const cos::Reference parent : parents) {
            if (auto removed =
                    remove_references_from_array(document, leaving[parent], parent, "Kids");
                !removed) {
                return removed;
            }
            // Must follow the removal above, since the question is whether any kid is left after
            // it.
            if (has_no_kids(document, parent)) emptied.push_back(parent);
        }
        level = std::move(emptied);
    }
    if (top.empty()) return {};
    // Top-level fields from all rounds are gathered first, so /Fields is written once, whatever
    // the depth at which they were found.
    return remove_from_acroform(document, top);
}

std::expected<void, FormError> delete_read_fields(cos::Document& document,
                                                  const std::vector<const FormField*>& fields) {
    ReferenceSet widgets;
    std::vector<cos::Reference> objects;
    for (const FormField* field : fields) {
        for (const FieldWidget& widget : field->widgets) widgets.insert(widget.object);
        objects.push_back(field->object);
    }
    // When a page cannot be stored, this returns before the field tree is touched.
    if (auto removed = remove_widgets_from_pages(document, widgets); !removed) return removed;
    return unlink_fields(document, objects);
}

}  // namespace

std::expected<void, FormError> remove_reference_from_array(cos::Document& document,
                                                           cos::Reference field,
                                                           cos::Reference container,
                                                           std::string_view key) {
    return remove_references_from_array(document, ReferenceSet{field}, container, key);
}

std::expected<void, FormError> delete_field(cos::Document& document, std::string_view full_name) {
    const auto field = field_named(document, full_name);
    if (!field) return std::unexpected(field.error());
    return delete_read_fields(document, {&*field});
}

std::expected<std::vector<std::string>, FormError> delete_fields(
    cos::Document& document, std::span<const std::string> names) {
    // Must outlive the maps below: their keys are views of names in `form`, and the pointers
    // handed on point into its fields.
    const FormFields form = read_form_fields(document);
    std::unordered_map<std::string_view, const FormField*> first_named;
    // try_emplace keeps the entry already there, so of several fields sharing a name the first one
    // read is the one deleted.
    for (const FormField& field : form.fields) first_named.try_emplace(field.name, &field);
    std::vector<std::string> deleted;
    std::vector<const FormField*> fields;
    std::unordered_set<std::string_view> taken;
    for (const std::string& name : names) {
        const auto found = first_named.find(name);
        // Unknown and repeated names are dropped here, so "Text1.1", "missing", "Text1.1" yields
        // the single name "Text1.1".
        if (found == first_named.end() || !taken.insert(found->first).second) continue;
        fields.push_back(found->second);
        deleted.push_back(name);
    }
    // With no name found, `fields` is empty; neither pass writes anything and the returned list is
    // empty.
    if (auto removed = delete_read_fields(document, fields); !removed) {
        return std::unexpected(removed.error());
    }
    return deleted;
}

}  // namespace ts::forms
