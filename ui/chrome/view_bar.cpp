/*
 * Draws the rail's column of view controls anew each frame and applies clicks and typed values to
 * the tab. The entry point measures the room left, picks the fullest set of controls that fits,
 * moves the cursor so that the column ends at the area's foot, and draws downwards. This holds
 * while the height sum matches what is drawn, so a new or resized control must change both. Text
 * being typed outlives the frame elsewhere: the page text in the tab, the zoom draft in the
 * toolkit's memory under an id derived from the field's.
 */
#include "ui/chrome/view_bar.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <utility>

#include "ui/canvas/navigation.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/chrome/page_display.hpp"
#include "ui/chrome/view_changes.hpp"
#include "ui/chrome/view_keys.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/chrome/zoom_steps.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/sized_font.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

constexpr float kLargeButton = 32.0f;
constexpr float kSmallButton = 30.0f;
constexpr float kGap = 6.0f;
constexpr FontId kZoomFont{12.0f, FontFamily::Medium};
constexpr FontId kCountFont{11.0f, FontFamily::Proportional};
constexpr FontId kPageFont{12.0f, FontFamily::Medium};
const ImVec2 kPagePadding{2.0f, 4.0f};
constexpr float kPageFieldRadius = 5.0f;

// The bar's fixed keys; "−" is U+2212.
constexpr Shortcut kZoomOutKey{"\u2212", true, false, false};
// The bar uses these keys for its tooltips and does not listen for them itself.
constexpr Shortcut kZoomInKey{"+", true, false, false};
constexpr Shortcut kRotateKey{"+", true, true, false};
constexpr Shortcut kNextViewKey{"]", true, false, false};
constexpr Shortcut kPreviousViewKey{"[", true, false, false};

// The height of one line of a text field in the font.
float field_line_height(FontId id) {
    const FontRef ref = font_for(ImGui::GetCurrentContext(), id);
    // When the lookup yields no font, the height comes from the first font in ImGui's atlas.
    return ref.font ? ref.size : ImGui::GetIO().Fonts->Fonts[0]->FontSize;
}

// Moves just the cursor, so the item of that width must be drawn straight after. In an area 36
// points wide a 30-point button shifts by 3; an item wider than the area would shift left of it,
// so the shift stops at 0.
void centre_next(float width) {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() +
                         std::max(0.0f, (ImGui::GetContentRegionAvail().x - width) * 0.5f));
}

std::string key_text(const Shortcut& key) { return shortcut_text(ImGui::GetCurrentContext(), key); }

std::string with_key(std::string_view source, const Shortcut& key) {
    return fill_placeholders(tr(source), {{"key", key_text(key)}});
}

bool bar_button(std::string_view icon, float size, const std::string& tooltip) {
    centre_next(size);
    return icon_button(icon, size, false, tooltip).clicked;
}

void hover_text(std::string_view source) {
    if (ImGui::IsItemHovered()) hover_tooltip(tr(source));
}

// The text the page field shows when it is not being typed in.
std::string current_page_text(const DocumentTab& tab, std::span<const PageInfo> pages) {
    // A page number past the end of the list passes no label instead of reading outside the span.
    const std::uint64_t page = tab.view.current_page;
    return page_label_text(tab.view,
                           page < pages.size() ? std::optional(pages[page].label) : std::nullopt);
}

// Rewrites the focused field's text and selects all of it.
struct FieldRefill {
    bool pending = false;
    std::string text;
};

// ImGui edits its own copy of a focused field's text, so new text has to enter through this
// callback, which runs each frame while the field is active. The pending flag makes the refill
// happen once; otherwise it would undo every key typed. The selection is set last because
// inserting and deleting move the cursor and reset it.
int refill_field(ImGuiInputTextCallbackData* data) {
    auto* refill = static_cast<FieldRefill*>(data->UserData);
    if (!refill->pending || data->EventFlag != ImGuiInputTextFlags_CallbackAlways) return 0;
    refill->pending = false;
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, refill->text.data(), refill->text.data() + refill->text.size());
    data->SelectionStart = 0;
    data->SelectionEnd = data->CursorPos = data->BufTextLen;
    return 0;
}

