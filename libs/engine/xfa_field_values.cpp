/*
 * Turns AcroForm fields into the entries the XFA code works with, and answers smaller questions
 * about fields and pictures. A write first takes a snapshot of every field, then hands the whole
 * list to the datasets writer along with the caller's memo of the stream written before. The data
 * path of a field is found from the same name and object reference that its entry carries. Nothing
 * is kept between calls: the fields are read from the document each time, and the memo belongs to
 * the caller.
 */
#include "engine/xfa_field_values.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "base/debug_quote.hpp"
#include "base/utf8.hpp"
#include "forms/field_tree.hpp"
#include "forms/form_filling.hpp"
#include "text/text_debug.hpp"
#include "xfa/form_access.hpp"
#include "xfa/som_path.hpp"

namespace ts::engine {

namespace {

// The field's kind alone picks the form of the answer. A text field without a value still gives a
// text, the empty one, and not Other, so the two can be told apart.
xfa::XfaFieldValue snapshot_value(const forms::FormField& field) {
    switch (field.kind) {
        case forms::FieldKind::Text:
        case forms::FieldKind::Combo:
        case forms::FieldKind::List:
            return {xfa::XfaFieldValue::Text{joined_field_values(field)}};
        case forms::FieldKind::CheckBox:
            // On means that the field reader gave any value at all; a box whose /V is /Off must
            // therefore arrive here with an empty list.
            return {xfa::XfaFieldValue::Check{!field.value.empty()}};
        case forms::FieldKind::Radio:
            return {xfa::XfaFieldValue::Radio{first_field_value(field)}};
        case forms::FieldKind::PushButton:
        case forms::FieldKind::Signature:
            break;
    }
    // Reached by push buttons and signatures, whose cases leave the switch without a value.
    return {xfa::XfaFieldValue::Other{}};
}

// Controls, unassigned characters and marks that would join the quote
// before them read better as escapes.
bool undrawn_shown_as_escape(char32_t c) {
    if (text::shown_as_escape(c)) return true;
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_COMBINING_SPACING_MARK:
            return c >= 0x300;
        default:
            return false;
    }
}

// The character between double quotes, escaped.
std::string quoted_character(char32_t c) {
    // The apostrophe is answered here, ahead of the general quoting, so that it comes out with a
    // backslash: "\'".
    if (c == U'\'') return "\"\\'\"";
    std::string text;
    base::append_utf8(text, c);
    return base::quote_debug_text(text, undrawn_shown_as_escape);
}

}  // namespace

// The line feed goes between values only: "a" and "b" give "a\nb", one value stays as it is, and
// no values give the same empty text as one empty value.
std::string joined_field_values(const forms::FormField& field) {
    std::string joined;
    for (std::size_t i = 0; i < field.value.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += field.value[i];
    }
    return joined;
}

std::optional<std::string> first_field_value(const forms::FormField& field) {
    if (field.value.empty()) return std::nullopt;
    return field.value.front();
}

std::vector<FieldValueEntry> collect_field_values(const cos::Document& document) {
    std::vector<FieldValueEntry> entries;
    for (const forms::FormField& field : forms::read_form_fields(document).fields) {
        entries.push_back(FieldValueEntry{field.name, snapshot_value(field), field.object.number,
                                          field.object.generation});
    }
    return entries;
}

// `memo` is both read and updated, so the caller should pass the same one to each later write. On
// an error it keeps its earlier value.
std::expected<xfa::StoreOutcome, std::string> write_fields_to_datasets(
    cos::Document& document, const xfa::XfaTemplate* form_template,
    std::optional<cos::Reference>& memo) {
    const std::vector<FieldValueEntry> entries = collect_field_values(document);
    std::expected<xfa::StoreOutcome, xfa::XfaError> stored =
        xfa::fields_to_datasets(document, form_template, entries, memo);
    if (!stored) return std::unexpected(stored.error().message());
    // An outcome that names no stream leaves the memo alone, so the earlier stream is still known
    // next time.
    if (stored->datasets_ref) memo = stored->datasets_ref;
    return std::move(*stored);
}

std::vector<xfa::SomSegment> field_data_path(const cos::Document& document,
                                             const xfa::XfaTemplate* form_template,
                                             const forms::FormField& field) {
    const std::string som = xfa::som_name_of_field(
        document, FieldValueEntry{field.name, {}, field.object.number, field.object.generation});
    // Declared outside the branch because `form_template` may point into it until the final
    // return.
    std::optional<xfa::XfaTemplate> read;
    if (form_template == nullptr) {
        if (auto parsed = xfa::read_xfa_template(document)) read = std::move(*parsed);
        form_template = read ? &*read : nullptr;
    }
    // With no template given and none readable, there is nothing to resolve against, so the
    // field's name is just split into its segments.
    if (form_template == nullptr) return xfa::split_som_path(som);
    return xfa::SomPathResolver(form_template->root).resolve(som);
}

std::vector<std::string> undrawn_field_messages(const cos::Document& document) {
    std::vector<std::string> messages;
    for (const auto& [name, character] : forms::undrawn_characters(document)) {
        // At least four hex digits are written: a tab reads U+0009, while U+1F600 keeps all five.
        messages.push_back(fmt::format(
            "form field {} holds {} (U+{:04X}), which its font can't draw: it shows ? in its place",
            name, quoted_character(character), static_cast<std::uint32_t>(character)));
    }
    return messages;
}

std::optional<std::string> sniff_xfa_picture(std::span<const std::uint8_t> bytes) {
    // The length is compared first, since std::equal trusts `bytes` to be as long as the
    // signature. The cast matters where char is signed: there '\xFF' is -1 and would never equal
    // the byte 255.
    const auto starts_with = [&](std::string_view signature) {
        return bytes.size() >= signature.size() &&
               std::equal(signature.begin(), signature.end(), bytes.begin(),
                          [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
    };
    if (starts_with("\xFF\xD8")) return "image/jpeg";
    // All eight bytes are needed, so data cut off after seven has no type. The escape \x89 ends
    // before the P, which is no hex digit.
    if (starts_with("\x89PNG\r\n\x1A\n")) return "image/png";
    if (starts_with("GIF87a") || starts_with("GIF89a")) return "image/gif";
    return std::nullopt;
}

}  // namespace ts::engine
