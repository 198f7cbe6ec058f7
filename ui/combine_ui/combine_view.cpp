/*
 * Runs the Combine view for one frame. show_combine_panel first brings the derived state in line
 * with the list (page selections, clashing fields, duplicates, selection sets), then reads the
 * keys, draws heading, toolbar and list, and lastly carries out what was asked for. The parts
 * share one CombineFrame: drawing code reads its flags and leaves requests in it, such as an
 * action or a wish to combine. Costly results are kept in CombineState and worked out again when
 * the values they depend on change.
 */
#include "ui/combine_ui/combine_view.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/derived_documents.hpp"
#include "ui/combine_ui/combine_actions.hpp"
#include "ui/combine_ui/combine_folder.hpp"
#include "ui/combine_ui/combine_job.hpp"
#include "ui/combine_ui/combine_label.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/combine_ui/combine_prompts.hpp"
#include "ui/combine_ui/combine_summary.hpp"
#include "ui/combine_ui/combine_table.hpp"
#include "ui/combine_ui/combine_toolbar.hpp"
#include "ui/combine_ui/page_choice.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

constexpr auto kCombinePurpose = static_cast<std::uint8_t>(FilePickPurpose::CombineFiles);

std::string blocked_by(std::string_view source, const std::string& name, const std::string& why) {
    return fill_placeholders(tr(source), {{"name", name}, {"why", why}});
}

// The form fields that clash between files, checked again only when the
// ids, their order or the presence of passwords change.
void refresh_field_collisions(CombineState& combine) {
    std::vector<std::uint64_t> ids;
    std::vector<bool> passwords;
    for (const CombineEntry& entry : combine.combine_files) {
        ids.push_back(entry.id);
        passwords.push_back(entry.password.has_value());
    }
    // The size test also forces a new check when the stored results don't number one per entry,
    // even if ids and passwords match.
    if (ids == combine.collision_ids && passwords == combine.collision_passwords &&
        combine.field_collisions.size() == combine.combine_files.size())
        return;
    std::vector<engine::CombineInput> sources;
    std::vector<std::optional<std::string>> source_passwords;
    std::vector<std::uint64_t> keys;
    for (const CombineEntry& entry : combine.combine_files) {
        // Entries that share a render key are opened once: for keys 7, 9, 7 just two sources are
        // opened, and the third entry takes the result of the first. `keys`, `sources` and
        // `source_passwords` must grow together, as their positions are matched up below.
        if (std::ranges::find(keys, entry.render_key) != keys.end()) continue;
        keys.push_back(entry.render_key);
        sources.push_back({entry.name, entry.pdf_bytes, std::nullopt});
        source_passwords.push_back(entry.password);
    }
    const auto found = engine::open_combine_sources(sources, source_passwords);
    combine.field_collisions.clear();
    for (const CombineEntry& entry : combine.combine_files) {
        // An entry beyond the results gets an empty list, so field_collisions ends up with one
        // item per file, which the early return above relies on.
        const auto at = std::ranges::find(keys, entry.render_key) - keys.begin();
        combine.field_collisions.push_back(static_cast<std::size_t>(at) < found.size()
                                               ? found[static_cast<std::size_t>(at)]
                                               : std::vector<organize::FieldNamePair>{});
    }
    // Stored after the check, so that the next frame compares against the list these results
    // belong to.
    combine.collision_ids = std::move(ids);
    combine.collision_passwords = std::move(passwords);
}

