/*
 * Draws the format controls for the paragraph being edited and for a selected added text box, and
 * turns changes into edits. For a paragraph each frame works on a copy of the tab's session: a
 * finished change is stored and applied through commit_text_edit_session, a drag still under way
 * is just stored, and an untouched copy is dropped. When the edit lands, take_written_paragraph
 * starts the session again from the page, unless the session has moved on since. An added box has
 * no such session and is edited directly.
 */
#include "ui/editing/text_edit_section.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include "edit/text_format.hpp"
#include "edit/text_regions.hpp"
#include "engine/edit_previews.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/format_text_panel.hpp"
#include "ui/editing/loaded_font.hpp"
#include "ui/editing/region_editor.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/system_fonts/system_fonts.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

constexpr std::array<double, 4> kLineSpacings{1.0, 1.15, 1.5, 2.0};
// Page fonts whose name starts with this are left out of the font list, though shown_font can
// still show one that is chosen.
constexpr std::string_view kApprovedPrefix = "TSApproved";

bool approved(const edit::PageFont& font) { return font.name.starts_with(kApprovedPrefix); }

std::string shown_font(const std::optional<std::string>& chosen,
                       std::span<const edit::PageFont> fonts) {
    // A chosen font that the page doesn't have falls through to the "Keep source fonts" text.
    if (chosen)
        for (const edit::PageFont& font : fonts)
            if (font.name == *chosen) return font.base_name;
    return std::string(tr("Keep source fonts"));
}

// Must come right after the widget, because ImGui answers for the last item drawn. The end of a
// changed drag wins over dragging, and a click that changes nothing gives None.
FieldChange field_change(bool edited) {
    if (ImGui::IsItemDeactivatedAfterEdit()) return FieldChange::Finished;
    return edited ? FieldChange::Dragging : FieldChange::None;
}

FieldChange labelled_drag(const char* label, const char* id, double& value, float speed, double min,
                          double max, const char* format) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr(label)).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(90.0f);
    // The value changes in place while dragging. AlwaysClamp also holds a typed number to min and
    // max, which ImGui otherwise lets pass.
    const bool edited = ImGui::DragScalar(id, ImGuiDataType_Double, &value, speed, &min, &max,
                                          format, ImGuiSliderFlags_AlwaysClamp);
    return field_change(edited);
}

// The session's style as a text box's, for the Format text panel.
TextBoxSpec session_style(const TextEditSession& s) {
    TextBoxSpec spec;
    const edit::StandardFontChoice font = shown_standard_font(s);
    spec.family = font.family;
    spec.bold = font.bold;
    spec.italic = font.italic;
    // An override in the format comes first, then the paragraph's own value; an alignment not yet
    // chosen shows as left.
    spec.size = s.format.font_size.value_or(s.region.size);
    spec.color = s.format.color.value_or(s.region.colour);
    spec.align = static_cast<std::uint8_t>(s.format.alignment.value_or(edit::TextAlignment::Left));
    return spec;
}

// Only what the panel changed becomes an override of the format.
void take_style(TextEditSession& s, const TextBoxSpec& before, const TextBoxSpec& after) {
    // Family, bold and italic go together, because the three of them pick one standard font.
    if (after.family != before.family || after.bold != before.bold || after.italic != before.italic)
        choose_standard_font(s, {after.bold, after.family, after.italic});
    if (after.size != before.size) s.format.font_size = after.size;
    if (after.color != before.color) s.format.color = after.color;
    if (after.align != before.align)
        s.format.alignment = static_cast<edit::TextAlignment>(after.align);
}

// Once the paragraph's edit has landed, the session still open on it starts
// again from what the page now holds, while it holds the text and format
// that edit wrote: a later commit's, queued behind it, is left for that
// commit's own landing.
void take_written_paragraph(Documents& documents, DocumentId document,
                            const engine::edits::EditParagraphText& written) {
    // Looked up by document, since tabs may have moved or closed before the edit landed.
    const std::optional<std::size_t> index = tab_of_document(documents, document);
    if (!index) return;
    std::optional<TextEditSession>& state =
        tool_record<EditingTabRecord>(documents.tabs[*index]).text_edit;
    const std::uint64_t page = written.page;
    const std::uint64_t paragraph = written.paragraph;
    // Page, paragraph, text and format must all still match. If more was typed after the commit,
    // the text differs and the session keeps the newer words.
    if (!state || state->page != page || state->paragraph != paragraph ||
        state->text != written.text ||
        !edit::text_format_eq(current_text_format(*state), written.details))
        return;
    // Comes before the page is read, so it takes place even when the paragraph can't be found
    // below.
    reset_text_edit_baseline(*state);
    const engine::Session* session = session_of(documents, document);
    if (!session || !session->document) return;
    auto regions = edit::read_text_regions(*session->document, page);
    // The paragraph number is an index into the regions as read now, and an edit can leave fewer
    // of them.
    if (!regions || paragraph >= regions->size()) return;
    const edit::TextRegion& region = (*regions)[paragraph];
    state->box = {static_cast<float>(region.bbox.x0), static_cast<float>(region.bbox.y0),
                  static_cast<float>(region.bbox.x1), static_cast<float>(region.bbox.y1)};
    state->multi_line = region.lines.size() > 1;
    state->region = region;
    // Text and baseline both come from the page, which may hold the text differently from how it
    // was typed, so the session starts again with no difference between them.
    state->text = region.text;
    state->baseline_text = region.text;
}

}  // namespace

