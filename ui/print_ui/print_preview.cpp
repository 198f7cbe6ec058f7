/*
 * Draws one output sheet into a fixed 320 × 380 point area, with the sheet buttons, the sheet's
 * size and the scale notes beneath it. show_print_preview drives the rest: it reserves the area,
 * paints either the settings' error or the sheet at state.preview_sheet, then lets the buttons
 * move that index. Sheet coordinates pass through one shared scale and one vertical flip, so
 * pages, borders and marks line up. The index can lie past the end of the sheets, so it is tested
 * before it is used as a subscript.
 */
#include "ui/print_ui/print_preview.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

constexpr float kColumnWidth = 320.0f;
constexpr float kAreaHeight = 380.0f;
// The fit box is 24 points smaller than the area both ways, which leaves at least 12 points of
// background around a centred sheet.
constexpr double kFitWidth = 296.0;
constexpr double kFitHeight = 356.0;
constexpr float kMessageInset = 16.0f;

// Sheet space (origin lower left, y up) onto the screen.
struct SheetOnScreen {
    ImVec2 min;
    ImVec2 max;
    double scale = 1;
    // Measures y upwards from the bottom edge: with scale 0.5 and max.y 400, a sheet y of 100
    // lands at 350 on the screen.
    ImVec2 at(double x, double y) const {
        return ImVec2(min.x + static_cast<float>(x * scale), max.y - static_cast<float>(y * scale));
    }
};

// The matrix takes page space to sheet space, with a and b as the image of the x axis, c and d
// that of the y axis, and e and f as the shift.
ImVec2 map_point(const cos::Matrix& m, double x, double y, const SheetOnScreen& screen) {
    return screen.at(m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f);
}

