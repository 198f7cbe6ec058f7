#pragma once
// What the edit tool keeps for one tab: the added text box open on a page,
// the paragraph open in the in-place editor with the page under it, the
// added item, image and page objects selected, and the page's text regions.
#include <cstdint>
#include <map>
#include <optional>

#include "ui/canvas/tab_state.hpp"
#include "ui/editing/added_text_state.hpp"
#include "ui/editing/image_selection.hpp"
#include "ui/editing/object_selection_state.hpp"
#include "ui/editing/paragraph_backdrop_state.hpp"
#include "ui/editing/text_edit_session.hpp"
#include "ui/editing/text_region_state.hpp"

namespace ts::ui {

// One of the items this program added to a page: the page and the item's
// place among that page's added items.
struct AddedItemRef {
    std::uint64_t page = 0;
    std::uint64_t item_index = 0;
    friend bool operator==(const AddedItemRef&, const AddedItemRef&) = default;
};

struct EditingTabRecord {
    // The added text box open on a page, with what its editor keeps.
    AddedTextState added_text;
    // A paragraph of page text open in the in-place editor.
    std::optional<TextEditSession> text_edit;
    // The page under the open paragraph, without it.
    ParagraphBackdrop paragraph_backdrop;
    // The added item the object selection holds (set by the page's editor).
    std::optional<AddedItemRef> selected_added_item;
    // The added text box or image being moved or resized.
    std::optional<AddedItemEdit> added_item_edit;
    // The image selected on a page with the edit tool, and the images listed.
    ImageSelection image_selection;
    PageImageLists image_lists;
    // The page objects selected together with the edit tool.
    ObjectSelection object_selection;
    // The edit tool's text regions: read per page, the region dragged, and
    // the one to open once the commit before it applied.
    std::map<std::uint64_t, CachedTextRegions> text_region_cache;
    TextRegionDrag text_region_drag;
    std::optional<RegionRef> region_open_request;
};

}  // namespace ts::ui
