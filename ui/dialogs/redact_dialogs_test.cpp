// The redaction dialogs in real frames: the properties dialog edits the
// marks' look live, takes any colour picked for the fill, and Cancel,
// Escape, a click beside it and OK end it as the user expects; Find text and
// redact searches on Enter in its text field (never on Tab), counts the words
// of its list as they are typed and greys the match options for patterns;
// Mark Page Range keeps its range in order.
#include "ui/dialogs/redact_dialogs.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/session_queries.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/redact_ui/redact_search_parts.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/drawn_glyphs.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// Each test builds its own app with one active tab over a three-page text session, so the totals
// expected further down rest on text_pages(3): three matches for "Page", and two marks for pages 2
// to 3.
struct RedactFrames : AppFrames {
    RedactFrames() {
        start();
        testing::add_tab_of(app, engine::testing::shared(engine::testing::text_pages(3)));
        app.documents.active_tab = 0;
    }
    // Runs a command by its id, then draws two frames before looking for the window. An ASSERT
    // that fails in here returns from this helper only; the calling test carries on with its next
    // line.
    void open(const char* command) {
        ASSERT_TRUE(run_command(app, command));
        frame();
        frame();
        ASSERT_TRUE(testing::modal_window(*this, "dialog"));
    }
    // The commands open a dialog by filling this optional, so an empty one means that no dialog is
    // up.
    bool dialog_open() { return app.requests.dialog.has_value(); }
    // The footer's primary button (0) or "Cancel" (1).
    void click_footer(std::string_view primary, std::size_t index,
                      std::string_view cancel = "Cancel") {
        // The click point is worked out from this row, so both labels have to match what the
        // footer shows at that moment. That is why a test passes "Close" instead of "Cancel" once
        // the second button has changed.
        const std::string labels[] = {std::string(tr(primary)), std::string(tr(cancel))};
        const RowButton row[] = {{labels[0], true}, {labels[1]}};
        testing::click_at(*this, testing::row_button_centre(*this, "dialog", row, index));
    }
    // A label that can't be found records a failure without ending the test, and the caller gets
    // (-1, -1), a point outside the window.
    ImVec2 item(const char* label, float x = 60.0f) {
        const auto at = testing::find_item(*this, testing::modal_window(*this, "dialog"), label, x);
        EXPECT_TRUE(at) << label;
        return at.value_or(ImVec2(-1, -1));
    }
    // Counts in the engine's session rather than in the dialog's record, so a test sees whether
    // the edit really reached the document.
    std::uint64_t marks() {
        return engine::count_redaction_marks(
            *session_of(app.documents, app.documents.tabs[0].document_id));
    }
    // Frames until the search has answered (at most 60 s).
    bool search_answered() {
        // Frames are drawn while waiting so that the app can pick up the answer, and the short
        // sleep leaves the worker time to run. A search that never ends gives false, which fails
        // the caller's ASSERT instead of hanging the run; with no search under way the result is
        // true at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (app.redaction.dialogs.search) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

// Cancel restores what was there on opening; Escape and a click beside the
// window end it without OK or Cancel: the changes stay, and so does the
// backup until the next opening replaces it.
TEST(RedactPropsDialog, CancelRestoresWhatWasThereOnOpeningEscapeAndAClickBesideKeepIt) {
    enum class Close { Cancel, Escape, Beside };
    const struct {
        const char* name;
        Close close;
    } cases[] = {{"Cancel", Close::Cancel}, {"Escape", Close::Escape}, {"beside", Close::Beside}};
    for (const auto& [name, close] : cases) {
        SCOPED_TRACE(name);
        // A fresh app for each way of closing: Escape and the click beside leave a backup behind,
        // which must not reach the next case.
        RedactFrames frames;
        frames.app.redaction.current_props.overlay = "before";
        // Copied before the command runs, so the comparison after opening shows that
        // redact_properties took its backup from the look as it stood.
        const RedactPrefs opened = frames.app.redaction.current_props;
        frames.open("redact.properties");
        EXPECT_EQ(frames.app.redaction.props_backup, opened);
        frames.app.redaction.current_props.overlay = "typed";
        frames.app.redaction.current_props.make_default = false;
        frames.frame();
        EXPECT_EQ(frames.app.redaction.current_props.overlay, "typed") << "edits apply live";
        // Built from the opened look with just the two edits applied, so comparing whole records
        // later also proves that no other field moved.
        RedactPrefs typed = opened;
        typed.overlay = "typed";
        typed.make_default = false;
        switch (close) {
            case Close::Cancel:
                frames.click_footer("OK", 1);
                break;
            case Close::Escape:
                frames.shell.press_key(ImGuiKey_Escape);
                frames.frame();
                break;
            case Close::Beside:
                testing::click_at(frames, ImVec2(6, 300));  // left of the dialog's card
                break;
        }
        EXPECT_FALSE(frames.dialog_open());
        if (close == Close::Cancel) {
            EXPECT_EQ(frames.app.redaction.current_props, opened)
                << "every field, the tick included";
            // Cancel moves the backup into the current look and leaves the optional empty.
            EXPECT_FALSE(frames.app.redaction.props_backup);
        } else {
            EXPECT_EQ(frames.app.redaction.current_props, typed);
            EXPECT_EQ(frames.app.redaction.props_backup, opened);
            // Opening again overwrites the leftover backup without looking at it, so a Cancel from
            // here would return to "typed", not to "before".
            frames.open("redact.properties");
            EXPECT_EQ(frames.app.redaction.props_backup, typed) << "replaced at the next opening";
        }
        // The defaults are written only when the dialog is confirmed with the tick set, and none
        // of the three cases confirms.
        EXPECT_EQ(frames.app.redaction.defaults, RedactPrefs{});
    }
}

TEST(RedactPropsDialog, OkSavesTheDefaultsOnlyWhenTicked) {
    for (const bool tick : {true, false}) {
        RedactFrames frames;
        frames.open("redact.properties");
        // Half differs from the 1.0 that untouched defaults hold, so the check below can tell a
        // saved look from an unsaved one.
        frames.app.redaction.current_props.opacity = 0.5;
        frames.app.redaction.current_props.make_default = tick;
        frames.frame();
        frames.click_footer("OK", 0);
        EXPECT_FALSE(frames.dialog_open());
        EXPECT_EQ(frames.app.redaction.current_props.opacity, 0.5) << "new marks keep the change";
        // With the tick, the whole current look is copied and the default opacity becomes 0.5;
        // without it the copy is skipped and 1.0 stays. The current look keeps 0.5 either way.
        EXPECT_EQ(frames.app.redaction.defaults.opacity, tick ? 0.5 : 1.0) << tick;
        EXPECT_FALSE(frames.app.redaction.props_backup);
    }
}

// With "No colour" ticked the fill's swatch shows black; picking black from
// it is still a pick, and unticks "No colour".
TEST(RedactPropsDialog, PickingTheBlackShownWithoutAFillSetsTheFill) {
    RedactFrames frames;
    // An empty fill is what the ticked "No colour" box stands for.
    frames.app.redaction.current_props.fill.reset();
    frames.open("redact.properties");
    // Draws one frame and hands back the widgets recorded in it. It is called anew after each
    // click, because an earlier recording doesn't show what the click changed.
    const auto shown = [&] {
        return testing::recorded_widgets(frames.shell.context().imgui(), [&] { frames.frame(); });
    };
    const WidgetNode* no_colour = shown().only(WidgetRole::CheckBox, tr("No colour"));
    ASSERT_NE(no_colour, nullptr);
    ASSERT_EQ(no_colour->toggled, WidgetToggle::True);
    // The 40-point swatch follows the check box on its line.
    const WidgetRect box = no_colour->bounds.value();
    // The gap ImGui leaves between items on one line is added to the box's right edge, then half
    // the swatch's width to reach its centre. A box ending at x = 120 with a spacing of 8 gives
    // 148.
    const float after_box = static_cast<float>(box.x1) + ImGui::GetStyle().ItemSpacing.x;
    testing::click_at(frames, ImVec2(after_box + 20.0f, static_cast<float>(box.y0 + box.y1) / 2));
    const WidgetNode* black = shown().only(WidgetRole::Button, tr("Black"));
    ASSERT_NE(black, nullptr) << "the picker is open";
    testing::click_at(frames, testing::centre_of(*black));
    // An empty optional never equals a colour, so this fails if the pick is dropped because the
    // swatch already looked black.
    EXPECT_EQ(frames.app.redaction.current_props.fill, (Rgb01{0, 0, 0}));
    const WidgetNode* unticked = shown().only(WidgetRole::CheckBox, tr("No colour"));
    ASSERT_NE(unticked, nullptr);
    EXPECT_EQ(unticked->toggled, WidgetToggle::False);
}

TEST(RedactPropsDialog, ClickedCodesKeepTheirOrderAndAnotherPresetEmptiesThem) {
    RedactFrames frames;
    frames.app.redaction.current_props.use_overlay = true;
    frames.app.redaction.current_props.use_code = true;
    frames.open("redact.properties");
    // ImGui names a child window after its parent, a slash, its own label and an id, so the
    // fragment finds the list without knowing the rest of the name.
    ImGuiWindow* props = nullptr;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(window->Name).find("/redact-props_") != std::string_view::npos)
            props = window;
    ASSERT_NE(props, nullptr);
    // The codes stand four to a row, 90 points apart: (b)(7)(C) is the
    // third of the third row, (b)(6) the fourth of the second.
    const auto code_at = [&](int index, int column) {
        // Rebuilds the id ImGui gives the box: the index is hashed onto the window's id, as
        // PushID(int) does, and the label onto that. The index has to stay an int, since its raw
        // bytes are hashed. Index 10 is 2 * 4 + 2, hence column 2, and 7 is 1 * 4 + 3, hence
        // column 3; an index other than 10 is taken for (b)(6).
        const ImGuiID id = ImHashStr(index == 10 ? "(b)(7)(C)" : "(b)(6)", 0,
                                     ImHashData(&index, sizeof index, props->ID));
        const ImVec2 start = props->DC.CursorStartPos;
        // The rows' heights aren't assumed: the pointer walks down the column two points at a
        // time. A frame must follow each move, because ImGui settles the hovered id while drawing.
        // The point returned lies three points lower, inside the box rather than on its top edge.
        for (float y = start.y; y < props->Pos.y + props->Size.y; y += 2.0f) {
            frames.shell.move_pointer(ImVec2(start.x + column * 90.0f + 8.0f, y));
            frames.frame();
            if (ImGui::GetCurrentContext()->HoveredId == id)
                return ImVec2(start.x + column * 90.0f + 8.0f, y + 3.0f);
        }
        ADD_FAILURE() << "no code " << index;
        return ImVec2(-1, -1);
    };
    // The code that stands later in the list is clicked first, so the order of clicks and the
    // order of the list differ. The stored codes follow the clicks, while the overlay text comes
    // out as "(b)(6), (b)(7)(C)".
    testing::click_at(frames, code_at(10, 2));
    testing::click_at(frames, code_at(7, 3));
    EXPECT_EQ(frames.app.redaction.current_props.codes,
              (std::vector<std::string>{"(b)(7)(C)", "(b)(6)"}));
    EXPECT_EQ(mark_overlay_text(frames.app.redaction.current_props), "(b)(6), (b)(7)(C)");
}

TEST(RedactSearchDialog, EnterInTheFieldSearchesAndTabDoesNot) {
    RedactFrames frames;
    frames.open("redact.search");
    const ImVec2 field = frames.item("##redact-search-text", 100.0f);
    testing::click_at(frames, field);
    testing::type_text(frames, "Page");
    frames.shell.press_key(ImGuiKey_Tab);
    frames.frame();
    frames.frame();
    // The text reaches the record although the field was left with Tab; only the submit is
    // withheld.
    EXPECT_EQ(frames.app.redaction.dialogs.redact_search_query, "Page");
    EXPECT_FALSE(frames.app.redaction.dialogs.search);
    EXPECT_FALSE(frames.app.redaction.dialogs.redact_search_result) << "Tab never searches";

    // Tab moved the focus away, so the field is clicked again before Enter can count as its
    // submit.
    testing::click_at(frames, field);
    frames.shell.press_key(ImGuiKey_Enter);
    frames.frame();
    ASSERT_TRUE(frames.search_answered());
    ASSERT_TRUE(frames.app.redaction.dialogs.hits) << "the matches are listed to be checked";
    // One match on each of the three pages.
    EXPECT_EQ(frames.app.redaction.dialogs.hits->marks.size(), 3u);
    EXPECT_EQ(frames.marks(), 0u) << "nothing is marked before Mark";
    frames.frame();  // the list makes the window taller
    frames.frame();
    // Each match is a ticked box; unticking one keeps it unmarked.
    ImGuiWindow* list = nullptr;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(window->Name).find("/redact-hits_") != std::string_view::npos)
            list = window;
    ASSERT_NE(list, nullptr);
    const int index = 0;
    ASSERT_EQ(frames.app.redaction.dialogs.hits->marks[0].text, "Page");
    // The box's label is the one-based page number followed by the matched text, which is why the
    // text is checked first. The id is hashed from the list window, the int index and that label,
    // so a change to any of them makes the scan below find nothing.
    const ImGuiID first = ImHashStr("p. 1: Page", 0, ImHashData(&index, sizeof index, list->ID));
    std::optional<ImVec2> at;
    // Scans down the list until the pointer rests on the wanted box, and stops at the first point
    // that hits.
    for (float y = list->DC.CursorStartPos.y; !at && y < list->Pos.y + list->Size.y; y += 2.0f) {
        const ImVec2 point(list->DC.CursorStartPos.x + 8.0f, y + 4.0f);
        frames.shell.move_pointer(point);
        frames.frame();
        if (ImGui::GetCurrentContext()->HoveredId == first) at = point;
    }
    ASSERT_TRUE(at) << "the first match's box";
    testing::click_at(frames, *at);
    EXPECT_EQ(chosen_hit_count(*frames.app.redaction.dialogs.hits), 2u);
    // While matches are listed the primary button reads "Mark"; with the list gone it reads "Find"
    // again. Each footer click has to name the label of its moment.
    frames.click_footer("Mark", 0);
    EXPECT_FALSE(frames.app.redaction.dialogs.hits);
    EXPECT_EQ(frames.marks(), 2u);
    EXPECT_TRUE(frames.dialog_open()) << "the dialog stays for another search";
    ASSERT_TRUE(frames.app.redaction.dialogs.redact_search_result);
    EXPECT_EQ(redact_search_result_text(frames.app.redaction.dialogs.redact_search_result->marks),
              "2 match(es) marked for redaction.");
    // The list has just gone and the footer has changed, so the window gets two frames to settle
    // before the next click is worked out.
    frames.frame();
    frames.frame();
    frames.click_footer("Find", 0, "Close");
    ASSERT_TRUE(frames.search_answered());
    // Marking leaves the page's text in place, so the same search finds all three again, the two
    // already marked included.
    EXPECT_EQ(frames.app.redaction.dialogs.hits->marks.size(), 3u) << "Find runs it again";
    frames.frame();
    frames.frame();
    // Closing with matches still listed marks none of them, and the two earlier marks stay.
    frames.click_footer("Mark", 1, "Close");
    EXPECT_FALSE(frames.dialog_open()) << "once marks were made, Cancel reads Close";
    EXPECT_EQ(frames.marks(), 2u);
}

