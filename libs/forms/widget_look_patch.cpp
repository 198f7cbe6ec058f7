/*
 * Applies a patch of border and fill colours, border width and border style to a widget's /MK and
 * /BS dictionaries. patch_widget_look decides which of the two need a change and passes a callback
 * to change_entry, which edits a copy of the dictionary and stores it where it was found. Parts
 * the patch leaves unset keep their stored values.
 */
#include "forms/widget_look_patch.hpp"

#include <functional>

#include "forms/dictionary_change.hpp"
#include "forms/field_property_writer.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

// A colour is removed, replaced or left alone; for ColourUnchanged neither branch applies and the
// entry stays as it is.
void patch_colour(cos::Dictionary& mk, std::string_view key, const PatchColour& colour) {
    if (std::holds_alternative<ColourRemoved>(colour)) {
        cos::dict_remove(mk, key);
    } else if (const Rgb* rgb = std::get_if<Rgb>(&colour)) {
        cos::dict_set(
            mk, key,
            cos::Object(cos::Array{cos::Object::real(rgb->red), cos::Object::real(rgb->green),
                                   cos::Object::real(rgb->blue)}));
    }
}

// The entry under `key` changed where it lives: in the object it refers to,
// or as a direct dictionary of the widget.
std::expected<void, FormError> change_entry(cos::Document& document, cos::Reference widget,
                                            std::string_view key,
                                            const std::function<void(cos::Dictionary&)>& change) {
    const cos::SharedObject stored = cos::get_object(document, widget.number);
    const cos::Dictionary* dict = stored ? dictionary_of(*stored) : nullptr;
    if (!dict) return std::unexpected(FormError::invalid("the widget is not a dictionary"));
    const cos::Object* entry = cos::dict_get(*dict, key);
    if (const cos::Reference* ref = entry ? entry->as_ref() : nullptr) {
        const cos::SharedObject target = cos::get_object(document, ref->number);
        // A target that is missing or no dictionary counts as empty and is replaced. The object
        // keeps its number, so anything else that refers to it sees the new look as well.
        const cos::Dictionary* held = target ? target->as_dict() : nullptr;
        cos::Dictionary copy = held ? *held : cos::Dictionary{};
        change(copy);
        cos::set_object(document, ref->number, ref->generation, cos::Object(std::move(copy)));
        return {};
    }
    const cos::Dictionary* direct = entry ? entry->as_dict() : nullptr;
    cos::Dictionary copy = direct ? *direct : cos::Dictionary{};
    change(copy);
    return change_dictionary(document, widget, [&](cos::Dictionary& d) {
        // The copy is moved out here, so this callback can deliver it just once.
        cos::dict_set(d, key, cos::Object(std::move(copy)));
    });
}

}  // namespace

std::expected<void, FormError> patch_widget_look(cos::Document& document, cos::Reference widget,
                                                 const AppearancePatch& patch) {
    // Without this test a patch that leaves both colours alone would still store /MK, and a widget
    // that had none would gain an empty one.
    const bool colours = !std::holds_alternative<ColourUnchanged>(patch.border_colour) ||
                         !std::holds_alternative<ColourUnchanged>(patch.fill_colour);
    if (colours) {
        auto patched = change_entry(document, widget, "MK", [&](cos::Dictionary& mk) {
            patch_colour(mk, "BC", patch.border_colour);
            patch_colour(mk, "BG", patch.fill_colour);
        });
        if (!patched) return patched;
    }
    if (!patch.border_width && !patch.border_style) return {};
    return change_entry(document, widget, "BS", [&](cos::Dictionary& bs) {
        if (patch.border_width) cos::dict_set(bs, "W", cos::Object::real(*patch.border_width));
        if (patch.border_style) {
            cos::dict_set(bs, "S", cos::Object::name(border_style_name(*patch.border_style)));
            // A dashed border needs a pattern: [3] means 3 on, 3 off. A pattern already stored in
            // /D is kept.
            if (*patch.border_style == BorderStyle::Dashed && !cos::dict_contains(bs, "D")) {
                cos::dict_set(bs, "D", cos::Object(cos::Array{cos::Object::integer(3)}));
            }
        }
    });
}

}  // namespace ts::forms
