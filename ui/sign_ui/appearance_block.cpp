/*
 * Draws the appearance settings of one pending signature and writes the user's choices straight
 * into it. signature_appearance_block runs the parts from top to bottom, so the preview is painted
 * before the controls are handled and shows a click on them from the next frame on.
 * appearance_preview_layout only does arithmetic on rectangles, which lets it be tested without a
 * frame; appearance_preview paints what it returns. A press of the image button is only noted in
 * the shared sign state, and no picture is loaded here.
 */
#include "ui/sign_ui/appearance_block.hpp"

#include <algorithm>
#include <cfloat>
#include <iterator>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/fill_sign/signature_paint.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/sign_ui/appearance_choice.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

// Kept free on each side of the inner area's centre, so the graphic or large name and the text
// lines stand 12 apart.
constexpr float kAppearanceHalfGap = 6.0f;
constexpr FontId kLargeNameFont{22.0f};
constexpr FontId kAppearanceLineFont{11.0f};
// The same in both themes, because the preview's paper stays light in the dark theme too.
constexpr ImU32 kAppearanceInk = IM_COL32(32, 32, 32, 255);

// Text wrapped at `wrap` pixels and centred vertically in `area`, starting
// at its left edge.
void draw_centred_wrapped(ImDrawList* list, FontId id, const ImRect& area, ImU32 colour,
                          std::string_view text) {
    const FontRef ref = font_for(ImGui::GetCurrentContext(), id);
    if (ref.font == nullptr || text.empty() || area.GetWidth() <= 0.0f) return;
    std::string storage;
    const std::string_view shown = text_for_imgui(text, storage);
    const float wrap = area.GetWidth();
    const WrappedLines wrapped = wrap_text(text, wrap, ref.font, ref.size);
    // Half the wrapped height above the centre: a centre of 48 and a height of 26 start the text
    // at 35. Text taller than the area starts above it, and the caller's clip rectangle cuts it.
    const ImVec2 at(area.Min.x, area.GetCenter().y - wrapped.size.y / 2.0f);
    paint_wrapped_text(list, ref.font, ref.size, at, colour, text, wrapped);
    // Read out by the toolkit's log like any label.
    ImGui::LogRenderedText(&at, shown.data(), shown.data() + shown.size());
}

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // Tests the text so far and not the position, so empty lines at the front leave no blank
        // line: "" and "A" give just "A".
        if (!text.empty()) text.push_back('\n');
        text.append(line);
    }
    return text;
}

void appearance_preview(SignScope& scope, const PendingSignature& pending,
                        std::string_view display_name, const sign::SignatureLabels& labels,
                        const ThemePalette& palette) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // At least 22 pixels, so that after the inset of 10 on both sides the inner rectangle is still
    // 2 wide and not turned inside out.
    const float width = std::max(ImGui::GetContentRegionAvail().x, 2.0f * kAppearanceInset + 2.0f);
    const ImRect box(origin, ImVec2(origin.x + width, origin.y + kAppearancePreviewHeight));
    // Takes the space before the visibility test, so the controls below keep their places when the
    // preview is scrolled out of view and the function returns early.
    ImGui::ItemSize(box);
    if (!ImGui::ItemAdd(box, ImGui::GetID("##appearance-preview"))) return;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImU32 paper = palette.dark ? IM_COL32(244, 244, 244, 255) : IM_COL32(255, 255, 255, 255);
    list->AddRectFilled(box.Min, box.Max, paper, 4.0f);
    list->AddRect(box.Min, box.Max, styled(palette.border), 4.0f, 0, 1.0f);

    const std::vector<std::string> lines = appearance_preview_lines(
        pending, display_name, labels, engine::signing_time_now(scope.documents.engine));
    const std::optional<SignGraphic> graphic =
        chosen_graphic(pending.graphic, scope.saved_signature);
    const AppearancePreviewLayout layout =
        appearance_preview_layout(box, graphic.has_value(), !lines.empty(), pending.show_name);
    list->PushClipRect(layout.inner.Min, layout.inner.Max, true);
    // The layout does not depend on the shell: without one the graphic's place simply stays empty.
    // The texture is kept in the sign state, not in this call, so that it can serve later frames.
    if (graphic && layout.graphic && scope.shell != nullptr)
        paint_signature_graphic(list, *layout.graphic, *graphic, scope.sign.preview_texture,
                                *scope.shell);
    if (layout.large_name)
        draw_centred_wrapped(list, kLargeNameFont, *layout.large_name, kAppearanceInk,
                             display_name);
    // Runs from lines_left to the inner right edge: the right half when something stands on the
    // left, else the full width.
    const ImRect text_area(ImVec2(layout.lines_left, layout.inner.Min.y), layout.inner.Max);
    draw_centred_wrapped(list, kAppearanceLineFont, text_area, kAppearanceInk, joined_lines(lines));
    list->PopClipRect();
}

}  // namespace

