/*
 * Draws the print dialog's column of options and its footer buttons with Dear ImGui, anew in each
 * frame. The column is worked through from top to bottom and its controls write straight into the
 * shared PrintDialogState, so a later row already sees what an earlier one changed in the same
 * frame. Paper and sizing mode are tied together: picking the label paper switches to label mode,
 * and picking label mode selects that paper. An empty `printer` means saving as PDF or, while
 * printers are still being searched for and nothing was picked, a choice still open. The footer
 * reads the same state without changing it.
 */
#include "ui/print_ui/print_options.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "print/paper.hpp"
#include "print/print_handoff.hpp"
#include "ui/i18n/composed_labels.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/print_ui/print_settings.hpp"
#include "ui/print_ui/printer_papers.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/sized_font.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

// Measured from the column's left edge and independent of the window's width. Text wrapping, the
// wrapping rows and the room for the printer drop-down are all worked out from it, so they break
// at the same edge.
constexpr float kOptionsWidth = 470.0f;
constexpr float kGridColumnGap = 10.0f;
constexpr float kGridRowGap = 8.0f;
constexpr std::string_view kSaveAsPdf = "Save as PDF";
constexpr std::string_view kLookingForPrinters = "Looking for printers\u2026";

// One entry of a drop-down. The text is the untranslated string; print_combo passes it through tr
// when it draws, so these tables can be compile-time constants.
template <typename Value>
struct PrintChoice {
    Value value;
    std::string_view text;
};

constexpr std::array<PrintChoice<print::PageSubset>, 3> kSubsets{{
    {print::PageSubset::All, "All pages in range"},
    {print::PageSubset::Odd, "Odd pages only"},
    {print::PageSubset::Even, "Even pages only"},
}};
// The value type has to be exactly that of the state field, since print_combo deduces one Value
// from both the field and the table.
constexpr std::array<PrintChoice<std::uint64_t>, 5> kPerSheet{
    {{2, "2"}, {4, "4"}, {6, "6"}, {9, "9"}, {16, "16"}}};
constexpr std::array<PrintChoice<print::PageOrder>, 5> kOrders{{
    {print::PageOrder::Horizontal, "Horizontal"},
    {print::PageOrder::HorizontalReversed, "Horizontal reversed"},
    {print::PageOrder::Vertical, "Vertical"},
    {print::PageOrder::VerticalReversed, "Vertical reversed"},
    {print::PageOrder::CutAndStack, "Cut and stack"},
}};
constexpr std::array<PrintChoice<print::BookletSubset>, 3> kBookletSubsets{{
    {print::BookletSubset::BothSides, "Both sides"},
    {print::BookletSubset::FrontOnly, "Front side only"},
    {print::BookletSubset::BackOnly, "Back side only"},
}};
constexpr std::array<PrintChoice<print::Binding>, 2> kBindings{
    {{print::Binding::Left, "Left"}, {print::Binding::Right, "Right"}}};
constexpr std::array<PrintChoice<print::AnnotationPrint>, 4> kContents{{
    {print::AnnotationPrint::DocumentOnly, "Document"},
    {print::AnnotationPrint::DocumentAndMarkups, "Document and markups"},
    {print::AnnotationPrint::DocumentAndStamps, "Document and stamps"},
    {print::AnnotationPrint::FormFieldsOnly, "Form fields only"},
}};
constexpr std::array<PrintChoice<TwoSided>, 3> kTwoSided{{
    {TwoSided::Off, "Off"},
    {TwoSided::LongEdge, "Flip on long edge"},
    {TwoSided::ShortEdge, "Flip on short edge"},
}};
// These doubles are compared with ==, which works because advanced_section first rounds the stored
// resolution to a whole number.
constexpr std::array<PrintChoice<double>, 3> kResolutions{
    {{150, "150 dpi"}, {300, "300 dpi"}, {600, "600 dpi"}}};
// sizing_buttons casts the index of a name to SizingMode, so the order here has to follow the
// values of that enum.
constexpr std::array<std::string_view, 5> kSizingNames = {"Size", "Poster", "Multiple", "Booklet",
                                                          "Label"};

// Joins the translated text and a fixed id, as in "Save as PDF##save-pdf". ImGui hides what
// follows "##" but still hashes it into the item's id.
std::string choice_label(std::string_view text, std::string_view id) {
    return fmt::format("{}##{}", tr(text), id);
}

