/*
 * Shows how a header and footer, a watermark or a background will sit on a page. Layout and
 * painting are separate: decoration_sketch turns the settings into rectangles, texts and a fill in
 * screen coordinates, and decoration_preview paints them with ImGui over white paper or the page's
 * picture. Page measures are multiplied by one scale, which fits the longer page side to the
 * preview. Fills and watermark colours are premultiplied by their opacity, which the painting
 * relies on.
 */
#include "ui/dialogs/decoration_preview.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "base/white_space.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kSketchGrey{160, 160, 160, 255};
constexpr float kFileNameSize = 10.0f;
constexpr float kBackgroundFileInset = 6.0f;

std::uint8_t channel_of(double c) {
    // NaN would pass through std::clamp and leave lround without a defined result, so a channel
    // that is not finite counts as 0. Otherwise 0.5 gives 127.5 and rounds to 128.
    const double limited = std::isfinite(c) ? std::clamp(c, 0.0, 1.0) : 0.0;
    return static_cast<std::uint8_t>(std::lround(limited * 255.0));
}

// Each channel times the opacity, premultiplied as the overlays keep colours.
std::uint8_t faded(double channel, double opacity) {
    // Adding 0.5 before the cast, which truncates, rounds to the nearest value: 255 at opacity 0.5
    // gives 128. The opacity itself is not limited, so the product is clamped before it becomes a
    // byte.
    const double value = channel * opacity + 0.5;
    return static_cast<std::uint8_t>(std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 255.0));
}

Color32 faded_colour(const std::array<double, 3>& rgb, double opacity) {
    // The alpha is 255 faded in the same way, so no channel exceeds it, as a premultiplied colour
    // requires. White at half opacity is 128 in all four.
    return {faded(channel_of(rgb[0]), opacity), faded(channel_of(rgb[1]), opacity),
            faded(channel_of(rgb[2]), opacity), faded(255, opacity)};
}

std::string without_placeholder_marks(std::string text) {
    // The marks go and what they enclose stays: "<<1>>" becomes "1". The search resumes where the
    // mark was cut out, so marks directly after one another are found too.
    for (const std::string_view mark : {"<<", ">>"})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.erase(at, 2);
    return text;
}

SketchText text_centred_at(std::string text, float size, ImVec2 centre, Color32 colour) {
    // Measured before the text is moved into the result.
    const ImVec2 extent = text_size(FontId{size}, text);
    return {std::move(text), size, ImVec2(centre.x - extent.x / 2, centre.y - extent.y / 2), 0.0f,
            colour};
}

void header_footer_sketch(const HeaderFooterState& state, const ImRect& p, float v,
                          DecorationSketch& sketch) {
    const auto [top, bottom, left, right] = state.margins;
    // Small text is held at 5 pixels, so it can look larger against the page than it will be: size
    // 10 at scale 0.2 would be 2 pixels and is drawn at 5.
    const float size = std::max(static_cast<float>(state.font_size) * v, 5.0f);
    const Color32 colour{channel_of(state.colour[0]), channel_of(state.colour[1]),
                         channel_of(state.colour[2]), 255};
    for (std::size_t i = 0; i < state.texts.size(); ++i) {
        // A blank text adds no entry, so positions in the sketch's texts do not match positions in
        // the settings.
        if (base::trim_white_space(state.texts[i]).empty()) continue;
        std::string shown = without_placeholder_marks(state.texts[i]);
        const ImVec2 extent = text_size(FontId{size}, shown);
        // The first three texts lie along the top margin and later ones along the bottom; the
        // remainder by three picks left, centre or right. Index 5 is therefore bottom right. The
        // margin gives the middle line of the text, and half its height is taken off when it is
        // stored.
        const float y = i < 3 ? p.Min.y + static_cast<float>(top) * v
                              : p.Max.y - static_cast<float>(bottom) * v;
        float x = 0;
        switch (i % 3) {
            case 0:
                x = p.Min.x + static_cast<float>(left) * v;
                break;
            case 1:
                x = p.GetCenter().x - extent.x / 2;
                break;
            default:
                // The text's width is taken off as well, so that its end, not its start, meets the
                // right margin.
                x = p.Max.x - static_cast<float>(right) * v - extent.x;
                break;
        }
        sketch.texts.push_back({std::move(shown), size, ImVec2(x, y - extent.y / 2), 0.0f, colour});
    }
}

