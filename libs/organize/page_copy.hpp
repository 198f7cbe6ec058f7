#pragma once
// Copies pages, and everything they reach, from one document into another
// and puts the new pages into the target's page list. Inherited resources
// travel with each page, a page chosen twice shares its content but gets
// annotations of its own, and the annotations, fields and layers that came
// along are repaired and registered in the target afterwards.
#include <cstdint>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "organize/field_names.hpp"
#include "organize/object_copy.hpp"

namespace ts::organize {

struct PageCopy {
    std::vector<cos::Reference> new_pages;      // one per index, in index order
    std::vector<FieldNamePair> renamed_fields;  // old full name, new full name
    ReferenceMap page_map;                      // source page -> its first new page
    ReferenceMap object_map;                    // of the main copy only
};

// Copies the source pages at `indices` (zero-based, in copy order) into the
// target before position `insert_at` (a larger value appends).
OrganizeResult<PageCopy> copy_objects_with_map(cos::Document& target, const cos::Document& source,
                                               std::span<const std::uint64_t> indices,
                                               std::uint64_t insert_at, bool skip_field_renaming);

}  // namespace ts::organize
