/*
 * Tests the numbering dialog at three levels: the range and preview functions by themselves, the
 * dialog clicked through in a running app, and the saved file read back by qpdf. The app tests
 * fill the state before opening the dialog, draw it, then click OK at the place worked out from
 * the same button labels.
 */
#include "ui/dialogs/number_pages_dialog.hpp"

#include <gtest/gtest.h>

#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "organize/page_labels.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/one_page_app.hpp"

namespace ts::ui {
namespace {

using Style = organize::PageLabelStyle;

TEST(NumberPagesDialog, RangeIsKeptWithinTheDocument) {
    struct Case {
        std::uint64_t first, last, pages, want_first, want_last;
    };
    // Besides ranges that fit, these cover zeros, ends past the document, a backwards range (9 to
    // 3 gives 3 to 3) and a document of no pages, which still yields page 1.
    const Case cases[] = {
        {1, 1, 12, 1, 1},     {3, 9, 12, 3, 9}, {0, 0, 12, 1, 1}, {5, 40, 12, 5, 12},
        {20, 40, 12, 12, 12}, {9, 3, 12, 3, 3}, {4, 4, 0, 1, 1},
    };
    for (const Case& c : cases) {
        PageLabelState state;
        state.first_page = c.first;
        state.last_page = c.last;
        normalise_label_range(state, c.pages);
        EXPECT_EQ(state.first_page, c.want_first) << c.first << ".." << c.last;
        EXPECT_EQ(state.last_page, c.want_last) << c.first << ".." << c.last;
    }
}

TEST(NumberPagesDialog, PreviewAndEditFollowTheStyle) {
    struct Case {
        Style style;
        std::uint64_t first, last;
        const char* preview;
        std::uint8_t edit_style;
    };
    // Numbering starts at 3 in every row, whatever the first page: page 4 alone reads "A-iii", and
    // twelve decimal pages end at 3 + 11 = 14. Two pages repeat the second label, and the
    // unnumbered style shows the bare prefix.
    const Case cases[] = {
        {Style::Decimal, 1, 12, "A-3, A-4 … A-14", 0},
        {Style::LowerRoman, 2, 3, "A-iii, A-iv … A-iv", 1},
        {Style::LowerRoman, 4, 4, "A-iii", 1},
        {Style::UpperRoman, 1, 1, "A-III", 2},
        {Style::LowerLetters, 1, 3, "A-c, A-d … A-e", 3},
        {Style::UpperLetters, 1, 5, "A-C, A-D … A-G", 4},
        {Style::Unnumbered, 1, 3, "A-, A- … A-", 5},
    };
    for (const Case& c : cases) {
        PageLabelState state{"A-", c.first, c.last, 3, c.style};
        EXPECT_EQ(label_preview(state), c.preview);
        const engine::edits::NumberPages edit = number_pages_edit(state);
        EXPECT_EQ(edit.style, c.edit_style) << c.preview;
        EXPECT_EQ(edit.first_page, c.first - 1);
        EXPECT_EQ(edit.last_page, c.last - 1);
        EXPECT_EQ(edit.start, 3u);
        EXPECT_EQ(edit.prefix, "A-");
    }
}

TEST(NumberPagesDialog, OkInTheHubLabelsThePagesAndTheStateOutlivesTheDialog) {
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    const engine::DocumentId id =
        testing::add_tab_of(app, engine::testing::shared(engine::testing::text_pages(12)));
    app.documents.active_tab = 0;
    PageLabelState& state = app.dialogs.dialog_states.number_pages;
    // The last page, 40, is past the 12 pages on purpose; drawing the dialog has to pull it back.
    state = {"P", 2, 40, 5, Style::LowerRoman};
    app.requests.dialog = DialogKind{Dialog::NumberPages, 0};
    frames.frame();
    frames.frame();
    ASSERT_NE(testing::modal_window(frames, "dialog"), nullptr);
    EXPECT_EQ(state.last_page, 12u) << "kept within the page count";

    const std::string ok(tr("OK")), cancel(tr("Cancel"));
    // Has to match the dialog's own labels and order, because the click position is worked out
    // from this row; index 0 is OK.
    const RowButton buttons[] = {{ok, true}, {cancel, false}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    EXPECT_FALSE(app.requests.dialog);
    const engine::Session& session = *engine::find_session(app.documents.engine, id);
    ASSERT_FALSE(session.edit_error) << *session.edit_error;
    const auto labels = organize::read_page_labels(*session.document);
    ASSERT_TRUE(labels);
    ASSERT_GE(labels->size(), 1u);
    // Index 1 is page 2, the first page of the range, so its label must carry the start value 5.
    const organize::PageLabelRange range = organize::range_in_effect(*labels, 1);
    EXPECT_EQ(range.prefix, "P");
    EXPECT_EQ(range.first, 5u);
    EXPECT_EQ(range.style, Style::LowerRoman);
    EXPECT_EQ(state.prefix, "P") << "kept for the next use";
    EXPECT_EQ(state.start, 5u);
}

TEST(NumberPagesDialog, PagesThreeToFiveAsPrefixedRomanFromFourReadBackThroughQpdf) {
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    const engine::DocumentId id =
        testing::add_tab_of(app, engine::testing::shared(engine::testing::text_pages(6)));
    app.documents.active_tab = 0;
    PageLabelState& state = app.dialogs.dialog_states.number_pages;
    state = {"A-", 3, 5, 4, Style::LowerRoman};
    // Three pages from 4 on: 4, 5 and 6 in lower roman.
    EXPECT_EQ(label_preview(state), "A-iv, A-v … A-vi");
    app.requests.dialog = DialogKind{Dialog::NumberPages, 0};
    frames.frame();
    frames.frame();
    const std::string ok(tr("OK")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{ok, true}, {cancel, false}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    ASSERT_FALSE(app.requests.dialog);
    // Cancel would close the dialog as well, so the single undo entry is what proves that the edit
    // was applied.
    ASSERT_EQ(engine::find_session(app.documents.engine, id)->undo.size(), 1u) << "OK, not Cancel";
    const auto saved = engine::save_rewritten(app.documents.engine, id);
    ASSERT_TRUE(saved);
    cos::testing::TempFile file(**saved);
    const auto json =
        cos::testing::run_command("qpdf --json --json-key=pagelabels " + file.path().string());
    ASSERT_EQ(json.exit_code, 0) << json.output;
    // Drops spaces and line breaks, so the searches below do not depend on how qpdf lays out its
    // JSON.
    const std::string compact = [&] {
        std::string out;
        for (const char c : json.output)
            if (c != ' ' && c != '\n') out += c;
        return out;
    }();
    // Page index 2 starts "A-" lower roman at 4 (qpdf writes text strings
    // as "u:…"); index 5 goes on with the decimal labels it had.
    EXPECT_NE(compact.find(R"("index":2,"label":{"/P":"u:A-","/S":"/r","/St":4})"),
              std::string::npos)
        << json.output;
    // Page 6 lies after the range and must still read 6, its zero-based index 5 plus 1, instead of
    // carrying on the roman numbers.
    EXPECT_NE(compact.find(R"("index":5,"label":{"/S":"/D","/St":6})"), std::string::npos)
        << json.output;
}

}  // namespace
}  // namespace ts::ui