// A combo box over the choices; the shown text is the current value's, or
// `fallback` when none matches.
template <typename Value, std::size_t N>
void print_combo(const char* id, float width, Value& value,
                 const std::array<PrintChoice<Value>, N>& choices, std::string_view fallback = {}) {
    // The fallback is shown as it is given, so a caller passes it translated already. The text is
    // settled before the list is drawn, so a new pick appears in the closed box from the next
    // frame.
    std::string shown(fallback);
    for (const PrintChoice<Value>& choice : choices)
        if (choice.value == value) shown = std::string(tr(choice.text));
    ImGui::SetNextItemWidth(width);
    // EndCombo belongs only to an open list, hence the early return while the list is closed.
    if (!fitted_combo(id, shown)) return;
    // Each entry in its own id scope: the combo's id begins with "##", and
    // as a suffix of their text it would make "###...", one id for them all.
    for (std::size_t i = 0; i < N; ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(imgui_label(tr(choices[i].text)).c_str(), choices[i].value == value))
            value = choices[i].value;
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

// Leaves the cursor on the same line for the control that follows. The alignment lowers the text
// to the baseline of a framed control; without it the label would sit too high beside a drop-down
// or field.
void option_label(std::string_view text) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr(text)).c_str());
    ImGui::SameLine();
}

// Expects text that is translated already, unlike option_label, which translates its own.
void print_note(std::string_view text, const ThemePalette& palette) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_secondary));
    wrapped_text(text);
    ImGui::PopStyleColor();
}

// The toolkit's own radio button; only "Selected pages" and "Custom scale:"
// are themed.
template <typename Value>
void radio(std::string_view text, Value& field, Value value) {
    // The field itself is the group's memory: buttons that share a field and differ in `value`
    // exclude each other, and a click is what writes to it.
    if (ImGui::RadioButton(imgui_label(tr(text)).c_str(), field == value)) field = value;
}

// "Orientation:" and its three choices, the choices under the first where
// a longer translation would pass the options' column.
void orientation_row(print::Orientation& orientation) {
    // Each place() call gets the width of the item drawn right after it, because the row has to
    // decide on a line break before that item exists. A width that is too small would let the item
    // run past the column.
    ControlRow row(kOptionsWidth, RowWrap::UnderSecond);
    const std::string label(tr("Orientation:"));
    row.place(label_width(label));
    ImGui::TextUnformatted(imgui_text(label).c_str());
    for (const auto& [text, value] :
         {std::pair{"Auto portrait/landscape", print::Orientation::Auto},
          std::pair{"Portrait", print::Orientation::Portrait},
          std::pair{"Landscape", print::Orientation::Landscape}}) {
        const std::string shown(tr(text));
        // This is the width ImGui gives a radio button: a square as high as a frame, the inner
        // spacing, then the label. With a frame of 20, a spacing of 4 and a label of 60 that makes
        // 84.
        row.place(ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x +
                  label_width(shown));
        if (ImGui::RadioButton(imgui_label(shown).c_str(), orientation == value))
            orientation = value;
    }
}

bool browser_chosen(const PrintDialogState& state) {
    return state.printer && *state.printer == kBrowserPrinter;
}

// The "Looking for printers" case is the exact counterpart of footer_saves_pdf: with no printer
// set, one of the two holds, so the drop-down and the footer button agree on whether a PDF will be
// saved.
std::string shown_printer(const PrintDialogState& state) {
    if (state.printer) return printer_display_name(*state.printer);
    if (state.searching_printers && !state.printer_chosen)
        return std::string(tr(kLookingForPrinters));
    return std::string(tr(kSaveAsPdf));
}

