#pragma once
// The two readers behind group selection: a page's content streams loaded
// under fixed size and complexity limits, and where each added item is
// placed in that content and what box it covers on the page.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/operation.hpp"
#include "content/splice.hpp"
#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "edit/edit_error.hpp"
#include "edit/page_content_writing.hpp"
#include "edit/paragraphs.hpp"

namespace ts::edit {

inline constexpr std::size_t kSelectionContentStreams = 10'000;
inline constexpr std::size_t kSelectionContentBytes = std::size_t{128} << 20;
inline constexpr std::size_t kSelectionStreamBytes = std::size_t{64} << 20;
inline constexpr std::size_t kSelectionOperations = 100'000;
inline constexpr std::size_t kSelectionDepth = 1'024;
inline constexpr std::size_t kSelectionObjects = 10'000;

struct AddedItemPlacement {
    cos::Dictionary description;   // the entries of the item's /TSAdded
    cos::Rect bounds;              // on the page
    cos::Rect rect;                // its /Rect
    cos::Matrix move_origin;       // its /MoveOrigin, else the placement matrix
    cos::Matrix base_matrix;       // in force just before the item's "q"
    cos::Matrix placement_matrix;  // the "cm" right after that "q"
    std::uint64_t part = 0;
    std::uint64_t operation = 0;  // of that "cm", in the joined content
};

struct AddedItemLayout {
    cos::Bytes content;  // the parts joined, each followed by one space
    std::vector<std::size_t> part_ends;
    std::vector<AddedItemPlacement> placements;  // in content order
};

// The page's /Contents entries with their decoded bytes; fails past any
// of the limits above.
EditResult<std::vector<ContentPart>> load_selection_content(const cos::Document& document,
                                                            std::uint64_t page);

// The page's content read once for its objects: the parts as
// load_selection_content loads them (failing as it does), and the content
// the text and image readers take, joined and parsed. `parsed.error` is
// set, and nothing parsed, when that content is too large to parse.
struct SelectionPage {
    cos::PageEntry entry;
    std::vector<ContentPart> parts;
    PageContent joined;
    content::ParsedContent parsed;
    // The parts are those the text and image readers take (read_page_content
    // gives the same objects and bytes), and `joined` is made of them.
    bool parts_read_alike = false;
};
EditResult<SelectionPage> read_selection_page(const cos::Document& document, std::uint64_t page);

// The same reading of the page after `edits` to the content `before` read:
// the result read_selection_page gives, with the old parse carried over
// when the edits only rewrote numbers of its one stream.
EditResult<SelectionPage> reread_selection_page(const cos::Document& document, std::uint64_t page,
                                                SelectionPage before,
                                                std::span<const content::ContentEdit> edits);

// Empty, without reading the page, when it has no added items.
EditResult<AddedItemLayout> locate_added_items(const cos::Document& document, std::uint64_t page);

// Whether every coordinate is finite, within `limit` in magnitude, and the
// box is not empty.
bool sound_rect(const cos::Rect& rect, double limit);

}  // namespace ts::edit
