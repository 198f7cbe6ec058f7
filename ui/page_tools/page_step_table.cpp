/*
 * Fixes the order in which the steps of the page area are listed and hands them out together with
 * the function that fills the context menu. Steps that share the pointer depend on this order:
 * moving one ahead of another changes which of them gets a click first. A new step needs only a
 * line in the array, since std::to_array takes the count from the list.
 */
#include "ui/page_tools/page_step_table.hpp"

#include <array>

#include "ui/canvas/area_marking.hpp"
#include "ui/canvas/area_tools.hpp"
#include "ui/canvas/image_pick_step.hpp"
#include "ui/canvas/link_tips.hpp"
#include "ui/canvas/page_marks.hpp"
#include "ui/canvas/text_selection_step.hpp"
#include "ui/comments/comment_tools_step.hpp"
#include "ui/comments/measure_step.hpp"
#include "ui/comments/selection_tools_step.hpp"
#include "ui/crop/camera_overlay.hpp"
#include "ui/crop/crop_tool.hpp"
#include "ui/editing/added_item_frames.hpp"
#include "ui/editing/added_items_step.hpp"
#include "ui/editing/object_selection.hpp"
#include "ui/editing/text_regions_step.hpp"
#include "ui/fill_sign/fill_sign_cursor.hpp"
#include "ui/forms/form_fill_overlay.hpp"
#include "ui/forms/form_filling_step.hpp"
#include "ui/links/link_frames.hpp"
#include "ui/links/link_tool_step.hpp"
#include "ui/page_tools/page_menu.hpp"
#include "ui/prepare/prepare_frames.hpp"
#include "ui/prepare/prepare_gestures.hpp"

namespace ts::ui {

namespace {

// The tools that take the pointer come first, so that a click one of them
// used leaves the text selection and the link under it alone.
constexpr auto kSteps = std::to_array<PageStep>({
    measure_step,
    placement_and_area_drags,
    crop_and_camera_corners,
    prepare_form_gestures,
    form_filling_step,
    area_marking_step,
    object_selection_step,
    added_items_step,
    text_regions_step,
    links_tool_step,
    comment_tools_step,
    fill_sign_cursor_step,
    stamp_preview_step,
    text_selection_step,
    image_pick_step,
    selection_tools_step,
    comment_frames_step,
    added_item_frames,
    object_selection_frames,
    link_frames_step,
    prepare_form_frames,
    form_fill_overlay,
    link_and_comment_tips_step,
    page_marks_step,
    camera_corners_overlay,
    tip_merge_step,
});

}  // namespace

// The array has static storage, so a table that merely refers to it stays valid after the return.
PageStepTable page_step_table() { return {kSteps, page_context_menu}; }

}  // namespace ts::ui
