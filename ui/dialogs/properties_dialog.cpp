/*
 * Draws the Document Properties dialog and works out which edits it would make. In each frame the
 * buffers are prepared for the active document first; then the body draws the tab named by the
 * request's payload, whose fields write into those buffers, and finally compares the buffers with
 * the document to choose the footer. No edit is applied here: a confirmation leaves through
 * `states.confirmed` and `frame.close_requested`, and the edits can be computed again from the
 * buffers as long as these have not been dropped. The tabs share one two-column table, whose
 * measured size is carried over to the next frame.
 */
#include "ui/dialogs/properties_dialog.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include "base/white_space.hpp"
#include "cos/snapshot.hpp"
#include "engine/document_fonts.hpp"
#include "engine/permission_queries.hpp"
#include "engine/session_queries.hpp"
#include "organize/document_info.hpp"
#include "ui/bidi/bidi.hpp"
#include "ui/dialogs/initial_view_tab.hpp"
#include "ui/dialogs/security_tab.hpp"
#include "ui/dialogs/shared_footer.hpp"
#include "ui/editing/dialog_footer_cells.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/formatting.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/spinner.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

// Has to equal the position of "Fonts" in kTabs, since it is compared with the dialog's payload.
constexpr std::uint8_t kFontsTab = 3;
constexpr float kValueWidth = 420.0f;
constexpr float kAreaHeight = 460.0f;
constexpr float kLabelColumnWidth = 140.0f;  // the least it takes
constexpr std::size_t kMostRevisionButtons = 12;
// The position of a label is the tab's number: it is the payload of the dialog request, the case
// in tab_rows, and the 0 and 2 used by the properties commands. Reordering the labels means
// changing all of these together.
constexpr std::array<std::string_view, 5> kTabs{"Description", "Initial View", "Security", "Fonts",
                                                "Advanced"};

// Null without an active tab or when its session is gone.
const engine::Session* active_properties_session(const Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    return tab ? session_of(documents, tab->document_id) : nullptr;
}

// A missing key and an empty one both give an empty string, so clearing a field that was never set
// does not count as a change.
std::string info_value(const engine::Session& session, std::string_view key) {
    if (!session.document) return {};
    return organize::document_info_text(*session.document, key).value_or(std::string());
}

// A session without a document gets the default view, the same value for filling the buffer and
// for comparing it later, so no edit arises from it.
organize::InitialView session_view(const engine::Session& session) {
    return session.document ? organize::read_initial_view(*session.document)
                            : organize::InitialView{};
}

// The returned view may point into `storage`, so it is copied into a string before `storage` goes
// out of scope.
std::string shown(std::string_view text) {
    std::string storage;
    return std::string(visual_order(text, storage));
}

// Starts a row, draws the translated label and leaves the cursor in the value column. The caller
// has to draw the value next, before any other row begins.
void label_cell(Color32 colour, std::string_view label) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    // Lowers the label to the text line of a framed widget such as an input field, which may
    // follow in the value cell.
    ImGui::AlignTextToFramePadding();
    std::string storage;
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(colour));
    ImGui::TextUnformatted(std::string(text_for_imgui(tr(label), storage)).c_str());
    ImGui::PopStyleColor();
    ImGui::TableNextColumn();
}