// Gives no value while the search is still running, and an empty list when it found nothing. The
// list is copied under the lock, so the caller can draw it without holding the lock against the
// worker.
std::optional<std::vector<engine::FontFileEntry>> discovered_fonts(
    std::weak_ptr<ShellContext> shell) {
    const std::shared_ptr<DocumentFontSlot> slot =
        start_font_discovery(repaint_from_worker(std::move(shell)));
    const std::lock_guard lock(slot->lock);
    return slot->fonts;
}

std::string line_spacing_label(double spacing) {
    // Zero means that no spacing is chosen, so the control shows its name. Otherwise 1.15 reads
    // "1.15×" and 2 reads "2.00×".
    if (spacing == 0) return std::string(tr("Line spacing"));
    return fmt::format("{:.2f}×", spacing);
}

// Sets changed but never clears it, so the caller can gather several controls in one flag. Picking
// the entry already chosen counts as a change too.
void font_resource_choices(bool& changed, std::optional<std::string>& chosen,
                           std::span<const edit::PageFont> fonts) {
    if (ImGui::Selectable(imgui_label(tr("Keep source fonts")).c_str(), !chosen)) {
        chosen.reset();
        changed = true;
    }
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (approved(fonts[i])) continue;
        // ImGui makes ids from labels, and two page fonts can share a base name. The index keeps
        // them apart; the name stored in chosen is the font's own, not the one shown.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(fonts[i].base_name.c_str(), chosen == fonts[i].name)) {
            chosen = fonts[i].name;
            changed = true;
        }
        ImGui::PopID();
    }
}

