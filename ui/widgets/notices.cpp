/*
 * Draws two boxes at the bottom centre of the main viewport: the toast with the current notice,
 * and the progress box of a running job. The progress box leaves its height in the context's
 * memory, and the toast reads it there to sit above that box. Both ask for another repaint while
 * they have something to show, so time and animation go on without input. A click on Cancel
 * travels back as a return value and becomes a flag on the worker once the box is closed.
 */
#include "ui/widgets/notices.hpp"

#include <fmt/core.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "ui/i18n/translate.hpp"
#include "ui/toolkit/animation.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

// The box takes its size from its content, and NoFocusOnAppearing keeps a box that pops up from
// taking the keyboard focus from what the user is typing in.
constexpr ImGuiWindowFlags kBoxFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

// One key for the progress box that writes the height and the toast that reads it. It does not
// depend on the job.
ImGuiID progress_height_id() {
    static const ImGuiID id = memory_id("progress-notice-height");
    return id;
}

// Opens a box window on the top layer with its bottom centre at `anchor`.
bool begin_box(const char* name, ImVec2 anchor, Color32 fill, float rounding, ImVec2 padding,
               ImGuiWindowFlags extra_flags) {
    // The pivot (0.5, 1) puts the window's bottom centre on the anchor, so a taller box grows
    // upwards.
    ImGui::SetNextWindowPos(anchor, ImGuiCond_Always, ImVec2(0.5f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imgui(fill));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const bool open = ImGui::Begin(name, nullptr, kBoxFlags | extra_flags);
    // Begin has already used these values, so they are popped here and do not reach the content.
    // The caller must call End whatever this function returns.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    return open;
}

// The gap counts upwards from the bottom of the work area. For an area of 1000 by 700 at the
// origin, a gap of 28 gives (500, 672).
ImVec2 bottom_centre(float gap) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    return {viewport->WorkPos.x + viewport->WorkSize.x * 0.5f,
            viewport->WorkPos.y + viewport->WorkSize.y - gap};
}

void toast_body(const std::string& text, Color32 text_color, float width) {
    std::string storage;
    // The view may point into `storage`, which therefore has to live until the text is drawn.
    const std::string_view shown = text_for_imgui(text, storage);
    // The wrap position is measured from the window's left edge, so the cursor's own offset is
    // added to the width.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(text_color));
    wrapped_text(shown);
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
}

// Puts the percentage on the message's line, ending at `right_edge`: with an edge of 356 and a
// text 24 wide it starts at 332. The smaller font must be active before the text is measured, or
// the end would be off.
void progress_percent(float shown, Color32 text_color, float right_edge) {
    const std::string percent = fmt::format("{:.0f}%", shown * 100.0f);
    const ScopedFont font({12.0f, FontFamily::Medium});
    ImGui::SameLine(right_edge - ImGui::CalcTextSize(percent.c_str()).x);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(scale(text_color, 0.7f)));
    ImGui::TextUnformatted(percent.c_str());
    ImGui::PopStyleColor();
}

void progress_header(const ProgressNotice& notice, float shown, Color32 text_color,
                     float right_edge) {
    std::string storage;
    const std::string_view message = text_for_imgui(notice.message, storage);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(text_color));
    ImGui::TextUnformatted(message.data(), message.data() + message.size());
    ImGui::PopStyleColor();
    if (!notice.indeterminate) progress_percent(shown, text_color, right_edge);
}

// The bar just laid out, for assistive technology: a progress indicator
// named by the notice's message, with its percentage when one is known.
void record_bar(std::string_view message, std::optional<float> shown) {
    // Reads the last item's rectangle, so it has to be called right after the bar, before anything
    // else is laid out.
    WidgetFacts facts;
    facts.clickable = false;
    facts.focusable = false;
    if (shown) facts.value = fmt::format("{:.0f}", *shown * 100.0f);
    record_widget_in(*ImGui::GetCurrentWindow(), ImGui::GetID("progress-bar"),
                     ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), false,
                     WidgetRole::ProgressIndicator, message, std::move(facts));
}

