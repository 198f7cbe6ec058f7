/*
 * Draws the dialog that sets one page box by its four margins from the MediaBox, and turns OK into
 * a document edit. Each frame the body first refreshes stale margins, then draws the fields, the
 * preview and the buttons, which all work on one PageBoxesDialogState. Margins are held in points
 * in the order left, bottom, right, top; the unit affects only how they are shown and typed. A
 * button merely records the answer and asks the frame to close; the before_close hook then applies
 * the edit. A boxes_loaded_kind of 5, which is no box kind, means nothing is loaded yet.
 */
#include "ui/dialogs/page_boxes_dialog.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/session_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/dialog_title.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/redact_ui/redaction_geometry.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/formatting.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// The page's longer side takes 180 of the square's 200, which leaves at least 10 free on every
// side.
constexpr float kSquare = 200.0f;
constexpr float kPageSide = 180.0f;
constexpr float kFieldWidth = 110.0f;
constexpr float kRangeFieldWidth = 60.0f;
// By unit value, and the drop-down's order of those values. Unit names are
// the same in every language.
constexpr std::array<std::string_view, 4> kUnits = {"in", "mm", "cm", "pt"};
// These are indexes into kUnits: the list reads mm, cm, in, pt, and picking its first entry stores
// 1.
constexpr std::array<std::uint8_t, 4> kUnitList = {1, 2, 0, 3};
struct Listed {
    std::uint8_t kind;
    const char* name;
};
// The combo's order; the values are organize::BoxKind.
constexpr std::array<Listed, 5> kBoxes = {
    {{1, "CropBox"}, {3, "TrimBox"}, {2, "BleedBox"}, {4, "ArtBox"}, {0, "MediaBox"}}};

// A kind outside 1 to 4 gives the media box, so a stray value still yields a valid reference. The
// reference points into `boxes` and must not outlive it.
const organize::BoxRect& box_of(const organize::PageBoxes& boxes, std::uint8_t kind) {
    switch (kind) {
        case 1:
            return boxes.crop;
        case 2:
            return boxes.bleed;
        case 3:
            return boxes.trim;
        case 4:
            return boxes.art;
        default:
            return boxes.media;
    }
}

// Two decimals and never negative: 10.006 becomes 1000.6, rounds to 1001 and gives 10.01. std::max
// lets a NaN in its first argument through, so the test at the end is what turns NaN and infinity
// into 0.
double rounded(double value) {
    const double r = std::round(std::max(value, 0.0) * 100.0) / 100.0;
    return std::isfinite(r) ? r : 0.0;
}

const char* box_name(std::uint8_t kind) {
    for (const Listed& listed : kBoxes)
        if (listed.kind == kind) return listed.name;
    return "CropBox";
}

// One margin field. It edits a converted copy and writes `points` back only when the field reports
// a change, so drawing alone never alters the stored margin through a round trip between units.
void margin_row(std::string_view label, double& points, std::uint8_t unit) {
    grid_row_label(tr(label));
    // The unit indexes kUnits, so anything above 3 is treated as points.
    const std::uint8_t known = std::min<std::uint8_t>(unit, 3);
    double shown = points * unit_factor(known);
    const std::string format =
        "%." + std::to_string(decimals_needed(shown, 3)) + "f " + std::string(kUnits[known]);
    // The limits apply in the shown unit, not in points: 10000 in inches allows 720000 points.
    const double low = 0.0, high = 10000.0;
    ImGui::SetNextItemWidth(kFieldWidth);
    // Built from the untranslated label, so the field keeps its identity when the language
    // changes; "##" keeps ImGui from drawing the text.
    const std::string id = "##" + std::string(label);
    // The shown decimals follow the value, so they must not round a drag:
    // from a whole inch it would go by whole inches, not by its 0.01 step.
    if (ImGui::DragScalar(id.c_str(), ImGuiDataType_Double, &shown,
                          static_cast<float>(unit_drag_step(known)), &low, &high, format.c_str(),
                          ImGuiSliderFlags_AlwaysClamp | ImGuiSliderFlags_NoRoundToFormat))
        points = margin_in_points(shown, known);
}