// The ids that are gone leave the sets that name them, and a file that can
// no longer be shown page by page is no longer expanded.
void keep_combine_sets_consistent(CombineState& combine, bool grid,
                                  const std::vector<PageSelection>& selections) {
    std::set<std::uint64_t> ids;
    for (const CombineEntry& entry : combine.combine_files) ids.insert(entry.id);
    std::erase_if(combine.selection, [&](std::uint64_t id) { return !ids.contains(id); });
    // Page cards exist in the grid alone, so the list view keeps no page selected.
    if (!grid) {
        combine.selected_pages.clear();
    } else {
        std::map<std::uint64_t, std::uint64_t> pages_of;
        for (std::size_t i = 0; i < combine.combine_files.size(); ++i) {
            const std::uint64_t id = combine.combine_files[i].id;
            // `selections` must hold one item per file here, in the same order. A file that isn't
            // expanded, or whose page ranges are in error, gets no count and so loses its selected
            // pages below.
            if (combine.expanded_files.contains(id) && selections[i])
                pages_of[id] = selections[i]->count;
        }
        // A page is a file id with a position counted from 0: when a file has 3 pages, 0 to 2 stay
        // and 3 is dropped.
        std::erase_if(combine.selected_pages, [&](const auto& page) {
            const auto it = pages_of.find(page.first);
            return it == pages_of.end() || page.second >= it->second;
        });
    }
    if (combine.selected_pages.empty()) combine.focused_page.reset();
    // Comes after the pages have been checked, as that step still reads expanded_files as it
    // stood.
    std::set<std::uint64_t> page_cards;
    for (std::size_t i = 0; i < combine.combine_files.size() && i < selections.size(); ++i) {
        if (shows_page_cards(combine.combine_files[i], selections[i]))
            page_cards.insert(combine.combine_files[i].id);
    }
    std::erase_if(combine.expanded_files,
                  [&](std::uint64_t id) { return !page_cards.contains(id); });
}

// The list's keys, turned into at most one action, and the grid's
// page-size keys; none while a prompt, a popup or a text field has the
// keyboard, and no list key while the page-size slider has it.
void combine_keys(CombineFrame& frame) {
    const CombineState& combine = frame.scope.combine;
    // While one of these is open, or the list is empty, the view's keys do nothing.
    if (combine.unlock_prompt || combine.unreadable_prompt_open || combine.preview ||
        combine.combine_files.empty())
        return;
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) ||
        ImGui::GetTopMostPopupModal())
        return;
    const CombineGridHooks& grid = frame.scope.grid;
    // The size keys are offered before the slider check, so they work even while the slider has
    // the keyboard. Both hooks are optional and are tested before the call.
    if (frame.grid && grid.page_size_keys) grid.page_size_keys(frame);
    if (frame.grid && grid.zoom_control_has_keyboard && grid.zoom_control_has_keyboard()) return;
    using namespace combine_action;
    // Stands outside the block below because selecting everything needs no selection to start
    // from.
    if (io.KeyCtrl && named_key_pressed(ImGuiKey_A)) {
        frame.action = CombineAction{SelectAll{}};
        return;
    }
    if (frame.selected_count > 0 || !combine.selected_pages.empty()) {
        // Space presses the control the keyboard rests on, unless that is
        // the grid's focused card.
        const bool space_free = !ImGui::GetActiveID() &&
                                (!keyboard_focus_shown() ||
                                 keyboard_focus_on(static_cast<ImGuiID>(combine.list_focus_id)));
        if (space_free && named_key_pressed(ImGuiKey_Space)) {
            claim_focus_key(ImGuiKey_Space);
            frame.action = CombineAction{PreviewFocused{}};
            return;
        }
        // Tested before the plain arrows, which would otherwise take the same press as a focus
        // move. With nothing selected this block is skipped, so Alt with an arrow does move the
        // focus.
        if (io.KeyAlt && named_key_pressed(ImGuiKey_UpArrow, true)) {
            frame.action = CombineAction{MoveUp{}};
            return;
        }
        if (io.KeyAlt && named_key_pressed(ImGuiKey_DownArrow, true)) {
            frame.action = CombineAction{MoveDown{}};
            return;
        }
        if (named_key_pressed(ImGuiKey_Delete) || named_key_pressed(ImGuiKey_Backspace)) {
            frame.action = CombineAction{Remove{}};
            return;
        }
    }
    // Up and down jump a whole row in the grid: with 4 columns the step is 4. The column count is
    // raised to at least 1, since a step of 0 would leave the focus in place.
    const std::uint64_t row = frame.grid ? std::max<std::uint64_t>(combine.grid_columns, 1) : 1;
    struct Arrow {
        ImGuiKey key;
        bool forward;
        std::uint64_t step;
    };
    std::vector<Arrow> arrows = {{ImGuiKey_UpArrow, false, row}, {ImGuiKey_DownArrow, true, row}};
    if (frame.grid) {
        arrows.push_back({ImGuiKey_LeftArrow, false, 1});
        arrows.push_back({ImGuiKey_RightArrow, true, 1});
    }
    // The first pressed arrow wins, with up and down ahead of left and right, so one frame gives
    // one move.
    for (const Arrow& arrow : arrows) {
        if (named_key_pressed(arrow.key, true)) {
            frame.action = CombineAction{MoveFocus{arrow.forward, io.KeyShift, arrow.step}};
            return;
        }
    }
}

