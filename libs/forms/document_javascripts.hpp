#pragma once
// The document-level scripts of the catalog's /Names /JavaScript name tree.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// Name-tree nodes a listing visits at most.
inline constexpr std::size_t kMaxJavaScriptNodes = 10000;

struct DocumentScript {
    std::string name;
    std::string script;
    friend bool operator==(const DocumentScript&, const DocumentScript&) = default;
};

// Every script of the tree, /Kids included, each node once, sorted by name
// and then script as bytes. Never fails; damaged entries are left out.
std::vector<DocumentScript> document_javascripts(const cos::Document& document);

// Adds the script under `name`, replacing scripts of that name, or deletes
// them when `script` is nothing. The tree is rewritten flat and sorted; a
// tree split into /Kids is refused.
std::expected<void, FormError> set_document_javascript(cos::Document& document,
                                                       std::string_view name,
                                                       const std::optional<std::string>& script);

}  // namespace ts::forms