// A page number field of the range row: whole numbers 1 to the page count.
bool range_number_field(const char* id, std::uint64_t& number, std::uint64_t page_count) {
    // The upper limit is at least 1 because std::clamp needs low <= high, which a page count of 0
    // would break.
    const std::uint64_t low = 1, high = std::max<std::uint64_t>(page_count, 1);
    number = std::clamp(number, low, high);
    ImGui::SetNextItemWidth(kRangeFieldWidth);
    // Taken after the first clamp, so pulling a stored number into range does not count as an edit
    // by the user.
    const std::uint64_t before = number;
    ImGui::DragScalar(id, ImGuiDataType_U64, &number, 0.25f, &low, &high, "%llu",
                      ImGuiSliderFlags_AlwaysClamp);
    // The toolkit leaves equal limits unclamped: one page is 1.
    number = std::clamp(number, low, high);
    return number != before;
}

// The rows inside the grid's table. A new box kind only changes boxes_kind here; its margins
// arrive with reload_box_margins on the next frame, while a new unit already applies to the margin
// rows below it.
void page_boxes_rows(PageBoxesDialogState& state, std::uint64_t current_page,
                     std::uint64_t page_count) {
    grid_row_label(tr("Box"));
    ImGui::SetNextItemWidth(kFieldWidth);
    if (ImGui::BeginCombo("##boxes-which", box_name(state.boxes_kind))) {
        for (const Listed& listed : kBoxes)
            if (ImGui::Selectable(listed.name, listed.kind == state.boxes_kind))
                state.boxes_kind = listed.kind;
        ImGui::EndCombo();
    }
    grid_row_label(tr("Units"));
    ImGui::SetNextItemWidth(kFieldWidth);
    const std::uint8_t unit = std::min<std::uint8_t>(state.boxes_unit, 3);
    if (ImGui::BeginCombo("##boxes-unit", std::string(kUnits[unit]).c_str())) {
        for (const std::uint8_t listed : kUnitList)
            if (ImGui::Selectable(std::string(kUnits[listed]).c_str(), listed == unit))
                state.boxes_unit = listed;
        ImGui::EndCombo();
    }
    // The rows run top, bottom, left, right, but the array is left, bottom, right, top, hence the
    // indexes 3, 1, 0, 2.
    margin_row("Top", state.boxes_margins[3], state.boxes_unit);
    margin_row("Bottom", state.boxes_margins[1], state.boxes_unit);
    margin_row("Left", state.boxes_margins[0], state.boxes_unit);
    margin_row("Right", state.boxes_margins[2], state.boxes_unit);
    grid_row_label("");
    // Clears only the dialog's own margins. Confirmed like that, they remove the box, unless it is
    // the MediaBox.
    if (fitted_button(tr("Set to zero"))) state.boxes_margins = {};
    grid_row_label(tr("Pages"));
    page_range_choice(state.boxes_pages, state.boxes_from, state.boxes_to, current_page,
                      page_count);
}

