#pragma once
// Actions that PDF/A forbids, as values an entry holds and as indirect
// action objects.
#include <optional>
#include <string_view>

#include "cos/document.hpp"

namespace ts::preflight {

// True when `value`, resolved, is Null (a dangling reference included) or a
// dictionary (no stream) whose /S names a forbidden action type.
bool is_forbidden_action(const cos::Document& document, const cos::Object& value);

// The forbidden type of an indirect dictionary that is an action: /S names a
// forbidden type, and either /Type is the name Action or, without a /Type
// name, the dictionary is no structure element (/P and /K together).
std::optional<std::string_view> forbidden_action_object(const cos::Dictionary& dict);

}  // namespace ts::preflight