// Return in an editable field: true (it confirms like OK while something
// changed).
bool description_tab(const engine::Session& session, DescriptionEdits* edits, Color32 colour) {
    property_row(colour, "File", shown(session.file_name));
    // Without a buffer for this session, or without permission to modify it, the four fields are
    // drawn as plain rows taken from the inspected summary.
    const bool editable = edits != nullptr && engine::can_modify_document(session);
    const inspect::StructureSummary& summary = session.structure.inspected;
    bool entered = false;
    // In the order of kDescriptionKeys: index i has to mean the same field here, in the keys and
    // in the edit buffer.
    const std::optional<std::string>* read_only[] = {&summary.title, &summary.author,
                                                     &summary.subject, &summary.keywords};
    for (std::size_t i = 0; i < kDescriptionKeys.size(); ++i) {
        if (!editable) {
            property_row(colour, kDescriptionKeys[i], read_only[i]->value_or(std::string()));
            continue;
        }
        label_cell(colour, kDescriptionKeys[i]);
        ImGui::SetNextItemWidth(kValueWidth);
        // The title takes the keyboard when the tab appears.
        if (i == 0 && ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
        // The "##" hides the label but keeps an ID per key. With EnterReturnsTrue the result is
        // true for Return alone, while typed text reaches the buffer all the same. The |=
        // evaluates its right side each time, so the later fields are still drawn after Return in
        // an earlier one.
        entered |= ImGui::InputText(fmt::format("##info{}", kDescriptionKeys[i]).c_str(),
                                    &edits->values[i], ImGuiInputTextFlags_EnterReturnsTrue);
    }
    property_row(colour, "Application", summary.creator.value_or(std::string()));
    property_row(colour, "PDF producer", summary.producer.value_or(std::string()));
    return entered;
}

void fonts_tab(const engine::Session& session, Color32 colour) {
    // Absent fonts mean that the report has not been read yet; an empty list, handled below, means
    // that it was read and nothing was found.
    if (!session.structure.fonts) {
        // A large file's report is read on a worker (prepare_font_report).
        label_cell(colour, "Fonts");
        spinner();
        ImGui::SameLine();
        ImGui::TextUnformatted(imgui_text(tr("Reading the fonts…")).c_str());
        return;
    }
    const engine::FontList& fonts = *session.structure.fonts;
    if (fonts.empty()) {
        property_row(colour, "Fonts", tr("No fonts are referenced by the pages."));
        return;
    }
    for (const inspect::FontReportEntry& font : fonts) {
        // The subset flag is tested first, so a font that is both embedded and a subset gets the
        // more exact wording.
        const std::string_view embedding = font.subset     ? tr("Embedded subset")
                                           : font.embedded ? tr("Embedded")
                                                           : tr("Not embedded (substituted)");
        // The subtype is a PDF name ("Type1"), the same in every language.
        const std::string value =
            font.explanation
                ? fill_placeholders(tr("{type} · {explanation} · {embedding}"),
                                    {{"type", font.subtype},
                                     {"explanation", tr(*font.explanation)},
                                     {"embedding", embedding}})
                : fill_placeholders(tr("{type} · {embedding}"),
                                    {{"type", font.subtype}, {"embedding", embedding}});
        // The font's own name is not a text to translate.
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(colour));
        ImGui::TextUnformatted(font.name.c_str());
        ImGui::PopStyleColor();
        ImGui::TableNextColumn();
        // ImGui counts the wrap position from the window's left edge, so the cell's own X is added
        // to the width.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kValueWidth);
        wrapped_text(value);
        ImGui::PopTextWrapPos();
    }
}

// A button for each earlier saved state, newest first. The current state has none, so a file with
// a single revision gets no row at all.
void revisions_row(const engine::Session& session, Color32 colour,
                   std::optional<std::uint64_t>& revision_to_open) {
    if (!session.document) return;
    const std::uint64_t count = cos::revision_ends(*session.document).size();
    if (count <= 1) return;
    label_cell(colour, "Revisions");
    ImGui::TextUnformatted(fmt::to_string(count).c_str());
    const std::string hover(tr("Open the file as it was saved then"));
    // Read after the count was drawn, when the cursor is back at the left edge of the value cell
    // on the next line.
    const float right = ImGui::GetCursorScreenPos().x + kValueWidth;
    // With 15 revisions the buttons run from 14 down to 3, twelve in all. The count is at least 2
    // here, so the unsigned n starts at 1 or more and the loop ends at 0 without wrapping round.
    for (std::uint64_t n = count - 1, shown = 0; n >= 1 && shown < kMostRevisionButtons;
         --n, ++shown) {
        const std::string label =
            fill_placeholders(tr("View revision {n}"), {{"n", fmt::to_string(n)}});
        // The button stays on the line if it ends within the 420 points. If the previous one ends
        // 300 points in, a label 100 wide reaches 300 + 8 + 100 = 408 and fits; from 320 it would
        // reach 428 and starts a new line.
        if (shown > 0 && ImGui::GetItemRectMax().x + 8.0f + dialog_button_width(label) < right)
            ImGui::SameLine();
        // An ID made from the number keeps the buttons apart even if a translated label were to
        // leave the number out.
        ImGui::PushID(static_cast<int>(n));
        // The click just records the number; nothing is opened while the dialog is being drawn.
        if (dialog_button(label, false).clicked) revision_to_open = n;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover.c_str());
        ImGui::PopID();
    }
}