void combine_heading_row(CombineFrame& frame) {
    combine_label(tr("Combine files"), semibold_font(20.0f), frame.palette.text_primary);
    const std::string label(tr("Combine"));
    // The label plus 46 is the width set aside for the button, which puts its right side at the
    // content edge: 600 of content and a width of 100 start it at 500. The maximum keeps it from
    // going left of the cursor in a narrow window.
    const float width = combine_label_width(label, {12.5f, FontFamily::Medium}) + 46.0f;
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetContentRegionMax().x - width));
    const bool enabled = !frame.combine_blocker && !frame.scope.combine.job;
    ImGui::BeginDisabled(!enabled);
    const Response button = wide_icon_button("files", label, true);
    ImGui::EndDisabled();
    if (enabled && button.clicked) frame.combine_requested = true;
    // The reason shows on the disabled button. While a combine runs without a blocker there is no
    // reason to give, so no tooltip appears.
    if (!enabled && frame.combine_blocker &&
        ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ImGui::BeginTooltip();
        combine_label(*frame.combine_blocker, {}, frame.palette.text_primary,
                      ImGui::GetFontSize() * 35.0f);
        ImGui::EndTooltip();
    }
}

void combine_view_body(CombineFrame& frame) {
    combine_heading_row(frame);
    combine_label(frame.grid ? tr("Files are combined in the order shown. Drag them to change it.")
                             : tr("Files are combined from top to bottom. Leave Pages empty to "
                                  "take every page."),
                  {}, frame.palette.text_muted);
    vertical_gap(12.0f);
    show_combine_toolbar(frame);
    vertical_gap(10.0f);
    // Keeps 34 points for the gap and the summary line below, but the list gets at least 120: 500
    // available gives 466, while 100 gives 120 and runs over.
    const float height = std::max(ImGui::GetContentRegionAvail().y - 34.0f, 120.0f);
    const ThemePalette& palette = frame.palette;
    // Two colours and three style values are pushed for the list area, and the pops after EndChild
    // must match those counts. Files held over the view give it a thicker border in the accent
    // colour.
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_imgui(palette.surface_bg));
    ImGui::PushStyleColor(ImGuiCol_Border,
                          to_imgui(frame.files_hovered ? palette.accent : palette.border));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, frame.files_hovered ? 2.0f : 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, static_cast<float>(palette.radius));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f, 6.0f));
    ImGui::BeginChild("combine-list-area", ImVec2(0.0f, height), true,
                      ImGuiWindowFlags_AlwaysUseWindowPadding);
    show_combine_layout(frame, height);
    ImGui::EndChild();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
    // Runs after the list area is closed, so what it draws isn't part of that child window.
    if (frame.scope.grid.preview_step) frame.scope.grid.preview_step(frame);
    vertical_gap(8.0f);
    if (!frame.scope.combine.combine_files.empty())
        combine_summary_line(frame.page_selections, frame.scope.combine.combine_files, palette);
}

}  // namespace

std::optional<std::string> combine_blocker(const std::vector<CombineEntry>& files,
                                           const std::vector<PageSelection>& page_selections) {
    // Counts distinct render keys and not entries: a list with the same key twice counts as one
    // file and still asks for at least two.
    std::set<std::uint64_t> readable;
    const CombineEntry* first_unreadable = nullptr;
    for (const CombineEntry& entry : files) {
        if (!is_unreadable(entry)) {
            readable.insert(entry.render_key);
        } else if (!first_unreadable) {
            first_unreadable = &entry;
        }
    }
    if (readable.size() < 2) {
        // The reason a file can't be read says more than the general hint, so it goes first. This
        // relies on an unreadable entry having `problem` set.
        if (first_unreadable)
            return blocked_by("{name} can't be combined: {why}", first_unreadable->name,
                              *first_unreadable->problem);
        return std::string(tr("Add at least two files"));
    }
    // From here on there are two readable files or more, and unreadable ones as such don't block;
    // the panel asks about those when the combine is started. The first entry with bad page ranges
    // or a lock supplies the message.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const CombineEntry& entry = files[i];
        if (!entry.problem && i < page_selections.size() && !page_selections[i])
            return blocked_by("Check the pages of {name}: {why}", entry.name,
                              page_selections[i].error());
        if (is_locked(entry))
            return blocked_by("{name} can't be combined: {why}", entry.name,
                              entry.problem.value_or(""));
    }
    return std::nullopt;
}