void page_field(const ViewBarInputs& in) {
    DocumentTab& tab = in.tab;
    // Cleared even without focus, so that an old request cannot overwrite what is typed after a
    // later click.
    const bool reset = std::exchange(tab.page_text_reset, false);
    // Known before the field is drawn, which lets the code below ask whether it already has the
    // focus.
    const ImGuiID id = page_input_id(tab.document_id);
    const bool focused = ImGui::GetActiveID() == id;
    FieldRefill refill;
    if (focused) {
        refill = {reset, tab.page_input_text};
    } else {
        // Without focus the text follows the current page every frame. With focus it is left
        // alone, or the typing would be lost.
        tab.page_input_text = current_page_text(tab, in.pages);
    }

    const SizedFont font(kPageFont);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, kPagePadding);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, kPageFieldRadius);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, to_imgui(in.field_fill));
    ImGui::PushStyleColor(ImGuiCol_Border, to_imgui(in.frame_stroke));
    const float width = kPageFieldWidth + 2.0f * kPagePadding.x;
    centre_next(width);
    ImGui::SetNextItemWidth(width);
    // The field's id is the document's, so each document keeps its own state.
    ImGui::PushOverrideID(id);
    ImGui::InputText("", &tab.page_input_text, ImGuiInputTextFlags_CallbackAlways, refill_field,
                     &refill);
    ImGui::PopID();
    // Has to be read before another item is submitted, since ImGui answers for the last one.
    const bool deactivated = ImGui::IsItemDeactivated();
    hover_text("Current page - type a page number or label (such as iv) and press Enter");
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);

    if (deactivated) {
        // Losing the focus in another way, such as by a click elsewhere, does not go to the typed
        // page.
        if (enter_pressed()) {
            // The labels are gathered only when a page is typed.
            std::vector<std::string> labels;
            labels.reserve(in.pages.size());
            for (const PageInfo& page : in.pages) labels.push_back(page.label);
            // Hands over a copy, which stays valid whatever the call does to the tab that holds
            // the text.
            go_to_typed_page(tab, std::string(tab.page_input_text), labels);
        }
        // Comes after the jump so that it shows the page reached. It also clears text that led
        // nowhere: with ten pages, 99 typed on the seventh shows 7 again.
        tab.page_input_text = current_page_text(tab, in.pages);
    }
}

void page_count_label(const ViewBarInputs& in) {
    const std::string count = std::to_string(in.page_count);
    centre_next(text_size(kCountFont, count).x);
    font_label(kCountFont, in.muted_text, count);
}

void zoom_field(const ViewBarInputs& in) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    ViewState& view = in.tab.view;
    ImGui::PushID("zoom-input");
    // Made inside the pushed id with the field's own label, so it equals the id InputText gets
    // below. The draft is stored under an id derived from it.
    const ImGuiID field_id = ImGui::GetID("");
    const ImGuiID draft_id = memory_id("draft", field_id);
    const std::string* draft = memory_get<std::string>(context, draft_id);
    // A draft from the frame before wins over the zoom, so a zoom change does not rewrite a field
    // being typed in. Without one, the text follows the zoom.
    std::string text = draft ? *draft : zoom_percent_text(view.zoom);

    const SizedFont font(kZoomFont);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    // In the text colour, and as wide as its text while not typed in, so
    // that it reads as the zoom centred under the buttons.
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_Text));
    // The width is needed before the field exists this frame, so focus is read from the active id:
    // 36 points while typing, else the text's width plus 2, up to 36.
    const float width = ImGui::GetActiveID() == field_id
                            ? kZoomFieldWidth
                            : std::min(kZoomFieldWidth, ImGui::CalcTextSize(text.c_str()).x + 2.0f);
    centre_next(width);
    ImGui::SetNextItemWidth(width);
    ImGui::InputText("", &text, ImGuiInputTextFlags_AutoSelectAll);
    const bool active = ImGui::IsItemActive();
    const bool deactivated = ImGui::IsItemDeactivated();
    hover_text("Zoom - type a percentage and press Enter");
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
    ImGui::PopID();

    // The draft lives as long as the focus. On the frame that ends it, the draft goes, but the
    // local text still holds what was typed for the line after.
    if (active) {
        memory_insert(context, draft_id, text);
    } else {
        memory_erase(context, draft_id);
    }
    if (deactivated && enter_pressed()) apply_typed_zoom(view, text);
}

