#pragma once
// The text selection on a painted page: search hits and the selection are
// painted over the page's extracted text, and presses, drags and clicks on
// the page make the tab's selection (a word on the second quick press, the
// line on the third, the page on the fourth; Alt or the column tool drags a
// rectangle).
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "text/text_queries.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/view_state.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct PageStepContext;

inline constexpr Color32 kCurrentMatchColour{110, 60, 0, 110};
inline constexpr Color32 kOtherMatchColour{90, 76, 0, 90};
inline constexpr Color32 kSelectionFill{16, 34, 66, 70};
inline constexpr Color32 kSelectionOutline{58, 123, 240, 255};

// Whether a point in page units lies on the box of a run (edges included).
bool over_text_run(const render::PageText& text, ViewPoint units);

// A rectangle in page units (from the unrotated page's top-left corner) on
// the screen: both corners through the view rotation, then put in order.
ViewRect page_units_to_screen(const PageGeometry& geometry, const text::TextRect& rect);

// The first and last run of the unit around a run that `presses` quick
// presses select: 2 the word, 3 the line, 4 or more every run of the page.
std::optional<std::pair<std::size_t, std::size_t>> text_unit(const render::PageText& text,
                                                             std::size_t run,
                                                             std::uint32_t presses);

// The search hits of the page, the current one orange and the others gold.
void paint_find_highlights(ImDrawList& draw, const ViewState& view, std::uint64_t page,
                           const render::PageText& text, const PageGeometry& geometry);

// The tab's selection when it lies on the page; with `outline`, a rectangle
// selection's own rectangle is outlined too.
void paint_text_selection(ImDrawList& draw, const ViewState& view, std::uint64_t page,
                          const render::PageText& text, const PageGeometry& geometry, bool outline);

// The page step: painting, then the pointer's gestures.
void text_selection_step(PageStepContext& step);

}  // namespace ts::ui