void draw_placed_page(ImDrawList* draw, const print::PlacedPage& placed,
                      const SheetOnScreen& screen, const PrintPageSizes& page_sizes,
                      const PreviewPicture& picture, bool grayscale) {
    const cos::Rect& clip = placed.clip;
    // The corners run round the clip from lower left to upper left. A quad instead of an upright
    // rectangle keeps rotated placements right, and the texture corners below must follow the same
    // order.
    const std::array<ImVec2, 4> corners{
        map_point(placed.matrix, clip.x0, clip.y0, screen),
        map_point(placed.matrix, clip.x1, clip.y0, screen),
        map_point(placed.matrix, clip.x1, clip.y1, screen),
        map_point(placed.matrix, clip.x0, clip.y1, screen),
    };
    // The bounds test keeps the callback from being asked for a page without a size, and it also
    // covers the subscripts taken once a texture is there.
    const std::optional<ImTextureID> texture =
        placed.page < page_sizes.size() ? picture(placed.page) : std::nullopt;
    if (texture) {
        const double w = page_sizes[placed.page].first, h = page_sizes[placed.page].second;
        // Texture v grows downwards while page y grows upwards. On a page 792 high, y 792 gives v
        // 0 and y 0 gives v 1. A clip smaller than the page picks out just that part of the
        // picture.
        const auto uv = [&](double x, double y) {
            return ImVec2(static_cast<float>(x / w), static_cast<float>(1.0 - y / h));
        };
        const ImU32 tint = grayscale ? IM_COL32(235, 235, 235, 255) : IM_COL32_WHITE;
        draw->AddImageQuad(*texture, corners[0], corners[1], corners[2], corners[3],
                           uv(clip.x0, clip.y0), uv(clip.x1, clip.y0), uv(clip.x1, clip.y1),
                           uv(clip.x0, clip.y1), tint);
        return;
    }
    // Without a picture the page still shows its place on the sheet, as a light quad with its
    // number, counted from 1, in the middle.
    draw->AddQuadFilled(corners[0], corners[1], corners[2], corners[3],
                        IM_COL32(245, 245, 245, 255));
    draw->AddQuad(corners[0], corners[1], corners[2], corners[3], IM_COL32(180, 180, 180, 255),
                  0.5f);
    const std::string number = fmt::to_string(placed.page + 1);
    // The mean of the four corners is the middle of the quad however the page is turned.
    const ImVec2 centre((corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4.0f,
                        (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4.0f);
    ImFont* font = ImGui::GetFont();
    const ImVec2 size = font->CalcTextSizeA(11.0f, 1e9f, 0.0f, number.c_str());
    draw->AddText(font, 11.0f, ImVec2(centre.x - size.x / 2, centre.y - size.y / 2),
                  IM_COL32(120, 120, 120, 255), number.c_str());
}

void draw_sheet(ImDrawList* draw, const print::Sheet& sheet, ImVec2 area_min,
                const ThemePalette& palette, const PrintPageSizes& page_sizes,
                const PreviewPicture& picture, bool grayscale) {
    const double s = preview_sheet_scale(sheet.width, sheet.height);
    const ImVec2 size(static_cast<float>(sheet.width * s), static_cast<float>(sheet.height * s));
    const ImVec2 centre(area_min.x + kColumnWidth / 2, area_min.y + kAreaHeight / 2);
    SheetOnScreen screen{ImVec2(centre.x - size.x / 2, centre.y - size.y / 2),
                         ImVec2(centre.x + size.x / 2, centre.y + size.y / 2), s};
    draw->AddRectFilled(screen.min, screen.max, IM_COL32_WHITE);
    draw->AddRect(screen.min, screen.max, to_imgui(palette.border), 0.0f, 0, 1.0f);
    // A placement may reach beyond its sheet, so drawing is cut at the sheet's edges until the
    // matching PopClipRect. Borders and marks come after the pages to stay visible on top.
    draw->PushClipRect(screen.min, screen.max, true);
    for (const print::PlacedPage& placed : sheet.placements)
        draw_placed_page(draw, placed, screen, page_sizes, picture, grayscale);
    for (const cos::Rect& border : sheet.borders) {
        const ImVec2 a = screen.at(border.x0, border.y0), b = screen.at(border.x1, border.y1);
        // The vertical flip puts the corner with the larger sheet y higher on the screen, so the
        // upper left and lower right corners are sorted out again here.
        draw->AddRect(ImVec2(std::min(a.x, b.x), std::min(a.y, b.y)),
                      ImVec2(std::max(a.x, b.x), std::max(a.y, b.y)), IM_COL32_BLACK, 0.0f, 0,
                      0.6f);
    }
    for (const print::Segment& mark : sheet.marks)
        draw->AddLine(screen.at(mark.x0, mark.y0), screen.at(mark.x1, mark.y1), IM_COL32_BLACK,
                      0.6f);
    draw->PopClipRect();
}

void secondary_line(const std::string& text, const ThemePalette& palette) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_secondary));
    wrapped_text(text);
    ImGui::PopStyleColor();
}

}  // namespace

// The tighter side decides. For a 612 × 792 sheet, 296 / 612 is about 0.484 and 356 / 792 about
// 0.449, so the result is 0.449 and the height fills the box.
double preview_sheet_scale(double width, double height) {
    const double across = kFitWidth / width;
    const double down = kFitHeight / height;
    // std::min returns its first argument when the comparison fails, so a NaN in down drops out by
    // itself but a NaN in across would be returned. This test lets the other side decide then too.
    if (std::isnan(across)) return down;
    return std::min(across, down);
}

// The length of the transformed x axis does not change with rotation: a quarter turn at half size
// has a = 0 and b = 0.5 and gives 50.
double placement_percent(const print::PlacedPage& placed) {
    return std::hypot(placed.matrix.a, placed.matrix.b) * 100.0;
}

