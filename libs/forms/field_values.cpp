#include "forms/field_values.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "fonts/undrawn_marker.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/field_tree.hpp"
#include "forms/need_appearances.hpp"
#include "forms/read_helpers.hpp"
#include "forms/recalculation.hpp"
#include "forms/text_appearance.hpp"
#include "forms/value_setting.hpp"
#include "forms/widget_appearances.hpp"

namespace ts::forms {

namespace {

// Widget /F bits the display of a change decides.
constexpr std::int64_t kAnnotHidden = 2;
constexpr std::int64_t kAnnotPrint = 4;
constexpr std::int64_t kAnnotNoView = 32;

std::uint32_t edited_flag(std::uint32_t flags, std::uint32_t bit, FlagEdit edit) {
    if (edit == FlagEdit::Set) return flags | bit;
    if (edit == FlagEdit::Clear) return flags & ~bit;
    return flags;
}

std::int64_t display_bits(std::uint32_t display) {
    switch (display) {
        case kDisplayHidden:
            return kAnnotHidden | kAnnotPrint;
        case kDisplayNoPrint:
            return 0;
        case kDisplayNoView:
            return kAnnotNoView | kAnnotPrint;
        default:
            return kAnnotPrint;
    }
}

std::optional<FieldValue> value_for_kind(FieldKind kind, const std::vector<std::string>& texts) {
    switch (kind) {
        case FieldKind::Text:
            return FieldValue{FieldValue::Text{texts.empty() ? std::string() : texts.front()}};
        case FieldKind::CheckBox:
            return FieldValue{FieldValue::Check{!texts.empty()}};
        case FieldKind::Radio:
            return FieldValue{
                FieldValue::Radio{texts.empty() ? std::nullopt : std::optional(texts.front())}};
        case FieldKind::Combo:
        case FieldKind::List:
            return FieldValue{FieldValue::Choice{texts}};
        case FieldKind::PushButton:
        case FieldKind::Signature:
            break;
    }
    return std::nullopt;
}

// The field with its own logic removed, so a script's value is stored as it
// stands and a radio group may be switched off.
FormField plain_copy(const FormField& field) {
    FormField copy = field;
    copy.actions = FieldActions{};
    copy.flags &= ~kFlagNoToggleToOff;
    return copy;
}

std::expected<void, FormError> apply_change(cos::Document& document, const FormField& field,
                                            const FieldChange& change,
                                            std::optional<std::string_view> source) {
    if (change.value && field.name != source && *change.value != field.value) {
        if (const auto value = value_for_kind(field.kind, *change.value)) {
            auto set = set_field_value(document, plain_copy(field), *value, pass_through_runner());
            if (!set) return set;
        }
    }
    const std::uint32_t flags = edited_flag(
        edited_flag(field.flags, kFlagReadOnly, change.read_only), kFlagRequired, change.required);
    if (flags != field.flags) {
        auto stored = change_dictionary(document, field.object, [&](cos::Dictionary& dict) {
            cos::dict_set(dict, "Ff", cos::Object::integer(flags));
        });
        if (!stored) return stored;
    }
    if (!change.display) return {};
    for (const FieldWidget& widget : field.widgets) {
        const cos::SharedObject object = cos::get_object(document, widget.object.number);
        const cos::Dictionary* dict = object ? dictionary_of(*object) : nullptr;
        const cos::Object* f = dict ? cos::dict_get(*dict, "F") : nullptr;
        const std::int64_t old = f ? object_integer(document, *f).value_or(0) : 0;
        const std::int64_t fresh =
            (old & ~(kAnnotHidden | kAnnotPrint | kAnnotNoView)) | display_bits(*change.display);
        if (fresh == old) continue;
        auto stored = change_dictionary(document, widget.object, [&](cos::Dictionary& d) {
            cos::dict_set(d, "F", cos::Object::integer(fresh));
        });
        if (!stored) return stored;
    }
    return {};
}

}  // namespace

std::expected<void, FormError> update_text_appearances(cos::Document& document,
                                                       const FormField& field,
                                                       std::span<const std::string> values,
                                                       const FieldScriptRunner& runner) {
    std::optional<std::string> shown;
    if (values.size() == 1 && (field.kind == FieldKind::Text || field.kind == FieldKind::Combo) &&
        field.actions.format_script) {
        const FormFields form = read_form_fields(document);
        shown = runner(FieldScriptEvent::Format, *field.actions.format_script, field,
                       values.front(), form.fields)
                    .value;
    }
    bool any_undrawn = false;
    for (const FieldWidget& widget : field.widgets) {
        if (!rect_is_finite(widget.rect)) continue;
        TextAppearance built =
            shown ? build_text_appearance(document, field, widget, std::span(&*shown, 1), false)
                  : build_text_appearance(document, field, widget, values, true);
        const std::uint32_t number =
            cos::add_object(document, cos::Object(std::move(built.stream)));
        cos::Dictionary normal;
        cos::dict_set(normal, "N", cos::Reference{number, 0});
        cos::Dictionary merged =
            merge_appearance_dictionary(document, widget.object.number, normal);
        auto stored = change_dictionary(document, widget.object, [&](cos::Dictionary& dict) {
            cos::dict_set(dict, "AP", cos::Object(std::move(merged)));
            cos::dict_remove(dict, "AS");
            fonts::set_undrawn_marker(dict, built.undrawn);
        });
        if (!stored) return stored;
        any_undrawn = any_undrawn || built.undrawn.has_value();
    }
    if (any_undrawn) return set_need_appearances(document);
    return {};
}

std::expected<std::string, FormError> run_keystroke_and_validate(cos::Document& document,
                                                                 const FormField& field,
                                                                 std::string_view value,
                                                                 const FieldScriptRunner& runner) {
    struct Step {
        FieldScriptEvent event;
        const std::optional<std::string>& script;
        std::string_view refusal;
    };
    const Step steps[] = {
        {FieldScriptEvent::Keystroke, field.actions.keystroke_script,
         "The value entered does not match the format of the field"},
        {FieldScriptEvent::Validate, field.actions.validate_script,
         "The value entered is not valid for the field"},
    };
    std::string current(value);
    for (const Step& step : steps) {
        if (!step.script) continue;
        const FormFields form = read_form_fields(document);
        ScriptOutcome outcome = runner(step.event, *step.script, field, current, form.fields);
        if (auto applied = set_field_values(document, outcome.changes, field.name); !applied) {
            return std::unexpected(applied.error());
        }
        if (!outcome.accepted) {
            return std::unexpected(FormError::invalid(
                outcome.message ? *outcome.message
                                : fmt::format("{} [ {} ]", step.refusal, field.name)));
        }
        current = std::move(outcome.value);
    }
    return current;
}

std::expected<void, FormError> set_field_values(cos::Document& document,
                                                std::span<const FieldChange> changes,
                                                std::optional<std::string_view> source) {
    if (changes.empty()) return {};
    const FormFields form = read_form_fields(document);
    for (const FieldChange& change : changes) {
        const auto field = std::find_if(form.fields.begin(), form.fields.end(),
                                        [&](const FormField& f) { return f.name == change.name; });
        if (field == form.fields.end()) continue;
        if (auto applied = apply_change(document, *field, change, source); !applied) return applied;
    }
    return {};
}

std::expected<void, FormError> set_values_and_recalculate(cos::Document& document,
                                                          std::span<const FieldChange> changes,
                                                          const FieldScriptRunner& runner) {
    if (auto set = set_field_values(document, changes, std::nullopt); !set) return set;
    auto recalculated = recalculate_fields(document, runner);
    if (!recalculated) return std::unexpected(recalculated.error());
    return {};
}

}  // namespace ts::forms
