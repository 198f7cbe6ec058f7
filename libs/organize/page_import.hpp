#pragma once
// Inserting pages from another document: the pages and what they reach are
// copied in, identical resources merged into the target's, and the source's
// bookmarks carried under one new closed bookmark named after the source.
// The bookmark reading and writing is shared with combining documents.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "organize/field_names.hpp"
#include "organize/object_copy.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

// One bookmark read from a source, ready to be written into the target.
struct OutlineItem {
    std::vector<OutlineItem> children;
    std::optional<cos::Object> title;
    std::optional<cos::Object> color;
    std::optional<cos::Object> flags;
    std::optional<cos::Object> destination;  // explicit, onto a copied page
    bool open = false;
};

inline constexpr std::uint64_t kMaxSourceOutlineItems = 10000;
inline constexpr std::uint64_t kMaxSourceOutlineLevels = 33;

struct ImportedPages {
    std::vector<cos::Reference> new_pages;
    std::vector<FieldNamePair> renamed_fields;
};

OrganizeResult<ImportedPages> insert_pages_from_document(
    cos::Document& target, const cos::Document& source, std::string_view title,
    std::span<const std::uint64_t> page_indices, std::uint64_t position, bool skip_field_renaming);
// The copy and merge without bookmarks. For both, a failed copy leaves
// every object it made marked deleted.
OrganizeResult<ImportedPages> import_pages(cos::Document& target, const cos::Document& source,
                                           std::span<const std::uint64_t> page_indices,
                                           std::uint64_t position, bool skip_field_renaming);

// The source's bookmarks, destinations translated through `page_map`; never
// fails (what cannot be read is left out).
std::vector<OutlineItem> read_source_outline(const cos::Document& source,
                                             const ReferenceMap& page_map);

struct WrittenItems {
    cos::Reference first;
    cos::Reference last;
    std::uint64_t count = 0;
};
OrganizeResult<std::optional<WrittenItems>> write_outline_items(cos::Document& target,
                                                                cos::Reference parent,
                                                                std::span<const OutlineItem> items);

}  // namespace ts::organize
