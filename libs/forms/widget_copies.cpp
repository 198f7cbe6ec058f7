/*
 * Extends an existing field in place, either by placing copies of its first widget on further
 * pages or by giving a push button's widgets an icon. Both entry points look the field up by name,
 * refuse unsuitable input before the first write, change the stored objects and end by
 * regenerating the field's appearance. For copies, a field that shares one dictionary with its
 * widget is split first, because several widgets need a field object with /Kids. The lookup result
 * is a snapshot from before the changes, so dictionaries are read from the document again where a
 * later step needs them.
 */
#include "forms/widget_copies.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/field_lookup.hpp"
#include "forms/field_regeneration.hpp"
#include "forms/field_writers.hpp"
#include "forms/read_helpers.hpp"
#include "forms/reference_lists.hpp"

namespace ts::forms {

namespace {

// The keys that belong to the widget when one dictionary is field and
// widget, in the order the new widget takes them. /A is the widget's click
// action; it moves too, or a copied button would lose it.
constexpr std::array<std::string_view, 13> kWidgetKeys{
    "Type", "Subtype", "Rect",   "P", "AP",           "AS", "MK",
    "F",    "BS",      "Border", "H", "StructParent", "A"};
// The triggers of /AA that a widget runs; the others (K, F, V, C) are the
// field's.
constexpr std::array<std::string_view, 6> kWidgetTriggers{"E", "X", "D", "U", "Fo", "Bl"};

// Returns a copy, so the caller can edit it freely and has to store it to change the document. The
// error carries the reference that did not lead to a dictionary.
std::expected<cos::Dictionary, FormError> stored_dictionary(const cos::Document& document,
                                                            cos::Reference ref) {
    const cos::SharedObject stored = cos::get_object(document, ref.number);
    const cos::Dictionary* dict = dictionary_of(*stored);
    if (!dict) return std::unexpected(FormError::pdf(cos::PdfError::not_dictionary(ref)));
    return *dict;
}

// The widget keys the field has (list order), then its widget triggers,
// then /Parent; the field keeps everything else.
std::pair<cos::Dictionary, cos::Dictionary> split_merged(const cos::Document& document,
                                                         cos::Dictionary field,
                                                         cos::Reference field_ref) {
    cos::Dictionary widget;
    for (const std::string_view key : kWidgetKeys) {
        // The value is copied before the key is removed, since the pointer leads into the field's
        // own entries. A key the field lacks is skipped, so the widget gets no empty entries.
        if (const cos::Object* value = cos::dict_get(field, key))
            cos::dict_set(widget, key, *value);
        cos::dict_remove(field, key);
    }
    if (cos::dict_contains(field, "AA")) {
        cos::Dictionary triggers = dictionary_entry(document, field, "AA");
        cos::Dictionary moved;
        for (const std::string_view key : kWidgetTriggers) {
            if (auto value = cos::dict_remove(triggers, key)) cos::dict_set(moved, key, *value);
        }
        if (!moved.empty()) cos::dict_set(widget, "AA", cos::Object(std::move(moved)));
        // With /K and /U in /AA, /U moves to the widget and /K stays with the field; with /U alone
        // nothing is left, and the field loses /AA instead of keeping an empty dictionary.
        if (triggers.empty()) {
            cos::dict_remove(field, "AA");
        } else {
            cos::dict_set(field, "AA", cos::Object(std::move(triggers)));
        }
    }
    // The field's own /Parent is not among the widget keys, so a field nested under another one
    // keeps its place in the tree.
    cos::dict_set(widget, "Parent", cos::Object(field_ref));
    return {std::move(widget), std::move(field)};
}

// The page's /Annots with every reference to `from` made one to `to`.
std::expected<void, FormError> repoint_page(cos::Document& document, cos::Reference page,
                                            cos::Reference from, cos::Reference to) {
    const std::optional<PageAnnots> annots = read_page_annots(document, page);
    if (!annots) return {};
    // Edits a copy, because the store step below is also handed the annotations as they were read.
    // A page for which nothing was read has already counted as success.
    cos::Array items = annots->items;
    for (cos::Object& item : items) {
        if (const cos::Reference* ref = item.as_ref(); ref && *ref == from) item = cos::Object(to);
    }
    return store_page_annots(document, page, *annots, std::move(items));
}

}  // namespace

// The value is returned as stored: a reference to an array object comes back as the reference, not
// as the array.
std::optional<cos::Object> page_annots_entry(const cos::Dictionary& page) {
    const cos::Object* annots = cos::dict_get(page, "Annots");
    if (!annots) return std::nullopt;
    return *annots;
}

std::expected<std::size_t, FormError> duplicate_field_to_pages(
    cos::Document& document, std::string_view name, const std::vector<std::uint64_t>& pages) {
    const auto found = field_named(document, name);
    if (!found) return std::unexpected(found.error());
    const FormField& field = *found;
    if (field.widgets.empty()) return refuse(fmt::format("{} has no widget", name));
    std::vector<cos::Reference> page_refs = page_ref_list(document);
    for (const std::uint64_t page : pages) {
        // Indices count from 0 and messages from 1, so index 3 in a three-page document is
        // reported as page 4.
        if (page >= page_refs.size())
            return refuse(fmt::format("page {} does not exist", page + 1));
    }
    std::vector<std::uint64_t> targets;
    for (const std::uint64_t page : pages) {
        const bool holds = std::ranges::any_of(
            field.widgets, [&](const FieldWidget& w) { return w.page && *w.page == page; });
        if (!holds) targets.push_back(page);
    }
    // Returning here leaves a merged field unsplit when every requested page already has a widget.
    if (targets.empty()) return 0;
    // The copies are listed in the pages' /Annots: a page written into /Kids
    // is given an object of its own first.
    if (std::ranges::any_of(targets, [&](std::uint64_t page) { return page_refs[page].number == 0; })) {
        cos::pages_with_objects(document, targets);
        // The references have to be read again, as the ones fetched earlier still have number 0
        // for the pages that have just been given objects.
        page_refs = page_ref_list(document);
    }

    const FieldWidget& first = field.widgets.front();
    cos::Reference template_ref = first.object;
    auto field_dict = stored_dictionary(document, field.object);
    if (!field_dict) return std::unexpected(field_dict.error());
    if (first.object == field.object) {
        auto [widget, rest] = split_merged(document, *std::move(field_dict), field.object);
        // The widget is stored first because the field's /Kids needs its new number. The field
        // then goes back under its old number and generation, so references to it from the form or
        // a parent field stay valid.
        template_ref = {cos::add_object(document, std::move(widget)), 0};
        cos::dict_set(rest, "Kids", cos::Object(cos::Array{cos::Object(template_ref)}));
        cos::set_object(document, field.object.number, field.object.generation, cos::Object(rest));
        field_dict = std::move(rest);
        // The page's /Annots still names the old number, which is now a field without widget keys,
        // so the entry has to move to the new widget.
        if (first.page) {
            if (auto moved =
                    repoint_page(document, page_refs[*first.page], field.object, template_ref);
                !moved) {
                return std::unexpected(moved.error());
            }
        }
    }
    // Read after the split, when template_ref may name the object that was just added.
    auto template_dict = stored_dictionary(document, template_ref);
    if (!template_dict) return std::unexpected(template_dict.error());

    cos::Array copies;
    for (const std::uint64_t page : targets) {
        cos::Dictionary copy = *template_dict;
        cos::dict_set(copy, "P", cos::Object(page_refs[page]));
        cos::dict_set(copy, "Parent", cos::Object(field.object));
        // /StructParent is an annotation's own key into the structure tree's parent tree; a copy
        // that kept it would claim the first widget's entry.
        cos::dict_remove(copy, "StructParent");
        const std::uint32_t number = cos::add_object(document, std::move(copy));
        if (auto listed = add_widget_to_page(document, page_refs[page], number); !listed) {
            return std::unexpected(listed.error());
        }
        copies.push_back(cos::Object(cos::Reference{number, 0}));
    }
    // Kids are added in the order of the targets. With the widget on page 0 and pages {1, 2, 0},
    // /Kids ends as the first widget, the copy for page 1 and the copy for page 2.
    for (const cos::Object& copy : copies) {
        if (auto kid = add_kid_reference(document, field.object, copy.as_ref()->number); !kid) {
            return std::unexpected(kid.error());
        }
    }
    // Runs after /Kids is complete, so that the copies already belong to the field when it is
    // drawn.
    if (auto drawn = regenerate_field_appearance(document, name); !drawn) {
        return std::unexpected(drawn.error());
    }
    return copies.size();
}

std::expected<void, FormError> set_button_image(cos::Document& document, std::string_view name,
                                                cos::Reference image, std::uint32_t width,
                                                std::uint32_t height) {
    const auto found = field_named(document, name);
    if (!found) return std::unexpected(found.error());
    if (found->kind != FieldKind::PushButton) {
        return refuse(fmt::format("{} is not a button or image field", name));
    }
    // A size of 0 would give a box without area and a matrix that flattens the image, so each side
    // is at least 1.
    const std::uint32_t w = std::max<std::uint32_t>(width, 1);
    const std::uint32_t h = std::max<std::uint32_t>(height, 1);
    cos::Dictionary icon;
    cos::dict_set(icon, "Type", cos::Object::name("XObject"));
    cos::dict_set(icon, "Subtype", cos::Object::name("Form"));
    cos::dict_set(icon, "BBox",
                  cos::Object(cos::Array{cos::Object::integer(0), cos::Object::integer(0),
                                         cos::Object::integer(w), cos::Object::integer(h)}));
    cos::Dictionary xobjects;
    cos::dict_set(xobjects, "Im0", cos::Object(image));
    cos::Dictionary resources;
    cos::dict_set(resources, "XObject", cos::Object(std::move(xobjects)));
    cos::dict_set(icon, "Resources", cos::Object(std::move(resources)));
    // An image fills the unit square, so the matrix scales it to the box: 30 by 20 gives "q 30 0 0
    // 20 0 0 cm /Im0 Do Q". The name Im0 must match the key in the resources above.
    const std::string content = fmt::format("q {} 0 0 {} 0 0 cm /Im0 Do Q", w, h);
    const cos::Reference icon_ref{
        cos::add_object(
            document,
            cos::Object(cos::new_flate_stream(
                std::move(icon),
                std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size())))),
        0};
    for (const FieldWidget& widget : found->widgets) {
        auto changed = change_dictionary(document, widget.object, [&](cos::Dictionary& dict) {
            cos::Dictionary mk = dictionary_entry(document, dict, "MK");
            cos::dict_set(mk, "I", cos::Object(icon_ref));
            // /TP 1 shows the icon without a caption. The PDF default is the caption alone, which
            // would hide the new icon, while a /TP already present is left as it is.
            if (!cos::dict_contains(mk, "TP")) cos::dict_set(mk, "TP", cos::Object::integer(1));
            cos::dict_set(dict, "MK", cos::Object(std::move(mk)));
        });
        if (!changed) return changed;
    }
    return regenerate_field_appearance(document, name);
}

}  // namespace ts::forms
