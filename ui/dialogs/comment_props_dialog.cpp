/*
 * Draws the Comment Properties window anew each frame over a CommentPropsState: the widgets write
 * to its edited copy, while original supplies the title and says whether the look can be changed.
 * Each frame the body refreshes the active document's comment records and looks the comment up
 * again by page and index, which gives the review history and the tool that defaults can be stored
 * for. Nothing here writes to the document. OK and Cancel both ask for the window to close, and
 * only the return value tells them apart.
 */
#include "ui/dialogs/comment_props_dialog.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "inspect/value_readers.hpp"
#include "ui/colour_choice/colour_picker.hpp"
#include "ui/comments/comment_names.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

using annot::LineEnding;

// The position is the value of state.tab: the body draws the history for 2, the general fields for
// 1 and the appearance for anything else, so a new order here needs the same change there.
constexpr std::array<std::string_view, 3> kTabs{"Appearance", "General", "Review History"};
// Shown as they are stored, in every language.
constexpr std::array<const char*, 7> kNoteIcons{"Comment", "Note",         "Help",     "Insert",
                                                "Key",     "NewParagraph", "Paragraph"};
// The combo casts 0 to 9 straight to LineEnding, so this must agree with the enum's values.
constexpr std::uint8_t kLineEndingCount = 10;

// One arrow at either end is enough, and the reversed arrows count too. A style without line
// endings has none.
bool has_arrow_ending(const annot::CommentStyle& style) {
    if (!style.line_endings) return false;
    return std::ranges::any_of(*style.line_endings, [](LineEnding e) {
        return e == LineEnding::OpenArrow || e == LineEnding::ClosedArrow ||
               e == LineEnding::ROpenArrow || e == LineEnding::RClosedArrow;
    });
}

// Returns a string of its own, so the caller holds nothing that depends on the local storage.
std::string label_text(std::string_view source) {
    std::string storage;
    return std::string(text_for_imgui(tr(source), storage));
}

// On true the caller must finish with end_grid. On false the padding is popped here, because ImGui
// allows EndTable only after a table was opened and the style stack must stay balanced.
bool begin_grid(const char* id) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6.0f, 5.0f));
    const bool open = ImGui::BeginTable(id, 2, ImGuiTableFlags_SizingFixedFit);
    if (!open) ImGui::PopStyleVar();
    return open;
}

void end_grid() {
    ImGui::EndTable();
    ImGui::PopStyleVar();
}

// A swatch that opens the colour choice; none when nothing was chosen.
void colour_row(const char* id, std::optional<annot::Rgb>& colour) {
    // Black is only what the swatch falls back to when there is no colour. The style is written on
    // a choice alone, so a colour that was never set stays unset.
    if (const auto chosen = colour_swatch_button(id, colour.value_or(annot::Rgb{0, 0, 0}), colour))
        colour = *chosen;
}

// White stands in for a missing fill on the button, and the style keeps its missing fill until a
// choice is made.
void fill_row(std::optional<annot::Rgb>& fill) {
    if (const auto choice =
            fill_swatch_button("comment-fill", fill.value_or(annot::Rgb{1, 1, 1}), fill))
        fill = choice->fill;
}

void icon_row(std::uint8_t& icon) {
    ImGui::SetNextItemWidth(188.0f);
    // The preview index is held to the last name, so a stored icon of 9 shows as "Paragraph"
    // instead of reading past the table. The value itself stays 9, with no entry marked, until the
    // user picks one.
    if (!ImGui::BeginCombo("##note-icon", kNoteIcons[std::min<std::uint8_t>(icon, 6)])) return;
    for (std::uint8_t i = 0; i < kNoteIcons.size(); ++i) {
        if (ImGui::Selectable(kNoteIcons[i], i == icon)) icon = i;
    }
    ImGui::EndCombo();
}