void printer_combo(PrintDialogState& state, float width) {
    // Compared with the value after the list has been drawn, so that the follow-up work is done
    // once, on a real change, whichever entry caused it.
    const std::optional<std::string> before = state.printer;
    ImGui::SetNextItemWidth(width);
    if (fitted_combo("##printer", shown_printer(state))) {
        if (state.searching_printers)
            ImGui::TextDisabled("%s", imgui_text(tr(kLookingForPrinters)).c_str());
        for (std::size_t i = 0; i < state.printers.size(); ++i) {
            const PrinterEntry& entry = state.printers[i];
            std::string text = printer_display_name(entry.name);
            // The mark is only added to the shown text; the state stores entry.name. A default
            // printer "Office" reads "Office (default)", while the browser entry is left unmarked.
            if (entry.is_default && entry.name != kBrowserPrinter)
                text = fill_placeholders(tr("{name} (default)"), {{"name", text}});
            // The index keeps the ids apart even when two printers have the same display name.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(imgui_label(text).c_str(), state.printer == entry.name) &&
                state.printer != entry.name)
                state.printer = entry.name;
            ImGui::PopID();
        }
        if (ImGui::Selectable(imgui_label(choice_label(kSaveAsPdf, "save-pdf")).c_str(),
                              !state.printer)) {
            state.printer.reset();
            // Set here as well as below, because picking this entry while `printer` is already
            // empty changes nothing that the comparison could notice. During the search this is
            // what turns the open choice into a decision to save as PDF.
            state.printer_chosen = true;
        }
        ImGui::EndCombo();
    }
    // A preferences error and an opened driver settings view belong to the former printer, so
    // neither may outlive the switch to another one.
    if (state.printer != before) {
        state.printer_chosen = true;
        state.show_driver_settings = false;
        state.preferences_error.reset();
    }
}

void properties_button(PrintDialogState& state, bool browser) {
    // Saving as PDF and printing through the browser have no driver preferences to open.
    ImGui::BeginDisabled(!state.printer || browser);
    const bool clicked = ImGui::Button(imgui_label(tr("Properties\u2026")).c_str());
    ImGui::EndDisabled();
    // The last item is still the button here. The flag lets the tooltip appear on the greyed
    // button too, where ImGui would otherwise report no hovering.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s",
                          std::string(tr("Opens the printer driver's preferences. They are saved "
                                         "for every print from this computer; the copies, "
                                         "two-sided, grayscale and paper chosen here still "
                                         "apply."))
                              .c_str());
    // The second test guards the dereference below.
    if (!clicked || !state.printer) return;
    // Success clears an earlier error. A failure is kept as text in the state, and
    // show_print_options prints it further down in the same frame, until a later success or a
    // change of printer removes it.
    if (auto shown = print::show_printer_preferences(*state.printer))
        state.preferences_error.reset();
    else
        state.preferences_error = print::print_error_text(shown.error());
}

void paper_combo(PrintDialogState& state) {
    const std::uint64_t before = state.paper;
    // An index beyond the table is shown as the first paper, but the state keeps it until the user
    // picks an entry.
    const std::size_t shown = state.paper < print::kPaperSizes.size() ? state.paper : 0;
    ImGui::SetNextItemWidth(260.0f);
    if (fitted_combo("##paper", tr(print::kPaperSizes[shown].name))) {
        // Papers the printer doesn't offer are skipped without renumbering, so the state holds an
        // index into kPaperSizes and not a position in the visible list. If only papers 0 and 3
        // are offered, the second line stores 3.
        for (std::size_t i = 0; i < print::kPaperSizes.size(); ++i)
            if (printer_offers_paper(state, i) &&
                ImGui::Selectable(imgui_label(tr(print::kPaperSizes[i].name)).c_str(),
                                  i == state.paper))
                state.paper = i;
        ImGui::EndCombo();
    }
    // Acts on the change to the label paper, not on its being selected. Otherwise label mode would
    // be forced again in every frame, and the user could not choose another mode while keeping
    // that paper.
    if (before != kLabelPaper && state.paper == kLabelPaper) {
        state.sizing = SizingMode::Label;
        state.preview_sheet = 0;
    }
}

// Sets one page per sheet at 100 % on the paper of the page's size.
void match_page_button(PrintDialogState& state, const std::string& text,
                       std::optional<std::size_t> paper) {
    // Without a paper of matching size the button is greyed, and the test of `paper` beside the
    // click guards the dereference.
    ImGui::BeginDisabled(!paper);
    if (ImGui::Button(imgui_label(text).c_str()) && paper) {
        state.paper = *paper;
        state.sizing = SizingMode::Size;
        state.scaling = print::Scaling::ActualSize;
        state.orientation = print::Orientation::Auto;
        state.preview_sheet = 0;
    }
    ImGui::EndDisabled();
}