TEST(RedactSearchDialog, TheWordCountFollowsTheBoxAndPatternsGreyTheOptions) {
    RedactFrames frames;
    EXPECT_EQ(word_list_count_text("Smith\n  Smith  \n\nsmith"), "2 word(s) or phrase(s)")
        << "the trimmed repeat drops, another case stays";
    EXPECT_EQ(word_list_count_text(" \n\t\n"), "0 word(s) or phrase(s)");
    // A text the pages don't contain, so the search at the end of this test finds nothing.
    frames.app.redaction.dialogs.redact_search_query = "zzz";

    // Set before opening, which works because the command clears only the previous result, the
    // list and the marked flag, and leaves the mode and the query alone.
    frames.app.redaction.dialogs.redact_search_mode = RedactionSearchMode::Pattern;
    frames.open("redact.search");
    const ImVec2 whole = frames.item("Whole words only", 10.0f);
    testing::click_at(frames, whole);
    EXPECT_FALSE(frames.app.redaction.dialogs.redact_search_whole_words) << "greyed in Patterns";
    frames.app.redaction.dialogs.redact_search_mode = RedactionSearchMode::SingleWord;
    frames.frame();
    // The same point as before, now with the box enabled: the first click was refused because of
    // the mode, not because it missed.
    testing::click_at(frames, whole);
    EXPECT_TRUE(frames.app.redaction.dialogs.redact_search_whole_words);
    EXPECT_EQ(frames.app.redaction.dialogs.redact_search_query, "zzz") << "the text stays";

    frames.click_footer("Find", 0);
    ASSERT_TRUE(frames.search_answered());
    ASSERT_TRUE(frames.app.redaction.dialogs.redact_search_result);
    // A search without matches stores a result of zero and lists nothing, so there is no empty
    // list to confirm.
    EXPECT_FALSE(frames.app.redaction.dialogs.hits);
    EXPECT_EQ(frames.app.redaction.dialogs.redact_search_result->marks, 0u);
    EXPECT_EQ(redact_search_result_text(0), "No matches.");
}