AppearancePreviewLayout appearance_preview_layout(const ImRect& box, bool has_graphic,
                                                  bool has_lines, bool show_name) {
    AppearancePreviewLayout layout;
    layout.inner = ImRect(ImVec2(box.Min.x + kAppearanceInset, box.Min.y + kAppearanceInset),
                          ImVec2(box.Max.x - kAppearanceInset, box.Max.y - kAppearanceInset));
    const ImRect& inner = layout.inner;
    // A box 400 wide has an inner width of 380, so each half gets 190 - 6 = 184. The lower bound
    // of 0 keeps a very narrow box from giving a negative width.
    const float half_width = std::max(inner.GetWidth() / 2.0f - kAppearanceHalfGap, 0.0f);
    const ImRect left_half(inner.Min, ImVec2(inner.Min.x + half_width, inner.Max.y));
    if (has_graphic)
        layout.graphic = has_lines ? left_half : inner;
    else if (show_name)
        layout.large_name = left_half;
    // A graphic leaves the left half only when there are lines to put beside it, while the large
    // name keeps to the left half even without lines. A graphic wins over the large name, so the
    // two are never both set.
    const bool left_taken = layout.large_name || (layout.graphic && has_lines);
    layout.lines_left = left_taken ? inner.GetCenter().x + kAppearanceHalfGap : inner.Min.x;
    return layout;
}

void appearance_show_checkboxes(PendingSignature& pending) {
    // The pointers lead into `pending`, so a tick changes the signature at once. The English text
    // serves both as translation key and as ID.
    const std::pair<std::string_view, bool*> flags[] = {
        {"Name", &pending.show_name},
        {"Date", &pending.show_date},
        {"Reason", &pending.show_reason},
        {"Location", &pending.show_location},
        {"Distinguished name", &pending.show_distinguished_name},
        {"Labels", &pending.show_labels},
    };
    // Three a row, so that the row fits the dialog in longer languages too.
    for (std::size_t i = 0; i < std::size(flags); ++i) {
        const auto& [label, value] = flags[i];
        if (i % 3 != 0) ImGui::SameLine(0.0f, 16.0f);
        // Scoped by the untranslated text, so two boxes stay distinct even if a language gives
        // them the same label.
        ImGui::PushID(label.data(), label.data() + label.size());
        add_themed_checkbox(tr(label), *value);
        ImGui::PopID();
    }
}

bool appearance_graphic_ui(PendingSignature& pending, bool fill_sign_saved) {
    using Kind = SignatureGraphicChoice::Kind;
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    card_label(tr("Graphic"), FontId{}, palette.text_primary);
    // The fresh choice drops a picture held by the earlier one, but pending.imported_image is left
    // alone, so "Image" can be chosen again without a new import.
    if (themed_radio_button(tr("Signer's name"), pending.graphic.kind == Kind::Name).clicked)
        pending.graphic = SignatureGraphicChoice{};
    ImGui::SameLine();
    ImGui::BeginDisabled(!fill_sign_saved);
    // What the choice needs is tested again along with the click, so it does not rest on the
    // disabled look alone. For the image below, that test also guards the dereference of the
    // optional.
    if (themed_radio_button(tr("Fill & Sign signature"), pending.graphic.kind == Kind::FillSign)
            .clicked &&
        fill_sign_saved)
        pending.graphic = SignatureGraphicChoice{Kind::FillSign, {}};
    ImGui::EndDisabled();
    ImGui::SameLine();
    const bool have_image = pending.imported_image.has_value();
    ImGui::BeginDisabled(!have_image);
    if (themed_radio_button(tr("Image"), pending.graphic.kind == Kind::Image).clicked && have_image)
        pending.graphic = SignatureGraphicChoice{Kind::Image, *pending.imported_image};
    ImGui::EndDisabled();
    return dialog_button(tr("Choose image…"), false).clicked;
}

void signature_appearance_block(SignScope& scope, PendingSignature& pending,
                                std::string_view display_name) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    card_label(tr("Appearance"), semibold_font(12.5f), palette.text_primary);
    const LanguageLabels labels = interface_signature_labels();
    appearance_preview(scope, pending, display_name, labels.labels, palette);
    // The note concerns the labels alone, so it goes away when they are unticked, and the controls
    // below move up by its height.
    if (labels.fell_back && pending.show_labels)
        card_text(tr("The labels are in English: the signature's font can't draw them in "
                     "this language."),
                  FontId{}, palette.text_muted);
    appearance_show_checkboxes(pending);
    // Only ever set here: a frame without a press leaves an earlier request standing.
    if (appearance_graphic_ui(pending, scope.saved_signature.has_value()))
        scope.sign.image_pick_requested = true;
}

}  // namespace ts::ui
