#pragma once
// The Print dialog's window: each frame the settings and the sheets are
// built from the dialog's record, the preview's pictures are chosen, then
// the options and the preview are drawn beside each other over the footer.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "print/sheet_layout.hpp"
#include "ui/print_ui/print_dialog_state.hpp"
#include "ui/print_ui/print_jobs.hpp"
#include "ui/print_ui/print_preview.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct Documents;

inline constexpr std::size_t kMaxPreviewPages = 48;
inline constexpr std::uint64_t kMaxPreviewBytes = std::uint64_t{1} << 27;

struct PreviewRequest {
    std::uint64_t page = 0;
    double scale = 0;  // pixels per point
    std::uint64_t bytes = 0;
};

// The pictures the preview needs: the pages of the shown sheet, then of the
// next and the previous one, each at the scale it shows at; at most 48 pages
// and 2^27 bytes, the first page always.
std::vector<PreviewRequest> plan_preview_pictures(const std::vector<print::Sheet>& sheets,
                                                  std::uint64_t preview_sheet,
                                                  const PrintPageSizes& page_sizes,
                                                  double pixels_per_point, double largest_texture);

// The options column, 12 points, then the preview column.
void print_dialog_panes(PrintDialogState& state, const ThemePalette& palette,
                        const PrintPageSizes& page_sizes, const PrintSettingsResult& settings,
                        const std::vector<print::Sheet>& sheets, const PreviewPicture& picture);

// Without the active tab's document the window closes. In the label
// layout the pages' printed areas are found on a worker, which calls
// `wake` when they are. Print is recorded in the state for the outcome step.
void print_dialog_body(PrintDialogState& state, Documents& documents, DialogFrame& frame,
                       const ThemePalette& palette, std::function<void()> wake);

// The Print dialog over the print flow's records: Print starts making the
// print-ready PDF, and one that cannot start keeps the dialog open.
std::span<const DialogEntry<PrintRecords>> print_dialogs();

}  // namespace ts::ui
