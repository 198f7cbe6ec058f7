#pragma once
// What the classification of later changes needs to know about a signed
// version, gathered once for as long as the validation cache keeps the
// version: its pages and their content streams, the objects their
// resources use, its security store, metadata and info.
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "sign/change_helpers.hpp"

namespace ts::sign {

inline constexpr std::size_t kMaxResourceAncestors = 64;
inline constexpr unsigned kMaxResourceDepth = 32;
inline constexpr std::size_t kMaxResourceEntries = 50'000;

struct SignedVersionFacts {
    ObjectIdSet content_ids;
    ObjectIdSet page_ids;
    ObjectIdSet excluded_ids;  // the pages and the catalog
    // Every object the pages' resources use; true for resource and category
    // dictionaries never reached from inside a category.
    std::unordered_map<ObjectId, bool, ObjectIdHash> resources;
    std::unordered_set<std::uint32_t> dss_numbers;
    std::optional<ObjectId> metadata_id;
    std::optional<ObjectId> info_id;
    std::optional<ObjectId> root_id;
    // The inner nodes of the page tree (the pages are page_ids).
    ObjectIdSet page_node_ids;
    // The pages' /Annots and the form's /Fields when they are arrays of their own.
    ObjectIdSet annots_array_ids;
    std::optional<ObjectId> fields_array_id;
};

SignedVersionFacts signed_version_facts(const cos::Document& signed_version);

// What the classification reads of the current document's page tree, the
// same for every signature of one check.
struct CurrentPageTree {
    ObjectIdSet tree_ids;  // page_tree_ids
    ObjectIdSet page_ids;  // the pages the tree lists
};

CurrentPageTree current_page_tree(const cos::Document& current);

// Every object of the page tree reached from the catalog's /Pages through
// /Kids, inner nodes and pages alike; each at most once, at most
// cos::kPageTreeVisits of them.
ObjectIdSet page_tree_ids(const cos::Document& document);

}  // namespace ts::sign