// A third of the track in the accent, gliding from end to end and back
// every two seconds; without motion the whole track shows half lit.
void busy_bar(float width, const ThemePalette& palette, Color32 text_color, bool motion) {
    ImGui::Dummy(ImVec2(width, 6.0f));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(min, max, to_imgui(scale(text_color, 0.18f)), 3.0f);
    if (!motion) {
        list->AddRectFilled(min, max, to_imgui(scale(palette.accent, 0.5f)), 3.0f);
        return;
    }
    const float segment = width / 3.0f;
    const double t = ImGui::GetTime();
    // At t = 0 this is 0, at t = 1 it is 1 and at t = 2 it is 0 again. A width of 340 gives a
    // segment of 113.3 whose left edge travels 226.7, so it stops flush with the track's end.
    const float along = static_cast<float>(0.5 - 0.5 * std::cos(t * 3.14159265358979));
    const float left = min.x + (width - segment) * along;
    list->AddRectFilled(ImVec2(left, min.y), ImVec2(left + segment, max.y),
                        to_imgui(palette.accent), 3.0f);
}

void progress_bar(float shown, float width, const ThemePalette& palette, Color32 text_color,
                  bool motion) {
    ImGui::Dummy(ImVec2(width, 6.0f));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(min, max, to_imgui(scale(text_color, 0.18f)), 3.0f);
    const float fill_width = width * shown;
    // At half a point or less only the empty track shows.
    if (fill_width > 0.5f) {
        const ImVec2 fill_max(min.x + fill_width, max.y);
        list->AddRectFilled(min, fill_max, to_imgui(palette.accent), 3.0f);
        if (motion) {
            // A light band sweeps across the filled part at 160 points/s.
            const float t = static_cast<float>(ImGui::GetTime());
            // The band is three strips of 16, so it starts 48 left of the bar, out of sight, and
            // starts over when its left edge reaches the end of the fill. A fill of 112 makes a
            // path of 160, one sweep per second.
            const float x0 = min.x - 48.0f + std::fmod(t * 160.0f, fill_width + 48.0f);
            const Color32 bands[] = {{26, 26, 26, 26}, {56, 56, 56, 56}, {26, 26, 26, 26}};
            // Keeps the band off the unfilled track and off the area left of the bar.
            list->PushClipRect(min, fill_max, true);
            for (int i = 0; i < 3; ++i) {
                list->AddRectFilled(ImVec2(x0 + 16.0f * i, min.y),
                                    ImVec2(x0 + 16.0f * (i + 1), max.y), to_imgui(bands[i]));
            }
            list->PopClipRect();
        }
    }
}

bool progress_cancel_button(Color32 text_color, float right_edge) {
    const ScopedFont font({12.5f, FontFamily::Medium});
    const std::string_view label = tr("Cancel");
    std::string storage;
    // ImGui does not show what follows the two hashes, though it counts towards the button's id.
    // The measuring below leaves it out as well, or the button would be placed too far left.
    const std::string text = std::string(text_for_imgui(label, storage)) + "##progress-cancel";
    const float label_width = ImGui::CalcTextSize(text.c_str(), nullptr, true).x;
    // The same sum ImGui::Button uses for its own width, so the button's right side meets
    // `right_edge`.
    const float button_width = label_width + ImGui::GetStyle().FramePadding.x * 2;
    ImGui::SetCursorPosX(right_edge - button_width);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(text_color));
    const bool clicked = ImGui::Button(text.c_str());
    ImGui::PopStyleColor();
    return clicked;
}

// Returns whether Cancel was clicked.
bool progress_notice_body(const ProgressNotice& notice, float shown, float width,
                          const ThemePalette& palette, bool motion) {
    const Color32 text_color = notice_text_color(palette);
    // Taken before anything is drawn: the percentage and the Cancel button both align to this
    // position plus the width.
    const float left = ImGui::GetCursorPosX();
    // No vertical spacing, so the Dummies of 6 and 4 alone set the gaps between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f, 0.0f));
    progress_header(notice, shown, text_color, left + width);
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    if (notice.indeterminate)
        busy_bar(width, palette, text_color, motion);
    else
        progress_bar(shown, width, palette, text_color, motion);
    // Reports the job's real fraction, not the animated value that the bar is still moving
    // towards.
    record_bar(notice.message, notice.indeterminate
                                   ? std::nullopt
                                   : std::optional(progress_fraction(notice.fraction)));
    bool cancel = false;
    if (notice.cancellable) {
        ImGui::Dummy(ImVec2(0.0f, 4.0f));
        cancel = progress_cancel_button(text_color, left + width);
    }
    ImGui::PopStyleVar();
    return cancel;
}

}  // namespace

// The box is light on a dark theme and dark on a light one. The text colour below switches on the
// same flag, and the two must stay a contrasting pair.
Color32 notice_box_color(const ThemePalette& palette) {
    return palette.dark ? Color32{236, 236, 239, 255} : Color32{42, 42, 47, 255};
}