void page_boxes_grid(PageBoxesDialogState& state, std::uint64_t current_page,
                     std::uint64_t page_count) {
    // 12 points between the columns, 8 between the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6.0f, 4.0f));
    // ImGui takes the cell padding when the table begins, so the style is pushed before. EndTable
    // may only follow a BeginTable that returned true, while the pop must happen either way.
    if (ImGui::BeginTable("boxes-grid", 2, ImGuiTableFlags_SizingFixedFit)) {
        page_boxes_rows(state, current_page, page_count);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void page_boxes_picture(const organize::PageBoxes& boxes, const std::array<double, 4>& margins,
                        std::uint64_t current_page, const ThemePalette& palette) {
    // The position is read before Dummy moves the cursor on. Dummy reserves the square in the
    // layout, since drawing through the draw list takes up no space itself.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kSquare, kSquare));
    const BoxPreview preview = box_preview(boxes, margins, at.x, at.y);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 page_min(preview.page[0], preview.page[1]);
    const ImVec2 page_max(preview.page[2], preview.page[3]);
    draw->AddRectFilled(page_min, page_max, IM_COL32_WHITE);
    draw->AddRect(page_min, page_max, to_imgui(palette.border), 0.0f, 0, 1.0f);
    // There is no outline when the margins leave no area; the page and its caption are still
    // drawn.
    if (preview.box)
        draw->AddRect(ImVec2((*preview.box)[0], (*preview.box)[1]),
                      ImVec2((*preview.box)[2], (*preview.box)[3]), to_imgui(palette.accent), 0.0f,
                      0, 1.5f);
    const std::string caption =
        fill_placeholders(tr("Page {label}"), {{"label", std::to_string(current_page + 1)}});
    const FontId font{11.0f};
    // The measured width centres the caption under the page itself: half the width goes to each
    // side of the page's middle.
    const float width = text_size(font, caption).x;
    draw_text(draw, font, ImVec2((page_min.x + page_max.x - width) * 0.5f, page_max.y + 6.0f),
              to_imgui(palette.text_muted), caption);
}

}  // namespace

// There are 72 points to the inch, so 72 points give 1 in, 25.4 mm or 2.54 cm. Any other unit
// value counts as points.
double unit_factor(std::uint8_t unit) {
    switch (unit) {
        case 0:
            return 1.0 / 72.0;
        case 1:
            return 25.4 / 72.0;
        case 2:
            return 2.54 / 72.0;
        default:
            return 1.0;
    }
}

double unit_drag_step(std::uint8_t unit) { return unit == 0 || unit == 2 ? 0.01 : 0.5; }

void page_range_choice(std::uint8_t& choice, std::uint64_t& from, std::uint64_t& to,
                       std::uint64_t current_page, std::uint64_t page_count) {
    ImGui::BeginGroup();
    if (themed_radio_button(tr("All"), choice == 0).clicked) choice = 0;
    const std::string current =
        fill_placeholders(tr("Current page ({n})"), {{"n", std::to_string(current_page + 1)}});
    if (themed_radio_button(current, choice == 1).clicked) choice = 1;
    // Outside a range the fields offer the whole document.
    std::uint64_t first = choice == 2 ? from : 1;
    std::uint64_t last = choice == 2 ? to : std::max<std::uint64_t>(page_count, 1);
    // One sentence with the fields in it, so a translation puts them where
    // its grammar has them; its radio button chooses the range.
    bool picked = false;
    bool edited = false;
    // The callbacks hold references to `edited`, `first` and `last`, so the row must be drawn
    // before this function returns.
    const auto number = [&edited, page_count](const char* id, std::uint64_t& value) {
        return RowControl{kRangeFieldWidth, [&edited, id, &value, page_count] {
                              // The field call stands left of the ||, so the second field is still
                              // drawn after the first one was edited.
                              edited = range_number_field(id, value, page_count) || edited;
                          }};
    };
    const SentenceField fields[] = {{"from", number("##boxes-from", first)},
                                    {"to", number("##boxes-to", last)}};
    const std::vector<RowControl> row =
        sentence_controls(tr("From {from} to {to}"), fields, [&](std::string_view lead) {
            return radio_control(lead, choice == 2, [&picked] { picked = true; });
        });
    wrapping_row(row, row.size());
    // Read only after wrapping_row has run the controls. The numbers are put in order here:
    // dragging the first of 3 to 7 up to 9 stores 7 to 9.
    if (picked || edited) {
        choice = 2;
        from = std::min(first, last);
        to = std::max(first, last);
    }
    ImGui::EndGroup();
}

// Divides by the factor that margin_row multiplies with: 25.4 in millimetres gives 72 points. The
// finite test comes first, so NaN and infinity end as 0.
double margin_in_points(double shown, std::uint8_t unit) {
    const double points = shown / unit_factor(unit);
    return std::isfinite(points) ? std::max(points, 0.0) : 0.0;
}

// The result is left, bottom, right, top, with y upwards as in the PDF. In a 612 by 792 MediaBox,
// the box 10.004, 20, 600, 780 gives 10, 20, 12, 12. An edge outside the MediaBox gives 0.
std::array<double, 4> box_margins(const organize::PageBoxes& boxes, std::uint8_t kind) {
    if (kind == 0) return {};
    const organize::BoxRect& media = boxes.media;
    const organize::BoxRect& box = box_of(boxes, kind);
    return {rounded(box.x0 - media.x0), rounded(box.y0 - media.y0), rounded(media.x1 - box.x1),
            rounded(media.y1 - box.y1)};
}

void reload_box_margins(PageBoxesDialogState& state, std::uint8_t unit_preference,
                        std::uint64_t current_page, const std::vector<organize::PageBoxes>& boxes) {
    // Done before the load below overwrites the 5, so the preference is taken at opening and a
    // later choice of unit in the dialog survives a change of box or page.
    if (state.boxes_loaded_kind == 5) state.boxes_unit = unit_preference;
    const bool stale = state.boxes_loaded_kind == 5 ||
                       state.boxes_loaded_kind != state.boxes_kind ||
                       state.boxes_loaded_page != current_page;
    // Margins that match the loaded page and kind are left alone, which is what keeps the user's
    // edits from frame to frame. With no such page, nothing is recorded as loaded, so the next
    // call tries again.
    if (!stale || current_page >= boxes.size()) return;
    state.boxes_margins = box_margins(boxes[current_page], state.boxes_kind);
    state.boxes_loaded_page = current_page;
    state.boxes_loaded_kind = state.boxes_kind;
}

BoxPreview box_preview(const organize::PageBoxes& boxes, const std::array<double, 4>& margins,
                       float origin_x, float origin_y) {
    // A side counts as at least 1 point, so an empty or reversed media box cannot cause a division
    // by zero below.
    const double w = std::max(boxes.media.x1 - boxes.media.x0, 1.0);
    const double h = std::max(boxes.media.y1 - boxes.media.y0, 1.0);
    // One scale for both directions keeps the proportions. For 595 by 842 it is 180 / 842, so the
    // page is about 127.2 wide and 180 high.
    const double s = kPageSide / std::max(w, h);
    const float x0 = origin_x + static_cast<float>((kSquare - w * s) * 0.5);
    const float y0 = origin_y + static_cast<float>((kSquare - h * s) * 0.5);
    BoxPreview preview{{x0, y0, x0 + static_cast<float>(w * s), y0 + static_cast<float>(h * s)},
                       std::nullopt};
    const auto [left, bottom, right, top] = margins;
    // Screen y grows downwards, so the top margin is added to the smaller y and the bottom margin
    // is taken from the larger one.
    const std::array<float, 4> box = {preview.page[0] + static_cast<float>(left * s),
                                      preview.page[1] + static_cast<float>(top * s),
                                      preview.page[2] - static_cast<float>(right * s),
                                      preview.page[3] - static_cast<float>(bottom * s)};
    // Strictly greater: margins that add up to exactly the page's width or height give no box.
    if (box[2] > box[0] && box[3] > box[1]) preview.box = box;
    return preview;
}

void page_boxes_body(PageBoxesDialogState& state, std::uint8_t unit_preference,
                     std::uint64_t current_page, const std::vector<organize::PageBoxes>& boxes,
                     DialogFrame& frame, const ThemePalette& palette) {
    // Must come first, so the fields and the picture show the margins of the current page and box
    // kind in this same frame.
    reload_box_margins(state, unit_preference, current_page, boxes);
    const std::uint64_t page_count = std::max<std::uint64_t>(boxes.size(), 1);
    page_boxes_grid(state, current_page, page_count);
    vertical_gap(16.0f);
    if (current_page < boxes.size())
        page_boxes_picture(boxes[current_page], state.boxes_margins, current_page, palette);
    vertical_gap(12.0f);
    const std::string ok(tr("OK")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{ok, true}, {cancel, false}};
    const auto clicked = right_to_left_buttons(buttons);
    if (!clicked) return;
    // Index 0 is OK by its place in `buttons`. Cancel stores false, so closing then changes
    // nothing.
    state.confirmed = *clicked == 0;
    frame.close_requested = true;
}

namespace {

void page_boxes_dialog(PageBoxesDialogState& state, const AreaScope& scope, DialogFrame& frame,
                       ShellContext& context) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    const engine::Session* session = tab ? session_of(scope.documents, tab->document_id) : nullptr;
    // Without an open document there is nothing to measure, so the dialog closes with `confirmed`
    // untouched.
    if (!session) {
        frame.close_requested = true;
        return;
    }
    const ThemePalette palette = theme_palette(context.imgui());
    dialog_title("Set Page Boxes", palette);
    page_boxes_body(state, scope.settings.units, tab->view.current_page,
                    engine::page_boxes(*session), frame, palette);
}

void set_confirmed_boxes(PageBoxesDialogState& boxes, const AreaScope& scope, DialogFrame&) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    // The exchange stands first so the flag is cleared even when no tab is active; a leftover OK
    // cannot take effect at a later closing.
    if (!std::exchange(boxes.confirmed, false) || !tab) return;
    const engine::Session* session = session_of(scope.documents, tab->document_id);
    const std::uint64_t page_count = session ? session_pages(*session).size() : 0;
    engine::edits::SetPageBoxes edit;
    constexpr std::array kChoices = {PageChoice::Kind::All, PageChoice::Kind::Current,
                                     PageChoice::Kind::Range};
    // The stored choice indexes kChoices: 0 all, 1 current, 2 or more the range.
    const PageChoice choice{kChoices[std::min<std::size_t>(boxes.boxes_pages, 2)],
                            boxes.boxes_from, boxes.boxes_to};
    edit.pages = selected_page_indices(choice, tab->view.current_page, page_count);
    // An empty range changes nothing (an edit without pages would mean all).
    if (edit.pages.empty()) return;
    edit.box = static_cast<organize::BoxKind>(std::min<std::uint8_t>(boxes.boxes_kind, 4));
    // An exact comparison is enough: box_margins, margin_in_points and "Set to zero" all produce a
    // true 0.0.
    const bool zero = std::ranges::all_of(boxes.boxes_margins, [](double m) { return m == 0.0; });
    // No margins take the box away, except the media box, which every page
    // must keep.
    if (zero && edit.box != organize::BoxKind::MediaBox) {
        edit.change.kind = organize::BoxChange::Kind::Remove;
    } else {
        edit.change.kind = organize::BoxChange::Kind::Margins;
        edit.change.values = boxes.boxes_margins;
    }
    apply_edit(scope.edit_scope(), std::move(edit));
    // Marks the margins as not loaded, so the next reload reads them from the document again and
    // takes the unit preference anew.
    boxes.boxes_loaded_kind = 5;
}

constexpr DialogEntry<PageBoxesDialogState> kPageBoxesDialogs[] = {
    {.kind = Dialog::PageBoxes, .draw = page_boxes_dialog, .before_close = set_confirmed_boxes},
};

}  // namespace

// The span refers to a constant with static storage, so it stays valid for the whole run.
std::span<const DialogEntry<PageBoxesDialogState>> page_boxes_dialogs() {
    return kPageBoxesDialogs;
}

}  // namespace ts::ui
