#pragma once
// Owned copies of the dictionaries the interpreter reads resources from.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "cos/document.hpp"
#include "cos/object_dictionary.hpp"

namespace ts::redact {

// A reference followed; a dictionary, or a stream's dictionary, copied.
std::optional<cos::Dictionary> resolved_dictionary(const cos::Document& document,
                                                   const cos::Object& object);

// The dictionary under the first `key` entry, resolved and copied; empty
// when there is none.
cos::Dictionary resolve_subdictionary(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key);

// Points each name of the /Pattern resources at its redacted copy; the
// /Pattern dictionary is written in place in `resources`.
void point_redacted_patterns(const cos::Document& document, cos::Dictionary& resources,
                             std::span<const std::pair<std::string, cos::Reference>> redacted);

}  // namespace ts::redact