Color32 notice_text_color(const ThemePalette& palette) {
    return palette.dark ? Color32{34, 34, 38, 255} : Color32{255, 255, 255, 255};
}

// A window 400 wide gives 336 and one 1000 wide gives 560. The lower limit of 1 keeps the width
// positive in a window narrower than the margins.
float toast_text_width(float window_width) {
    return std::clamp(window_width - 64.0f, 1.0f, 560.0f);
}

float progress_content_width(float window_width) {
    return std::clamp(window_width - 64.0f, 160.0f, 340.0f);
}

// std::clamp would let NaN through, so it is caught first. Infinity also becomes 0, not 1.
float progress_fraction(float fraction) {
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
}

// A progress box 70 high gives 108: its own 28 from the bottom, its height, and 10 between the two
// boxes.
float toast_gap(float progress_notice_height) {
    return progress_notice_height > 0.0f ? progress_notice_height + 28.0f + 10.0f : 28.0f;
}

void notice_toast(NoticeState& state, bool progress_notice_shown, const RepaintAfter& repaint) {
    if (!state.notice) return;
    ImGuiContext* context = ImGui::GetCurrentContext();
    const double now = ImGui::GetTime();
    // The time counts from the first frame that draws the notice, not from when it was set, so a
    // late frame does not shorten it.
    if (state.notice_shown_at == 0.0) state.notice_shown_at = now;
    if (now - state.notice_shown_at > kNoticeSeconds) {
        // Returning here skips the repaint request, so an expired notice no longer keeps frames
        // coming.
        state.notice.reset();
        return;
    }
    float height = 0.0f;
    // The stored height outlives the progress box, so the flag decides whether it counts. If
    // nothing is stored yet, the height stays 0 and the toast takes the lowest place.
    if (progress_notice_shown) {
        if (const float* stored = memory_get<float>(context, progress_height_id()))
            height = *stored;
    }
    const ThemePalette palette = theme_palette(context);
    // NoInputs lets clicks pass through the toast to what lies under it.
    if (begin_box("toast", bottom_centre(toast_gap(height)), notice_box_color(palette), 8.0f,
                  ImVec2(16.0f, 10.0f), ImGuiWindowFlags_NoInputs)) {
        toast_body(*state.notice, notice_text_color(palette),
                   toast_text_width(ImGui::GetMainViewport()->WorkSize.x));
    }
    // ImGui wants an End for each Begin, even when Begin returned false, so it stands outside the
    // condition.
    ImGui::End();
    repaint(0.1);
}

void progress_notice_bar(std::string_view job, const std::optional<ProgressNotice>& notice,
                         OptimizationCancel* worker, const RepaintAfter& repaint) {
    if (!notice) return;
    ImGuiContext* context = ImGui::GetCurrentContext();
    // The job's own ids: another job's box in the same window neither
    // steers this bar's animation nor takes this box's Cancel click.
    const ImGuiID scope = memory_id(job);
    const float target = progress_fraction(notice->fraction);
    // An animation time of 0 in the style means no motion: the bar then jumps to its value, and
    // the sweep and the glide are left out.
    const bool motion = toolkit_style(context).animation_time > 0.0f;
    const float shown = animate_value(context, memory_id("progress-notice-bar", scope), target,
                                      motion ? 0.25f : 0.0f);
    const ThemePalette palette = theme_palette(context);
    bool cancel = false;
    if (begin_box("progress-notice", bottom_centre(28.0f), notice_box_color(palette), 10.0f,
                  ImVec2(16.0f, 12.0f), 0)) {
        ImGui::PushOverrideID(scope);
        cancel = progress_notice_body(*notice, shown,
                                      progress_content_width(ImGui::GetMainViewport()->WorkSize.x),
                                      palette, motion);
        ImGui::PopID();
        // Must be read before End, while this window is still the current one.
        memory_insert(context, progress_height_id(), ImGui::GetWindowHeight());
    }
    ImGui::End();
    repaint(0.033);
    if (cancel) request_optimization_cancel(worker);
}

// Only raises a flag under the worker's mutex and does not wait for the work to stop. A null
// worker, or one marked unusable, is left alone.
void request_optimization_cancel(OptimizationCancel* worker) {
    if (worker == nullptr) return;
    const std::lock_guard lock(worker->mutex);
    if (!worker->unusable) worker->cancel_requested = true;
}

}  // namespace ts::ui