void current_page_row(PrintDialogState& state, const PrintPageSizes& page_sizes) {
    // No row for an empty document or a page index beyond its end; the lookup below relies on
    // this.
    if (state.current_page >= page_sizes.size()) return;
    const auto [width, height] = page_sizes[state.current_page];
    const std::string size = fill_placeholders(
        tr("PDF page: {size}"), {{"size", print_size_text(width, height, state.size_unit)}});
    const std::string match(tr("Match page at 100%"));
    const std::optional<std::size_t> paper = print::paper_for_size(width, height);
    // The row needs the widths before it draws, so the button is given as a measured width and a
    // callback. The callback refers to local variables, which live until wrapping_row has
    // returned.
    const RowControl row[] = {
        label_control(size),
        {toolkit_button_width(match), [&] { match_page_button(state, match, paper); }},
    };
    // The row starts at the column's left edge; the button goes below the
    // size where the two do not fit in the column.
    wrapping_row(row, 1, kOptionsWidth);
}

void pages_rows(PrintDialogState& state, std::uint64_t page_count) {
    // The line ends in a field: its radio buttons share the field's baseline.
    ImGui::AlignTextToFramePadding();
    radio("All", state.pages, PagesToPrint::All);
    ImGui::SameLine();
    radio("Current page", state.pages, PagesToPrint::CurrentPage);
    ImGui::SameLine();
    radio("Pages", state.pages, PagesToPrint::Range);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(110.0f);
    ImGui::BeginDisabled(state.pages != PagesToPrint::Range);
    // Shows the full range as an example of what to type: "1-12" for a document of twelve pages.
    const std::string hint = fmt::format("1-{}", page_count);
    ImGui::InputTextWithHint("##print-range", hint.c_str(), &state.range_text);
    if (ImGui::IsItemActive()) state.pages = PagesToPrint::Range;
    ImGui::EndDisabled();
    // Offered only while pages are selected, with their number in the text, such as "Selected
    // pages (3)".
    if (!state.selected_pages.empty()) {
        const std::string text =
            fmt::format("{} ({})", tr("Selected pages"), state.selected_pages.size());
        if (themed_radio_button(text, state.pages == PagesToPrint::SelectedPages).clicked)
            state.pages = PagesToPrint::SelectedPages;
    }
    option_label("More options:");
    print_combo("##subset", 150.0f, state.subset, kSubsets);
    ImGui::SameLine();
    add_themed_checkbox(tr("Reverse pages"), state.reverse);
}

void sizing_buttons(PrintDialogState& state) {
    for (std::size_t i = 0; i < kSizingNames.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        // Relies on kSizingNames being in the order of the enum.
        const auto mode = static_cast<SizingMode>(i);
        ImGui::PushID(static_cast<int>(i));
        // The context lets a translation tell these short names, such as "Size" or "Label", from
        // the same words used elsewhere.
        if (toggle_text_button(tr_ctx("print mode", kSizingNames[i]), state.sizing == mode).clicked) {
            state.sizing = mode;
            // The sheets depend on the mode, so the preview goes back to the first one instead of
            // keeping an index from the former layout.
            state.preview_sheet = 0;
            // The other half of the link in paper_combo. Leaving label mode doesn't restore the
            // earlier paper.
            if (mode == SizingMode::Label) state.paper = kLabelPaper;
        }
        ImGui::PopID();
    }
}

// Serves points as well as percentages; the unit is only in `format`, where "%%" prints one
// percent sign. The clamp flag applies the limits to typed numbers too, which a plain drag field
// would let through.
void percent_field(const char* id, double& value, double low, double high, const char* format) {
    ImGui::SetNextItemWidth(90.0f);
    ImGui::DragScalar(id, ImGuiDataType_Double, &value, 1.0f, &low, &high, format,
                      ImGuiSliderFlags_AlwaysClamp);
}

