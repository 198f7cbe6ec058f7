/*
 * Draws the print dialog and, once Print is chosen, starts the job after drawing. Each frame turns
 * the session's pages and the dialog state into settings, lays them out as sheets, and plans
 * within fixed limits which page pictures the preview needs. The plan goes into the tab's cache as
 * `wanted`, and the preview reads its pictures from that cache. A failed start withdraws the close
 * request, so the dialog stays open. The steps depend on one another in that order.
 */
#include "ui/dialogs/print_dialog.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "print/sheet_layout.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_previews.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/print_ui/print_options.hpp"
#include "ui/print_ui/print_settings.hpp"
#include "ui/print_ui/printer_papers.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/steady_height.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

std::vector<std::uint64_t> settings_pages(const PrintSettingsResult& settings) {
    return settings ? settings->pages : std::vector<std::uint64_t>{};
}

constexpr double kPreviewScaleLimit = 64.0;
constexpr double kSmallestPreviewScale = 0.05;
constexpr double kTextureSideLimit = 4096.0;

void print_dialog_window(PrintRecords& records, const AreaScope& scope, DialogFrame& frame,
                  ShellContext& context) {
    print_dialog_body(records.dialog, scope.documents, frame, theme_palette(context.imgui()),
                      repaint_from_worker(scope.shell));
}

// print_dialog_body asked for the close together with the print; a job that does not start takes
// that back. The exchange spends the flag, so the next frame does not try again.
void start_confirmed_print(PrintRecords& records, const AreaScope& scope, DialogFrame& frame) {
    if (std::exchange(records.dialog.print_confirmed, false) &&
        !start_printing(print_scope(records, scope)))
        frame.close_requested = false;
}

constexpr DialogEntry<PrintRecords> kPrintDialogs[] = {
    {.kind = Dialog::Print,
     .width = 820.0f,
     .draw = print_dialog_window,
     .before_close = start_confirmed_print},
};

// Four bytes a pixel, each side rounded up: 612 by 792 points at scale 1.5 is 918 by 1188 pixels,
// 4,362,336 bytes.
std::uint64_t picture_bytes(double width, double height, double scale) {
    return static_cast<std::uint64_t>(std::ceil(width * scale)) *
           static_cast<std::uint64_t>(std::ceil(height * scale)) * 4;
}

// Keeps one entry a page and raises its scale where the byte limit allows. `total` must stay the
// sum of the plan's bytes: subtracting the held entry first relies on it not to wrap below zero.
void merge_preview_request(std::vector<PreviewRequest>& plan, std::uint64_t& total,
                           PreviewRequest wanted) {
    const auto held = std::ranges::find(plan, wanted.page, &PreviewRequest::page);
    if (held != plan.end()) {
        if (wanted.scale > held->scale && total - held->bytes + wanted.bytes <= kMaxPreviewBytes) {
            total = total - held->bytes + wanted.bytes;
            *held = wanted;
        }
        return;
    }
    // Only new pages reach this; a page already planned may still grow when the plan is full.
    if (plan.size() >= kMaxPreviewPages) return;
    // The first picture is exempt from the byte limit, so one oversized page still gets a preview.
    if (!plan.empty() && total + wanted.bytes > kMaxPreviewBytes) return;
    total += wanted.bytes;
    plan.push_back(wanted);
}

}  // namespace

std::vector<PreviewRequest> plan_preview_pictures(const std::vector<print::Sheet>& sheets,
                                                  std::uint64_t preview_sheet,
                                                  const PrintPageSizes& page_sizes,
                                                  double pixels_per_point, double largest_texture) {
    std::vector<PreviewRequest> plan;
    if (sheets.empty()) return plan;
    const std::uint64_t shown = std::min<std::uint64_t>(preview_sheet, sheets.size() - 1);
    // The order is the priority, since the limits are used up front to back: for sheet 4 of many
    // it is 4, 5, 3.
    std::vector<std::uint64_t> visit{shown};
    if (shown + 1 < sheets.size()) visit.push_back(shown + 1);
    if (shown > 0) visit.push_back(shown - 1);
    const double texture_side =
        std::min(largest_texture > 0 ? largest_texture : kTextureSideLimit, kTextureSideLimit);
    std::uint64_t total = 0;
    for (const std::uint64_t index : visit) {
        const print::Sheet& sheet = sheets[index];
        const double fit = preview_sheet_scale(sheet.width, sheet.height);
        for (const print::PlacedPage& placed : sheet.placements) {
            if (placed.page >= page_sizes.size()) continue;
            const auto [width, height] = page_sizes[placed.page];
            const double longer = std::max(width, height);
            // The length of (a, b) is the matrix's scale whatever its rotation: a quarter turn
            // with a = 0 and b = 0.5 still gives 0.5. With a fit of 0.8 and 2 pixels a point the
            // picture scale is 0.8.
            double scale = std::hypot(placed.matrix.a, placed.matrix.b) * fit *
                           std::max(pixels_per_point, 1.0);
            if (!std::isfinite(scale) || scale < kSmallestPreviewScale) continue;
            if (!std::isfinite(longer) || longer < 1.0) continue;
            // The longer side decides: a page 792 points long may reach 4096 / 792, about 5.17,
            // before its texture is too large.
            scale = std::min({scale, kPreviewScaleLimit, texture_side / longer});
            merge_preview_request(plan, total,
                                  {placed.page, scale, picture_bytes(width, height, scale)});
        }
    }
    return plan;
}