TEST(RedactSearchDialog, TheNoteIsMutedAndTheResultSecondary) {
    testing::WidgetFrame ui;
    const ThemePalette& palette = light_palette();
    RedactDialogs state;
    // Seven marks and no unsearched page, which puts a single digit 7 into the result's sentence.
    state.redact_search_result = RedactSearchResult{7, 0};
    DialogOutcome outcome;
    for (int i = 0; i < 2; ++i) ui.frame([&] { redact_search_body(state, outcome, palette); });
    // Finds a text's colour through one character of it, so that character must be drawn exactly
    // once in the whole dialog: a second ";" or "7" in other wording fails the count. If nothing
    // was drawn it returns a zero colour rather than reading past an empty list.
    const auto only_colour = [&](char32_t glyph) {
        const std::vector<testing::DrawnGlyph> drawn =
            testing::drawn_glyphs(font_for(ui.context(), FontId{}), glyph);
        EXPECT_EQ(drawn.size(), 1u);
        return drawn.empty() ? ImU32{} : drawn[0].color;
    };
    EXPECT_EQ(only_colour(u';'), to_imgui(palette.text_muted)) << "the note's ;";
    EXPECT_EQ(only_colour(u'7'), to_imgui(palette.text_secondary)) << "the result's 7";
}

TEST(MarkPageRangeDialog, TheEndIsRaisedToTheStartAndOkMarksTheRange) {
    RedactFrames frames;
    frames.open("redact.pages");
    EXPECT_TRUE(frames.app.redaction.dialogs.redact_pages_current_only);
    EXPECT_EQ(frames.app.redaction.dialogs.redact_pages_to, 3u);
    // The range counts only with this off; left on, OK would mark the current page alone.
    frames.app.redaction.dialogs.redact_pages_current_only = false;
    // A start of 3 with an end of 2 is out of order, and the next frame raises the end to 3 rather
    // than lowering the start.
    frames.app.redaction.dialogs.redact_pages_from = 3;
    frames.app.redaction.dialogs.redact_pages_to = 2;
    frames.frame();
    EXPECT_EQ(frames.app.redaction.dialogs.redact_pages_to, 3u);
    // Lowering the start leaves the end at 3, so OK marks pages 2 and 3, one mark each.
    frames.app.redaction.dialogs.redact_pages_from = 2;
    frames.frame();
    frames.click_footer("OK", 0);
    EXPECT_FALSE(frames.dialog_open());
    EXPECT_EQ(frames.marks(), 2u);
}

}  // namespace
}  // namespace ts::ui
