/*
 * Takes the XFA out of a document and records in the edit context what was lost with it.
 * Conversion and flattening both first decide from the form's flags whether the AcroForm can stand
 * alone, then share one removal routine. They differ when it can't: conversion refuses with an
 * error, while flattening keeps the XFA and leaves a notice. Redaction gets a separate pair of
 * callbacks that works without an edit context.
 */
#include "engine/xfa_edits.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/overloaded.hpp"
#include "base/white_space.hpp"
#include "engine/xfa_field_values.hpp"
#include "forms/field_tree.hpp"
#include "xfa/removal_report.hpp"
#include "xfa/remove_xfa.hpp"

namespace ts::engine {

namespace {

// The AcroForm is a faithful static form: laid out here, or a form that
// holds fields and does not ask a viewer to render the XFA.
bool has_static_form(const xfa::XfaFormFlags& flags) {
    // A layout made here settles the question even if the form still asks for rendering. Otherwise
    // both conditions count: a form with fields that needs rendering fails, and so does one with
    // no fields that does not.
    return flags.laid_out || (!flags.needs_rendering && flags.has_fields);
}

std::unexpected<EngineError> xfa_refusal(std::string text) {
    return std::unexpected(EngineError::with_text(EngineError::Kind::Message, std::move(text)));
}

// The fields whose value differs from what the XFA data holds for them; a
// blank data text counts as the data not saying.
std::uint64_t fields_differing_from_data(const cos::Document& document) {
    // Data entries that match no field are skipped, so the result counts fields and not lost data
    // values.
    const std::vector<forms::FormField> fields = forms::read_form_fields(document).fields;
    std::uint64_t count = 0;
    for (const auto& [name, data] :
         xfa::data_values_for_fields(document, nullptr, collect_field_values(document))) {
        const auto field = std::ranges::find(fields, name, &forms::FormField::name);
        if (field == fields.end()) continue;
        const bool differs = std::visit(base::Overloaded{
                                            [&](const xfa::XfaFieldValue::Text& text) {
                                                // With the field at Old, the text Ada counts as
                                                // different and a text of three spaces does not.
                                                return joined_field_values(*field) != text.text &&
                                                       !base::trim_white_space(text.text).empty();
                                            },
                                            [&](const xfa::XfaFieldValue::Check& check) {
                                                // The box is on when it has a value, so equality
                                                // here means disagreement: `on` true with an empty
                                                // value gives true == true.
                                                return check.on == field->value.empty();
                                            },
                                            [&](const xfa::XfaFieldValue::Radio& radio) {
                                                // An empty radio value is not excused as blank text
                                                // is: a group holding S counts as different from it.
                                                return first_field_value(*field) != radio.value;
                                            },
                                            [](const xfa::XfaFieldValue::Other&) { return false; },
                                        },
                                        data.value);
        if (differs) ++count;
    }
    return count;
}

}  // namespace

std::expected<void, EngineError> remove_xfa_with_report(cos::Document& document,
                                                        EditContext& context) {
    // Has to run before the removal, which takes away the data the fields are compared with.
    const std::uint64_t differing = fields_differing_from_data(document);
    auto removed = xfa::remove_xfa(document);
    if (!removed) {
        return std::unexpected(
            EngineError::with_text(EngineError::Kind::WriteFailed, removed.error().message()));
    }
    for (std::string& line : xfa::xfa_removal_report(*removed)) {
        context.xfa_removed.push_back(std::move(line));
    }
    // Appended after the report's lines, and left out altogether when every compared field agrees
    // with its data.
    if (differing > 0) {
        context.xfa_removed.push_back(
            fmt::format("{} field(s) held a value other than the form's XFA data (data Tessolan "
                        "could not read into them); the data's version is gone",
                        differing));
    }
    return {};
}

std::expected<void, EngineError> convert_to_static_form(cos::Document& document,
                                                        EditContext& context) {
    const std::optional<xfa::XfaFormFlags> flags = xfa::xfa_form_flags(document);
    // Without flags there is no XFA to remove, and this must be known before they are dereferenced
    // below.
    if (!flags) return xfa_refusal("this document is not an XFA form");
    if (!has_static_form(*flags)) {
        return xfa_refusal(
            "this dynamic XFA form was not laid out, so there is no static form to keep");
    }
    return remove_xfa_with_report(document, context);
}

std::expected<void, EngineError> settle_flattened_xfa(cos::Document& document,
                                                      const std::optional<xfa::XfaFormFlags>& flags,
                                                      EditContext& context) {
    if (!flags) return {};
    // The flags come from before the flattening, because the fields are gone by now and a fresh
    // reading would find none in a plain static form.
    if (!has_static_form(*flags)) {
        // Goes to the error list while the call still succeeds, so the flattening already done is
        // not turned into a failed edit.
        context.script_requests.errors.emplace_back(
            "The XFA was kept: this dynamic form was not laid out, so its fields were not baked "
            "in");
        return {};
    }
    return remove_xfa_with_report(document, context);
}

// The first callback tells whether there is XFA to remove, the second removes it and returns the
// packet names. Errors are passed on as plain text, and no fields are counted.
redact::XfaRemoval xfa_removal_for_redaction() {
    return {[](const cos::Document& document) { return xfa::xfa_form_flags(document).has_value(); },
            [](cos::Document& document) -> std::expected<std::vector<std::string>, std::string> {
                auto removed = xfa::remove_xfa(document);
                if (!removed) return std::unexpected(removed.error().message());
                return std::move(removed->packet_names);
            }};
}

}  // namespace ts::engine