void print_dialog_panes(PrintDialogState& state, const ThemePalette& palette,
                        const PrintPageSizes& page_sizes, const PrintSettingsResult& settings,
                        const std::vector<print::Sheet>& sheets, const PreviewPicture& picture) {
    // Notes come and go with the printer and the choices: the panes keep
    // their tallest height, so that Print stays under the pointer.
    steady_height("print-panes", [&] {
        // Each group makes its column a single item, so SameLine sets the preview beside all the
        // options and not beside the last one.
        ImGui::BeginGroup();
        show_print_options(state, palette, page_sizes);
        ImGui::EndGroup();
        ImGui::SameLine(0.0f, 12.0f);
        ImGui::BeginGroup();
        show_print_preview(state, palette, settings, sheets, page_sizes, picture);
        ImGui::EndGroup();
    });
}

void print_dialog_body(PrintDialogState& state, Documents& documents, DialogFrame& frame,
                       const ThemePalette& palette, std::function<void()> wake) {
    DocumentTab* tab = active_document_tab(documents);
    const engine::Session* session = tab ? session_of(documents, tab->document_id) : nullptr;
    if (!session) {
        frame.close_requested = true;
        return;
    }
    PrintPageSizes page_sizes;
    std::vector<std::string> labels;
    for (const inspect::SummaryPage& page : session->structure.inspected.pages) {
        page_sizes.emplace_back(page.size[0], page.size[1]);
        labels.push_back(page.label);
    }
    const std::uint64_t page_count = page_sizes.size();
    // Settings are worked out once here just to learn which pages to scan; settings that fail give
    // no pages.
    if (state.sizing == SizingMode::Label)
        drive_label_scan(state.label_areas, *session,
                         settings_pages(print_settings_from_dialog(state, page_count, labels)),
                         std::move(wake));
    // Built after the scan, so that areas it has just found are laid out.
    const PrintSettingsResult settings = print_settings_from_dialog(state, page_count, labels);
    std::vector<print::Sheet> sheets;
    if (settings)
        if (auto laid = print::layout_sheets(page_sizes, *settings)) sheets = std::move(*laid);
    // A change can leave fewer sheets: at index 7 with 4 left, the preview moves to index 3. The
    // empty case is split off because size() - 1 would wrap.
    state.preview_sheet =
        sheets.empty() ? 0 : std::min<std::uint64_t>(state.preview_sheet, sheets.size() - 1);
    PrintPictures& pictures = tab->caches.print_images;
    if (pictures.render_choice != static_cast<std::uint8_t>(state.grayscale)) {
        drop_print_pictures(tab->caches);
        pictures.render_choice = static_cast<std::uint8_t>(state.grayscale);
    }
    const double pixels = ImGui::GetIO().DisplayFramebufferScale.x;
    pictures.wanted.clear();
    for (const PreviewRequest& request :
         plan_preview_pictures(sheets, state.preview_sheet, page_sizes, pixels, kTextureSideLimit))
        pictures.wanted.push_back({request.page, static_cast<float>(request.scale)});
    if (state.sizing == SizingMode::Label) state.page_labels = labels;

    card_text(tr("Print"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    const PageCaches& caches = tab->caches;
    const PreviewPicture picture = [&caches](std::uint64_t page) {
        return print_preview_picture(caches, page);
    };
    print_dialog_panes(state, palette, page_sizes, settings, sheets, picture);
    vertical_gap(12.0f);
    // A paper the printer lacks keeps the dialog open: the job would fail
    // only after it closed.
    const PrintFooterAnswer answer =
        print_dialog_footer(state, settings.has_value() && !missing_paper(state), sheets.size());
    // Nothing is printed here: start_confirmed_print acts on the flag afterwards and can cancel
    // the close.
    if (answer.print) state.print_confirmed = frame.close_requested = true;
    if (answer.cancel) frame.close_requested = true;
}

std::span<const DialogEntry<PrintRecords>> print_dialogs() { return kPrintDialogs; }

}  // namespace ts::ui