void advanced_tab(std::uint8_t units, const engine::Session& session, InitialViewEdits* view,
                  Color32 colour, std::optional<std::uint64_t>& revision_to_open) {
    const inspect::StructureSummary& summary = session.structure.inspected;
    property_row(colour, "PDF version", summary.version);
    property_row(colour, "Location", shown(session.file_path.value_or(std::string())));
    property_row(colour, "File size", file_size_text(summary.file_size));
    // Calling front() on an empty list is undefined, and a damaged file may yield no pages.
    if (!summary.pages.empty()) {
        property_row(
            colour, "Page size",
            page_size_text(summary.pages.front().size[0], summary.pages.front().size[1], units));
    }
    property_row(colour, "Number of pages", fmt::to_string(summary.pages.size()));
    property_row(colour, "Tagged PDF", yes_no_text(summary.marked));
    property_row(colour, "Form fields", fmt::to_string(summary.form_fields.size()));
    property_row(colour, "Comments", fmt::to_string(summary.comments.size()));
    property_row(colour, "Layers", fmt::to_string(summary.layers.size()));
    property_row(colour, "Attachments", fmt::to_string(summary.attachments.size()));
    property_row(colour, "JavaScript", yes_no_text(summary.has_javascript));
    revisions_row(session, colour, revision_to_open);
    // Binding and language belong to the initial-view buffer, so changes made here and on the
    // Initial View tab end up in the same single edit.
    if (view) {
        const bool editable = engine::can_modify_document(session);
        label_cell(colour, "Binding");
        binding_row(view->view, editable);
        label_cell(colour, "Language");
        language_row(view->view, editable);
    }
    const std::vector<std::string> repairs = engine::repair_log(session);
    property_row(colour, "Repairs",
                 repairs.empty() ? std::string(tr("None")) : fmt::to_string(repairs.size()));
    if (repairs.empty()) return;
    // Both columns are stepped through so that the header lands in the value column with an empty
    // label cell beside it.
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TableNextColumn();
    if (ImGui::CollapsingHeader(imgui_label(tr("Repair log")).c_str())) {
        for (const std::string& line : repairs) wrapped_text(line);
    }
}

// True when Return was pressed in a description field.
bool tab_rows(PropertyDialogStates& states, std::uint8_t units, const engine::Session& session,
              std::uint8_t tab, const ThemePalette& palette, DialogFrame& frame) {
    // A buffer that belongs to another document is treated as absent. Otherwise typing here would
    // change values meant for that other document.
    DescriptionEdits* description =
        states.description_edits && states.description_edits->document == session.id
            ? &*states.description_edits
            : nullptr;
    InitialViewEdits* view =
        states.initial_view_edits && states.initial_view_edits->document == session.id
            ? &*states.initial_view_edits
            : nullptr;
    const Color32 colour = palette.text_secondary;
    switch (tab) {
        case 0:
            return description_tab(session, description, colour);
        case 1:
            if (view)
                initial_view_tab(view->view, engine::can_modify_document(session),
                                 session.structure.inspected.pages.size(), colour);
            break;
        case 2:
            security_tab(session, colour, frame.command_id);
            break;
        case kFontsTab:
            fonts_tab(session, colour);
            break;
        // Takes tab 4 and any larger payload, so an unexpected number still draws a page.
        default:
            advanced_tab(units, session, view, colour, states.revision_to_open);
            break;
    }
    return false;
}

}  // namespace