// The order matters to show_print_preview, which draws the first line in the normal text colour
// and the others in the secondary one.
std::vector<std::string> print_scale_lines(const print::Sheet& sheet) {
    if (sheet.placements.empty()) return {};
    const double percent = placement_percent(sheet.placements.front());
    std::vector<std::string> lines{
        fill_placeholders(tr("PDF scale: {scale}%"), {{"scale", fmt::format("{:.2f}", percent)}}),
        std::string(tr("Printer paper and scaling may differ. Check driver settings."))};
    // The tolerance keeps rounding noise in the matrix from raising the note: 100.004 passes as
    // full size, 99.9 does not.
    if (std::abs(percent - 100.0) > 0.01)
        lines.emplace_back(tr("Drawing scale changes. Use Actual size for full-scale plans."));
    return lines;
}

void show_sheet_navigation(std::size_t sheet_count, std::uint64_t& preview_sheet) {
    ImGui::BeginDisabled(preview_sheet == 0);
    // The index is unsigned, so a step below 0 would wrap to a huge value.
    if (ImGui::Button("\u2039##previous-sheet") && preview_sheet > 0) --preview_sheet;
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", imgui_text(tr("Previous sheet")).c_str());
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    const std::string label =
        sheet_count == 0
            ? std::string(tr("No sheets"))
            : fill_placeholders(tr("Sheet {s} of {n}"), {{"s", fmt::to_string(preview_sheet + 1)},
                                                         {"n", fmt::to_string(sheet_count)}});
    ImGui::TextUnformatted(imgui_text(label).c_str());
    ImGui::SameLine();
    // Adding 1 to the index avoids subtracting from a count of 0, which would wrap. With an index
    // past the end this button stays disabled, while the other can still step back.
    ImGui::BeginDisabled(preview_sheet + 1 >= sheet_count);
    if (ImGui::Button("\u203a##next-sheet") && preview_sheet + 1 < sheet_count) ++preview_sheet;
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", imgui_text(tr("Next sheet")).c_str());
}

void show_print_preview(PrintDialogState& state, const ThemePalette& palette,
                        const PrintSettingsResult& settings,
                        const std::vector<print::Sheet>& sheets, const PrintPageSizes& page_sizes,
                        const PreviewPicture& picture) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kColumnWidth);
    const ImVec2 area_min = ImGui::GetCursorScreenPos();
    // The dummy item claims the area in the window's layout, since draw list calls do not move the
    // cursor. The area's corner has to be read before it.
    ImGui::Dummy(ImVec2(kColumnWidth, kAreaHeight));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(area_min, ImVec2(area_min.x + kColumnWidth, area_min.y + kAreaHeight),
                        to_imgui(palette.hover_bg), 6.0f);
    if (!settings) {
        // The message is laid out inside the area already claimed, so the cursor is put back
        // afterwards to let the buttons follow below it.
        const ImVec2 keep = ImGui::GetCursorScreenPos();
        ImGui::SetCursorScreenPos(ImVec2(area_min.x + kMessageInset, area_min.y + kMessageInset));
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kColumnWidth - 2 * kMessageInset);
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_secondary));
        // The cut-and-stack refusal arrives as its English source and gets its translation here.
        wrapped_text(tr(settings.error()));
        ImGui::PopStyleColor();
        ImGui::PopTextWrapPos();
        ImGui::SetCursorScreenPos(keep);
    } else if (state.preview_sheet < sheets.size()) {
        draw_sheet(draw, sheets[state.preview_sheet], area_min, palette, page_sizes, picture,
                   state.grayscale);
    }
    show_sheet_navigation(sheets.size(), state.preview_sheet);
    // The buttons may just have moved the index, so it is tested and read again. The text below
    // then describes the new sheet, whose drawing follows on the next call.
    if (state.preview_sheet < sheets.size()) {
        const print::Sheet& sheet = sheets[state.preview_sheet];
        secondary_line(print_size_text(sheet.width, sheet.height, state.size_unit), palette);
        if (state.sizing == SizingMode::Size) {
            const std::vector<std::string> lines = print_scale_lines(sheet);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (i == 0)
                    wrapped_text(lines[i]);
                else
                    secondary_line(lines[i], palette);
            }
        }
    }
    ImGui::PopTextWrapPos();
}

}  // namespace ts::ui