void installed_font_choices(const AreaScope& scope, std::uint64_t page,
                            const std::optional<std::vector<engine::FontFileEntry>>& fonts) {
    if (!fonts) {
        ImGui::TextDisabled("%s", imgui_text(tr("Finding document fonts…")).c_str());
        return;
    }
    if (fonts->empty()) {
        wrapped_text(tr("No openly licensed document fonts found. Load a font file."));
        return;
    }
    for (std::size_t i = 0; i < fonts->size(); ++i) {
        const engine::FontFileEntry& font = (*fonts)[i];
        // Several files can belong to one family and so have the same label; the index gives each
        // button its own id.
        ImGui::PushID(static_cast<int>(i));
        const std::string& name = font.family.empty() ? font.postscript_name : font.family;
        if (ImGui::Button(name.c_str())) {
            load_font_from_path(scope, scope.notice, page, font.path.string());
            // A Button, unlike a Selectable, doesn't close the list it stands in.
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
}

bool underline_line_spacing_row(bool& underline, double& spacing) {
    bool changed = false;
    if (icon_button("underline", 26.0f, underline, tr("Underline")).clicked) {
        underline = !underline;
        changed = true;
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(110.0f);
    if (ImGui::BeginCombo("##line-spacing", line_spacing_label(spacing).c_str())) {
        for (const double choice : kLineSpacings) {
            if (ImGui::Selectable(imgui_label(line_spacing_label(choice)).c_str(),
                                  spacing == choice)) {
                // Compared before spacing is overwritten, so picking the current value isn't
                // reported as a change.
                changed = changed || spacing != choice;
                spacing = choice;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

// Each pixel of a drag moves the value by 0.1, within -5 to 50. ImGui rounds it to the shown
// format, so it settles on tenths of a point.
FieldChange character_spacing_row(double& value) {
    return labelled_drag("Character spacing", "##character-spacing", value, 0.1f, -5.0, 50.0,
                         "%.1f pt");
}

// A percentage from 10 to 400, moved by 1 for each pixel and rounded to whole numbers.
FieldChange horizontal_scale_row(double& value) {
    return labelled_drag("Horizontal scale", "##horizontal-scale", value, 1.0f, 10.0, 400.0,
                         "%.0f %%");
}

void commit_text_edit_session(const AreaScope& scope, std::size_t tab_index,
                              TextEditSession state) {
    if (tab_index >= scope.documents.tabs.size()) return;
    // Taken from the state before it is moved into the tab below.
    const engine::edits::EditParagraphText written{current_text_format(state), state.text,
                                                   state.page, state.paragraph};
    const DocumentId document = scope.documents.tabs[tab_index].document_id;
    // Stored before the edit is applied, so the landing finds the session that the edit was made
    // from. The callback holds the document id and its own copy of the edit, not the tab index,
    // because it may run after the tabs have changed.
    tool_record<EditingTabRecord>(scope.documents.tabs[tab_index]).text_edit = std::move(state);
    apply_edit(scope.edit_scope(), written, [document, written](const EditScope& landed) {
        take_written_paragraph(landed.documents, document, written);
        say_text_edit_note(document)(landed);
    });
}

// The tab must exist and have a text edit open, as both are used without a test.
void show_text_edit_section(const AreaScope& scope, std::size_t tab_index) {
    DocumentTab& tab = scope.documents.tabs[tab_index];
    TextEditSession state = clone_text_edit_session(*tool_record<EditingTabRecord>(tab).text_edit);
    const engine::Session* session = session_of(scope.documents, tab.document_id);
    // Without a session the list is empty, and the font control shows "Keep source fonts".
    const std::vector<edit::PageFont> fonts =
        session ? engine::page_fonts(*session, state.page) : std::vector<edit::PageFont>{};
    bool changed = false;
    ImGui::PushID("text-edit-section");

    ImGui::SetNextItemWidth(-1.0f);
    if (ImGui::BeginCombo("##document-font-resource",
                          shown_font(state.font_resource, fonts).c_str())) {
        font_resource_choices(changed, state.font_resource, fonts);
        ImGui::EndCombo();
    }
    if (fitted_button(tr("Load font…"))) {
        FileDialogOptions options;
        options.filters = {{std::string(tr("TrueType / OpenType font")), {"ttf", "otf"}}};
        show_file_picker(scope.transfers, scope.notice, scope.shell, scope.documents,
                         static_cast<std::uint8_t>(FilePickPurpose::LoadFont), state.page,
                         std::move(options), false);
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1.0f);
    if (ImGui::BeginCombo("##installed-document-font",
                          std::string(tr("Installed fonts…")).c_str())) {
        installed_font_choices(scope, state.page, discovered_fonts(scope.shell));
        ImGui::EndCombo();
    }

    // Kept as it was before the panel, so take_style can tell which fields the user changed.
    const TextBoxSpec style = session_style(state);
    if (const auto restyled =
            format_text_panel(style, theme_palette(ImGui::GetCurrentContext()).text_muted)) {
        take_style(state, style, *restyled);
        changed = true;
    }
    // The row is called first on purpose: with changed on the left, || would skip the call and the
    // row would vanish for that frame.
    changed = underline_line_spacing_row(state.underline, state.line_spacing) || changed;
    const FieldChange spacing = character_spacing_row(state.char_spacing);
    const FieldChange scale = horizontal_scale_row(state.horizontal_scale);
    ImGui::PopID();
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    ImGui::Separator();

    // A drag only shows its value; its end is the one edit.
    if (changed || spacing == FieldChange::Finished || scale == FieldChange::Finished) {
        commit_text_edit_session(scope, tab_index, std::move(state));
    } else if (spacing == FieldChange::Dragging || scale == FieldChange::Dragging) {
        // Without this the next frame would copy the old session and the dragged value would jump
        // back. It also gives the finishing frame the value to commit.
        tool_record<EditingTabRecord>(scope.documents.tabs[tab_index]).text_edit = std::move(state);
    }
}

void show_added_text_section(const AreaScope& scope, TextBoxSpec& new_text_format,
                             const AddedItemRef& item, const TextBoxSpec& spec) {
    const Color32 hint = theme_palette(ImGui::GetCurrentContext()).text_muted;
    if (const auto restyled = format_text_panel(spec, hint)) {
        // A second copy, because the edit below still needs the box's text and rect. New boxes
        // take over just the look, so both are cleared here.
        TextBoxSpec style = *restyled;
        style.text.clear();
        style.rect = {};
        new_text_format = std::move(style);
        apply_edit(scope.edit_scope(),
                   engine::edits::EditAddedItem{*restyled, item.page, item.item_index});
    }
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    ImGui::Separator();
}

}  // namespace ts::ui
