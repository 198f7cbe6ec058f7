#pragma once
// The printed area of pages for the label print layout: where a page has
// ink, found on a picture of it, and which way its text runs.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/page_picture_export.hpp"
#include "print/sheet_layout.hpp"

namespace ts::engine {

// Pixels counting as ink: at least this alpha, and one channel darker than
// the paper's near-white.
inline constexpr std::uint8_t kInkAlpha = 17;
inline constexpr std::uint8_t kInkChannel = 240;

// The area of one page's picture (`width` × `height` pixels, rows from the
// top) that holds ink, in points of a `page_width` × `page_height` page
// (origin bottom left), grown by 1.5 points on every side; none for a page
// without ink.
std::optional<print::LabelArea> ink_area(std::span<const render::Rgba> pixels, std::uint32_t width,
                                         std::uint32_t height, double page_width,
                                         double page_height);

// One area per page of the snapshot. A listed page with ink gets its ink
// area and turn 1 when its text runs upward as shown (else 0); every other
// page, and one that can't be drawn, turn 2. `keep_going` is asked after
// each listed page; false gives none.
std::optional<std::vector<print::LabelArea>> scan_label_areas(
    const RenderSnapshot& snapshot, std::span<const std::uint64_t> pages,
    const std::function<bool()>& keep_going = {});

}  // namespace ts::engine