// One combo for each stored ending, side by side. The position is part of the id, since two combos
// with the same id would act as one. A closed combo skips to the next without EndCombo, which may
// only follow a successful BeginCombo.
void line_ending_row(std::vector<LineEnding>& endings) {
    for (std::size_t end = 0; end < endings.size(); ++end) {
        if (end > 0) ImGui::SameLine();
        const auto current = static_cast<std::uint8_t>(endings[end]);
        ImGui::SetNextItemWidth(188.0f);
        const std::string id = fmt::format("##line-ending{}", end);
        if (!ImGui::BeginCombo(id.c_str(), line_ending_label(current).c_str())) continue;
        for (std::uint8_t i = 0; i < kLineEndingCount; ++i) {
            // The part after ## is not shown but makes each entry's id unique, even if two endings
            // have the same label in some language.
            const std::string label = line_ending_label(i) + fmt::format("##le{}", i);
            if (ImGui::Selectable(label.c_str(), i == current))
                endings[end] = static_cast<LineEnding>(i);
        }
        ImGui::EndCombo();
    }
}

// Optional properties get a row only when the style carries them, so the rows differ from one kind
// of comment to another. BeginDisabled and EndDisabled stand outside the grid's check, so they
// stay paired even when the table is not drawn.
void appearance_grid(annot::CommentStyle& style, bool enabled) {
    ImGui::BeginDisabled(!enabled);
    if (begin_grid("comment-props")) {
        if (style.note_icon != annot::kNoNoteIcon) {
            grid_row_label(label_text("Icon"));
            icon_row(style.note_icon);
        }
        grid_row_label(label_text("Colour"));
        colour_row("comment-colour", style.colour);
        if (style.takes_fill) {
            grid_row_label(label_text("Fill colour"));
            fill_row(style.fill);
        }
        if (style.font_size) {
            grid_row_label(label_text("Font size"));
            // The widget works on a float copy that is written back only on a change, so looking
            // at the dialog does not alter the stored size.
            float size = static_cast<float>(*style.font_size);
            ImGui::SetNextItemWidth(120.0f);
            if (ImGui::DragFloat("##font-size", &size, 0.5f, 1.0f, 400.0f, "%.1f pt",
                                 ImGuiSliderFlags_AlwaysClamp))
                style.font_size = size;
        }
        grid_row_label(label_text("Opacity"));
        float percent = static_cast<float>(style.opacity * 100.0);
        ImGui::SetNextItemWidth(200.0f);
        // An untouched slider keeps the exact stored opacity.
        if (ImGui::SliderFloat("##opacity", &percent, 0.0f, 100.0f, "%.0f%%"))
            style.opacity = percent / 100.0;
        if (style.width) {
            grid_row_label(label_text("Thickness"));
            float width = static_cast<float>(*style.width);
            // A style that also has a font size may go down to no thickness at all; the others
            // stop at half a point.
            const float low = style.font_size ? 0.0f : 0.5f;
            ImGui::SetNextItemWidth(200.0f);
            if (ImGui::SliderFloat("##thickness", &width, low, 12.0f, "%.1f pt"))
                style.width = std::round(width * 2.0f) / 2.0;
        }
        if (style.line_endings) {
            grid_row_label(label_text("Line ending"));
            line_ending_row(*style.line_endings);
        }
        end_grid();
    }
    ImGui::EndDisabled();
}

// The fields write straight into the edited copy and stay open even for a comment whose appearance
// can't be changed. The modification date is only shown, with "-" when there is none.
void general_grid(annot::CommentStyle& style) {
    if (!begin_grid("comment-general")) return;
    grid_row_label(label_text("Author"));
    ImGui::SetNextItemWidth(280.0f);
    ImGui::InputText("##author", &style.author);
    grid_row_label(label_text("Subject"));
    ImGui::SetNextItemWidth(280.0f);
    ImGui::InputText("##subject", &style.subject);
    grid_row_label(label_text("Text"));
    ImGui::InputTextMultiline("##text", &style.text, ImVec2(280.0f, 72.0f));
    grid_row_label(label_text("Modified"));
    const std::string modified =
        style.modified ? inspect::format_pdf_date(*style.modified) : std::string("-");
    ImGui::TextUnformatted(modified.c_str());
    end_grid();
}

void review_history(const std::vector<ReviewEntry>& history, const ThemePalette& palette) {
    if (history.empty()) {
        card_text(tr("No status has been set."), {}, palette.text_secondary);
        return;
    }
    for (const ReviewEntry& entry : history) {
        // The state is translated, while author and date are shown as they come, for example
        // "Accepted - Ann  2026-12-19 10:15".
        const std::string line =
            fmt::format("{} - {}  {}", tr(entry.state), entry.author, entry.date);
        card_text(line, {}, palette.text_primary);
    }
}

}  // namespace