// Previous or next view; disabled while its list is empty.
void history_button(ViewState& view, bool forward) {
    // Taken before the click is handled, because a step takes an entry from one list and adds the
    // page it leaves to the other.
    const bool empty = (forward ? view.forward_history : view.back_history).empty();
    const Shortcut& key = forward ? kNextViewKey : kPreviousViewKey;
    const std::string tooltip =
        std::string(tr(forward ? "Next view" : "Previous view")) + " (" + key_text(key) + ")";
    ImGui::BeginDisabled(empty);
    // Sideways, unlike the page steps' up and down.
    const bool clicked =
        bar_button(forward ? "chevron-right" : "chevron-left", kSmallButton, tooltip);
    ImGui::EndDisabled();
    if (clicked) step_view_history(view, forward);
}

// The "Page display" button and its popup, which toggles on the button.
void page_display_button(const ViewBarInputs& in) {
    const ViewState& view = in.tab.view;
    const std::string tooltip =
        fill_placeholders(tr("Page display: {layout}"),
                          {{"layout", tr(view.two_up ? "Two-page view" : "Single page")}});
    centre_next(kLargeButton);
    const Response r =
        icon_button(view.two_up ? "columns-2" : "file-text", kLargeButton, false, tooltip);
    const ImGuiID popup_id = ImGui::GetID("page-display-menu");
    ImGuiStorage* storage = ImGui::GetStateStorage();
    // Pressing the mouse outside an open popup makes ImGui close it, so by the time the click is
    // handled the popup looks closed and would open again. Whether it was open is therefore noted
    // at the press and kept in the window's storage until the click.
    const ImGuiID open_at_press = ImHashStr("open-at-press", 0, popup_id);
    if (r.hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        // Each press on the button overwrites the note, so one left by a press released elsewhere
        // cannot mislead the next click.
        storage->SetBool(open_at_press, ImGui::IsPopupOpen(popup_id, 0));
    }
    // The note is cleared as it is read. If the popup was open at the press, this click leaves it
    // closed.
    if (r.clicked && !std::exchange(*storage->GetBoolRef(open_at_press), false)) {
        ImGui::OpenPopupEx(popup_id);
    }
    // Beside the button, towards the middle of the window.
    const bool open_left = r.rect.Min.x > ImGui::GetIO().DisplaySize.x * 0.5f;
    // The pivot puts the popup's lower corner at this point, so it grows upwards from the button's
    // foot, to the left or to the right. A button ending at x 40 in the left half gets its popup
    // at 46. The position is set as the popup appears, not on every frame.
    ImGui::SetNextWindowPos(open_left ? ImVec2(r.rect.Min.x - 6.0f, r.rect.Max.y)
                                      : ImVec2(r.rect.Max.x + 6.0f, r.rect.Max.y),
                            ImGuiCond_Appearing, ImVec2(open_left ? 1.0f : 0.0f, 1.0f));
    if (ImGui::BeginPopupEx(popup_id, ImGuiWindowFlags_AlwaysAutoResize |
                                          ImGuiWindowFlags_NoTitleBar |
                                          ImGuiWindowFlags_NoSavedSettings)) {
        // The menu returns a view, so the output gets a string of its own. With nothing chosen it
        // stays empty.
        if (const auto chosen = page_display_menu(in.tab)) in.command_out = std::string(*chosen);
        ImGui::EndPopup();
    }
}

}  // namespace

