#pragma once
// The on-page steps that follow the painting of each page, in their fixed
// order: measuring; placement clicks and area drags; Fill & Sign; crop and
// camera corners; Prepare Form gestures or else pointer ownership and form
// filling; area marking; object selection; added items; text regions; the
// links tool; comment tools; the stamp preview; text selection and its
// consumers; then the frames and marks drawn over the page (comments, added
// items and objects, camera corners, links, Prepare Form, form filling),
// link hover and clicks, and compare marks, flash frame and signature
// badges. Each page tool adds its step at its place as it arrives.
#include "ui/canvas/page_steps.hpp"

namespace ts::ui {

// The steps in order, with the page area's context menu.
PageStepTable page_step_table();

}  // namespace ts::ui
