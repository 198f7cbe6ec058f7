#pragma once
// Owned copies of the dictionaries the interpreter reads resources from.
#include <optional>
#include <string_view>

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

}  // namespace ts::redact
