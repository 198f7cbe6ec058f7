// The Split document dialog: the plan and count each choice makes, the look
// of its radio buttons, the fall-back without a selection, and Split offered
// only when the plan cuts.
#include "ui/dialogs/split_dialog.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <chrono>

#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// `pages` pages with a top-level bookmark on each page of `marked`.
std::vector<std::uint8_t> bookmarked_pdf(int pages, const std::vector<int>& marked) {
    // Objects refer to each other by number in both directions: pages name their tree and the tree
    // lists its pages. The catalog, tree and outline numbers are therefore reserved first, and
    // their bodies are set once everything they mention exists.
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int outlines = pdf.reserve();
    std::vector<int> page_objects;
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        // A blue rectangle, so that each page has some content.
        const int content = pdf.add_stream("", "0 0 1 rg 20 20 100 50 re f");
        page_objects.push_back(pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 200 100] /Contents " +
                                       std::to_string(content) + " 0 R >>"));
        kids += std::to_string(page_objects.back()) + " 0 R ";
    }
    std::vector<int> items;
    // All items get their numbers before any body is written, because each body may name the item
    // after it as well as the one before.
    for (std::size_t i = 0; i < marked.size(); ++i) items.push_back(pdf.reserve());
    for (std::size_t i = 0; i < marked.size(); ++i) {
        // Titles count from 1 while the marked pages count from 0: marking {0, 3, 7} gives "Part
        // 1" on the first page, "Part 2" on the fourth and "Part 3" on the eighth. Each marked
        // value must be below the page count, as it indexes page_objects.
        std::string body = "<< /Title (Part " + std::to_string(i + 1) + ") /Parent " +
                           std::to_string(outlines) + " 0 R /Dest [" +
                           std::to_string(page_objects[marked[i]]) + " 0 R /Fit]";
        if (i > 0) body += " /Prev " + std::to_string(items[i - 1]) + " 0 R";
        if (i + 1 < items.size()) body += " /Next " + std::to_string(items[i + 1]) + " 0 R";
        pdf.set(items[i], body + " >>");
    }
    // First and Last come from the two ends of the list, so at least one page must be marked.
    pdf.set(outlines, "<< /Type /Outlines /First " + std::to_string(items.front()) + " 0 R /Last " +
                          std::to_string(items.back()) + " 0 R /Count " +
                          std::to_string(items.size()) + " >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R /Outlines " +
                         std::to_string(outlines) + " 0 R >>");
    return pdf.finish(catalog);
}

