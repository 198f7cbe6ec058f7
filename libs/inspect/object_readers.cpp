/*
 * Turns dictionary entries and array elements into plain C++ values, giving none where the kind
 * does not fit. A look-up goes through dict_entry, which swaps a stream for its dictionary; the
 * entry is then followed by resolve_or_self, its kind is tested, and the value is read with the
 * functions of object_view. Name and string bytes are taken through context.text_bytes, which can
 * refuse them, so an entry that exists can still give no text. Nothing is stored here: the source,
 * the MuPDF context and the text budget all come with the context.
 */
#include "inspect/object_readers.hpp"

#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/object.hpp"

namespace ts::inspect {

namespace {

// The result points into `text` and must not outlive it. NULs go first and in one round: in a
// space, a NUL and "a", the front loop stops at the space and does not reach the NUL.
std::string_view trimmed_view(std::string_view text) {
    while (!text.empty() && text.front() == '\0') text.remove_prefix(1);
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    return base::trim_white_space(text);
}

}  // namespace

std::string trim_text(std::string_view text) { return std::string(trimmed_view(text)); }

std::string trim_text(std::string&& text) {
    // Long texts are mostly kept whole; then no second copy is made.
    const std::string_view kept = trimmed_view(text);
    // Trimming only removes bytes, so equal sizes mean that nothing was cut.
    if (kept.size() == text.size()) return std::move(text);
    return std::string(kept);
}

std::optional<ObjectView> resolved_entry(InspectContext& context, ObjectView dict,
                                         std::string_view key) {
    const std::optional<ObjectView> entry = dict_entry(context, dict, key);
    if (!entry) return std::nullopt;
    return resolve_or_self(context, *entry);
}

namespace {

std::optional<float> number_of(InspectContext& context, ObjectView object) {
    // real_value gives 0 for other kinds, which could not be told from a real 0, so they are
    // turned away here.
    if (object.kind != ObjectKind::Integer && object.kind != ObjectKind::Real) return std::nullopt;
    return real_value(context.fz(), object);
}

// The name's bytes as text, when the text budget holds them.
std::optional<std::string> name_text(InspectContext& context, ObjectView name) {
    const std::optional<std::string_view> bytes = context.text_bytes(name);
    if (!bytes) return std::nullopt;
    return base::utf8_lossy(*bytes);
}

}  // namespace

ObjectView resolve_or_self(InspectContext& context, ObjectView object) {
    const SourceResult<Dereferenced> resolved = context.source().dereference(object);
    return resolved ? resolved->object : object;
}

std::optional<ObjectView> dict_entry(InspectContext& context, ObjectView dict,
                                     std::string_view key) {
    // dict_get answers only for kind Dictionary. A Reference is not followed here, so a caller
    // holding one must resolve it first or find no entry.
    if (dict.kind == ObjectKind::Stream) {
        const std::optional<ObjectView> own = context.source().stream_dictionary(dict);
        if (!own) return std::nullopt;
        dict = *own;
    }
    return dict_get(context.fz(), dict, key);
}

std::optional<float> dict_number(InspectContext& context, ObjectView dict, std::string_view key) {
    const std::optional<ObjectView> value = resolved_entry(context, dict, key);
    if (!value) return std::nullopt;
    const std::optional<float> number = number_of(context, *value);
    // destination_parameters uses number_of without this test, so only this reader promises finite
    // numbers.
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

std::optional<std::int64_t> object_integer(InspectContext& context, ObjectView object) {
    const ObjectView value = resolve_or_self(context, object);
    // A Real is not rounded or accepted, even when whole: 3.0 gives none.
    if (value.kind != ObjectKind::Integer) return std::nullopt;
    return integer_value(context.fz(), value);
}

std::optional<ObjectView> object_dictionary(InspectContext& context, ObjectView object) {
    const ObjectView value = resolve_or_self(context, object);
    if (value.kind == ObjectKind::Dictionary) return value;
    // The kind is tested after resolving, so a reference that could not be followed falls through
    // to none.
    if (value.kind == ObjectKind::Stream) return context.source().stream_dictionary(value);
    return std::nullopt;
}

std::optional<ObjectView> dictionary_entry(InspectContext& context, ObjectView dict,
                                           std::string_view key) {
    const std::optional<ObjectView> entry = dict_entry(context, dict, key);
    return entry ? object_dictionary(context, *entry) : std::nullopt;
}

std::optional<std::string_view> object_string_bytes(InspectContext& context, ObjectView object) {
    const ObjectView value = resolve_or_self(context, object);
    if (value.kind != ObjectKind::String) return std::nullopt;
    return context.text_bytes(value);
}

std::optional<std::string> dict_name_text(InspectContext& context, ObjectView dict,
                                          std::string_view key) {
    return entry_name_text(context, dict_entry(context, dict, key));
}

std::optional<std::string> dict_text(InspectContext& context, ObjectView dict,
                                     std::string_view key) {
    return entry_text(context, dict_entry(context, dict, key));
}

// Unlike entry_text, this neither trims nor drops an empty result: the name's text is given as
// decoded.
std::optional<std::string> entry_name_text(InspectContext& context,
                                           const std::optional<ObjectView>& entry) {
    if (!entry) return std::nullopt;
    const ObjectView value = resolve_or_self(context, *entry);
    if (value.kind != ObjectKind::Name) return std::nullopt;
    return name_text(context, value);
}

std::optional<std::string> entry_text(InspectContext& context,
                                      const std::optional<ObjectView>& entry) {
    if (!entry) return std::nullopt;
    const ObjectView value = resolve_or_self(context, *entry);
    // Stays unset both for another kind and for bytes the budget refused; the caller sees none in
    // either case.
    std::optional<std::string> text;
    if (value.kind == ObjectKind::Name) {
        text = name_text(context, value);
    } else if (value.kind == ObjectKind::String) {
        if (const std::optional<std::string_view> bytes = context.text_bytes(value))
            text = cos::decode_text_string(*bytes);
    }
    if (!text) return std::nullopt;
    std::string result = trim_text(std::move(*text));
    // Tested after trimming, so a string of blanks alone counts as no text, and a result that is
    // given is never empty.
    if (result.empty()) return std::nullopt;
    return result;
}

std::array<std::optional<float>, 4> destination_parameters(InspectContext& context,
                                                           ObjectView array) {
    std::array<std::optional<float>, 4> parameters;
    const std::size_t length = array_length(context.fz(), array);
    // The bound is i + 2 < length, not i < length - 2, which would wrap for arrays shorter than
    // two. An array of 5 fills slots 0 to 2 from elements 2 to 4 and leaves slot 3 unset. An
    // element that is no number leaves its own slot unset without shifting the others.
    for (std::size_t i = 0; i < 4 && i + 2 < length; ++i)
        parameters[i] =
            number_of(context, resolve_or_self(context, array_element(context.fz(), array, i + 2)));
    return parameters;
}

}  // namespace ts::inspect
