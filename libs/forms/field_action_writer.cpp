// Writing one event's script of a field (see field_actions.hpp).
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

#include "forms/acroform_setup.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/field_actions.hpp"
#include "forms/field_lookup.hpp"
#include "forms/field_writers.hpp"
#include "forms/read_helpers.hpp"

namespace ts::forms {

namespace {

// Pairs an event name accepted by set_field_actions with the key that holds its action.
struct FieldEvent {
    std::string_view name;
    std::string_view key;  // in the field's /AA
};
// "mouse_up" is absent on purpose of lookup: it is stored as /A of the widgets, not in the field's
// /AA, and set_field_actions handles it before searching here.
constexpr std::array<FieldEvent, 4> kFieldEvents{{
    {"format", "F"},
    {"keystroke", "K"},
    {"validate", "V"},
    {"calculate", "C"},
}};

// Each widget gets an action object of its own, so changing one later does not touch the others.
// The loop ends at the first widget that cannot be stored, and those before it keep their change.
// An existing /AA /U stays as it is.
std::expected<void, FormError> set_mouse_up(cos::Document& document, const FormField& field,
                                            const std::optional<std::string>& script) {
    for (const FieldWidget& widget : field.widgets) {
        std::optional<cos::Reference> action;
        // The action object is added before the widget's dictionary is opened for change, so the
        // callback itself only sets or removes /A.
        if (script) action = new_javascript_action(document, *script);
        auto stored = change_dictionary(document, widget.object, [&](cos::Dictionary& dict) {
            if (action) {
                cos::dict_set(dict, "A", cos::Object(*action));
            } else {
                cos::dict_remove(dict, "A");
            }
        });
        if (!stored) return stored;
    }
    return {};
}

// Works on a copy of /AA, changes the one key and stores the whole dictionary back, so the other
// events keep their scripts. A field without a readable dictionary starts from an empty /AA.
std::expected<void, FormError> set_field_event(cos::Document& document, const FormField& field,
                                               std::string_view key,
                                               const std::optional<std::string>& script) {
    const cos::SharedObject stored = cos::get_object(document, field.object.number);
    const cos::Dictionary* dict = dictionary_of(*stored);
    cos::Dictionary aa = dict ? dictionary_entry(document, *dict, "AA") : cos::Dictionary{};
    if (script) {
        cos::dict_set(aa, key, cos::Object(new_javascript_action(document, *script)));
    } else {
        cos::dict_remove(aa, key);
    }
    return set_additional_actions(document, field.object, std::move(aa));
}

}  // namespace

std::expected<void, FormError> update_calculation_order(cos::Document& document,
                                                        cos::Reference field, bool calculated) {
    auto acroform = ensure_acroform(document);
    if (!acroform) return std::unexpected(acroform.error());
    const cos::SharedObject stored = cos::get_object(document, acroform->number);
    const cos::Dictionary* dict = dictionary_of(*stored);
    const cos::Object* co = dict ? cos::dict_get(*dict, "CO") : nullptr;
    // A missing /CO, or one that is not an array, starts as an empty order.
    cos::Array order;
    if (co) {
        const cos::SharedObject resolved = cos::resolve_object(document, *co);
        if (const cos::Array* items = resolved->as_array()) order = *items;
    }
    // Every occurrence goes before at most one is added, so duplicates vanish too: for field 10,
    // [10 11 10] becomes [11 10] when calculated and [11] when not.
    std::erase_if(
        order, [&](const cos::Object& item) { return item.as_ref() && *item.as_ref() == field; });
    if (calculated) order.push_back(cos::Object(field));
    return set_calculation_order(document, *acroform, std::move(order));
}

// The object is only added to the document; the caller has to store the reference somewhere for
// the action to take effect. The generation is 0 because the object is new.
cos::Reference new_javascript_action(cos::Document& document, std::string_view script) {
    cos::Dictionary action;
    cos::dict_set(action, "S", cos::Object::name("JavaScript"));
    cos::dict_set(action, "JS", text_string_value(script));
    return {cos::add_object(document, std::move(action)), 0};
}

std::expected<void, FormError> set_field_actions(cos::Document& document,
                                                 std::string_view full_name, std::string_view event,
                                                 const std::optional<std::string>& script) {
    const auto field = field_named(document, full_name);
    if (!field) return std::unexpected(field.error());
    // The field is looked up before the event name is checked, so an unknown field is reported
    // first even if the event is wrong as well.
    if (event == "mouse_up") return set_mouse_up(document, *field, script);
    const auto found = std::find_if(kFieldEvents.begin(), kFieldEvents.end(),
                                    [&](const FieldEvent& e) { return e.name == event; });
    if (found == kFieldEvents.end()) {
        return std::unexpected(FormError::invalid(fmt::format(
            "unknown field event {} (keystroke, format, validate, calculate, mouse_up)", event)));
    }
    // The script is stored before the order changes, so a failure here leaves /CO untouched.
    if (auto set = set_field_event(document, *field, found->key, script); !set) return set;
    if (found->name != "calculate") return {};
    // An empty script still counts as a script: only nothing takes the field out of the order.
    return update_calculation_order(document, field->object, script.has_value());
}

}  // namespace ts::forms