// Runs split_preview alone, without a window, over one row per situation. Ten pages by three make
// files of 3, 3, 3 and 1 pages, hence 4 files. A selection or bookmark on page 0 alone cuts
// nothing, since the first file starts there anyway.
TEST(SplitDialog, EachChoiceCountsItsFilesAndOffersSplitOnlyWhenItCuts) {
    using namespace split_request;
    // The rows are filled by position, so a new field must be added to each row in the same place.
    // An empty candidate means that Split must not be offered, and mode_after is the mode expected
    // in the state once the call has returned.
    const struct Case {
        const char* name;
        std::uint64_t pages;
        std::uint8_t mode;
        std::uint64_t per_file;
        double megabytes;
        std::vector<std::uint64_t> selection, bookmarks;
        const char* summary;
        std::optional<SplitRequest> candidate;
        std::uint8_t mode_after;
    } cases[] = {
        {"one page", 1, 0, 1, 2.0, {}, {}, "Creates 1 file from 1 pages.", std::nullopt, 0},
        {"ten by five", 10, 0, 5, 2.0, {}, {}, "Creates 2 files from 10 pages.", EveryNPages{5}, 0},
        {"ten by ten", 10, 0, 10, 2.0, {}, {}, "Creates 1 file from 10 pages.", std::nullopt, 0},
        {"ten by three",
         10,
         0,
         3,
         2.0,
         {},
         {},
         "Creates 4 files from 10 pages.",
         EveryNPages{3},
         0},
        {"by size",
         10,
         2,
         1,
         2.0,
         {},
         {},
         "Each file holds as many of the 10 pages as fit.",
         MaxFileSize{2097152},
         2},
        {"by size, truncated",
         10,
         2,
         1,
         0.3,
         {},
         {},
         "Each file holds as many of the 10 pages as fit.",
         MaxFileSize{314572},
         2},
        {"selection gone",
         10,
         1,
         5,
         2.0,
         {},
         {},
         "Creates 2 files from 10 pages.",
         EveryNPages{5},
         0},
        {"first page selected",
         10,
         1,
         5,
         2.0,
         {0},
         {},
         "Creates 1 file from 10 pages.",
         std::nullopt,
         1},
        {"before pages",
         10,
         1,
         5,
         2.0,
         {0, 4, 8},
         {},
         "Creates 3 files from 10 pages.",
         AtPages{{0, 4, 8}},
         1},
        {"bookmarks",
         10,
         3,
         5,
         2.0,
         {},
         {0, 3, 7},
         "Creates 3 files from 10 pages.",
         AtBookmarks{},
         3},
        {"one bookmark", 10, 3, 5, 2.0, {}, {0}, "Creates 1 file from 10 pages.", std::nullopt, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each row, since split_preview may change the mode in it.
        SplitDialogState state{c.mode, c.per_file, c.megabytes};
        const SplitPreview preview = split_preview(state, {c.pages, c.selection, c.bookmarks});
        EXPECT_EQ(preview.summary, c.summary);
        ASSERT_EQ(preview.candidate.has_value(), c.candidate.has_value());
        if (c.candidate) {
            // The kinds are compared first, as std::get throws when the variant holds another
            // alternative. AtBookmarks has no fields, so for it this check is enough.
            ASSERT_EQ(preview.candidate->index(), c.candidate->index());
            if (const auto* every = std::get_if<EveryNPages>(&*c.candidate)) {
                EXPECT_EQ(std::get<EveryNPages>(*preview.candidate).pages, every->pages);
            }
            if (const auto* size = std::get_if<MaxFileSize>(&*c.candidate)) {
                EXPECT_EQ(std::get<MaxFileSize>(*preview.candidate).bytes, size->bytes);
            }
            if (const auto* before = std::get_if<AtPages>(&*c.candidate)) {
                EXPECT_EQ(std::get<AtPages>(*preview.candidate).indices, before->indices);
            }
        }
        // Differs from the starting mode only in the "selection gone" row, where mode 1 has no
        // pages to work with and becomes 0.
        EXPECT_EQ(state.split_mode, c.mode_after);
    }
}

// A running application with one document open in one tab and the Split dialog requested. The
// constructor draws two frames, so a test can look for the dialog window straight away.
struct SplitFrames {
    AppFrames frames;
    std::string split = std::string(tr("Split")), cancel = std::string(tr("Cancel"));

    explicit SplitFrames(const std::vector<std::uint8_t>& pdf) {
        frames.start();
        App& app = frames.app;
        const engine::DocumentId id =
            engine::testing::open_in(app.documents.engine, engine::testing::shared(pdf));
        // The tab is added by hand with the pages of the session just opened, and must be made the
        // active one, since the dialog reads the active tab only.
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*engine::find_session(app.documents.engine, id)),
                    app.documents.default_view));
        app.documents.active_tab = 0;
        app.requests.dialog = DialogKind{Dialog::Split, 0};
        frames.frame();
        frames.frame();
    }
    // The click position is computed from the button row, so the labels and their order here must
    // match those in split_body. The frame drawn first lets the dialog take in any state the test
    // has just changed.
    void click_split() {
        frames.frame();
        const RowButton buttons[] = {{split, true}, {cancel, false}};
        testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    }
};