std::vector<bool> duplicate_entries(const std::vector<CombineEntry>& files) {
    std::vector<bool> flags(files.size(), false);
    // Grouping by name and size first means bytes are compared just where both agree. The same
    // content under two names is therefore not marked.
    std::map<std::pair<std::string, std::size_t>, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::size_t size = files[i].input_bytes ? files[i].input_bytes->size() : 0;
        groups[{files[i].name, size}].push_back(i);
    }
    for (const auto& [key, members] : groups) {
        if (members.size() < 2) continue;
        for (std::size_t a = 0; a < members.size(); ++a) {
            for (std::size_t b = a + 1; b < members.size(); ++b) {
                const CombineEntry& first = files[members[a]];
                const CombineEntry& second = files[members[b]];
                // Entries with one render key are not counted as duplicates of each other.
                if (first.render_key == second.render_key) continue;
                // Two pointers to one buffer settle the matter without reading it; two entries
                // that both lack bytes count as equal too. One match marks both files.
                const bool same = first.input_bytes == second.input_bytes ||
                                  (first.input_bytes && second.input_bytes &&
                                   *first.input_bytes == *second.input_bytes);
                if (same) flags[members[a]] = flags[members[b]] = true;
            }
        }
    }
    return flags;
}

void empty_state_buttons(CombineScope& scope, float row_width) {
    // Half of the free width, rounded to 1/32 of a point: with 100.3 free, 1604.8 rounds to 1605,
    // and 1605 / 32 gives 50.15625. A row too wide gets no indent.
    const float space =
        std::max(0.0f, std::round((ImGui::GetContentRegionAvail().x - row_width) * 16.0f) / 32.0f);
    ImGui::Dummy(ImVec2(space, 0.0f));
    ImGui::SameLine(0.0f, 0.0f);
    if (dialog_button(tr("Add files…"), true).clicked) {
        pick_files_for_purpose(scope.transfers, scope.notice, scope.shell, scope.documents,
                               kCombinePurpose, true);
    }
    ImGui::SameLine(0.0f, 8.0f);
    if (wide_icon_button("folder", tr("Add folder…"), false).clicked)
        pick_combine_folder(scope.transfers, scope.notice, scope.shell, false);
}

void show_combine_empty_state(CombineScope& scope, bool files_hovered,
                              const ThemePalette& palette) {
    const float width = ImGui::GetContentRegionAvail().x;
    const auto centred = [width](float item) {
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (width - item) / 2.0f));
    };
    // Puts the block's top 70 points above the middle, but at least 16 down: a height of 500 gives
    // 180, a height of 100 would give -20 and so gets 16.
    vertical_gap(std::max(
        std::round((0.5f * ImGui::GetContentRegionAvail().y - 70.0f) * 32.0f) / 32.0f, 16.0f));
    centred(40.0f);
    // The dummy claims the icon's space, and its rectangle is then used to paint into.
    ImGui::Dummy(ImVec2(40.0f, 40.0f));
    icon_image(ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), "files", 40.0f,
               files_hovered ? palette.accent : palette.text_muted);
    vertical_gap(10.0f);
    const std::string title(tr("Add the files to combine"));
    centred(combine_label_width(title, {15.0f, FontFamily::Medium}));
    combine_label(title, {15.0f, FontFamily::Medium}, palette.text_primary);
    vertical_gap(4.0f);
    const std::string hint(tr("Drop PDFs, images, text files or folders here, or choose them."));
    centred(combine_label_width(hint, {}));
    combine_label(hint, {}, palette.text_muted);
    vertical_gap(12.0f);
    const FontId button_font{12.5f, FontFamily::Medium};
    // Has to add up to what empty_state_buttons draws: 26 and 46 are added to the labels for the
    // two buttons and 8 is the gap between them. If a label, the font or the gap changes in one
    // place only, the row is no longer centred.
    const float row_width = (combine_label_width(tr("Add files…"), button_font) + 26.0f) + 8.0f +
                            (combine_label_width(tr("Add folder…"), button_font) + 46.0f);
    empty_state_buttons(scope, row_width);
}

