/*
 * Turns a text selection into highlight rectangles or a string. Both functions branch on the
 * selection's shape. A run selection becomes an ordered, half-open range, while a rectangle
 * becomes the list of runs found inside it. Nothing is stored, so the result follows the page text
 * passed in.
 */
#include "ui/canvas/text_selection.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ts::ui {

namespace {

struct RunRange {
    std::size_t first = 0;
    std::size_t end = 0;  // exclusive
};

// Anchor and focus are both included and may come in either order: anchor 5 with focus 2 gives
// first 2 and end 6.
RunRange selected_runs(const RunSelection& runs) {
    const std::uint64_t lo = std::min(runs.anchor, runs.focus);
    const std::uint64_t hi = std::max(runs.anchor, runs.focus);
    // At the largest value, adding one would wrap the end to 0 and put it before the start, so it
    // stays put.
    const std::uint64_t end = hi == std::numeric_limits<std::uint64_t>::max() ? hi : hi + 1;
    return {std::size_t(lo), std::size_t(end)};
}

std::vector<std::size_t> runs_inside(const RectSelection& rect, const render::PageText& text) {
    return text::runs_in_rect(text, rect.first, rect.second);
}

}  // namespace

std::vector<text::TextRect> selection_rects(const TextSelection& selection,
                                              const render::PageText& text) {
    if (const auto* runs = std::get_if<RunSelection>(&selection.shape)) {
        const RunRange range = selected_runs(*runs);
        return text::text_range_rects(text, range.first, range.end);
    }
    // The runs of one line are consecutive, so the ascending list changes
    // line only once per line.
    std::vector<text::TextRect> rects;
    // The starting value is never compared, because the first run finds the list empty and sets
    // it.
    std::uint32_t line = 0;
    for (std::size_t i : runs_inside(std::get<RectSelection>(selection.shape), text)) {
        const auto& box = text.runs()[i].bbox;
        if (!rects.empty() && text.line_ids()[i] == line) {
            auto& r = rects.back();
            r = {std::fmin(r[0], box[0]), std::fmin(r[1], box[1]), std::fmax(r[2], box[2]),
                 std::fmax(r[3], box[3])};
        } else {
            rects.push_back(box);
            line = text.line_ids()[i];
        }
    }
    return rects;
}

std::optional<std::string> selection_text(const TextSelection& selection,
                                          const render::PageText& text) {
    std::string out;
    if (const auto* runs = std::get_if<RunSelection>(&selection.shape)) {
        const RunRange range = selected_runs(*runs);
        out = text::join_text_runs(text, range.first, range.end);
    } else {
        out = text::copy_selection_text(
            text, runs_inside(std::get<RectSelection>(selection.shape), text));
    }
    // A rectangle over blank paper ends here; the pointer handling relies on this to drop such a
    // selection.
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace ts::ui
