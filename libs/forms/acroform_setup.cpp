/*
 * Works in two steps: acroform_object finds or creates the indirect form object and links it from
 * the catalog, then ensure_acroform fills a copy of its dictionary and stores it under the same
 * number. Nested dictionaries are edited as copies too, so they have to be put back into their
 * parents before the final write.
 */
#include "forms/acroform_setup.hpp"

#include <array>
#include <utility>

#include "fonts/font_dictionary.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

struct StandardFont {
    std::string_view resource;
    std::string_view base_font;
};
constexpr std::array<StandardFont, 3> kStandardFonts{{
    {"Helv", "Helvetica"},
    {"TiRo", "Times-Roman"},
    {"Cour", "Courier"},
}};

// The AcroForm already referred to, or a new object made from a direct one.
std::expected<cos::Reference, FormError> acroform_object(cos::Document& document,
                                                         cos::Reference catalog) {
    // Held in a local because catalog_dict and form point into this object.
    const cos::SharedObject stored = cos::get_object(document, catalog.number);
    const cos::Dictionary* catalog_dict = dictionary_of(*stored);
    const cos::Object* form = catalog_dict ? cos::dict_get(*catalog_dict, "AcroForm") : nullptr;
    // The reference is kept only if it loads to something with a dictionary; otherwise a new,
    // empty form replaces it in the catalog.
    if (form && form->as_ref() &&
        dictionary_of(*cos::get_object(document, form->as_ref()->number))) {
        return *form->as_ref();
    }
    cos::Dictionary entries;
    if (form && !form->as_ref()) {
        if (const cos::Dictionary* direct = dictionary_of(*form)) entries = *direct;
    }
    const cos::Reference made{cos::add_object(document, std::move(entries)), 0};
    auto linked = change_dictionary(document, catalog, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "AcroForm", cos::Object(made));
    });
    if (!linked) return std::unexpected(linked.error());
    return made;
}

}  // namespace

std::expected<cos::Reference, FormError> ensure_acroform(cos::Document& document) {
    const cos::Object* root = cos::dict_get(document.trailer, "Root");
    // A /Root that is a direct dictionary fails too, since the catalog is later changed through
    // its reference.
    if (!root || !root->as_ref()) return std::unexpected(FormError::no_form_fields());
    auto acroform = acroform_object(document, *root->as_ref());
    if (!acroform) return acroform;

    const cos::SharedObject stored = cos::get_object(document, acroform->number);
    const cos::Dictionary* found = dictionary_of(*stored);
    cos::Dictionary form = found ? *found : cos::Dictionary{};
    if (!cos::dict_contains(form, "Fields"))
        cos::dict_set(form, "Fields", cos::Object(cos::Array{}));
    if (!cos::dict_contains(form, "DA")) {
        // This default appearance names Helv, which the font loop below guarantees to exist. Size
        // 0 asks for automatic sizing.
        cos::dict_set(form, "DA", cos::Object::string("/Helv 0 Tf 0 g"));
    }
    cos::Dictionary resources = dictionary_entry(document, form, "DR");
    cos::Dictionary fonts = dictionary_entry(document, resources, "Font");
    bool added = false;
    for (const StandardFont& font : kStandardFonts) {
        // A font already stored under the name stays as it is. With Helv present, only TiRo and
        // Cour are added.
        if (cos::dict_contains(fonts, font.resource)) continue;
        cos::dict_set(fonts, font.resource, cos::Object(fonts::standard_font_dictionary(font.base_font)));
        added = true;
    }
    // Inner before outer: resources must hold the fonts before it is moved into the form. With
    // nothing added, /DR stays untouched.
    if (added) {
        cos::dict_set(resources, "Font", cos::Object(std::move(fonts)));
        cos::dict_set(form, "DR", cos::Object(std::move(resources)));
    }
    // A stream keeps its data; anything else becomes the dictionary.
    cos::Object written = stored->as_stream() ? *stored : cos::Object(std::move(form));
    // For a stream, form has not been moved from yet, because the choice above took the other
    // branch.
    if (cos::Stream* stream = written.as_stream()) stream->dict = std::move(form);
    cos::set_object(document, acroform->number, acroform->generation, std::move(written));
    return acroform;
}

}  // namespace ts::forms
