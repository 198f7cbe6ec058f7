#pragma once
// Full form-field names (partial names joined with dots) and the renames
// that keep copied fields from clashing: a clashing partial name gets "-1",
// "-2", ... until its full name is free.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "organize/object_copy.hpp"

namespace ts::organize {

using NameSet = std::unordered_set<std::string>;
using VisitedFields = ReferenceSet;
using FieldNamePair = std::pair<std::string, std::string>;  // old full name, new full name

struct FieldRename {
    std::string new_partial_name;
    std::string old_full_name;
    cos::Reference field;
    std::string new_full_name;
    friend bool operator==(const FieldRename&, const FieldRename&) = default;
};

// The references to start name walks from: the form's /Fields, then the
// topmost field above every widget of every page.
OrganizeResult<std::vector<cos::Reference>> collect_field_roots(const cos::Document& document);

void collect_field_names(const cos::Document& document, cos::Reference field,
                         const std::string& parent_name, VisitedFields& visited, std::uint8_t depth,
                         NameSet& names);

std::string join_field_name(std::string_view parent, std::string_view partial);

std::vector<FieldRename> plan_field_renames(const cos::Document& document,
                                            std::span<const cos::Reference> roots, NameSet& names);

// Renames the copied roots' fields that clash with the target's own fields
// or with each other.
OrganizeResult<std::vector<FieldNamePair>> rename_copied_fields(
    cos::Document& target, std::span<const cos::Reference> copied_roots);

// The renames combining the documents in order would make, one list per
// document; nothing is changed.
std::vector<std::vector<FieldNamePair>> rename_clashing_fields(
    std::span<const cos::Document* const> documents);

}  // namespace ts::organize
