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
#include <cstdint>
#include <span>

#include "ui/canvas/page_mapping.hpp"

namespace ts::ui {

struct PagePaintInputs;

// What the steps before a step did on this page in this frame.
struct PageStepFacts {
    bool pointer_taken = false;  // an earlier step handled the pointer
    bool cursor_free = true;     // no earlier step set the pointer shape
    bool comment_taken = false;  // the comment layer handled the pointer
};

struct PageStepContext {
    PagePaintInputs& inputs;
    std::uint64_t page = 0;
    const PageGeometry& geometry;
    bool on_screen = false;
    PageStepFacts facts;
};

using PageStep = void (*)(PageStepContext&);

// The steps in order.
std::span<const PageStep> page_steps();

}  // namespace ts::ui
