#pragma once
// The catalog as sanitizing and the inventory read it, and the optional-
// content groups the default configuration switches off.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact {

struct CatalogEntries {
    ObjectId id;
    cos::Dictionary entries;  // a copy
};

// The object the trailer's first /Root refers to, when it is a dictionary
// (or a stream's dictionary). A direct /Root gives none.
std::optional<CatalogEntries> read_catalog(const cos::Document& document);

// The first `key` entry, a reference followed, when it is a dictionary (or
// a stream's dictionary): a copy of its entries.
std::optional<cos::Dictionary> dict_get_dictionary(const cos::Document& document,
                                                   const cos::Dictionary& dict,
                                                   std::string_view key);

// The groups the default configuration hides, in the order of /OCGs (with
// /BaseState /OFF) or of /OFF; a repeated group is listed again.
std::vector<ObjectId> default_hidden_groups(const cos::Document& document);

// The elements that stay: a reference to a hidden group only when content
// that stays still depends on it; anything else stays as it is.
cos::Array drop_hidden_groups(std::span<const cos::Object> elements,
                              std::span<const ObjectId> hidden, const ObjectIdSet& needed);

// /OCGs and the top level of /D's /ON, /OFF, /Order and /Locked lose the
// hidden groups nothing needs; /OCProperties and /D become direct.
void rewrite_optional_content(const cos::Document& document, cos::Dictionary& catalog,
                              std::span<const ObjectId> hidden, const ObjectIdSet& needed);

}  // namespace ts::redact