void prepare_properties_buffers(Documents& documents, PropertyDialogStates& states,
                                const Requests& requests) {
    const DocumentTab* tab = active_document_tab(documents);
    if (!tab) return;
    // The payload is a tab number only while the dialog is Properties, which the caller has to
    // ensure. Fonts are requested on their own tab alone, so opening the dialog on another tab
    // does not start a reading.
    if (requests.dialog && requests.dialog->payload == kFontsTab)
        prepare_font_report(documents.engine, tab->document_id, states.font_read);
    const engine::Session* session = session_of(documents, tab->document_id);
    if (!session) return;
    // Filled once per document and then left alone; refilling in each frame would wipe out what
    // the user types. Moving to another document replaces the buffer, and unconfirmed text for the
    // previous one is lost.
    if (!states.description_edits || states.description_edits->document != session->id) {
        DescriptionEdits edits{session->id, {}};
        for (std::size_t i = 0; i < kDescriptionKeys.size(); ++i)
            edits.values[i] = info_value(*session, kDescriptionKeys[i]);
        states.description_edits = std::move(edits);
    }
    // Tested apart from the description, so one buffer can be supplied in advance and the other
    // still gets filled.
    if (!states.initial_view_edits || states.initial_view_edits->document != session->id)
        states.initial_view_edits = InitialViewEdits{session->id, session_view(*session)};
}

// Without this, reopening the dialog on the same document would bring back abandoned input,
// because the buffer's id would still match. Of the font reading just the worker goes; a replaced
// `body` stays.
void drop_properties_buffers(PropertyDialogStates& states) {
    states.description_edits.reset();
    states.initial_view_edits.reset();
    states.font_read.worker.reset();
}

bool same_initial_view(const organize::InitialView& a, const organize::InitialView& b) {
    // A NaN compares unequal to everything, itself included.
    const bool zoom_equal =
        a.open_view != organize::OpenView::Zoom || a.zoom_percent == b.zoom_percent;
    // A field missing from this list would not count as a change, and altering it alone would
    // produce no edit.
    return a.page_layout == b.page_layout && a.page_mode == b.page_mode &&
           a.full_screen == b.full_screen && a.fit_window == b.fit_window &&
           a.center_window == b.center_window && a.display_doc_title == b.display_doc_title &&
           a.hide_menubar == b.hide_menubar && a.hide_toolbar == b.hide_toolbar &&
           a.hide_window_ui == b.hide_window_ui && a.right_to_left == b.right_to_left &&
           a.open_view == b.open_view && zoom_equal && a.open_page == b.open_page &&
           a.lang == b.lang;
}

std::vector<engine::DocumentEdit> pending_properties_edits(const Documents& documents,
                                                           const PropertyDialogStates& states) {
    std::vector<engine::DocumentEdit> edits;
    // The description buffer also decides which document is meant, so without it an initial-view
    // change is not reported either.
    if (!states.description_edits) return edits;
    // Looked up by the buffer's own document and not by the active tab, so the edits are compared
    // with the document they were typed for.
    const engine::Session* session = session_of(documents, states.description_edits->document);
    if (!session) return edits;
    for (std::size_t i = 0; i < kDescriptionKeys.size(); ++i) {
        const std::string& typed = states.description_edits->values[i];
        // Spaces at the ends are ignored for the comparison but kept in the edit: "Report "
        // against "Report" gives nothing, while "Reports " is sent with its space.
        if (base::trim_white_space(typed) !=
            base::trim_white_space(info_value(*session, kDescriptionKeys[i])))
            edits.push_back(engine::edits::SetInfo{kDescriptionKeys[i], typed});
    }
    const auto& view = states.initial_view_edits;
    if (view && view->document == session->id &&
        !same_initial_view(view->view, session_view(*session)))
        edits.push_back(engine::edits::SetInitialView{view->view});
    return edits;
}

void property_row(Color32 colour, std::string_view label, std::string_view value) {
    label_cell(colour, label);
    property_value_cell(CellAlign::Left, value, colour);
}

std::string_view yes_no_text(bool flag) { return tr(flag ? "Yes" : "No"); }

void properties_tab_row(std::uint8_t tab, DialogKind& kind_after) {
    for (std::uint8_t i = 0; i < kTabs.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        // `kind_after` is written on a click alone and otherwise keeps what the caller put there.
        // The frame being drawn still shows the old tab.
        if (toggle_text_button(tr(kTabs[i]), i == tab).clicked)
            kind_after = DialogKind{Dialog::Properties, i};
    }
}

