// The Print dialog's window in real frames: the options and the preview
// follow the record, the footer's button saves the print-ready PDF; and the
// pure pieces the window draws from.
#include "ui/dialogs/print_dialog.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/page_requests.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/print_ui/print_settings.hpp"
#include "ui/print_ui/printer_papers.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Each page is US Letter, 612 by 792 points, with its own number as text, so the pages differ in
// content while their size stays the same for the scale sums below.
std::vector<std::uint8_t> letter_pages(int count) {
    std::vector<render::fixtures::TestPage> pages;
    for (int i = 0; i < count; ++i)
        pages.push_back({"/MediaBox [0 0 612 792]", engine::testing::kHelvetica,
                         "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(i + 1) + ") Tj ET"});
    return render::fixtures::make_pdf(pages);
}

// Frames of the App with the Print dialog open on a document of Letter
// pages.
struct PrintDialogFrames {
    // The folder is declared before the frames, so it is built first and destroyed last: the App
    // that has the file open is gone before its folder is. `app` refers into `frames` and has to
    // come after it.
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    // The file must be on disk before it is opened, and the dialog is opened on tab 0, which that
    // opening creates. Two frames then run, so a test starts with the dialog drawn and the wanted
    // pictures listed.
    explicit PrintDialogFrames(int pages) {
        const auto path = folder.path() / "report.pdf";
        const auto bytes = letter_pages(pages);
        testing::write_file(path, std::string(bytes.begin(), bytes.end()));
        open_paths(area_scope(app), path.string());
        frames.start();
        open_print_dialog(app.print_dialog, app.documents, app.requests, 0);
        frame();
        frame();
    }
    void frame() { frames.frame(); }
};

// A set drops the order of the list, so callers check which pages are asked for and not which
// comes first; the order is checked on plan_preview_pictures itself. Tab 0 must exist.
std::set<std::uint64_t> wanted_pages(const App& app) {
    std::set<std::uint64_t> pages;
    for (const PrintPictureWant& want : app.documents.tabs[0].caches.print_images.wanted)
        pages.insert(want.page);
    return pages;
}

// Gives 0 for a page that is not wanted, which the tests tell apart from a planned scale by its
// being positive.
float planned_scale(const App& app, std::uint64_t page) {
    for (const PrintPictureWant& want : app.documents.tabs[0].caches.print_images.wanted)
        if (want.page == page) return want.scale;
    return 0;
}

// Frames until the tab holds the print pictures of `pages` at the scales the
// preview plans.
bool wait_for_print_pictures(PrintDialogFrames& d, const std::set<std::uint64_t>& pages) {
    const PrintPictures& pictures = d.app.documents.tabs[0].caches.print_images;
    // Both the held picture and the planned scale are looked up anew at each call, because a frame
    // may replace either. A picture left over from an earlier scale has another key and does not
    // count as ready.
    const auto ready = [&] {
        for (const std::uint64_t page : pages) {
            const auto held = pictures.pages.find(page);
            if (held == pictures.pages.end() ||
                held->second.scale_key != scale_key(planned_scale(d.app, page)))
                return false;
        }
        return true;
    };
    // Pictures arrive over a number of frames, so frames are run until they are there or 30
    // seconds have passed. Nothing is drawn when they are ready already, and the check is repeated
    // at the end so that the last frame counts too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ready() && std::chrono::steady_clock::now() < deadline) d.frame();
    return ready();
}

// Looks through the commands of the window's own draw list. ImGui gives child windows separate
// lists, so a picture drawn inside a child would not be found here.
bool dialog_draws_texture(PrintDialogFrames& d, ImTextureID texture) {
    ImGuiWindow* window = testing::modal_window(d.frames, "dialog");
    if (!window) return false;
    for (const ImDrawCmd& command : window->DrawList->CmdBuffer)
        if (command.TextureId == texture) return true;
    return false;
}

TEST(PrintDialogWindow, ThePreviewFollowsTheOptions) {
    PrintDialogFrames d(5);
    ImGuiWindow* window = testing::modal_window(d.frames, "dialog");
    ASSERT_TRUE(window);
    EXPECT_GE(window->Size.x, 820.0f);
    // One page per sheet with sheet 0 shown: page 0 is on it, page 1 on the next, and there is no
    // previous sheet to add.
    EXPECT_EQ(wanted_pages(d.app), (std::set<std::uint64_t>{0, 1}))
        << "the shown sheet and the next one";

    // Five pages at two per sheet make three sheets: {0, 1}, {2, 3} and {4}. Index 9 is past the
    // end and becomes 2, which wants page 4 and, from the sheet before, pages 2 and 3.
    d.app.print_dialog.sizing = SizingMode::Multiple;
    d.app.print_dialog.pages_per_sheet = 2;
    d.app.print_dialog.preview_sheet = 9;
    d.frame();
    EXPECT_EQ(d.app.print_dialog.preview_sheet, 2u) << "held to the last of three sheets";
    EXPECT_EQ(wanted_pages(d.app), (std::set<std::uint64_t>{2, 3, 4}))
        << "the last sheet and the one before it";

    // Page 9 does not exist in a document of five, so the range selects nothing and the sheet
    // index has to fall back to 0.
    d.app.print_dialog.pages = PagesToPrint::Range;
    d.app.print_dialog.range_text = "9";
    d.frame();
    EXPECT_EQ(d.app.print_dialog.preview_sheet, 0u) << "no sheets";
    EXPECT_TRUE(wanted_pages(d.app).empty());
    EXPECT_TRUE(testing::modal_window(d.frames, "dialog")) << "the dialog stays";
}

TEST(PrintDialogWindow, ThePreviewDrawsPicturesMadeAtItsOwnScale) {
    PrintDialogFrames d(3);
    d.app.print_dialog.scaling = print::Scaling::ActualSize;  // a Letter page at 100 %
    d.frame();
    // The tighter side decides: 356 / 792 is about 0.449 and 296 / 612 about 0.484, so the height
    // limits the sheet. At actual size the page adds no factor of its own, and the planned scale
    // equals this one.
    const double fit = 356.0 / 792.0;  // a Letter sheet in the 296 × 356 box
    EXPECT_FLOAT_EQ(planned_scale(d.app, 0), static_cast<float>(fit));
    ASSERT_TRUE(wait_for_print_pictures(d, {0, 1}));
    const PrintPictures& pictures = d.app.documents.tabs[0].caches.print_images;
    // About 275 by 356 pixels; the tolerance of one pixel leaves room for rounding to whole
    // pixels.
    EXPECT_NEAR(pictures.pages.at(0).width, 612 * fit, 1.0);
    EXPECT_NEAR(pictures.pages.at(0).height, 792 * fit, 1.0);
    EXPECT_FALSE(pictures.pages.contains(2)) << "two sheets away";
    // A picture can arrive at the end of a frame, after the dialog was drawn, so one more frame is
    // needed before its texture is looked for.
    d.frame();
    EXPECT_TRUE(dialog_draws_texture(d, pictures.pages.at(0).texture));

    // Two pages on one sheet: both smaller, and the picture follows.
    d.app.print_dialog.sizing = SizingMode::Multiple;
    d.app.print_dialog.pages_per_sheet = 2;
    d.frame();
    // Read after the frame that applied the new layout; before it the list still holds the
    // one-page scale. The bound of 0.8 only asks for a clear drop, below about 0.36, without
    // fixing how the two pages are arranged.
    const float smaller = planned_scale(d.app, 0);
    EXPECT_GT(smaller, 0.0f);
    EXPECT_LT(smaller, fit * 0.8);
    // Three pages now fill two sheets, {0, 1} and {2}, so page 2 has become part of the next sheet
    // and its picture is wanted as well.
    ASSERT_TRUE(wait_for_print_pictures(d, {0, 1, 2}));
    EXPECT_NEAR(pictures.pages.at(0).width, 612 * smaller, 1.0);
    d.frame();
    EXPECT_TRUE(dialog_draws_texture(d, pictures.pages.at(1).texture));

    // Pages no longer printed leave the preview and give their pictures back.
    d.app.print_dialog.pages = PagesToPrint::Range;
    d.app.print_dialog.range_text = "1";
    d.frame();
    d.frame();
    // Only page 0 is still printed. The held pictures are counted as well as the wanted ones,
    // since dropping a page from the list alone would leave its texture in memory.
    EXPECT_EQ(wanted_pages(d.app), std::set<std::uint64_t>{0});
    EXPECT_EQ(pictures.pages.size(), 1u);
}

// The pictures drawn in colour leave the preview when it turns grayscale.
// A grayscale picture may be back by the end of the same frame (the frame
// takes the renders that ended while it ran), so the colour picture is
// marked by a width no picture of the page has, and held at the wanted
// scale, so that nothing would ask for it again.
TEST(PrintDialogWindow, GrayscaleDropsThePreviewPictures) {
    PrintDialogFrames d(1);
    PrintPictures& pictures = d.app.documents.tabs[0].caches.print_images;
    // Guards the call to front() below, which is undefined on an empty vector.
    ASSERT_FALSE(pictures.wanted.empty());
    // Indexing adds an entry when no picture has arrived yet, so the test does not depend on how
    // fast the page renders.
    PageImage& colour = pictures.pages[0];  // arrived, or as though it had
    colour.scale_key = scale_key(pictures.wanted.front().scale);
    colour.width = 1;
    colour.stale = false;
    d.app.print_dialog.grayscale = true;
    d.frame();
    EXPECT_EQ(pictures.render_choice, 1);
    const auto held = pictures.pages.find(0);
    // Two outcomes pass: the entry is gone, or a grayscale picture of real width has taken its
    // place. A width still at 1 means that the marked picture survived the switch.
    EXPECT_TRUE(held == pictures.pages.end() || held->second.width != 1)
        << "the colour picture stays";
}

TEST(PrintDialogWindow, WithoutItsDocumentTheDialogCloses) {
    PrintDialogFrames d(1);
    // The session is taken away underneath the open dialog, so the dialog has to notice the loss
    // by itself while drawing.
    d.app.documents.engine.sessions.clear();
    d.frame();
    d.frame();
    EXPECT_FALSE(d.app.requests.dialog);
}

TEST(PrintDialogWindow, SaveAsPdfClosesTheDialogAndWritesTheFile) {
    PrintDialogFrames d(3);
    const auto target = d.folder.path() / "saved.pdf";
    // The chosen path is set before the click, so it is ready when saving asks for a target.
    d.app.transfers.preset_file_answer = std::vector<std::string>{target.string()};
    const std::string primary = "Save as PDF";
    const std::string cancel = "Cancel";
    // The labels have to match the footer's for this state, where no printer is chosen and the
    // first button reads Save as PDF. Index 0 in the click below picks that button.
    const std::array<RowButton, 2> buttons{{{primary, true}, {cancel, false}}};
    testing::click_at(d.frames, testing::row_button_centre(d.frames, "dialog", buttons, 0));
    // The file is written some frames after the click, so frames run until it appears or the time
    // is up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(target) && std::chrono::steady_clock::now() < deadline)
        d.frame();
    EXPECT_FALSE(d.app.requests.dialog) << "the dialog closed";
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(d.app.notice.notice, "Saved the print-ready PDF to " + target.string());
}

// A printer without Letter paper: the dialog offers its own paper instead,
// and on a printer of no known paper at all Print stays closed to the click,
// the dialog open, with the reason shown.
TEST(PrintDialogWindow, OnlyThePrintersPapersAreOfferedAndAMissingOneKeepsItOpen) {
    PrintDialogFrames d(1);
    PrintDialogState& state = d.app.print_dialog;
    // The sizes are in thousandths of a millimetre: 210000 by 297000 is the 210 by 297 mm of A4.
    const winprint::MediaOption a4{"iso_a4_210x297mm", "A4", 210000, 297000, true};
    const winprint::MediaOption square{"custom_100x100mm", "Square", 100000, 100000, false};
    state.printers = {{"test", true, DuplexSupport::No, {a4}},
                      {"square", false, DuplexSupport::No, {square}}};
    state.printer = "test";
    state.paper = 0;  // US Letter
    d.frame();
    EXPECT_EQ(state.paper, 4u) << "A4 in place of the missing Letter";

    state.printer = "square";
    // Letter is chosen again on a printer whose one paper matches none the dialog knows. With
    // nothing to switch to, the index stays at 0 and missing_paper gives the reason.
    state.paper = 0;
    d.frame();
    EXPECT_EQ(state.paper, 0u);
    const std::string primary = "Print";
    const std::string cancel = "Cancel";
    const std::array<RowButton, 2> buttons{{{primary, true}, {cancel, false}}};
    testing::click_at(d.frames, testing::row_button_centre(d.frames, "dialog", buttons, 0));
    d.frame();
    d.frame();
    EXPECT_TRUE(d.app.requests.dialog) << "the dialog stays open";
    EXPECT_FALSE(d.app.print_jobs.preparing) << "no job started";
    // value_or turns a missing reason into an empty text, so the check fails instead of throwing.
    // 8.50 is the width of Letter in inches.
    EXPECT_TRUE(missing_paper(state).value_or("").starts_with("square has no 8.50"));
}

// The printer's note comes and goes with the printer; the footer's buttons
// stay where they were.
TEST(PrintDialogWindow, ThePrintButtonStaysPutWhenThePrinterChanges) {
    PrintDialogFrames d(1);
    PrintDialogState& state = d.app.print_dialog;
    state.printers = {{"simplex", true, DuplexSupport::No, {}},
                      {"duplex", false, DuplexSupport::Yes, {}}};
    const std::string primary = "Print";
    const std::string cancel = "Cancel";
    const std::array<RowButton, 2> buttons{{{primary, true}, {cancel, false}}};
    // Four frames pass after each change so that the layout can settle before the button is
    // measured.
    const auto print_button = [&](std::optional<std::string> printer) {
        state.printer = std::move(printer);
        for (int i = 0; i < 4; ++i) d.frame();
        return testing::row_button_centre(d.frames, "dialog", buttons, 0);
    };
    const ImVec2 with_note = print_button("simplex");
    const ImVec2 without_note = print_button("duplex");
    EXPECT_EQ(without_note.x, with_note.x);
    EXPECT_EQ(without_note.y, with_note.y);
    // Going back to the first printer shows that the position does not drift either when the note
    // returns.
    EXPECT_EQ(print_button("simplex").y, with_note.y);
}

TEST(PrintDialogPieces, SizesAreWrittenInTheDialogsUnit) {
    // Points are converted at 72 to the inch: 612 / 72 = 8.50 in, times 25.4 = 215.9 mm. Unit 9 is
    // none of the four known ones and falls back to inches.
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0, "8.50 \u00d7 11.00 in"},  {1, "215.9 \u00d7 279.4 mm"}, {2, "21.59 \u00d7 27.94 cm"},
        {3, "612.0 \u00d7 792.0 pt"}, {9, "8.50 \u00d7 11.00 in"},
    };
    for (const auto& [unit, text] : cases) EXPECT_EQ(print_size_text(612, 792, unit), text);
}

