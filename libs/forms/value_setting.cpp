/*
 * Sets one field's value by dispatching on its kind to a setter for text, check box, radio or
 * choice fields. Each setter settles the final value first, through limits, format, range, scripts
 * or option lookup, and returns a refusal before its first write to the document. Only then does
 * it change the field's dictionary and hand the value on, so that the widgets' appearances are
 * redrawn from it. Buttons share the two appearance helpers and find_widget_state; lists also work
 * out which row to show first. Nothing is held between calls: the setters read the FormField they
 * are given and write to the document.
 */
#include "forms/value_setting.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "forms/appearance_basics.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/field_values.hpp"
#include "forms/field_writers.hpp"
#include "forms/format_checks.hpp"
#include "forms/names.hpp"
#include "forms/read_helpers.hpp"
#include "forms/widget_appearances.hpp"

namespace ts::forms {

namespace {

// Upper bound for the rows of a list box, so that a huge rectangle or a tiny row height still
// gives a quotient that fits the cast to std::size_t.
constexpr std::size_t kMaxListRows = 10000;

using Result = std::expected<void, FormError>;

std::string_view kind_name(FieldKind kind) {
    // Indexed by the numeric value of FieldKind, so the order here has to follow the enumerators,
    // and a kind added there needs its name added here.
    constexpr std::array<std::string_view, 7> names = {
        "Text", "CheckBox", "Radio", "PushButton", "Combo", "List", "Signature"};
    return names[static_cast<std::size_t>(kind)];
}

// Builds the refusal for a value type that the field's kind can't hold, for instance "T is a Text
// field and can't take Check(true)".
std::unexpected<FormError> cannot_take(const FormField& field, const FieldValue& value) {
    return refuse(fmt::format("{} is a {} field and can't take {}", field.name,
                              kind_name(field.kind), debug_text(value)));
}

// The checks run in a fixed order, each on the result of the one before: length of the typed text,
// format, range, then the scripts, whose result is what gets stored. The first to fail ends the
// call with its message, while the document's value is still unset.
Result set_text(cos::Document& document, const FormField& field, const std::string& typed,
                const FieldScriptRunner& runner) {
    // Counts code points, not bytes: "héllo" is six bytes of UTF-8 but five code points, so it
    // fits a limit of 5. The limit applies to the text as typed, before the format check can
    // rewrite it.
    if (field.max_len && base::code_points(typed).size() > *field.max_len) {
        return refuse(fmt::format("{} takes at most {} characters", field.name, *field.max_len));
    }
    // The format check returns the text to store, which may differ from the typed one: under a
    // number format "1,234.00" becomes "1234". The range check below needs this form.
    auto stored = check_field_format(field.actions.format, field.name, typed);
    if (!stored) return std::unexpected(stored.error());
    if (auto message = check_range(field.actions.range, *stored)) return refuse(*message);
    auto final_text = run_keystroke_and_validate(document, field, *stored, runner);
    if (!final_text) return std::unexpected(final_text.error());
    if (auto set = set_text_value(document, field.object, *final_text); !set) return set;
    const std::string values[] = {*final_text};
    return update_text_appearances(document, field, values, runner);
}

// The name that means "on" for the whole field is the first one found among its widgets; "Yes"
// stands in when no widget has one.
std::string check_on_state(const FormField& field) {
    for (const FieldWidget& widget : field.widgets) {
        if (widget.on_state) return *widget.on_state;
    }
    return "Yes";
}

// ON or off (nothing) for a text given to a check box; nothing refused.
std::optional<std::optional<std::string>> check_state_for_text(const FormField& field,
                                                               std::string_view text) {
    // The two optional layers mean different things: an empty outer one says the text wasn't
    // understood, an empty inner one says "off".
    const std::string on = check_on_state(field);
    const std::string_view trimmed = base::trim_white_space(text);
    // The field's own state names and export values are tried before the general words, and case
    // matters for them. A box whose on state is "0" is therefore turned on by "0", although "0" is
    // among the off words.
    if (trimmed == on || find_widget_state(field, trimmed)) return std::optional(on);
    const std::string lower = lower_case(trimmed);
    constexpr std::array<std::string_view, 6> on_words = {"1", "x", "on", "yes", "true", "checked"};
    constexpr std::array<std::string_view, 5> off_words = {"0", "no", "off", "false", "unchecked"};
    if (std::find(on_words.begin(), on_words.end(), lower) != on_words.end()) {
        return std::optional(on);
    }
    // Blank text counts as off, so clearing the text of a check box unchecks it.
    if (lower.empty() || std::find(off_words.begin(), off_words.end(), lower) != off_words.end()) {
        return std::optional<std::string>();
    }
    return std::nullopt;
}

// Accepts Check, Text or Radio values. A Choice must be turned away by the caller, because
// std::get below throws for it. The state stays empty, which means off, for Check(false) and for a
// Radio value without an export value.
Result set_check(cos::Document& document, const FormField& field, const FieldValue& value) {
    std::optional<std::string> state;
    if (const auto* check = std::get_if<FieldValue::Check>(&value.value)) {
        if (check->on) state = check_on_state(field);
    } else {
        const std::optional<std::string> text =
            std::holds_alternative<FieldValue::Text>(value.value)
                ? std::optional(std::get<FieldValue::Text>(value.value).text)
                : std::get<FieldValue::Radio>(value.value).export_value;
        if (text) {
            auto chosen = check_state_for_text(field, *text);
            if (!chosen)
                return refuse(fmt::format("{} is a check box: use true or false", field.name));
            state = *chosen;
        }
    }
    return update_widget_appearances(document, field, state);
}

// Selects the button that the text names, or turns the group off when there is no text.
Result set_radio(cos::Document& document, const FormField& field,
                 const std::optional<std::string>& text) {
    if (!text) {
        // The flag only guards an existing selection: a group that has no value yet may be "turned
        // off", which changes nothing about its selection.
        if ((field.flags & kFlagNoToggleToOff) && !field.value.empty()) {
            return refuse(fmt::format("{} must keep one option selected", field.name));
        }
        return update_widget_appearances(document, field, std::nullopt);
    }
    // Translates an export value to the on state of its widget, such as "Blue" to "1" for options
    // Red, Blue on widgets "0", "1". Text that matches nothing is kept, fails the loop below and
    // ends in the refusal.
    const std::string state = find_widget_state(field, *text).value_or(*text);
    for (const FieldWidget& widget : field.widgets) {
        if (widget.on_state == state) return update_widget_appearances(document, field, state);
    }
    std::vector<std::string> choices;
    // The refusal lists export values when options and widgets pair up by position, since those
    // are the readable names, and the bare on states otherwise. The equal sizes also keep
    // options[i] in range.
    const bool paired = field.options.size() == field.widgets.size();
    for (std::size_t i = 0; i < field.widgets.size(); ++i) {
        if (!field.widgets[i].on_state) continue;
        choices.push_back(paired ? field.options[i].export_value : *field.widgets[i].on_state);
    }
    return refuse(fmt::format("{} has no option {} (options: {})", field.name, *text,
                              fmt::join(choices, ", ")));
}

// Position of the first option with this export value; when several options share one, the later
// ones are never returned.
std::optional<std::size_t> export_position(const FormField& field, std::string_view value) {
    for (std::size_t i = 0; i < field.options.size(); ++i) {
        if (field.options[i].export_value == value) return i;
    }
    return std::nullopt;
}

// Brings the widgets' own /TI into line with the field's. A widget that is the same object as the
// field is skipped, since set_choice has already written that dictionary, and a widget without /TI
// doesn't gain one.
Result write_top_index(cos::Document& document, const FormField& field, std::size_t top) {
    for (const FieldWidget& widget : field.widgets) {
        if (widget.object == field.object) continue;
        const cos::SharedObject object = cos::get_object(document, widget.object.number);
        const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
        if (!dict || !cos::dict_contains(*dict, "TI")) continue;
        auto stored = change_dictionary(document, widget.object, [&](cos::Dictionary& d) {
            cos::dict_set(d, "TI", cos::Object::integer(static_cast<std::int64_t>(top)));
        });
        if (!stored) return stored;
    }
    return {};
}

Result set_choice(cos::Document& document, const FormField& field,
                  const std::vector<std::string>& given, const FieldScriptRunner& runner) {
    // More than one value needs a list with the multi-select flag; a combo never takes several.
    if (given.size() > 1 && !(field.kind == FieldKind::List && (field.flags & kFlagMultiSelect))) {
        return refuse(fmt::format("{} takes a single value", field.name));
    }
    std::vector<std::string> stored;
    // Each item may be an export value or a label, and the first option matching either way wins.
    // What is stored is the export value: "Two" becomes "e2" for the option (e2, Two).
    for (const std::string& item : given) {
        const auto option = std::find_if(
            field.options.begin(), field.options.end(),
            [&](const FieldOption& o) { return o.export_value == item || o.label == item; });
        if (option != field.options.end()) {
            // Text outside the options is stored as given only when the field has no options at
            // all or is an editable combo.
            stored.push_back(option->export_value);
        } else if (field.options.empty() ||
                   (field.kind == FieldKind::Combo && (field.flags & kFlagEdit))) {
            stored.push_back(item);
        } else {
            std::vector<std::string_view> labels;
            for (const FieldOption& o : field.options) labels.push_back(o.label);
            return refuse(fmt::format("{} has no option {} (options: {})", field.name, item,
                                      fmt::join(labels, ", ")));
        }
    }
    // /I lists option positions in ascending order, while /V keeps the order given: choosing e2
    // then e1 stores [(e2) (e1)] and [0 1]. Free text has no position and adds nothing here.
    std::vector<std::size_t> indices;
    for (const std::string& value : stored) {
        if (auto position = export_position(field, value)) indices.push_back(*position);
    }
    std::sort(indices.begin(), indices.end());
    // Stays empty unless the first widget's list has to scroll, so /TI isn't touched when the
    // selection is already in view.
    std::optional<std::size_t> new_top;
    if (field.kind == FieldKind::List && !field.widgets.empty() &&
        field.widgets.front().list_layout) {
        const auto [current, fresh] =
            selected_list_top_index(field.widgets.front(), field.options.size(), indices);
        if (fresh != current) new_top = fresh;
    }
    // /V, /I and /TI change in one step so that they describe the same selection. /V is absent for
    // no value, a string for one and an array for several.
    auto written = change_dictionary(document, field.object, [&](cos::Dictionary& dict) {
        if (stored.empty()) {
            cos::dict_remove(dict, "V");
        } else if (stored.size() == 1) {
            cos::dict_set(dict, "V", text_string_value(stored.front()));
        } else {
            cos::Array items;
            for (const std::string& value : stored) items.push_back(text_string_value(value));
            cos::dict_set(dict, "V", cos::Object(std::move(items)));
        }
        // An /I left from an earlier selection would contradict the new /V, so it goes when no
        // stored value has a position.
        if (indices.empty()) {
            cos::dict_remove(dict, "I");
        } else {
            cos::Array items;
            for (const std::size_t i : indices) {
                items.push_back(cos::Object::integer(static_cast<std::int64_t>(i)));
            }
            cos::dict_set(dict, "I", cos::Object(std::move(items)));
        }
        if (new_top)
            cos::dict_set(dict, "TI", cos::Object::integer(static_cast<std::int64_t>(*new_top)));
    });
    if (!written) return written;
    if (new_top) {
        if (auto widgets = write_top_index(document, field, *new_top); !widgets) return widgets;
    }
    return update_text_appearances(document, field, stored, runner);
}

}  // namespace

// Exact on states take precedence over option exports, so a text that is both picks the widget
// whose state it is.
std::optional<std::string> find_widget_state(const FormField& field, std::string_view text) {
    for (const FieldWidget& widget : field.widgets) {
        if (widget.on_state == text) return widget.on_state;
    }
    const bool button = field.kind == FieldKind::CheckBox || field.kind == FieldKind::Radio;
    // Position p of the options describes widget p only for buttons with equal counts; with any
    // other count the pairing is meaningless and isn't used.
    if (!button || field.options.size() != field.widgets.size()) return std::nullopt;
    for (std::size_t p = 0; p < field.widgets.size(); ++p) {
        if (field.widgets[p].on_state && field.options[p].export_value == text) {
            return field.widgets[p].on_state;
        }
    }
    return std::nullopt;
}

// Works on the widget's geometry alone and writes nothing; set_choice compares the two numbers to
// decide whether /TI must change.
std::pair<std::size_t, std::size_t> selected_list_top_index(const FieldWidget& widget,
                                                            std::size_t option_count,
                                                            std::span<const std::size_t> selected) {
    const ListBoxLayout layout = widget.list_layout.value_or(ListBoxLayout{});
    const std::size_t current = static_cast<std::size_t>(layout.top_index);
    // On a quarter turn the rows are stacked along the rectangle's width, so that is the height to
    // fill.
    const bool turned = widget.rotation == 90 || widget.rotation == 270;
    const double height =
        turned ? widget.rect[2] - widget.rect[0] : widget.rect[3] - widget.rect[1];
    // At least one row is assumed, also when the height isn't finite or the row height is zero.
    // Otherwise whole rows are counted: a height of 50 with an inset of 4 and rows of 11 gives 46
    // / 11 = 4.18, so 4 rows.
    std::size_t rows = 1;
    if (std::isfinite(height) && layout.row_height > 0) {
        const double fit = std::floor((height - layout.inset) / layout.row_height);
        if (fit >= 1) rows = static_cast<std::size_t>(std::min(fit, double(kMaxListRows)));
    }
    return {current, list_box_top_index(current, selected, rows, option_count).first};
}

std::expected<void, FormError> set_field_value(cos::Document& document, const FormField& field,
                                               const FieldValue& value,
                                               const FieldScriptRunner& runner) {
    switch (field.kind) {
        case FieldKind::Text:
            if (const auto* text = std::get_if<FieldValue::Text>(&value.value)) {
                return set_text(document, field, text->text, runner);
            }
            return cannot_take(field, value);
        case FieldKind::CheckBox:
            // A list of choices has to stop here, as set_check can't read one.
            if (std::holds_alternative<FieldValue::Choice>(value.value)) {
                return refuse(fmt::format("{} is a check box: use true or false", field.name));
            }
            return set_check(document, field, value);
        case FieldKind::Radio:
            // An empty text is looked up like any other option name here; turning the group off
            // takes Radio without an export value or Check(false).
            if (const auto* text = std::get_if<FieldValue::Text>(&value.value)) {
                return set_radio(document, field, text->text);
            }
            if (const auto* radio = std::get_if<FieldValue::Radio>(&value.value)) {
                return set_radio(document, field, radio->export_value);
            }
            // Check(false) can only mean "nothing selected", but Check(true) doesn't say which
            // option and falls through to the refusal.
            if (const auto* check = std::get_if<FieldValue::Check>(&value.value);
                check && !check->on) {
                return set_radio(document, field, std::nullopt);
            }
            return refuse(
                fmt::format("{} is a radio group: choose one of its options", field.name));
        case FieldKind::PushButton:
            return refuse(fmt::format("{} is a button; it has no value", field.name));
        case FieldKind::Combo:
        case FieldKind::List:
            if (const auto* text = std::get_if<FieldValue::Text>(&value.value)) {
                // Empty text clears the selection: it becomes an empty list of values rather than
                // a search for an option named "".
                return set_choice(document, field,
                                  text->text.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{text->text},
                                  runner);
            }
            if (const auto* choice = std::get_if<FieldValue::Choice>(&value.value)) {
                return set_choice(document, field, choice->chosen, runner);
            }
            return cannot_take(field, value);
        case FieldKind::Signature:
            return refuse(fmt::format(
                "{} is a signature field; sign it with Fill & Sign or a digital ID", field.name));
    }
    return {};
}

}  // namespace ts::forms
