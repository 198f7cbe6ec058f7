/*
 * Draws the search panel once per frame from the FindState held by the document's view, and keeps
 * no state of its own. The query field and its two options change that state first; a difference
 * between `input` and `query` then starts a new search. The matches are flattened into rows of
 * equal height, so that a clipper can draw just the visible ones, each with its snippet looked up
 * at drawing time. A clicked row is remembered during the loop and handed to go_to_match once the
 * list is done.
 */
#include "ui/panels/search_tab.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "base/white_space.hpp"
#include "text/text_queries.hpp"
#include "ui/canvas/find.hpp"
#include "ui/chrome/panel_label.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/field_outline.hpp"
#include "ui/panels/panel_gap.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr std::uint64_t kContextRuns = 36;
constexpr FontId kRowFont{12.5f};
constexpr FontId kMatchFont{12.5f, FontFamily::SemiBold};
constexpr Color32 kHighlight{255, 215, 0, 90};

// Zero takes the plural form, so an unsuccessful search that has finished reads "0 instances".
std::string count_text(std::size_t n) {
    if (n == 1) return std::string(tr("1 instance"));
    return fill_placeholders(tr("{n} instances"), {{"n", std::to_string(n)}});
}

// The field's outline: 1 point in `border`, in `text_secondary` under the
// pointer, 1.5 points in `accent` with the keyboard.
void query_field(FindState& find, const ThemePalette& palette) {
    // The padding fills the field up to 30 points: a font size of 14 gets 8 above and 8 below.
    // From size 30 upwards the padding stays at zero and the field grows with the text.
    const float font = ImGui::GetFontSize();
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(8.0f, std::max(0.0f, (30.0f - font) / 2)));
    // SetKeyboardFocusHere acts on the next widget, so this has to stay ahead of the input field.
    // The request is cleared at once; otherwise the field would take the focus back in every
    // frame.
    if (find.focus_request) {
        ImGui::SetKeyboardFocusHere();
        find.focus_request = false;
    }
    ImGui::SetNextItemWidth(-1.0f);
    const std::string hint(tr("Search"));
    ImGui::InputTextWithHint("##search-panel-input", hint.c_str(), &find.input);
    field_outline(palette);
    ImGui::PopStyleVar(2);
}

void find_options_row(FindState& find) {
    bool changed = add_themed_checkbox(tr("Whole words only"), find.whole_words).clicked;
    ImGui::SameLine();
    // The checkbox call stands left of `||` on purpose: with `changed` first, a click on the upper
    // checkbox would skip drawing this one for a frame.
    changed = add_themed_checkbox(tr("Case-sensitive"), find.case_sensitive).clicked || changed;
    // An emptied query no longer equals a typed input, which makes show_search_tab search again in
    // the same frame. With nothing typed both are empty and no search starts.
    if (changed) find.query.clear();
}

std::string page_heading(std::uint64_t page) {
    return fill_placeholders(tr("Page {label}"), {{"label", std::to_string(page + 1)}});
}

// One match row; true when clicked.
bool match_row(const FindMatch& match, const PageTexts& texts, bool current, float height,
               const ThemePalette& palette) {
    // The row's ID is the same for every match, so the caller must push an ID of its own around
    // the call. The row is made before the snippet is looked up and so stays clickable while the
    // page's text is absent.
    const bool clicked = ImGui::Selectable("##match", current, 0, ImVec2(0.0f, height));
    if (ImGui::IsItemHovered()) hover_tooltip(tr("Go to this result"));
    const std::optional<MatchSnippet> snippet = match_snippet(match, texts);
    if (!snippet) return clicked;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 min = ImGui::GetItemRectMin();
    const float y = min.y + (height - text_size(kRowFont, "Ag").y) / 2;
    float x = min.x + 4.0f;
    // Draws one piece and moves `x` past it, so the pieces must be drawn in reading order.
    const auto piece = [&](FontId font, Color32 colour, const std::string& text) {
        draw_text(list, font, ImVec2(x, y), to_imgui(colour), text);
        x += text_size(font, text).x;
    };
    piece(kRowFont, palette.text_secondary, "\u2026" + snippet->before + " ");
    // The match is measured before it is drawn because a draw list paints in call order: the
    // highlight has to go in first to lie under the text.
    const float match_width = text_size(kMatchFont, snippet->match).x;
    list->AddRectFilled(ImVec2(x, y), ImVec2(x + match_width, y + text_size(kMatchFont, "Ag").y),
                        to_imgui(kHighlight));
    piece(kMatchFont, palette.text_primary, snippet->match);
    piece(kRowFont, palette.text_secondary, " " + snippet->after + "\u2026");
    return clicked;
}

}  // namespace