void watermark_sketch(const MarksDialogState& marks, const ImRect& p, float v,
                      DecorationSketch& sketch) {
    const edit::WatermarkSettings& watermark = marks.watermark;
    // A positive vertical offset moves the mark up, while screen y grows downwards, hence the
    // subtraction.
    const ImVec2 centre(p.GetCenter().x + static_cast<float>(watermark.offset_x) * v,
                        p.GetCenter().y - static_cast<float>(watermark.offset_y) * v);
    // A file choice without a loaded source goes on to the text sketch.
    if (marks.from_file && marks.source) {
        // This is half the side of the square frame. On a page drawn 100 by 140, scale 0.5 gives
        // 25, a frame of 50 by 50; scale 1 spans the shorter side.
        const float s =
            static_cast<float>(watermark.scale) * std::min(p.GetWidth(), p.GetHeight()) * 0.5f;
        sketch.file_frames.emplace_back(ImVec2(centre.x - s, centre.y - s),
                                        ImVec2(centre.x + s, centre.y + s));
        sketch.texts.push_back(
            text_centred_at(marks.source->name, kFileNameSize, centre, kSketchGrey));
        return;
    }
    const std::string_view text = base::trim_white_space(watermark.text);
    std::string shown(text.empty() ? std::string_view("CONFIDENTIAL") : text);
    const float size = watermark_sketch_size(watermark, shown, p, v);
    const ImVec2 extent = text_size(FontId{size}, shown);
    const float hx = extent.x / 2, hy = extent.y / 2;
    // Negated because screen y points down: a positive rotation turns the text counter-clockwise
    // on screen.
    const float angle = -static_cast<float>(watermark.rotation) * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    // Painting turns the text about its top left corner, so the corner is placed where the turned
    // text has its middle on the centre. With half extents 40 and 10 and a rotation of 90 degrees,
    // it lies 10 left of the centre and 40 below.
    const ImVec2 corner(centre.x - (hx * c - hy * s), centre.y - (hx * s + hy * c));
    sketch.texts.push_back(
        {std::move(shown), size, corner, angle, faded_colour(watermark.color, watermark.opacity)});
}

void background_sketch(const MarksDialogState& marks, const ImRect& p, DecorationSketch& sketch) {
    if (marks.from_file && marks.source) {
        ImRect frame = p;
        frame.Expand(-kBackgroundFileInset);
        sketch.file_frames.push_back(frame);
        sketch.texts.push_back(
            text_centred_at(marks.source->name, kFileNameSize, p.GetCenter(), kSketchGrey));
        return;
    }
    // An opacity that is not finite counts as full here; passed on to faded_colour it would make
    // the fill invisible.
    const double opacity = std::isfinite(marks.background.opacity) ? marks.background.opacity : 1.0;
    sketch.page_fill = faded_colour(marks.background.color, opacity);
}

// The paper a background fill (premultiplied) leaves under the page's
// content: the fill over white.
ImU32 paper_under(Color32 fill) {
    const auto over_white = [&](std::uint8_t channel) {
        // The channel is already multiplied by its opacity, so white only adds what the alpha
        // leaves. Red at half opacity, (128, 0, 0, 128), gives (255, 127, 127).
        return static_cast<std::uint8_t>(std::min(255, 255 - fill.a + channel));
    };
    return to_imgui(Color32{over_white(fill.r), over_white(fill.g), over_white(fill.b), 255});
}

// Draws the text, then turns the vertices it added about its corner.
void paint_sketch_text(ImDrawList* list, const SketchText& text) {
    // Vertices from this index on belong to this text. Taken before drawing, it keeps the turn
    // below from moving anything drawn earlier.
    const int first = list->VtxBuffer.Size;
    draw_text(list, FontId{text.size}, text.corner, to_imgui(text.colour), text.text);
    ImGui::LogRenderedText(&text.corner, text.text.data(), text.text.data() + text.text.size());
    if (text.angle == 0.0f) return;
    const float c = std::cos(text.angle), s = std::sin(text.angle);
    for (int i = first; i < list->VtxBuffer.Size; ++i) {
        ImVec2& pos = list->VtxBuffer[i].pos;
        const float dx = pos.x - text.corner.x, dy = pos.y - text.corner.y;
        pos = ImVec2(text.corner.x + dx * c - dy * s, text.corner.y + dx * s + dy * c);
    }
}

}  // namespace

