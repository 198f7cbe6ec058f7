/*
 * Draws the find bar and turns its input into calls on the search functions. The text typed lives
 * in input and the text last searched in query; comparing them decides whether Enter starts a new
 * search or moves through the present matches. The bar is open exactly as long as view.find holds
 * a value, so closing it discards the whole search state.
 */
#include "ui/canvas/find_bar.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "ui/canvas/find.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr float kFieldWidth = 240.0f;
constexpr float kButtonSize = 24.0f;

// A changed option searches again when a search was run.
void option_changed(ViewState& view, const PageTexts& texts) {
    FindState& find = *view.find;
    if (find.query.empty()) return;
    // Puts the searched text back before restarting, because start_find reads input; text typed
    // but not yet entered is replaced.
    find.input = find.query;
    start_find(view, texts);
}

}  // namespace

void open_find_bar(ViewState& view) {
    // An already open bar keeps its query and matches and only gets the focus again.
    if (!view.find) view.find = FindState{};
    view.find->focus_request = true;
}

std::string match_counter_text(const FindState& find) {
    // Shown counting from 1, so index 0 reads as 1; 0 means that no match is current yet, as in "0
    // of 3" while earlier pages are still being searched.
    const std::size_t current = find.current_match ? *find.current_match + 1 : 0;
    return fill_placeholders(
        tr("{current} of {count}"),
        {{"current", std::to_string(current)}, {"count", std::to_string(find.matches.size())}});
}

void find_bar_enter(ViewState& view, const PageTexts& texts) {
    if (!view.find) return;
    FindState& find = *view.find;
    if (find.searching && find.input == find.query) {
        // The search under way goes on; Enter moves on from a match already
        // shown, or shows the first one found at or after the page it
        // started from (else the first of all) without waiting for the
        // pages before it.
        if (find.current_match) {
            find_next(view, texts, true);
        } else if (!find.matches.empty()) {
            const auto at = std::ranges::find_if(
                find.matches, [&](const FindMatch& m) { return m.page >= find.start_page; });
            // With start page 5 and matches on pages 2 and 8 this goes to index 1; if only page 2
            // has matches, it falls back to index 0.
            go_to_match(view, texts,
                        at == find.matches.end() ? 0 : std::size_t(at - find.matches.begin()));
        }
        return;
    }
    start_find(view, texts);
}

void show_find_bar(ViewState& view, const PageTexts& texts, bool search_in_panel) {
    // Returning before the focus request is handled leaves it pending until the bar is next drawn.
    if (!view.find || search_in_panel) return;
    ImGui::PushID("find-bar");
    FindState& find = *view.find;
    if (find.focus_request) {
        // Applies to the next widget, so it has to come before the text field.
        ImGui::SetKeyboardFocusHere();
        find.focus_request = false;
    }
    ImGui::SetNextItemWidth(kFieldWidth);
    const std::string hint(tr("Find in document"));
    if (ImGui::InputTextWithHint("##find", hint.c_str(), &find.input,
                                 ImGuiInputTextFlags_EnterReturnsTrue)) {
        find_bar_enter(view, texts);
        // The offset -1 refers to the text field just submitted, which gives up the focus on
        // Enter.
        ImGui::SetKeyboardFocusHere(-1);  // Enter again goes to the next match
    }
    ImGui::SameLine();
    if (add_themed_checkbox(tr("Match case"), find.case_sensitive).clicked)
        option_changed(view, texts);
    ImGui::SameLine();
    if (add_themed_checkbox(tr("Whole words"), find.whole_words).clicked)
        option_changed(view, texts);
    ImGui::SameLine();
    if (icon_button("chevron-up", kButtonSize, false, tr("Previous")).clicked)
        find_next(view, texts, false);
    ImGui::SameLine();
    if (icon_button("chevron-down", kButtonSize, false, tr("Next")).clicked)
        find_next(view, texts, true);
    ImGui::SameLine();
    ImGui::TextUnformatted(imgui_text(match_counter_text(find)).c_str());
    ImGui::SameLine();
    const bool close = icon_button("x", kButtonSize, false, tr("Close")).clicked;
    ImGui::PopID();
    // Closing waits until the end because find refers into view.find, and the ID pushed above must
    // be popped first.
    if (close) view.find.reset();
}

}  // namespace ts::ui