std::string search_status_text(const FindState& find, std::uint64_t page_count) {
    if (base::trim_white_space(find.input).empty()) return {};
    const std::uint64_t searched = find.searched.size();
    const std::size_t n = find.matches.size();
    // Once all pages are searched the count stands alone. Before that, 3 matches after 10 of 40
    // pages give "3 instances (searching… 10 of 40 pages)", and no matches give the progress
    // without a count, so that zero is not reported too early.
    if (searched >= page_count) return count_text(n);
    const std::string progress =
        fill_placeholders(tr("Searching… {s} of {p} pages"),
                          {{"s", std::to_string(searched)}, {"p", std::to_string(page_count)}});
    if (n == 0) return progress;
    return fill_placeholders(tr("{matches} (searching… {s} of {p} pages)"),
                             {{"matches", count_text(n)},
                              {"s", std::to_string(searched)},
                              {"p", std::to_string(page_count)}});
}

std::optional<MatchSnippet> match_snippet(const FindMatch& match, const PageTexts& texts) {
    const auto found = texts.find(match.page);
    // A page can lack an entry or have an empty one; both mean there is no text to quote.
    if (found == texts.end() || !found->second) return std::nullopt;
    const render::PageText& text = *found->second;
    const std::uint64_t runs = text.size();
    // Clamping the end first and then the start to it keeps start <= end <= runs, even for a match
    // that reaches past the text. With 50 runs, a match of 60 to 65 becomes the empty range 50 to
    // 50.
    const std::uint64_t end = std::min(match.end_run, runs);
    const std::uint64_t start = std::min(match.first_run, end);
    // The comparison guards the unsigned subtraction, which would wrap near the start of a page:
    // start 100 gives 64, start 20 gives 0.
    const std::uint64_t from = start > kContextRuns ? start - kContextRuns : 0;
    const std::uint64_t to = std::min(end + kContextRuns, runs);
    return MatchSnippet{base::normalize_whitespace(text::join_text_runs(text, from, start)),
                        base::normalize_whitespace(text::join_text_runs(text, start, end)),
                        base::normalize_whitespace(text::join_text_runs(text, end, to))};
}

std::vector<SearchRow> search_rows(const std::vector<FindMatch>& matches) {
    std::vector<SearchRow> rows;
    // The limit counts matches, not rows. With one match per page each brings a heading, so the
    // list can reach twice the limit; the 16 extra places are just a first reservation.
    const std::size_t shown = std::min(matches.size(), kMaxMatchRows);
    rows.reserve(shown + 16);
    for (std::size_t i = 0; i < shown; ++i) {
        // Compares with the previous match only, so the matches must arrive grouped by page. Pages
        // 0, 0, 3 give five rows: heading, match, match, heading, match.
        if (i == 0 || matches[i].page != matches[i - 1].page) rows.push_back({i, true});
        rows.push_back({i, false});
    }
    return rows;
}

void show_search_tab(PanelContext& context) {
    DocumentTab& tab = context.tab;
    if (!tab.view.find) return;
    FindState& find = *tab.view.find;
    const ThemePalette& palette = context.palette;
    tab.search_in_panel = true;
    panel_label({13.0f}, palette.text_secondary,
                tr("What word or phrase would you like to search for?"));
    query_field(find, palette);
    find_options_row(find);
    // Checked after both the field and the options, as either can cause the difference, and before
    // the rows are built from `find.matches`.
    if (find.input != find.query) start_find(tab.view, tab.caches.page_texts);
    panel_gap(6.0f);
    panel_label({12.5f, FontFamily::SemiBold}, palette.text_primary,
                search_status_text(find, tab.view.page_count));
    panel_gap(4.0f);

    // Rows of one height, so only those in view are laid out.
    const std::vector<SearchRow> rows = search_rows(find.matches);
    const float height = text_size(kRowFont, "Ag").y + 8.0f;
    std::optional<std::size_t> clicked;
    ImGuiListClipper clipper;
    // ImGui adds the vertical item spacing after each row, so the clipper's step must include it;
    // without it the rows would drift from the scroll position.
    clipper.Begin(static_cast<int>(rows.size()), height + ImGui::GetStyle().ItemSpacing.y);
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const SearchRow& row = rows[static_cast<std::size_t>(i)];
            const FindMatch& match = find.matches[row.match];
            ImGui::PushID(i);
            if (row.heading) {
                // Text drawn through the draw list takes no layout space. The position is read
                // first, then the dummy reserves a full row, which keeps headings as tall as
                // matches.
                const ImVec2 at = ImGui::GetCursorScreenPos();
                ImGui::Dummy(ImVec2(1.0f, height));
                draw_text(ImGui::GetWindowDrawList(), {12.0f}, ImVec2(at.x, at.y + 4.0f),
                          to_imgui(palette.text_muted), page_heading(match.page));
            } else if (match_row(match, tab.caches.page_texts, find.current_match == row.match,
                                 height, palette)) {
                clicked = row.match;
            }
            ImGui::PopID();
        }
    }
    // Run after the loop because go_to_match receives the view that owns `find`, whose matches the
    // loop refers to.
    if (clicked) go_to_match(tab.view, tab.caches.page_texts, *clicked);
}

}  // namespace ts::ui