// The returned comment points into records, so it holds only until that list changes; the body
// therefore looks it up anew each frame. Records with a review state are passed over, so such a
// reply is never taken for the edited comment.
CommentLookup look_up_comment(const std::vector<annot::CommentRecord>& records,
                              const CommentPropsState& state) {
    CommentLookup lookup;
    for (const annot::CommentRecord& record : records) {
        if (record.page == state.page && record.index == state.index && !record.state) {
            lookup.comment = &record;
            break;
        }
    }
    if (!lookup.comment) return lookup;
    lookup.tool = comment_kind(*lookup.comment);
    // Judged by the edited endings, not the stored ones, so choosing an arrow in the dialog
    // changes the tool at once.
    if (lookup.tool == CommentKind::Line && has_arrow_ending(state.edited))
        lookup.tool = CommentKind::Arrow;
    // Replies refer to a comment by its name, so a comment without one can have no history.
    // Replies to other comments, and replies without a state, are left out.
    const std::optional<std::string>& name = lookup.comment->name;
    if (!name) return lookup;
    for (const annot::CommentRecord& record : records) {
        if (!record.state || record.in_reply_to != name) continue;
        lookup.history.push_back(
            {*record.state, record.author.value_or(std::string()),
             record.modified ? inspect::format_pdf_date(*record.modified) : std::string()});
    }
    return lookup;
}

std::string comment_props_title(std::string_view subtype) {
    return fill_placeholders(tr("{kind} Properties"),
                             {{"kind", std::string(tr(comment_type_label(subtype)))}});
}

bool comment_props_body(Documents& documents, Dialogs& dialogs, DialogFrame& frame,
                        const ThemePalette& palette) {
    if (!dialogs.comment_props) {
        frame.close_requested = true;
        return false;
    }
    CommentPropsState& state = *dialogs.comment_props;
    // Gives the reference below something lasting to bind to when there is no open document; the
    // lookup then finds no comment, no tool and no history.
    static const std::vector<annot::CommentRecord> kNone;
    DocumentTab* tab = active_document_tab(documents);
    // A session is only looked for when there is a tab, so a session further down also means that
    // tab can be used.
    const engine::Session* session = tab ? session_of(documents, tab->document_id) : nullptr;
    const std::vector<annot::CommentRecord>& records =
        session ? refresh_comment_records(tab->comment_reading, session) : kNone;
    const CommentLookup lookup = look_up_comment(records, state);

    card_text(comment_props_title(state.original.subtype), semibold_font(18.0f),
              palette.text_primary);
    vertical_gap(6.0f);
    for (std::uint8_t i = 0; i < kTabs.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        if (toggle_text_button(tr(kTabs[i]), i == state.tab).clicked) state.tab = i;
    }
    ImGui::Separator();
    vertical_gap(6.0f);
    const bool changeable = state.original.can_restyle;
    if (state.tab == 2) {
        review_history(lookup.history, palette);
    } else if (state.tab == 1) {
        general_grid(state.edited);
    } else {
        if (!changeable)
            card_text(tr("This comment's appearance can't be changed yet."), {},
                      palette.text_secondary);
        appearance_grid(state.edited, changeable);
    }
    vertical_gap(12.0f);
    // Stands below all three tabs and can be changed even when the appearance can't.
    add_themed_checkbox(tr("Locked"), state.edited.locked);
    ImGui::SameLine(0.0f, 16.0f);
    // Defaults are kept per tool, so the box needs a known one as well as a style that can change.
    // A comment removed meanwhile has no tool, which disables it.
    scope_enabled_if(changeable && lookup.tool.has_value(), tr("Make Properties Default"),
                     state.make_default);
    vertical_gap(12.0f);
    const std::string ok(tr("OK")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{ok, true}, {cancel, false}};
    const auto clicked = right_to_left_buttons(buttons);
    if (!clicked) return false;
    frame.close_requested = true;
    // The index follows the array, not the place on screen, so 0 is OK.
    return *clicked == 0;
}

}  // namespace ts::ui
