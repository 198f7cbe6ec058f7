/*
 * Swaps the pages of an open PDF for laid-out ones and records their form fields. write_xfa_layout
 * settles the page tree root, collects what the old pages can lend, writes the pages through one
 * shared XfaWidgetState, then uses what that state gathered to finish the radio parents, the root
 * and the AcroForm. The order matters: the old pages are read before the root's Kids are replaced,
 * and fields and fonts are stored after the last page is written. Existing objects are edited as
 * copies and put back under their own number.
 */
#include "xfa/page_writer.hpp"

#include <array>
#include <utility>

#include "cos/object_dictionary.hpp"
#include "fonts/font_dictionary.hpp"
#include "xfa/layout_reuse.hpp"
#include "xfa/page_drawing.hpp"
#include "xfa/widget_state.hpp"

namespace ts::xfa {

namespace {

// The fonts every /DA of a laid-out form may name, in the order they are added.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kFormFonts{{
    {"Helv", "Helvetica"},
    {"HeBo", "Helvetica-Bold"},
    {"HeOb", "Helvetica-Oblique"},
    {"HeBO", "Helvetica-BoldOblique"},
    {"Cour", "Courier"},
    {"CoBo", "Courier-Bold"},
    {"CoOb", "Courier-Oblique"},
    {"CoBO", "Courier-BoldOblique"},
    {"TiRo", "Times-Roman"},
    {"TiBo", "Times-Bold"},
    {"TiIt", "Times-Italic"},
    {"TiBI", "Times-BoldItalic"},
}};

XfaError unreadable(std::string reason) {
    return XfaError(XfaError::TemplateUnreadable{std::move(reason)});
}

XfaError not_dictionary(cos::Reference reference) {
    return XfaError(XfaError::Pdf{cos::PdfError::not_dictionary(reference)});
}

// A missing value or one that is not a dictionary gives an empty dictionary, so lookups can be
// chained without checks: with no AcroForm, form_fonts looks for DR and then Font in empty
// dictionaries and returns an empty one.
cos::Dictionary resolved_dictionary(const cos::Document& document, const cos::Object* value) {
    if (value == nullptr) return {};
    return cos::dictionary_copy(*cos::resolve_object(document, *value)).value_or(cos::Dictionary{});
}

// The page tree root the catalog names, else a new one it is made to name.
cos::Reference page_tree_root(cos::Document& document, cos::Dictionary& catalog,
                              bool& catalog_changed) {
    // Only a reference to a dictionary will do, because the pages need an object number for their
    // Parent. A tree held directly in the catalog falls through to a new root.
    if (const cos::Object* pages = cos::dict_get(catalog, "Pages")) {
        if (const cos::Reference* ref = pages->as_ref();
            ref != nullptr &&
            cos::dictionary_of(*cos::get_object(document, ref->number)) != nullptr)
            return *ref;
    }
    cos::Dictionary root;
    cos::dict_set(root, "Type", cos::Object::name("Pages"));
    // The root has no Kids or Count until replace_page_tree_kids adds them. Only the caller's copy
    // of the catalog names it, so the caller must store that copy when catalog_changed is set.
    const cos::Reference reference{cos::add_object(document, std::move(root)), 0};
    cos::dict_set(catalog, "Pages", reference);
    catalog_changed = true;
    return reference;
}

// Runs after the last page, when entry.widgets holds the group's buttons from all pages. A parent
// that is not a dictionary ends the write before the old page tree is replaced.
std::expected<void, XfaError> complete_radio_groups(XfaWidgetState& state) {
    for (const auto& [group, entry] : state.radio_groups) {
        cos::Object parent =
            cos::clone_object(*cos::get_object(state.document, entry.parent.number));
        cos::Dictionary* dict = cos::dictionary_of(parent);
        if (dict == nullptr) return std::unexpected(not_dictionary(entry.parent));
        cos::Array kids(entry.widgets.begin(), entry.widgets.end());
        cos::dict_set(*dict, "Kids", std::move(kids));
        // V is set only for a group with a chosen button; otherwise the parent keeps what it had.
        if (const auto chosen = state.chosen_states.find(group);
            chosen != state.chosen_states.end())
            cos::dict_set(*dict, "V", cos::Object::name(chosen->second));
        cos::set_object(state.document, entry.parent.number, entry.parent.generation,
                        std::move(parent));
    }
    return {};
}

