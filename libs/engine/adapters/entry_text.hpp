#pragma once
// Text read from one entry of a dictionary, through references.
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"

namespace ts::engine {

// A string entry's text, decoded; none when missing or of another kind.
std::optional<std::string> text_entry(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key);
// A name entry's bytes; none when missing or of another kind.
std::optional<std::string> name_entry(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key);
// A string entry's text or a name entry's bytes: writers put either kind in
// some entries (a comment's /State and /IT).
std::optional<std::string> text_or_name_entry(const cos::Document& document,
                                              const cos::Dictionary& dict, std::string_view key);

}  // namespace ts::engine