// Draws the controls of the chosen mode alone. The values of the other modes stay in the state, so
// they are back when the user returns to that mode.
void sizing_controls(PrintDialogState& state, const ThemePalette& palette) {
    switch (state.sizing) {
        case SizingMode::Size: {
            radio("Fit", state.scaling, print::Scaling::Fit);
            ImGui::SameLine();
            radio("Actual size", state.scaling, print::Scaling::ActualSize);
            ImGui::SameLine();
            radio("Shrink oversized pages", state.scaling, print::Scaling::Shrink);
            // This line ends in a frame-high field, so the radio button is moved down to the
            // field's baseline.
            ImGui::AlignTextToFramePadding();
            if (themed_radio_button(tr("Custom scale:"), state.scaling == print::Scaling::Custom)
                    .clicked)
                state.scaling = print::Scaling::Custom;
            ImGui::SameLine();
            // The percentage can be edited only under "Custom scale:", yet it is kept while
            // another scaling is chosen.
            ImGui::BeginDisabled(state.scaling != print::Scaling::Custom);
            percent_field("##custom-scale", state.custom_scale, 1, 1000, "%.0f %%");
            ImGui::EndDisabled();
            return;
        }
        case SizingMode::Poster:
            option_label("Tile scale:");
            percent_field("##tile-scale", state.tile_scale, 10, 1000, "%.0f %%");
            ImGui::SameLine();
            option_label("Overlap:");
            percent_field("##overlap", state.overlap, 0, 144, "%.0f pt");
            ImGui::SameLine();
            add_themed_checkbox(tr("Cut marks"), state.cut_marks);
            return;
        case SizingMode::Multiple:
            option_label("Pages per sheet:");
            print_combo("##per-sheet", 60.0f, state.pages_per_sheet, kPerSheet);
            ImGui::SameLine();
            option_label("Page order:");
            print_combo("##order", 150.0f, state.page_order, kOrders);
            add_themed_checkbox(tr("Print page border"), state.page_border);
            ImGui::SameLine();
            add_themed_checkbox(tr("Auto-rotate pages"), state.auto_rotate);
            if (state.page_order == print::PageOrder::CutAndStack)
                wrapped_text(
                    tr("Print single-sided. Keep the sheets in "
                       "order, cut at the marks, then stack the "
                       "piles left to right, top to bottom."));
            return;
        case SizingMode::Booklet:
            option_label("Booklet subset:");
            print_combo("##booklet", 130.0f, state.booklet_subset, kBookletSubsets);
            ImGui::SameLine();
            option_label("Binding:");
            print_combo("##binding", 80.0f, state.binding, kBindings);
            return;
        case SizingMode::Label:
            add_themed_checkbox(tr("Turn upside down (180\u00b0)"), state.upside_down);
            print_note(tr("Cuts each page to its printed area, turns it upright and fits it to the "
                          "sheet without stretching. One label per sheet."),
                       palette);
            return;
    }
}

// The heading of the collapsible "Advanced" section; true while it is open.
bool advanced_heading(bool open_at_first, const ThemePalette& palette) {
    // The font object is local, so the heading's small font ends with this function and the
    // controls below the heading get the usual one.
    const SizedFont font(semibold_font(10.5f));
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_muted));
    const std::string heading = tr_upper("Advanced") + "##print-advanced";
    // The default-open flag counts only until the user has opened or closed the header; from then
    // on ImGui's own stored state decides.
    const bool open = ImGui::CollapsingHeader(imgui_label(heading).c_str(),
                                              open_at_first ? ImGuiTreeNodeFlags_DefaultOpen : 0);
    ImGui::PopStyleColor();
    return open;
}

void advanced_section(PrintDialogState& state, const ThemePalette& palette) {
    if (!advanced_heading(state.print_as_image, palette)) return;
    add_themed_checkbox(tr("Print as image"), state.print_as_image);
    ImGui::BeginDisabled(!state.print_as_image);
    option_label("Resolution:");
    // Rounded before the list compares it: 299.6 becomes 300 and shows "300 dpi". A value such as
    // 200 matches no entry and, with no fallback given, leaves the box blank.
    state.resolution = print_resolution_choice(state.resolution);
    print_combo("##print-dpi", 100.0f, state.resolution, kResolutions);
    ImGui::EndDisabled();
    print_note(tr("Use it when a printer skips text, shading or transparency. The print is no "
                  "longer searchable text; with Print in grayscale, the pictures are grey."),
               palette);
}

}  // namespace

