/*
 * Rebuilds the form's /Fields from the entries that prune_field lets stand, then stores the form
 * where it was found: in its own object or inside the catalog. With `only_placed`, placement is
 * read from the pages as they are at the call, so flattened widgets must already be off their
 * /Annots.
 */
#include "edit/flatten_fields.hpp"

#include "annot/comment_model.hpp"
#include "cos/page_tree.hpp"
#include "edit/flatten_checks.hpp"

namespace ts::edit {
namespace {

// Every annotation a page lists by reference.
ReferenceSet placed_annotations(const cos::Document& document) {
    ReferenceSet placed;
    for (const cos::PageEntry& entry : cos::collect_pages(document)) {
        if (const auto annots = page_annotations(document, entry.dict)) {
            for (const cos::Object& element : *annots) {
                // An annotation written directly in the array has no reference to compare with a
                // field's, so it is passed over.
                if (const cos::Reference* ref = element.as_ref()) placed.insert(*ref);
            }
        }
    }
    return placed;
}

}  // namespace

EditResult<void> prune_flattened_fields(cos::Document& document,
                                        const ReferenceSet& flattened_widgets, bool only_placed) {
    // All pages are walked, not just the flattened ones, because a field may have its widget on
    // any page.
    const ReferenceSet placed = only_placed ? placed_annotations(document) : ReferenceSet{};
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return {};
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* catalog_dict = cos::dictionary_of(*catalog);
    const cos::Object* form_value =
        catalog_dict ? cos::dict_get(*catalog_dict, "AcroForm") : nullptr;
    if (!form_value) return {};
    const cos::SharedObject form_object = cos::resolve_object(document, *form_value);
    const cos::Dictionary* form_dict = cos::dictionary_of(*form_object);
    // Changes go into this copy. An /AcroForm that isn't a dictionary counts as an empty one.
    cos::Dictionary form = form_dict ? *form_dict : cos::Dictionary{};

    cos::Array fields;
    if (const cos::Object* value = cos::dict_get(form, "Fields")) {
        const cos::SharedObject resolved = cos::resolve_object(document, *value);
        if (const cos::Array* array = resolved->as_array()) fields = *array;
    }
    FieldPruning pruning(flattened_widgets, only_placed ? &placed : nullptr);
    cos::Array kept;
    for (const cos::Object& field : fields) {
        const cos::Reference* ref = field.as_ref();
        // Entries that aren't references can't be handed to prune_field and stay as they are; the
        // order of the list is kept.
        if (!ref || prune_field(document, *ref, pruning, 0))
            kept.push_back(cos::clone_object(field));
    }
    // Entries are only ever left out, so equal sizes mean the same list. Six of six kept with no
    // widget flattened writes nothing here; four of six, or any flattened widget, goes on to store
    // the form.
    if (kept.size() == fields.size() && flattened_widgets.empty()) return {};

    cos::dict_set(form, "Fields", cos::Object(std::move(kept)));
    if (const cos::Reference* form_ref = form_value->as_ref()) {
        // The form keeps its object number, so the catalog's reference to it still holds.
        cos::set_object(document, form_ref->number, form_ref->generation, std::move(form));
        return {};
    }
    // A form held directly in the catalog has no object of its own, so the catalog is cloned,
    // given the new form and stored under its old number.
    cos::Object copy = cos::clone_object(*cos::get_object(document, root->number));
    cos::Dictionary* copy_dict = copy.as_stream() ? &copy.as_stream()->dict : copy.as_dict();
    if (!copy_dict) return std::unexpected(EditError::pdf(cos::PdfError::not_dictionary(*root)));
    cos::dict_set(*copy_dict, "AcroForm", cos::Object(std::move(form)));
    cos::set_object(document, root->number, root->generation, std::move(copy));
    return {};
}

}  // namespace ts::edit
