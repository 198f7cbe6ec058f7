#pragma once
// Names for the XObjects a redaction makes, and the comparison that tells a
// rewritten form's resources from the ones it had.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "cos/object.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact {

// "TSRedacted{n}", new to `xobjects` and to every name the context issued;
// the name is recorded in the context.
std::string redacted_resource_name(RedactionContext& context, const cos::Dictionary& xobjects);
// The same, with the dictionary's keys asked about through `has_key`.
std::string redacted_resource_name(RedactionContext& context,
                                   const std::function<bool(std::string_view)>& has_key);

// Same keys in the same order with equal values; the caller has checked
// that both lists are `length` long.
bool dict_entries_equal(std::span<const cos::DictEntry> a, std::span<const cos::DictEntry> b,
                        std::size_t length);

}  // namespace ts::redact