TEST(PrintDialogPieces, ResolutionsAreWholeNumbers) {
    // Fractions round to the nearest whole number, values above 2^32 - 1 are held to it, and
    // negative or NaN input gives 0.
    EXPECT_EQ(print_resolution_choice(299.6), 300);
    EXPECT_EQ(print_resolution_choice(200), 200);
    EXPECT_EQ(print_resolution_choice(1e12), 4294967295.0);
    EXPECT_EQ(print_resolution_choice(-5), 0);
    EXPECT_EQ(print_resolution_choice(std::nan("")), 0);
}

TEST(PrintDialogPieces, TheSheetFitsItsBoxAndTheScaleNoteNeedsAChange) {
    EXPECT_DOUBLE_EQ(preview_sheet_scale(612, 792), 356.0 / 792.0);
    // Turned on its side, the sheet is limited by its width: 296 / 792 is about 0.374, below 356 /
    // 612, about 0.582.
    EXPECT_DOUBLE_EQ(preview_sheet_scale(792, 612), 296.0 / 792.0);
    const auto lines_at = [](double scale) {
        print::Sheet sheet;
        sheet.placements.push_back({{0, 0, 100, 100}, {scale, 0, 0, scale, 0, 0}, 0});
        return print_scale_lines(sheet);
    };
    EXPECT_EQ(lines_at(1.0).front(), "PDF scale: 100.00%");
    // 1.00005 is 0.005 points off 100 % and adds no warning, while 1.0002, or 100.02 %, adds the
    // third line. The size is asserted there because that line is then read by index.
    EXPECT_EQ(lines_at(1.00005).size(), 2u) << "100.005 % counts as 100";
    ASSERT_EQ(lines_at(1.0002).size(), 3u);
    EXPECT_EQ(lines_at(1.0002)[2], "Drawing scale changes. Use Actual size for full-scale plans.");
    EXPECT_TRUE(print_scale_lines(print::Sheet{}).empty());
}