void show_combine_layout(CombineFrame& frame, float height) {
    (void)height;
    if (frame.scope.combine.combine_files.empty()) {
        show_combine_empty_state(frame.scope, frame.files_hovered, frame.palette);
    } else if (frame.grid && frame.scope.grid.show_grid) {
        frame.scope.grid.show_grid(frame);
    } else {
        show_combine_file_table(frame);
    }
}

void show_combine_panel(CombineScope scope) {
    CombineState& combine = scope.combine;
    CombineFrame frame{scope, theme_palette(ImGui::GetCurrentContext())};
    frame.grid = scope.view_mode == 0;
    // One selection per file, in list order; later code pairs the two by position.
    for (CombineEntry& entry : combine.combine_files)
        frame.page_selections.push_back(page_selection(entry));
    refresh_field_collisions(combine);
    // Finding duplicates may compare whole files, so it waits for a new list_revision. Code that
    // changes names or bytes has to raise that number, or the old marks stay.
    if (combine.duplicates_revision != combine.list_revision ||
        combine.duplicate_flags.size() != combine.combine_files.size()) {
        combine.duplicate_flags = duplicate_entries(combine.combine_files);
        combine.duplicates_revision = combine.list_revision;
    }
    // Done before the selection is counted and the keys are read, so neither acts on files or
    // pages that are gone.
    keep_combine_sets_consistent(combine, frame.grid, frame.page_selections);
    for (const CombineEntry& entry : combine.combine_files) {
        frame.selected_flags.push_back(combine.selection.contains(entry.id));
        if (frame.selected_flags.back()) ++frame.selected_count;
    }
    frame.duplicate_flags = combine.duplicate_flags;
    frame.field_collisions = combine.field_collisions;
    frame.combine_blocker = combine_blocker(combine.combine_files, frame.page_selections);
    // These two requests are dropped in the list view, so that they don't take effect later when
    // the grid is shown again.
    if (!frame.grid) {
        combine.pending_zoom.reset();
        combine.reveal_entry.reset();
    }

    // Comes before the drawing, so a click on a control can replace the action a key has set.
    combine_keys(frame);

    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(28.0f, 20.0f));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    ImGui::BeginChild("combine-view", ImGui::GetContentRegionAvail(), false,
                      ImGuiWindowFlags_AlwaysUseWindowPadding);
    combine_view_body(frame);
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();

    // The earlier state is held when a box gets the keyboard or a drag begins, and pushed once
    // something has changed. A box that is focused but not edited therefore pushes no undo step.
    if (frame.page_box_focused) hold_pending_undo(combine);
    // Everything typed into a box since it took the keyboard is one step.
    if (frame.page_ranges_edited) push_pending_undo(combine);
    if (frame.drag_started) hold_pending_undo(combine);
    if (frame.drag_finished) push_pending_undo(combine);
    show_unlock_prompt(scope, frame.palette);
    // Applied once the drawing is done, so the action can't change the list while rows are being
    // drawn from it.
    if (frame.action) apply_combine_action(combine, *frame.action);
    if (frame.combine_requested && !frame.combine_blocker) {
        // With unreadable files in the list the user is asked first; otherwise the combine starts
        // straight away.
        const bool unreadable = std::ranges::any_of(combine.combine_files, is_unreadable);
        if (unreadable) {
            combine.unreadable_prompt_open = true;
        } else {
            combine_listed_files(combine, scope.documents, scope.notice, scope.shell,
                                 scope.inline_work);
        }
    }
    // A separate test and not an else, so the prompt appears in the same frame as the click that
    // opened it. It stays until a choice is made: each one closes it, and just CombineRest starts
    // the combine.
    if (combine.unreadable_prompt_open) {
        const UnreadableChoice choice = unreadable_prompt(combine, frame.palette);
        if (choice != UnreadableChoice::None) combine.unreadable_prompt_open = false;
        if (choice == UnreadableChoice::CombineRest)
            combine_listed_files(combine, scope.documents, scope.notice, scope.shell,
                                 scope.inline_work);
    }
}

}  // namespace ts::ui
