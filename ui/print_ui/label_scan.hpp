#pragma once
// The label layout's printed areas: the pages it examines, found on a
// worker from pictures of them, and taken into the dialog's state.
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "engine/engine.hpp"
#include "print/sheet_layout.hpp"
#include "ui/tool_run/tool_run.hpp"

namespace ts::ui {

// At most this many pages are examined for their printed area.
inline constexpr std::size_t kLabelScanPages = 50;

using LabelScanRun = ToolRun<std::monostate, std::optional<std::vector<print::LabelArea>>>;

// A scan running for `pages`.
struct LabelScan {
    std::vector<std::uint64_t> pages;
    LabelScanRun run;
};

// The areas found, the page list they were found for, and the scan under way.
struct LabelAreas {
    std::vector<print::LabelArea> areas;  // by page index
    std::optional<std::vector<std::uint64_t>> pages;
    std::optional<LabelScan> scan;
};

// The settings' pages sorted, without repeats, the first 50.
std::vector<std::uint64_t> label_scan_pages(const std::vector<std::uint64_t>& printed);

// Each frame of the label layout: takes a finished scan in, and starts one
// on a worker when the pages differ from those the areas were found for
// (dropping a scan for other pages). `wake` asks for a frame from it.
void drive_label_scan(LabelAreas& labels, const engine::Session& session,
                      const std::vector<std::uint64_t>& printed, std::function<void()> wake);

}  // namespace ts::ui