TEST(PrintDialogPieces, TheFooterSavesOrPrints) {
    struct Case {
        const char* what;
        std::optional<std::string> printer;
        bool searching, chosen, valid;
        std::size_t sheets;
        bool saves, enabled;
    };
    // What the button does and whether it can be pressed are separate answers: invalid settings
    // leave it saving a PDF but disabled. During the printer search it does neither, unless the
    // choice was already made by the user.
    const Case cases[] = {
        {"no printer", std::nullopt, false, false, true, 1, true, true},
        {"a printer", "Office", false, false, true, 1, false, true},
        {"still searching", std::nullopt, true, false, true, 1, false, false},
        {"chosen while searching", std::nullopt, true, true, true, 1, true, true},
        {"invalid settings", std::nullopt, false, false, false, 1, true, false},
        {"no sheets", "Office", false, false, true, 0, false, false},
    };
    for (const Case& c : cases) {
        PrintDialogState state;
        state.printer = c.printer;
        state.searching_printers = c.searching;
        state.printer_chosen = c.chosen;
        EXPECT_EQ(footer_saves_pdf(state), c.saves) << c.what;
        EXPECT_EQ(footer_enabled(state, c.valid, c.sheets), c.enabled) << c.what;
    }
}

// The pages all lie on the same spot, which is enough here because the planned scale comes from
// the placement's matrix and not from where the page lies.
print::Sheet letter_sheet_of(std::vector<std::uint64_t> pages, double scale) {
    print::Sheet sheet;
    sheet.width = 612;
    sheet.height = 792;
    for (const std::uint64_t page : pages)
        sheet.placements.push_back({{0, 0, 612, 792}, {scale, 0, 0, scale, 0, 0}, page});
    return sheet;
}