std::expected<void, XfaError> replace_page_tree_kids(cos::Document& document,
                                                     cos::Reference root_ref,
                                                     const std::vector<cos::Reference>& pages) {
    cos::Object root = cos::clone_object(*cos::get_object(document, root_ref.number));
    cos::Dictionary* dict = cos::dictionary_of(root);
    if (dict == nullptr) return std::unexpected(not_dictionary(root_ref));
    cos::dict_set(*dict, "Type", cos::Object::name("Pages"));
    cos::dict_set(*dict, "Kids", cos::Array(pages.begin(), pages.end()));
    // The new tree is flat, so Count, which PDF defines as the number of leaf pages, equals the
    // length of Kids.
    cos::dict_set(*dict, "Count", cos::Object::integer(static_cast<std::int64_t>(pages.size())));
    cos::dict_remove(*dict, "Parent");
    // A crop box or turn the placeholder pages inherited would crop or
    // turn every laid-out page, which carries its own media box.
    cos::dict_remove(*dict, "CropBox");
    cos::dict_remove(*dict, "Rotate");
    cos::set_object(document, root_ref.number, root_ref.generation, std::move(root));
    return {};
}

// The fonts of the AcroForm's default resources.
cos::Dictionary form_fonts(const cos::Document& document, const cos::Dictionary& catalog) {
    const cos::Dictionary acroform =
        resolved_dictionary(document, cos::dict_get(catalog, "AcroForm"));
    const cos::Dictionary resources = resolved_dictionary(document, cos::dict_get(acroform, "DR"));
    return resolved_dictionary(document, cos::dict_get(resources, "Font"));
}

// The default resources with `fonts` and every font a /DA of the form may name.
cos::Dictionary completed_resources(const cos::Document& document, const cos::Dictionary& acroform,
                                    cos::Dictionary fonts) {
    cos::Dictionary resources = resolved_dictionary(document, cos::dict_get(acroform, "DR"));
    // A name the form already defines keeps its font: a stored Helv that is Courier stays Courier.
    for (const auto& [name, base_font] : kFormFonts) {
        if (!cos::dict_contains(fonts, name))
            cos::dict_set(fonts, name, fonts::standard_font_dictionary(base_font));
    }
    // ZapfDingbats has its own built-in encoding, so its dictionary is built here without the
    // Encoding entry that standard_font_dictionary writes.
    if (!cos::dict_contains(fonts, "ZaDb")) {
        cos::Dictionary dingbats;
        cos::dict_set(dingbats, "Type", cos::Object::name("Font"));
        cos::dict_set(dingbats, "Subtype", cos::Object::name("Type1"));
        cos::dict_set(dingbats, "BaseFont", cos::Object::name("ZapfDingbats"));
        cos::dict_set(fonts, "ZaDb", std::move(dingbats));
    }
    cos::dict_set(resources, "Font", std::move(fonts));
    return resources;
}

cos::Dictionary layout_record(const XfaWidgetState& state, std::size_t pages) {
    cos::Array warnings;
    for (const std::string& warning : state.warnings)
        warnings.push_back(cos::Object(cos::text_string_object(warning)));
    cos::Dictionary record;
    cos::dict_set(record, "Pages", cos::Object::integer(static_cast<std::int64_t>(pages)));
    cos::dict_set(record, "Fields",
                  cos::Object::integer(static_cast<std::int64_t>(state.field_count)));
    cos::dict_set(record, "Warnings", std::move(warnings));
    return record;
}

}  // namespace

