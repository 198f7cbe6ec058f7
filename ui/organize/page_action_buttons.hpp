#pragma once
// The page actions at the top of the Organize Pages options: rotate,
// delete and extract buttons, the Insert drop-down, Replace and Split.
// Nothing here changes the document: each click writes one request into
// the slot, replacing what it held.
#include <cstdint>
#include <span>
#include <vector>

#include "ui/canvas/page_info.hpp"
#include "ui/panels/organize_action.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

// What the actions work on: the target pages (ascending, never empty), the
// page count, the tab's pages and the anchor (the last target page).
struct PageTargets {
    std::vector<std::uint64_t> pages;
    std::uint64_t page_count = 0;
    std::span<const PageInfo> page_list;
    std::uint64_t anchor = 0;
};

// A blank page after the anchor, of the anchor's box size (each side at
// least 1 point); US Letter when the anchor is not a page of the list.
engine::edits::InsertBlankPage blank_page_after(std::span<const PageInfo> pages,
                                                std::uint64_t anchor);

// Rotate counterclockwise and clockwise, delete (only while a page would
// stay) and extract, in one row.
void page_operation_buttons(const PageTargets& targets, OrganizeAction& slot);

// The delete button, in a child area disabled unless `allowed`.
Response delete_pages_button(bool allowed);

// "Insert a blank page after the selection", "Insert pages from a file…",
// "Duplicate pages".
void insert_pages_menu(const PageTargets& targets, OrganizeAction& slot);

// The whole block; drawn disabled unless `enabled`.
void organize_actions(bool enabled, const PageTargets& targets, OrganizeAction& slot,
                      const ThemePalette& palette);

}  // namespace ts::ui