std::string file_size_text(std::uint64_t bytes) {
    return fmt::format("{} ({})", byte_size_text(bytes), plural(bytes, "{n} byte", "{n} bytes"));
}

std::string page_size_text(double width, double height, std::uint8_t units) {
    switch (units) {
        case 0:
            return fmt::format("{:.2f} × {:.2f} in", width * 0.013888888888888888,
                               height * 0.013888888888888888);
        case 1:
            return fmt::format("{:.1f} × {:.1f} mm", width * 0.35277777777777775,
                               height * 0.35277777777777775);
        case 2:
            return fmt::format("{:.2f} × {:.2f} cm", width * 0.035277777777777776,
                               height * 0.035277777777777776);
        default:
            return fmt::format("{:.1f} × {:.1f} pt", width, height);
    }
}

void document_properties_body(const Documents& documents, PropertyDialogStates& states,
                              const Requests& requests, std::uint8_t units, DialogFrame& frame,
                              const ThemePalette& palette) {
    const std::uint8_t tab = requests.dialog ? requests.dialog->payload : 0;
    card_text(tr("Document Properties"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    properties_tab_row(tab, frame.kind_after);
    ImGui::Separator();
    // With no session the window ends after the tab row: no grid and no footer are drawn.
    const engine::Session* session = active_properties_session(documents);
    if (!session) return;
    // Storage and IDs are taken before BeginChild, so both measurements belong to the dialog's
    // window and not to the scrolling child.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID height_id = ImGui::GetID("props-height");
    const ImGuiID label_width_id = ImGui::GetID("props-label-width");
    // The height that the content needed in the last frame, at most 460 and below at least 64.
    // Content of 300 gives an area of 300, content of 700 gives 460 with scrolling, and the first
    // frame, with nothing measured, uses 460.
    const float height = std::min(kAreaHeight, storage->GetFloat(height_id, kAreaHeight));
    bool entered = false;
    if (ImGui::BeginChild("props-area", ImVec2(0.0f, std::max(64.0f, height)))) {
        ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9.0f, 4.0f));
        if (ImGui::BeginTable("props", 2, ImGuiTableFlags_SizingFixedFit)) {
            // At least 140 points, and as wide as the widest label drawn
            // last frame, so that no label is cut ("Content copying for
            // accessibility").
            ImGui::TableSetupColumn(
                "label", ImGuiTableColumnFlags_WidthFixed,
                std::max(kLabelColumnWidth, storage->GetFloat(label_width_id, 0.0f)));
            ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
            entered = tab_rows(states, units, *session, tab, palette, frame);
            // Has to be read after the rows and before EndTable, since there is no current table
            // afterwards. The stored width takes effect in the next frame, so a switch to a tab
            // with longer labels needs one frame to settle.
            const ImGuiTableColumn& labels = ImGui::GetCurrentTable()->Columns[0];
            storage->SetFloat(label_width_id, labels.ContentMaxXUnfrozen - labels.WorkMinX);
            ImGui::EndTable();
        }
        ImGui::PopStyleVar();
        // The cursor stands below the last row and includes the scroll offset, so this is the full
        // height of the content even when part of it is out of view.
        storage->SetFloat(height_id, ImGui::GetCursorPosY() + ImGui::GetStyle().WindowPadding.y);
    }
    // ImGui wants EndChild whether or not BeginChild returned true, unlike EndTable, which belongs
    // inside its condition.
    ImGui::EndChild();
    vertical_gap(16.0f);
    // Compared after the fields were drawn, so a key typed in this frame already counts for the
    // footer and for Return.
    const bool changed = !pending_properties_edits(documents, states).empty();
    shared_dialog_footer(Dialog::Properties, frame, states.confirmed, changed);
    // Return does the same as OK, but with nothing changed it is ignored and the dialog stays
    // open.
    if (entered && changed) states.confirmed = frame.close_requested = true;
}

}  // namespace ts::ui