// Takes points, 72 to the inch, and multiplies by 25.4/72 for millimetres. A page of 612 by 792
// gives "8.50 × 11.00 in" for unit 0, "215.9 × 279.4 mm" for 1 and "21.59 × 27.94 cm" for 2. Unit
// numbers other than 1 to 3 fall back to inches.
std::string print_size_text(double width, double height, std::uint8_t unit) {
    switch (unit) {
        case 1:
            return fmt::format("{:.1f} \u00d7 {:.1f} mm", width * 0.35277777777777775,
                               height * 0.35277777777777775);
        case 2:
            return fmt::format("{:.2f} \u00d7 {:.2f} cm", width * 0.035277777777777776,
                               height * 0.035277777777777776);
        case 3:
            return fmt::format("{:.1f} \u00d7 {:.1f} pt", width, height);
        default:
            return fmt::format("{:.2f} \u00d7 {:.2f} in", width / 72.0, height / 72.0);
    }
}

double print_resolution_choice(double resolution) {
    // Written as a negated comparison because every comparison with NaN is false; `resolution <=
    // 0` would let NaN through.
    if (!(resolution > 0)) return 0;  // NaN and negatives
    // The result is a whole number that fits 32 unsigned bits: 149.5 becomes 150, and an infinite
    // value ends at the upper limit.
    return std::min(std::round(resolution), 4294967295.0);
}

// False while the search runs with nothing picked, since a printer may still turn up; the footer
// then reads "Print".
bool footer_saves_pdf(const PrintDialogState& state) {
    return !state.printer && (!state.searching_printers || state.printer_chosen);
}

// While the printer choice is open the button stays disabled, even with valid settings and sheets
// to print. A printer, the end of the search or an explicit pick of "Save as PDF" settles it.
bool footer_enabled(const PrintDialogState& state, bool settings_valid, std::size_t sheets) {
    const bool choice_made = state.printer || !state.searching_printers || state.printer_chosen;
    return settings_valid && sheets > 0 && choice_made;
}

void show_printer_rows(PrintDialogState& state, const ThemePalette& palette) {
    // Taken before the drop-down is drawn, so the rows of one frame share one answer; a switch to
    // or from the browser greys or frees them in the next frame.
    const bool browser = browser_chosen(state);
    // Each cell's padding is half the space between two cells.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding,
                        ImVec2(kGridColumnGap * 0.5f, kGridRowGap * 0.5f));
    // The padding has to be pushed before this call, because a table takes its cell padding when
    // it begins. If the table isn't begun, EndTable must not be called, but the style still has to
    // be popped.
    if (!ImGui::BeginTable("print-top", 2, ImGuiTableFlags_SizingFixedFit)) {
        ImGui::PopStyleVar();
        return;
    }
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    option_label("Printer:");
    ImGui::TableNextColumn();
    // The drop-down gives way to a longer translation of the button beside
    // it, within the options' column.
    const float button = label_width(tr("Properties\u2026")) + 2 * ImGui::GetStyle().FramePadding.x;
    // From the column's right edge are taken half a column gap, the cell's start, the item spacing
    // and the button. With the table at 0, the cell at 80, a spacing of 8 and a button of 90, 287
    // remain and are cut to 260. A button of 200 leaves 177, and one of 260 leaves 117, raised to
    // 120.
    const float room = ImGui::GetCurrentTable()->OuterRect.Min.x + kOptionsWidth -
                       kGridColumnGap * 0.5f - ImGui::GetCursorScreenPos().x -
                       ImGui::GetStyle().ItemSpacing.x - button;
    printer_combo(state, std::clamp(room, 120.0f, 260.0f));
    ImGui::SameLine();
    properties_button(state, browser);
    // An empty list says nothing while the search still runs, so the note waits for its end.
    if (!state.searching_printers && state.printers.empty()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TableNextColumn();
        // The note gets its own wrap position, counted from this cell. Wrap positions are in
        // window coordinates, hence the cursor's x in the sum.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 380.0f);
        print_note(tr("No printers were found. Check that the printer is installed and the print "
                      "spooler is running, then open Print again."),
                   palette);
        ImGui::PopTextWrapPos();
    }
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    option_label("Copies:");
    ImGui::TableNextColumn();
    ImGui::BeginDisabled(browser);
    // DragScalar reads the limits through untyped pointers, so they must have the type named in
    // the call, as must the copies field.
    const std::uint32_t low = 1, high = 999;
    ImGui::SetNextItemWidth(70.0f);
    ImGui::DragScalar("##copies", ImGuiDataType_U32, &state.copies, 0.2f, &low, &high, "%u",
                      ImGuiSliderFlags_AlwaysClamp);
    ImGui::SameLine();
    add_themed_checkbox(tr("Collate"), state.collate);
    ImGui::SameLine();
    add_themed_checkbox(tr("Print in grayscale"), state.grayscale);
    ImGui::EndDisabled();
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    option_label("Two-sided:");
    ImGui::TableNextColumn();
    ImGui::BeginDisabled(browser);
    // The fallback labels a two-sided value that is not among the three entries; opening the list
    // and picking one replaces it.
    print_combo("##duplex", 160.0f, state.two_sided, kTwoSided, tr("Flip on short edge"));
    ImGui::EndDisabled();
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    option_label("Paper:");
    ImGui::TableNextColumn();
    paper_combo(state);
    ImGui::EndTable();
    ImGui::PopStyleVar();
}

