/*
 * Brings AcroForm fields into step with a form's XFA data: for each field the data answers for, it
 * works out the value the field would have to take and fills the field only where that differs.
 * When the context keeps a script session, the form is laid out again first, and an import may
 * then run the calculations; the field copy comes after that work. Without a session, an import
 * finishes by emptying the filled fields the data does not mention. Problems are gathered as text
 * in the context's script requests, so the merge itself returns no error.
 */
#include "engine/xfa_data_merge.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "base/overloaded.hpp"
#include "base/white_space.hpp"
#include "engine/picture_sources.hpp"
#include "engine/xfa_field_values.hpp"
#include "engine/xfa_open.hpp"
#include "engine/xfa_script_batches.hpp"
#include "engine/xfa_script_edits.hpp"
#include "forms/field_scripts.hpp"
#include "forms/field_tree.hpp"
#include "forms/form_filling.hpp"

namespace ts::engine {

namespace {

using forms::FieldKind;
using forms::FieldValue;
using forms::FormField;

bool is_choice(const FormField& field) {
    return field.kind == FieldKind::Combo || field.kind == FieldKind::List;
}

// The value the data asks the field to take; none when the field already
// holds it or the data has no value for it.
std::optional<FieldValue> value_from_data(const FormField& field, const xfa::XfaFieldValue& data) {
    // An empty optional means the field is left alone, which keeps the list of changed fields and
    // the logged count down to real changes.
    return std::visit(base::Overloaded{
                          [&](const xfa::XfaFieldValue::Text& text) -> std::optional<FieldValue> {
                              if (is_choice(field)) {
                                  std::vector<std::string> chosen;
                                  // A multi-select text names one option per line. Each pass takes
                                  // the next option off `rest`, so "Red\n\n Green \n" ends as the
                                  // export values r and g.
                                  if (field.flags & forms::kFlagMultiSelect) {
                                      std::string_view rest = text.text;
                                      while (std::optional<std::string> line =
                                                 next_option_line(rest, field.options)) {
                                          chosen.push_back(std::move(*line));
                                      }
                                  } else {
                                      // The lookup compares exactly, so the white space is trimmed
                                      // here: " Green " finds the option labelled Green and yields
                                      // its export value.
                                      chosen.push_back(find_named_entry(
                                          field.options, base::trim_white_space(text.text)));
                                  }
                                  // Both sides are lists of export values and are compared in
                                  // order, so the same options in another order count as a change.
                                  if (chosen == field.value) return std::nullopt;
                                  return FieldValue{FieldValue::Choice{std::move(chosen)}};
                              }
                              // Plain text is not trimmed: a difference in white space alone is
                              // enough to fill the field again.
                              if (joined_field_values(field) == text.text) return std::nullopt;
                              return FieldValue{FieldValue::Text{text.text}};
                          },
                          [&](const xfa::XfaFieldValue::Check& check) -> std::optional<FieldValue> {
                              // A check box is on when it holds a value at all. With `on` true and
                              // no value the test is true == false, so the box gets checked.
                              if (check.on == !field.value.empty()) return std::nullopt;
                              return FieldValue{FieldValue::Check{check.on}};
                          },
                          [&](const xfa::XfaFieldValue::Radio& radio) -> std::optional<FieldValue> {
                              // An empty radio value is compared like any other: against a group
                              // holding S it differs, and the fill then clears the selection.
                              if (first_field_value(field) == radio.value) return std::nullopt;
                              return FieldValue{FieldValue::Radio{radio.value}};
                          },
                          [](const xfa::XfaFieldValue::Other&) -> std::optional<FieldValue> {
                              return std::nullopt;
                          },
                      },
                      data.value);
}

// The empty value of the field's kind; none for buttons and signatures.
std::optional<FieldValue> emptied_value(const FormField& field) {
    switch (field.kind) {
        case FieldKind::Text:
            return FieldValue{FieldValue::Text{}};
        case FieldKind::CheckBox:
            return FieldValue{FieldValue::Check{false}};
        case FieldKind::Radio:
            // Names no option, which asks for the group to be cleared. The fill may refuse that,
            // and the caller reports it.
            return FieldValue{FieldValue::Radio{}};
        case FieldKind::Combo:
        case FieldKind::List:
            return FieldValue{FieldValue::Choice{}};
        case FieldKind::PushButton:
        case FieldKind::Signature:
            break;
    }
    return std::nullopt;
}

// A field is bound as soon as the data has an entry under its full name, whatever that entry
// holds. One with empty data is therefore left to the copy, not emptied here.
void empty_unbound_fields(cos::Document& document, ScriptEffects& output) {
    std::unordered_set<std::string> bound;
    for (auto& [name, value] :
         xfa::data_values_for_fields(document, nullptr, collect_field_values(document))) {
        bound.insert(std::move(name));
    }
    for (const FormField& field : forms::read_form_fields(document).fields) {
        // Fields without a value are passed over, so they can't add a refusal to the error list.
        if (bound.contains(field.name) || field.value.empty()) continue;
        const std::optional<FieldValue> empty = emptied_value(field);
        if (!empty) continue;
        // A refusal adds one line for its field and the loop goes on, so one stubborn field does
        // not keep the others filled.
        if (auto set = forms::fill_field_by_name(document, field.name, *empty,
                                                 forms::pass_through_runner());
            !set) {
            output.errors.push_back(fmt::format("{}: not emptied by the import: {}", field.name,
                                                set.error().message()));
        }
    }
}

}  // namespace

// Both names of an option are tried before the next option, so an earlier label beats a later
// export value: with (r, Red) before (Red, x), "Red" gives r.
std::string find_named_entry(std::span<const forms::FieldOption> options, std::string_view text) {
    for (const forms::FieldOption& option : options) {
        if (option.export_value == text || option.label == text) return option.export_value;
    }
    return std::string(text);
}

// Snapshot and field list are both read before the first fill, so each decision rests on the
// values from before the copy.
std::vector<std::string> copy_xfa_data_to_fields(cos::Document& document) {
    const std::vector<FieldValueEntry> snapshot = collect_field_values(document);
    const std::vector<FormField> fields = forms::read_form_fields(document).fields;
    std::vector<std::string> changed;
    for (const auto& [name, data] : xfa::data_values_for_fields(document, nullptr, snapshot)) {
        const auto field = std::ranges::find(fields, name, &FormField::name);
        if (field == fields.end()) continue;
        const std::optional<FieldValue> value = value_from_data(*field, data);
        if (!value) continue;
        if (forms::fill_field_by_name(document, name, *value, forms::pass_through_runner())) {
            changed.push_back(name);
        }
    }
    return changed;
}

void merge_form_data(cos::Document& document, EditContext& context, bool imported) {
    ScriptEffects& output = context.script_requests;
    if (context.script_session) {
        // The form is laid out again from the new data; an import then runs
        // the form's calculations where its scripts may run.
        FormScriptState state = script_state_for_edit(context);
        std::optional<std::string> failed;
        try {
            // The batch lives only inside the try block, so it is destroyed before the state it
            // ran on is handed back.
            ScriptRunContext batch(document, *context.script_session, state, kBatchTimeLimit);
            failed = relayout_limit(batch);
            if (!failed && imported && context.scripts_allowed) {
                failed = run_calculate_scripts(batch);
            }
            // Asked only when no earlier step reported a problem, so at most one message comes out
            // of the session's work.
            if (!failed) {
                std::expected<ScriptChangeCounts, std::string> ended =
                    scripts_stopped_message(batch);
                if (!ended) failed = std::move(ended.error());
            }
        } catch (...) {
            failed = fmt::format("laying the form out again failed unexpectedly ({})",
                                 guarded_exception_text(std::current_exception()));
        }
        // Sits after the try block so that the state goes back to the context on every path,
        // including after an exception.
        take_back_script_state(context, state);
        if (failed) output.errors.push_back(std::move(*failed));
    }
    // Runs even when the layout failed, so the fields still receive the data.
    const std::vector<std::string> changed = copy_xfa_data_to_fields(document);
    if (!changed.empty()) {
        output.console_lines.push_back(
            fmt::format("{} field value(s) taken from the imported data", changed.size()));
    }
    if (imported && !context.script_session) empty_unbound_fields(document, output);
}

}  // namespace ts::engine
