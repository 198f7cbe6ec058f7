#pragma once
// What a step run on each painted page gets and reports: its page, the
// page's geometry, and what the steps before it did on the page in this
// frame. The areas above the document view hand the view their steps in
// order, with the page area's context menu.
#include <cstdint>
#include <span>

#include "ui/canvas/page_mapping.hpp"

namespace ts::ui {

struct PagePaintInputs;

// What the steps before a step did on this page in this frame.
struct PageStepFacts {
    bool pointer_taken = false;   // an earlier step handled the pointer
    bool cursor_free = true;      // no earlier step set the pointer shape
    bool comment_taken = false;   // the comment layer handled the pointer
    bool over_page_text = false;  // the add-text tool's pointer lies over the page's own text
};

struct PageStepContext {
    PagePaintInputs& inputs;
    std::uint64_t page = 0;
    const PageGeometry& geometry;
    bool on_screen = false;
    PageStepFacts facts;
};

using PageStep = void (*)(PageStepContext&);

// The steps run on each painted page in order, and the entries of the page
// area's context menu, drawn while it is open; none: the pages are only
// painted.
struct PageStepTable {
    std::span<const PageStep> steps;
    void (*context_menu)(PagePaintInputs&) = nullptr;
};

}  // namespace ts::ui
