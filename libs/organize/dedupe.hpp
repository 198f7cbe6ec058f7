#pragma once
// Merging identical resources: fonts, images, colour spaces and the like
// that occur several times as separate objects with equal content keep one
// object each; references are pointed at it and the others are deleted.
#include <cstdint>
#include <span>

#include "cos/document.hpp"
#include "organize/object_copy.hpp"

namespace ts::organize {

// Replaced object -> its replacement; chains are followed to their end.
using ReplacementMap = ReferenceMap;

// Merges duplicates among `candidates` and, with `compare_with_rest`, into
// the document's other live objects (which are never replaced themselves).
// Gives the number of objects replaced and deleted.
std::uint64_t merge_duplicate_resources(cos::Document& document,
                                        std::span<const cos::Reference> candidates,
                                        bool compare_with_rest);

// Adds what the /Resources dictionaries inside `object` name to `references`.
void collect_resource_references(const cos::Document& document, const cos::Object& object,
                                 ReferenceSet& references);

bool objects_equivalent(const cos::Object& a, const cos::Object& b, const cos::Document& document,
                        const ReplacementMap& replacements);

// Agrees with objects_equivalent: equivalent objects hash alike.
std::uint64_t merge_hash(const cos::Object& object, const cos::Document& document,
                         const ReplacementMap& replacements);

bool refers_to_merged(const cos::Object& object, const ReplacementMap& replacements);

cos::Object rewrite_merged_references(const cos::Object& object, const ReplacementMap& replacements);

}  // namespace ts::organize
