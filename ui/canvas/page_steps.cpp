/*
 * Puts the step functions into one fixed order and hands it out as a span over static storage,
 * valid for the whole run.
 */
#include "ui/canvas/page_steps.hpp"

#include <array>

#include "ui/canvas/link_tips.hpp"
#include "ui/canvas/page_marks.hpp"
#include "ui/canvas/text_selection_step.hpp"

namespace ts::ui {

namespace {

// Moving an entry changes which facts the later steps find in their context.
constexpr std::array<PageStep, 4> kSteps = {
    text_selection_step,
    link_and_comment_tips_step,
    page_marks_step,
    tip_merge_step,
};

}  // namespace

std::span<const PageStep> page_steps() { return kSteps; }

}  // namespace ts::ui