float view_bar_height(ViewBarItems items) {
    const float history = items.history ? 2.0f * (kSmallButton + kViewBarSpacing) : 0.0f;
    const float rotate = items.rotate_and_display ? 2.0f * (kLargeButton + kViewBarSpacing) : 0.0f;
    const float steps =
        items.page_steps ? 2.0f * kSmallButton + kGap + 3.0f * kViewBarSpacing : 0.0f;
    // The six fixed items have five gaps between them, and each optional group brings a gap for
    // every item it adds. With a 13-point font and a count label of no height, the fixed part is
    // 96 + 13 + 0 + 13 + 8 + 10 = 140; history adds 64, rotation and display 68, page steps 72,
    // which makes 344 in full.
    return 3.0f * kLargeButton + field_line_height(kZoomFont) + text_size(kCountFont, "0").y +
           field_line_height(kPageFont) + 2.0f * kPagePadding.y + 5.0f * kViewBarSpacing + history +
           rotate + steps;
}

// Tries the sets from fullest to smallest and takes the first that fits, an exact fit included.
// With the full column at 344 points, 343 drops the history steps (280), 279 also rotation and
// display (212), and 211 also the page steps. That last set is returned untested and may be taller
// than the height given.
ViewBarItems view_bar_items_within(float height) {
    for (const ViewBarItems items :
         {ViewBarItems{true, true, true}, ViewBarItems{false, true, true},
          ViewBarItems{false, false, true}}) {
        if (view_bar_height(items) <= height) return items;
    }
    return {false, false, false};
}

void view_bar(const ViewBarInputs& in) {
    // Cleared before anything is drawn, so that a command from the frame before is not reported
    // again.
    in.command_out.reset();
    ViewState& view = in.tab.view;
    const float room = ImGui::GetContentRegionAvail().y;
    const ViewBarItems items = view_bar_items_within(room);
    // The column stands on the area's foot: when even the fewest controls
    // are taller than the area, the topmost are the ones cut off, under the
    // rail's buttons.
    const float top = ImGui::GetCursorPosY() + room - view_bar_height(items);
    // With 684 points of room, a column of 344 starts 340 below the cursor.
    ImGui::SetCursorPosY(top);
    // Has to cover every item of the column, because the height sum counts gaps of this size. The
    // horizontal spacing keeps the style's value.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing,
                        ImVec2(ImGui::GetStyle().ItemSpacing.x, kViewBarSpacing));

    // Top to bottom; the column ends at the bottom of the area.
    page_field(in);
    page_count_label(in);
    if (items.history) {
        history_button(view, false);
        history_button(view, true);
    }
    if (items.page_steps) {
        if (bar_button("chevron-up", kSmallButton, std::string(tr("Previous page")))) {
            step_page(view, false);
        }
        if (bar_button("chevron-down", kSmallButton, std::string(tr("Next page")))) {
            step_page(view, true);
        }
        // An item in its own right, so it brings a spacing too: the third one counted for the page
        // steps.
        ImGui::Dummy(ImVec2(0.0f, kGap));
    }
    zoom_field(in);
    if (bar_button(view.zoom_mode == ZoomMode::FitWidth ? "maximize" : "maximize-2", kLargeButton,
                   std::string(tr("Toggle fit page / fit width")))) {
        toggle_fit(view);
    }
    if (items.rotate_and_display) {
        if (bar_button("rotate-cw", kLargeButton,
                       with_key("Rotate view clockwise ({key})", kRotateKey))) {
            rotate_view(view, 90);
        }
        page_display_button(in);
    }
    if (bar_button("zoom-in", kLargeButton, with_key("Zoom in ({key})", kZoomInKey))) {
        zoom_step(in.tab, true);
    }
    if (bar_button("zoom-out", kLargeButton, with_key("Zoom out ({key})", kZoomOutKey))) {
        zoom_step(in.tab, false);
    }
    ImGui::PopStyleVar();
}

// Rebuilds the id as the field does, so it must be called in the bar's window at the same level of
// the id stack; elsewhere it looks up a different id. Copy the text to keep it, since the bar's
// next draw replaces or drops the draft.
const std::string* zoom_field_draft() {
    ImGui::PushID("zoom-input");
    const ImGuiID field_id = ImGui::GetID("");
    ImGui::PopID();
    return memory_get<std::string>(ImGui::GetCurrentContext(), memory_id("draft", field_id));
}

}  // namespace ts::ui