// Only the bookmarks choice has the theme's look, its panel-grey fill;
// the other three are the toolkit's own radio buttons.
TEST(SplitDialog, OnlyTheBookmarksChoiceIsAThemedRadioButton) {
    testing::WidgetFrame ui;
    SplitDialogState state;
    // One selected page and two bookmarks, so that no choice is disabled and the bookmark label
    // reads "(2)".
    const SplitInputs inputs{10, {2}, {0, 5}};
    DialogFrame outcome;
    const auto draw = [&] {
        ui.frame([&] { split_body(state, inputs, outcome, light_palette()); });
    };
    // Drawn once before recording, so that the recorded pass is not the window's first frame.
    draw();
    const testing::RecordedWidgets shown = testing::recorded_widgets(ui.context(), draw);
    const ImU32 themed_fill = to_imgui(light_palette().hover_bg);
    const struct {
        const char* label;
        bool themed;
    } cases[] = {{"Number of pages", false},
                 {"File size", false},
                 {"Top-level bookmarks (2)", true},
                 {"Before each selected page (select pages in Organize)", false}};
    for (const auto& c : cases) {
        const WidgetNode* radio = shown.only(WidgetRole::RadioButton, c.label);
        ASSERT_TRUE(radio && radio->bounds) << c.label;
        EXPECT_FALSE(radio->disabled) << c.label;
        const WidgetRect& at = *radio->bounds;
        const ImRect rect(static_cast<float>(at.x0), static_cast<float>(at.y0),
                          static_cast<float>(at.x1), static_cast<float>(at.y1));
        // Counts the vertices in the window's draw list that lie within the button's bounds and
        // carry the theme's fill colour. The themed button must have some and the toolkit's own
        // must have none.
        int filled = 0;
        for (const ImDrawVert& v : ImGui::FindWindowByName("widgets")->DrawList->VtxBuffer)
            if (rect.Contains(v.pos) && v.col == themed_fill) ++filled;
        EXPECT_EQ(filled > 0, c.themed) << c.label;
    }
}

// Two clicks at the same button: the first with a plan that makes a single file, the second with
// one that cuts. The request still being there after the first click shows that the dialog stayed
// open.
TEST(SplitDialog, SplitRunsTheBookmarkPlanAndStaysDisabledWhenNothingCuts) {
    SplitFrames split(bookmarked_pdf(10, {0, 3, 7}));
    App& app = split.frames.app;
    ASSERT_NE(testing::modal_window(split.frames, "dialog"), nullptr);
    app.dialogs.dialog_states.split.split_pages_per_file = 10;  // one file: Split is disabled
    split.frames.frame();
    split.click_split();
    ASSERT_TRUE(app.requests.dialog) << "a disabled Split does nothing";

    TestFolder folder;
    // Answers the choice of a folder in advance, so that no file dialog is needed. It has to be
    // set before the click that starts the split.
    app.transfers.preset_file_answer = std::vector<std::string>{folder.path().string()};
    // Bookmarks on pages 0, 3 and 7 of ten give parts of 3, 4 and 3 pages.
    app.dialogs.dialog_states.split.split_mode = 3;  // the three bookmarks cut
    split.frames.frame();
    split.click_split();
    EXPECT_FALSE(app.requests.dialog);
    // The parts are cut on a worker: the frames go on until they are written.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Ends at the first notice or after sixty seconds, so a split that never finishes fails the
    // test instead of hanging it.
    do {
        split.frames.frame();
    } while (!app.notice.notice && std::chrono::steady_clock::now() < give_up);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_EQ(*app.notice.notice, "Wrote 3 files to " + folder.path().string());
    // The file names carry the bookmark titles written by bookmarked_pdf.
    for (const char* name : {"a - Part 1.pdf", "a - Part 2.pdf", "a - Part 3.pdf"})
        EXPECT_TRUE(std::filesystem::exists(folder.path() / name)) << name;
}

// The mode is set directly in the state, as if remembered from earlier use. It must survive a
// frame while a page is selected and turn to 0 in the first frame after the selection is emptied,
// without any click.
TEST(SplitDialog, ARememberedSelectionModeFallsBackWhenThePagesAreUnselected) {
    SplitFrames split(engine::testing::text_pages(4));
    App& app = split.frames.app;
    app.documents.tabs[0].selected_pages = {2};
    app.dialogs.dialog_states.split.split_mode = 1;
    split.frames.frame();
    EXPECT_EQ(app.dialogs.dialog_states.split.split_mode, 1);
    app.documents.tabs[0].selected_pages.clear();
    split.frames.frame();
    EXPECT_EQ(app.dialogs.dialog_states.split.split_mode, 0);
}

}  // namespace
}  // namespace ts::ui
