#pragma once
// The six bookmark edits. Bookmarks are addressed by index paths from the
// outline root ([2, 0]: the first child of the third top-level bookmark);
// every structural edit ends by recomputing each /Count.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "organize/outline_tree.hpp"

namespace ts::organize {

struct TaggedHeading {
    std::string text;
    std::uint64_t page = 0;
    std::optional<cos::Reference> element;  // the heading's structure element
    std::uint8_t level = 1;                 // 1 is the top heading level
};

// [page, /XYZ, null, null, null]: go to the page, keep position and zoom.
OutlineResult<cos::Object> page_destination(const cos::Document& document, std::uint64_t page);

OutlineResult<OutlinePath> add_bookmark(cos::Document& document, const OutlinePath& parent,
                                        std::uint64_t position, std::string_view title,
                                        std::uint64_t page);
OutlineResult<void> rename_bookmark(cos::Document& document, const OutlinePath& path,
                                    std::string_view title);
OutlineResult<void> delete_bookmark(cos::Document& document, const OutlinePath& path);
OutlineResult<OutlinePath> move_bookmark(cos::Document& document, const OutlinePath& path,
                                         const OutlinePath& new_parent, std::uint64_t position);
OutlineResult<void> set_bookmark_destination(cos::Document& document, const OutlinePath& path,
                                             std::uint64_t page);
// One new open top-level bookmark titled `root_title`, first among the
// others, holding the headings nested by level.
OutlineResult<OutlinePath> bookmarks_from_headings(cos::Document& document,
                                                   std::string_view root_title,
                                                   std::span<const TaggedHeading> headings);

}  // namespace ts::organize