float watermark_sketch_size(const edit::WatermarkSettings& watermark, std::string_view shown,
                            const ImRect& page, float scale) {
    // A set font size follows the page scale with no upper limit; the bounds 6 and 80 apply to the
    // automatic size.
    if (watermark.font_size > 0)
        return std::max(static_cast<float>(watermark.font_size) * scale, 5.0f);
    // The size is chosen so that size × 0.55 × length equals half the page's diagonal. Twelve
    // letters on a page drawn 90 by 120 give 75 / 6.6, about 11.4. The length is in bytes, so text
    // outside ASCII comes out smaller, and at least 1 avoids dividing by zero.
    const float n = static_cast<float>(std::max<std::size_t>(shown.size(), 1));
    return std::clamp(std::hypot(page.GetWidth(), page.GetHeight()) * 0.5f / (n * 0.55f), 6.0f,
                      80.0f);
}

DecorationSketch decoration_sketch(const MarksDialogState& marks, std::uint8_t kind,
                                   float page_width, float page_height, ImVec2 area) {
    // Sides that are not finite, zero or negative become 1, which keeps the scale below finite and
    // the page rectangle in order.
    const float w = std::isfinite(page_width) ? std::max(page_width, 1.0f) : 1.0f;
    const float h = std::isfinite(page_height) ? std::max(page_height, 1.0f) : 1.0f;
    // The longer side takes the full preview length and the shorter one follows in proportion.
    const float v = kDecorationPageSide / std::max(w, h);
    const ImVec2 centre(area.x + kDecorationArea / 2, area.y + kDecorationArea / 2);
    DecorationSketch sketch;
    sketch.page = ImRect(ImVec2(centre.x - w * v / 2, centre.y - h * v / 2),
                         ImVec2(centre.x + w * v / 2, centre.y + h * v / 2));
    switch (kind) {
        case 0:
            header_footer_sketch(marks.header_footer, sketch.page, v, sketch);
            break;
        case 1:
            watermark_sketch(marks, sketch.page, v, sketch);
            break;
        default:
            background_sketch(marks, sketch.page, sketch);
            break;
    }
    return sketch;
}

void decoration_preview(const MarksDialogState& marks, std::uint8_t kind, float page_width,
                        float page_height, std::optional<ImTextureID> picture,
                        const std::vector<std::string>& captions, Color32 outline,
                        Color32 caption_colour) {
    // Read before the dummy item moves the cursor on; the sketch and the clip rectangle both start
    // from this point.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kDecorationArea, kDecorationArea));
    const DecorationSketch sketch = decoration_sketch(marks, kind, page_width, page_height, at);
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(sketch.page.Min, sketch.page.Max, IM_COL32_WHITE);
    // A background lies under the page's content: over the page's picture
    // it takes the white paper's place (the picture times the paper's
    // colour); painted over it, it hid the page.
    if (picture) {
        const ImU32 paper = sketch.page_fill ? paper_under(*sketch.page_fill) : IM_COL32_WHITE;
        list->AddImage(*picture, sketch.page.Min, sketch.page.Max, ImVec2(0, 0), ImVec2(1, 1),
                       paper);
    }
    list->AddRect(sketch.page.Min, sketch.page.Max, to_imgui(outline), 0.0f, 0, 1.0f);
    // With a picture the fill has already gone into its tint, so it is painted directly only when
    // there is none.
    if (sketch.page_fill && !picture)
        list->AddRectFilled(sketch.page.Min, sketch.page.Max, to_imgui(*sketch.page_fill));
    for (const ImRect& frame : sketch.file_frames)
        list->AddRect(frame.Min, frame.Max, to_imgui(kSketchGrey), 0.0f, 0, 1.0f);
    // Long, turned or shifted text can run past the page; it is cut at the preview square, within
    // any clip already set.
    ImGui::PushClipRect(at, ImVec2(at.x + kDecorationArea, at.y + kDecorationArea), true);
    for (const SketchText& text : sketch.texts) paint_sketch_text(list, text);
    ImGui::PopClipRect();
    // The group makes the captions one item for the caller's layout.
    ImGui::BeginGroup();
    for (const std::string& caption : captions) card_text(caption, FontId{}, caption_colour);
    ImGui::EndGroup();
}

}  // namespace ts::ui
