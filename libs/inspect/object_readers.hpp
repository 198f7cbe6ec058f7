#pragma once
// Typed readers over the context's source. To resolve is to follow through
// the source's dereference; when that fails the object is used as it is (a
// Reference, which then fails every kind test). Wherever a dictionary is
// taken, a Stream's dictionary also serves.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "inspect/inspect_context.hpp"

namespace ts::inspect {

// NULs removed from both ends, then Unicode white space.
std::string trim_text(std::string_view text);
std::string trim_text(std::string&& text);

ObjectView resolve_or_self(InspectContext& context, ObjectView object);
// The entry under `key`, resolved.
std::optional<ObjectView> resolved_entry(InspectContext& context, ObjectView dict,
                                         std::string_view key);
// The entry under `key`, unresolved.
std::optional<ObjectView> dict_entry(InspectContext& context, ObjectView dict,
                                     std::string_view key);

std::optional<float> dict_number(InspectContext& context, ObjectView dict, std::string_view key);
std::optional<std::int64_t> object_integer(InspectContext& context, ObjectView object);
// A Dictionary, or the dictionary of a Stream.
std::optional<ObjectView> object_dictionary(InspectContext& context, ObjectView object);
// The dictionary under `key` (a Dictionary, or the dictionary of a Stream).
std::optional<ObjectView> dictionary_entry(InspectContext& context, ObjectView dict,
                                           std::string_view key);
// An indirect object: a reference, or a stream (which is always one).
inline bool is_reference(ObjectView object) {
    return object.kind == ObjectKind::Reference || object.kind == ObjectKind::Stream;
}
// A String's bytes, charged to the text budget; valid while the source is.
std::optional<std::string_view> object_string_bytes(InspectContext& context, ObjectView object);
// A Name's bytes as UTF-8 with U+FFFD for invalid sequences.
std::optional<std::string> dict_name_text(InspectContext& context, ObjectView dict,
                                          std::string_view key);
// A Name as dict_name_text, a String as a PDF text string; trimmed of NULs,
// then of white space, at both ends; empty gives none.
std::optional<std::string> dict_text(InspectContext& context, ObjectView dict,
                                     std::string_view key);
// The same two of an entry already looked up (as dict_entry gives it), for
// readers that take many entries of one dictionary in one pass.
std::optional<std::string> entry_name_text(InspectContext& context,
                                           const std::optional<ObjectView>& entry);
std::optional<std::string> entry_text(InspectContext& context,
                                      const std::optional<ObjectView>& entry);
// Elements 2 to 5 of a destination array as numbers (not necessarily finite).
std::array<std::optional<float>, 4> destination_parameters(InspectContext& context,
                                                           ObjectView array);

}  // namespace ts::inspect
