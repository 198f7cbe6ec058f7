/*
 * Fills form fields by name, one at a time or in a batch, resets them to their defaults, and lists
 * characters marked as not drawn. A fill sets the first field of the name, gives its value to the
 * other fields of the same name and kind, and then recalculates. That order matters, because
 * calculations should see every copy of the new value. The single fill recalculates on each call,
 * the batch once after its last entry.
 */
#include "forms/form_filling.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/utf8.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/field_tree.hpp"
#include "forms/field_values.hpp"
#include "forms/form_snapshot.hpp"
#include "forms/read_helpers.hpp"
#include "forms/recalculation.hpp"
#include "forms/value_setting.hpp"
#include "forms/widget_appearances.hpp"

namespace ts::forms {

namespace {

// /V and /I of the set field copied into a field of the same name.
std::expected<void, FormError> copy_choice_entries(cos::Document& document, const FormField& set,
                                                   const FormField& twin) {
    const cos::SharedObject source = cos::get_object(document, set.object.number);
    const cos::Dictionary* from = source ? dictionary_of(*source) : nullptr;
    // If the set field cannot be read as a dictionary, the entries stay empty and the loop below
    // removes both keys from the twin.
    const cos::Dictionary entries = from ? *from : cos::Dictionary{};
    return change_dictionary(document, twin.object, [&](cos::Dictionary& dict) {
        // A key the set field lacks is removed from the twin as well. A left-over /I would
        // otherwise go on selecting the old choice beside the new /V, and a left-over /RV would
        // still hold the old text.
        for (const std::string_view key : {"V", "I"}) {
            if (const cos::Object* value = cos::dict_get(entries, key)) {
                cos::dict_set(dict, key, cos::clone_object(*value));
            } else {
                cos::dict_remove(dict, key);
            }
        }
        cos::dict_remove(dict, "RV");
    });
}

std::expected<void, FormError> give_same_value(cos::Document& document, const FormField& set,
                                               const FormField& twin,
                                               const std::vector<std::string>& values,
                                               const FieldScriptRunner& runner) {
    switch (twin.kind) {
        case FieldKind::CheckBox: {
            // The twin may use another name for its checked state, so the value itself is not
            // copied. With the value "On" and a twin whose first on state is "1", the twin gets
            // "1"; "Yes" serves only when no widget has an on state. No value means unchecked.
            std::optional<std::string> state;
            if (!values.empty()) {
                state = "Yes";
                for (const FieldWidget& widget : twin.widgets) {
                    if (widget.on_state) {
                        state = widget.on_state;
                        break;
                    }
                }
            }
            return update_widget_appearances(document, twin, state);
        }
        case FieldKind::Radio: {
            // Unlike a check box, a radio twin is switched on only by a widget with the very same
            // state name. Without a match the state stays empty.
            std::optional<std::string> state;
            for (const FieldWidget& widget : twin.widgets) {
                if (!values.empty() && widget.on_state == values.front()) {
                    state = widget.on_state;
                    break;
                }
            }
            return update_widget_appearances(document, twin, state);
        }
        case FieldKind::PushButton:
        case FieldKind::Signature:
            return {};
        case FieldKind::Text:
        case FieldKind::Combo:
        case FieldKind::List:
            if (auto copied = copy_choice_entries(document, set, twin); !copied) return copied;
            return update_text_appearances(document, twin, values, runner);
    }
    return {};
}

// The default in the form that set_field_value takes. Push buttons and signatures yield nothing,
// which makes the reset pass over them.
std::optional<FieldValue> default_value(const FormField& field) {
    const std::vector<std::string>& d = field.default_value;
    switch (field.kind) {
        case FieldKind::Text:
            return FieldValue{FieldValue::Text{d.empty() ? std::string() : d.front()}};
        case FieldKind::CheckBox:
            return FieldValue{FieldValue::Check{!d.empty()}};
        case FieldKind::Radio:
            return FieldValue{
                FieldValue::Radio{d.empty() ? std::nullopt : std::optional(d.front())}};
        case FieldKind::Combo:
        case FieldKind::List:
            return FieldValue{FieldValue::Choice{d}};
        case FieldKind::PushButton:
        case FieldKind::Signature:
            break;
    }
    return std::nullopt;
}

// The field's own /V as the reader reads it; nothing when the field has no
// /V of its own (its value would then come from an ancestor).
std::optional<std::vector<std::string>> own_value(const cos::Document& document,
                                                  cos::Reference field) {
    const cos::SharedObject object = cos::get_object(document, field.number);
    const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
    const cos::Object* value = dict ? cos::dict_get(*dict, "V") : nullptr;
    if (!value) return std::nullopt;
    StreamTexts streams;
    return field_value_texts(document, value, streams);
}

}  // namespace

std::expected<void, FormError> fill_field_by_name(cos::Document& document,
                                                  std::string_view full_name,
                                                  const FieldValue& value,
                                                  const FieldScriptRunner& runner) {
    // This snapshot has to stay alive to the end: field and the twins point into it, while the
    // document is already being changed.
    const std::shared_ptr<const FormSnapshot> form = form_snapshot(document);
    if (form->fields.empty()) return std::unexpected(FormError::no_form_fields());
    const std::span<const std::size_t> named = form->named(full_name);
    if (named.empty()) return std::unexpected(FormError::no_such_field(std::string(full_name)));
    const FormField& field = *form->fields[named.front()];
    if (field.flags & kFlagReadOnly) return std::unexpected(FormError::read_only(field.name));
    if (auto set = set_field_value(document, field, value, runner); !set) return set;

    std::vector<const FormField*> twins;
    for (const std::size_t other : named.subspan(1)) {
        const FormField& twin = *form->fields[other];
        // An entry for the same object is left out, since it has just been set.
        if (twin.kind == field.kind && twin.object != field.object) twins.push_back(&twin);
    }
    if (!twins.empty()) {
        // The value as the form now reads it, which may come from an ancestor.
        const std::shared_ptr<const FormSnapshot> again = form_snapshot(document);
        // The field is found again by its object, not by its old position in the list. If it is
        // not there, the values stay empty and the twins are given an empty value.
        std::vector<std::string> values;
        for (const std::size_t position : again->named(full_name)) {
            if (again->fields[position]->object == field.object) {
                values = again->fields[position]->value;
                break;
            }
        }
        for (const FormField* twin : twins) {
            if (auto given = give_same_value(document, field, *twin, values, runner); !given) {
                return given;
            }
        }
    }
    // By now the value and its copies are stored, so an error from here concerns the recalculation
    // alone.
    auto recalculated = recalculate_fields(document, runner);
    if (!recalculated) return std::unexpected(recalculated.error());
    return {};
}

// Gives one result per entry, in the order of the input, and a failed entry does not stop the
// later ones. The form is read only once, so the loop itself has to keep the values in that
// reading up to date.
BatchFill fill_fields_by_name(cos::Document& document, std::span<const NamedFieldValue> values,
                              const FieldScriptRunner& runner, ReadOnlyFields read_only) {
    BatchFill result;
    result.entries.reserve(values.size());
    FormFields form = read_form_fields(document);
    if (form.fields.empty()) {
        result.entries.assign(values.size(), std::unexpected(FormError::no_form_fields()));
        return result;
    }
    // The first field of each name, and the others of that name.
    std::unordered_map<std::string_view, std::vector<std::size_t>> by_name;
    // The map keys are views of the names inside form.fields, so that vector must not grow and the
    // names must not change while the map is in use. The loop below changes only values.
    for (std::size_t i = 0; i < form.fields.size(); ++i) {
        by_name[form.fields[i].name].push_back(i);
    }
    for (const NamedFieldValue& entry : values) {
        const auto found = by_name.find(entry.name);
        if (found == by_name.end()) {
            result.entries.push_back(std::unexpected(FormError::no_such_field(entry.name)));
            continue;
        }
        FormField& field = form.fields[found->second.front()];
        if ((field.flags & kFlagReadOnly) && read_only == ReadOnlyFields::Refuse) {
            result.entries.push_back(std::unexpected(FormError::read_only(field.name)));
            continue;
        }
        if (auto set = set_field_value(document, field, entry.value, runner); !set) {
            result.entries.push_back(std::unexpected(set.error()));
            continue;
        }
        // Later entries for the same field see the value this one stored.
        field.value = own_value(document, field.object).value_or(std::vector<std::string>{});
        // Starts out as success, which is the result when there are no twins. The first twin that
        // fails ends the copying, and its error becomes the result of the entry.
        std::expected<void, FormError> given;
        for (const std::size_t other : found->second) {
            const FormField& twin = form.fields[other];
            if (&twin == &field || twin.kind != field.kind || twin.object == field.object) continue;
            given = give_same_value(document, field, twin, field.value, runner);
            if (!given) break;
        }
        result.entries.push_back(std::move(given));
    }
    // Runs even when every entry failed, and its outcome is kept apart from the entries.
    result.recalculation = recalculate_fields(document, runner);
    return result;
}

std::expected<std::uint64_t, FormError> reset_fields(
    cos::Document& document, const std::optional<std::vector<std::string>>& names) {
    const FormFields form = read_form_fields(document);
    if (form.fields.empty()) return std::unexpected(FormError::no_form_fields());
    std::unordered_set<std::string_view> selected;
    if (names) {
        // All names are checked before the first field is touched, so an unknown name leaves the
        // document unchanged.
        std::unordered_set<std::string_view> known;
        for (const FormField& field : form.fields) known.insert(field.name);
        for (const std::string& name : *names) {
            if (!known.contains(name)) return std::unexpected(FormError::no_such_field(name));
            selected.insert(name);
        }
    }
    std::uint64_t count = 0;
    for (const FormField& field : form.fields) {
        if (names && !selected.contains(field.name)) continue;
        // A field already at its default is neither written nor counted. The count is of fields,
        // not names: two fields of one name that both change count as 2.
        if (field.value == field.default_value) continue;
        const auto value = default_value(field);
        if (!value) continue;
        // A radio group whose default is empty has to end with no button on, which this flag
        // forbids. It is cleared on a copy, so the record read from the form keeps it.
        FormField free = field;
        free.flags &= ~kFlagNoToggleToOff;
        if (auto set = set_field_value(document, free, *value, pass_through_runner()); !set) {
            return std::unexpected(set.error());
        }
        ++count;
    }
    auto recalculated = recalculate_fields(document, pass_through_runner());
    if (!recalculated) return std::unexpected(recalculated.error());
    return count;
}

// Reports at most one pair per field: the first code point of the first widget whose /TSUndrawn is
// a non-empty string. A marker holding "éa" on one widget is reported as é, and the other widgets
// of that field are not looked at.
std::vector<std::pair<std::string, char32_t>> undrawn_characters(const cos::Document& document) {
    std::vector<std::pair<std::string, char32_t>> found;
    for (const FormField& field : read_form_fields(document).fields) {
        for (const FieldWidget& widget : field.widgets) {
            // A widget that fails to load, is no dictionary or has no such string is skipped
            // without an error.
            const auto loaded = cos::load_object(document, widget.object.number);
            const cos::Dictionary* dict = loaded && *loaded ? dictionary_of(**loaded) : nullptr;
            const cos::Object* marker = dict ? cos::dict_get(*dict, "TSUndrawn") : nullptr;
            const cos::PdfString* bytes = marker ? marker->as_string() : nullptr;
            if (!bytes) continue;
            const std::string text = cos::decode_text_string(bytes->bytes);
            if (text.empty()) continue;
            std::size_t pos = 0;
            found.emplace_back(field.name, base::next_code_point(text, pos));
            break;
        }
    }
    return found;
}

}  // namespace ts::forms
