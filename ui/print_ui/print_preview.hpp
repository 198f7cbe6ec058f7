#pragma once
// The Print dialog's preview column: one output sheet as the layout places
// the pages, the buttons that step through the sheets, the sheet's size and,
// for one page per sheet, the scale the first page prints at.
#include <imgui.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "print/sheet_layout.hpp"
#include "ui/print_ui/print_dialog_state.hpp"
#include "ui/print_ui/print_options.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

using PrintSettingsResult = std::expected<print::PrintJobSettings, std::string>;
// The picture of a page for the preview, or none while it is not made.
using PreviewPicture = std::function<std::optional<ImTextureID>(std::uint64_t page)>;

// The sheet's fit into the 296 × 356 point box.
double preview_sheet_scale(double width, double height);
// √(a² + b²) × 100 of the placement: the scale the page prints at.
double placement_percent(const print::PlacedPage& placed);
// The notes under the sheet's size, for the Size mode.
std::vector<std::string> print_scale_lines(const print::Sheet& sheet);

// "Sheet {s} of {n}" or "No sheets"; the buttons move `preview_sheet`.
void show_sheet_navigation(std::size_t sheet_count, std::uint64_t& preview_sheet);

void show_print_preview(PrintDialogState& state, const ThemePalette& palette,
                        const PrintSettingsResult& settings,
                        const std::vector<print::Sheet>& sheets, const PrintPageSizes& page_sizes,
                        const PreviewPicture& picture);

}  // namespace ts::ui