void show_print_options(PrintDialogState& state, const ThemePalette& palette,
                        const PrintPageSizes& page_sizes) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kOptionsWidth);
    // An item without height that holds the column at full width even when the rows in it are
    // narrower.
    ImGui::Dummy(ImVec2(kOptionsWidth, 0.0f));
    show_printer_rows(state, palette);
    // Comes after the rows, which may just have changed the printer or the paper, and before
    // missing_paper reads the state for its note.
    keep_offered_paper(state);
    if (state.printer) {
        // The chosen printer may be absent from the list, and then there is no note. Only an
        // explicit No brings it up; other duplex values stay silent.
        const auto entry = std::ranges::find_if(
            state.printers, [&](const PrinterEntry& e) { return e.name == *state.printer; });
        if (entry != state.printers.end() && entry->duplex == DuplexSupport::No)
            print_note(tr("This printer's driver doesn't take two-sided settings from other "
                          "programs, so its own setting applies. Change it in Properties\u2026"),
                       palette);
        if (browser_chosen(state))
            print_note(tr("Copies, two-sided printing and colour are chosen in the browser's "
                          "print dialog."),
                       palette);
    }
    if (state.preferences_error)
        print_note(fill_placeholders(tr("Couldn't open the printer's preferences: {e}"),
                                     {{"e", *state.preferences_error}}),
                   palette);
    if (const auto missing = missing_paper(state)) print_note(*missing, palette);
    current_page_row(state, page_sizes);
    vertical_gap(6.0f);
    section_heading("Pages to Print");
    pages_rows(state, page_sizes.size());
    vertical_gap(6.0f);
    section_heading("Page Sizing & Handling");
    // Drawn before sizing_controls, so a click on a mode shows that mode's controls in the same
    // frame.
    sizing_buttons(state);
    vertical_gap(4.0f);
    sizing_controls(state, palette);
    vertical_gap(6.0f);
    orientation_row(state.orientation);
    vertical_gap(6.0f);
    section_heading("Comments & Forms");
    print_combo("##content", 220.0f, state.comments_and_forms, kContents);
    vertical_gap(6.0f);
    advanced_section(state, palette);
    ImGui::PopTextWrapPos();
}

PrintFooterAnswer print_dialog_footer(const PrintDialogState& state, bool settings_valid,
                                      std::size_t sheets) {
    const std::string primary(tr(footer_saves_pdf(state) ? kSaveAsPdf : "Print"));
    const std::string cancel(tr("Cancel"));
    // The order matters: the index of the clicked button is turned into the answer below, 0 for
    // the primary button and 1 for Cancel.
    const std::array<RowButton, 2> buttons{{
        {primary, true, 0.0f, footer_enabled(state, settings_valid, sheets)},
        {cancel, false, 0.0f, true},
    }};
    // Without a click the answer is returned as constructed. `print` is also set when the primary
    // button reads "Save as PDF"; the caller has to tell the two apart from the state.
    PrintFooterAnswer answer;
    if (const auto clicked = right_to_left_buttons(buttons)) {
        answer.print = *clicked == 0;
        answer.cancel = *clicked == 1;
    }
    return answer;
}

}  // namespace ts::ui