TEST(PreviewPictures, TheShownSheetAndItsNeighboursWithinTheLimits) {
    const PrintPageSizes sizes(200, {612, 792});
    std::vector<print::Sheet> sheets;
    for (std::uint64_t s = 0; s < 10; ++s) {
        std::vector<std::uint64_t> pages;
        for (std::uint64_t i = 0; i < 16; ++i) pages.push_back(s * 16 + i);
        sheets.push_back(letter_sheet_of(pages, 0.25));
    }
    // Sheet 4 holds pages 64 to 79, sheet 5 starts at 80 and sheet 3 at 48. Three sheets of 16
    // reach the limit of 48 pictures exactly, so none is cut.
    auto plan = plan_preview_pictures(sheets, 4, sizes, 1.0, 4096);
    ASSERT_EQ(plan.size(), 48u) << "three 16-up sheets";
    EXPECT_EQ(plan.front().page, 64u) << "the shown sheet first";
    EXPECT_EQ(plan[16].page, 80u) << "then the next";
    EXPECT_EQ(plan[32].page, 48u) << "then the previous";
    // About 0.112 pixels per point, so a picture is about 69 by 89 pixels at four bytes each;
    // partial pixels round up.
    const double scale = 0.25 * 356.0 / 792.0;
    EXPECT_DOUBLE_EQ(plan.front().scale, scale);
    EXPECT_EQ(plan.front().bytes, static_cast<std::uint64_t>(std::ceil(612 * scale)) *
                                      static_cast<std::uint64_t>(std::ceil(792 * scale)) * 4);

    // Big pictures: each held to the largest texture, and only as many as
    // the byte budget allows.
    const std::vector<print::Sheet> big{letter_sheet_of({0, 1, 2, 3}, 100.0)};
    // Unlimited, the scale would be 100 × 2 × 356 / 792, about 90; the texture limit brings it to
    // 4096 / 792, about 5.17. One picture then takes about 52 million bytes, so two fit into 2^27
    // (about 134 million) and a third does not.
    plan = plan_preview_pictures(big, 0, sizes, 2.0, 4096);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_DOUBLE_EQ(plan.front().scale, 4096.0 / 792.0);
    EXPECT_LE(plan[0].bytes + plan[1].bytes, kMaxPreviewBytes);
    EXPECT_GT(plan[0].bytes * 3, kMaxPreviewBytes);

    // A page drawn too small to see is not asked for.
    const std::vector<print::Sheet> tiny{letter_sheet_of({0}, 0.0001)};
    // At this scale the page would be about 0.04 pixels high.
    EXPECT_TRUE(plan_preview_pictures(tiny, 0, sizes, 1.0, 4096).empty());
    EXPECT_TRUE(plan_preview_pictures({}, 0, sizes, 1.0, 4096).empty());
}

}  // namespace
}  // namespace ts::ui
