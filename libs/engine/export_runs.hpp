#pragma once
// The export's text runs of one page, read from the page's text as search
// and copy read it: the same characters, spaces and reading order, each of
// its lines a run (the text layer already parts the cells of a table row).
#include <span>
#include <vector>

#include "engine/page_display.hpp"
#include "export/export_model.hpp"
#include "render/page_text.hpp"

namespace ts::engine {

// The colour and face of the text inside a box of the page as shown.
struct RunStyle {
    DisplayRect box;
    export_::RgbColor color;
    bool bold = false;
    bool italic = false;
};

// Boxes in points of the page as shown, y upwards (`page_height` turns the
// text's downward y). A run's size, direction and style are those of its
// first glyph: its em height, its writing direction, and the first style
// box holding its centre (none: black, regular).
std::vector<export_::ExportRun> export_runs(const render::PageText& text, double page_height,
                                            std::span<const RunStyle> styles);

}  // namespace ts::engine
