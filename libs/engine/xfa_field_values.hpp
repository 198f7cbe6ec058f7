#pragma once
// Field values as the XFA side exchanges them with the AcroForm fields: the
// snapshot of every field, its write into the XFA data, the texts about
// characters a field's font can't draw, and the type of a field picture.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "xfa/field_binding.hpp"
#include "xfa/template_model.hpp"

namespace ts::engine {

// One AcroForm field's value: text, combo and list boxes a text (values on
// lines), check boxes on or off, radio groups the chosen value, push
// buttons and signatures none; with the field object's reference.
using FieldValueEntry = xfa::XfaFieldEntry;

// The field's current values joined with line feeds.
std::string joined_field_values(const forms::FormField& field);
// The field's first current value, if any.
std::optional<std::string> first_field_value(const forms::FormField& field);

// One entry per field, in the order the form's fields are read.
std::vector<FieldValueEntry> collect_field_values(const cos::Document& document);

// Every field's value into the XFA datasets. `memo`: the datasets stream an
// earlier write made, replaced when the form still points at it; updated
// with the stream this write made. Errors are the XFA error's text.
std::expected<xfa::StoreOutcome, std::string> write_fields_to_datasets(
    cos::Document& document, const xfa::XfaTemplate* form_template,
    std::optional<cos::Reference>& memo);

// The data path the field binds to, through `form_template` (read from the
// document when null); empty when it binds to none.
std::vector<xfa::SomSegment> field_data_path(const cos::Document& document,
                                             const xfa::XfaTemplate* form_template,
                                             const forms::FormField& field);

// One text per field whose widget shows a character its font can't draw.
std::vector<std::string> undrawn_field_messages(const cos::Document& document);

// "image/jpeg", "image/png" or "image/gif" by the leading bytes; none else.
std::optional<std::string> sniff_xfa_picture(std::span<const std::uint8_t> bytes);

}  // namespace ts::engine