std::expected<XfaLayoutInfo, XfaError> write_xfa_layout(cos::Document& document,
                                                        const std::vector<LaidOutPage>& pages,
                                                        std::shared_ptr<TextFaces> text_faces) {
    const cos::Object* root_entry = cos::dict_get(document.trailer, "Root");
    const cos::Reference* catalog_ref = root_entry != nullptr ? root_entry->as_ref() : nullptr;
    if (catalog_ref == nullptr) return std::unexpected(unreadable("the document has no catalog"));
    const cos::Reference catalog_reference = *catalog_ref;
    // A working copy: edits reach the document only through set_object at the end, so a failure in
    // between leaves the stored catalog as it was.
    std::optional<cos::Dictionary> catalog =
        cos::dictionary_copy(*cos::get_object(document, catalog_reference.number));
    if (!catalog) return std::unexpected(unreadable("the catalog is not a dictionary"));

    bool catalog_changed = false;
    const cos::Reference root = page_tree_root(document, *catalog, catalog_changed);

    XfaWidgetState state{.document = document};
    state.images_by_digest = collect_reusable_images(document, root);
    state.kept_signatures = collect_kept_signatures(document, *catalog);
    state.text_faces = std::move(text_faces);
    state.form_fonts = form_fonts(document, *catalog);

    std::vector<cos::Reference> kids;
    kids.reserve(pages.size());
    // Kids follow the order of the laid-out pages. The root is passed as their Parent, which is
    // why its number must be settled first.
    for (const LaidOutPage& page : pages) kids.push_back(write_xfa_page(state, page, root));

    if (auto completed = complete_radio_groups(state); !completed)
        return std::unexpected(std::move(completed.error()));
    if (auto replaced = replace_page_tree_kids(document, root, kids); !replaced)
        return std::unexpected(std::move(replaced.error()));

    // Keeping the reference lets the AcroForm be stored under its own number. That also covers a
    // reference to an object that does not exist: the form starts empty and fills that number.
    std::optional<cos::Reference> acroform_ref;
    const cos::Object* acroform_entry = cos::dict_get(*catalog, "AcroForm");
    if (acroform_entry != nullptr) {
        if (const cos::Reference* ref = acroform_entry->as_ref()) acroform_ref = *ref;
    }
    cos::Dictionary acroform = resolved_dictionary(document, acroform_entry);

    cos::Array fields;
    // Fields may be an array or a reference to one. The copy is written back as a direct array,
    // existing fields first; any other value counts as no fields.
    if (const cos::Object* stored = cos::dict_get(acroform, "Fields")) {
        const cos::SharedObject resolved = cos::resolve_object(document, *stored);
        if (const cos::Array* array = resolved->as_array()) fields = *array;
    }
    fields.insert(fields.end(), state.fields.begin(), state.fields.end());
    cos::dict_set(acroform, "Fields", std::move(fields));
    cos::dict_set(acroform, "DR",
                  completed_resources(document, acroform, std::move(state.form_fonts)));
    // Helv is sure to exist, since completed_resources adds it if missing; size 0 lets the viewer
    // pick the size.
    if (!cos::dict_contains(acroform, "DA"))
        cos::dict_set(acroform, "DA", cos::Object::string("/Helv 0 Tf 0 g"));
    // Must come before state.warnings is moved into the returned info.
    cos::dict_set(acroform, "TSXfaLayout", layout_record(state, pages.size()));

    if (acroform_ref) {
        cos::set_object(document, acroform_ref->number, acroform_ref->generation,
                        cos::Object(std::move(acroform)));
        // The catalog names the AcroForm by reference, so it needs storing only when it got a new
        // page tree root.
        if (catalog_changed) {
            cos::set_object(document, catalog_reference.number, catalog_reference.generation,
                            cos::Object(std::move(*catalog)));
        }
    } else {
        // An absent or direct AcroForm goes inside the catalog, so the catalog is stored in any
        // case, along with a new Pages entry if there is one.
        cos::dict_set(*catalog, "AcroForm", std::move(acroform));
        cos::set_object(document, catalog_reference.number, catalog_reference.generation,
                        cos::Object(std::move(*catalog)));
    }

    XfaLayoutInfo info;
    info.warnings = std::move(state.warnings);
    info.pages = pages.size();
    info.fields = state.field_count;
    return info;
}

}  // namespace ts::xfa
