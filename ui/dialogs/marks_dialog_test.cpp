// The page-mark dialogs: titles, the starting colours, the undrawable-text
// line, when OK may be pressed, the preview captions, and the picked source
// file: kept only for the dialog that asked, dropped when it cannot be read,
// and placed at the page number kept from one picked PDF to the next.
#include "ui/dialogs/marks_dialog.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>

#include "create/image_export.hpp"
#include "ui/app/app.hpp"
#include "ui/dialogs/mark_checks.hpp"
#include "ui/editing/undrawable_text.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// A fresh state means "Add"; the same state with update set changes only the verb.
TEST(MarksDialog, TitlesFollowTheVerbAndTheKind) {
    MarksDialogState marks;
    EXPECT_EQ(marks_title(marks, 0), "Add Header and Footer");
    EXPECT_EQ(marks_title(marks, 2), "Add Background");
    marks.update = true;
    EXPECT_EQ(marks_title(marks, 1), "Update Watermark");
}

// Codes are padded to at least four hex digits, so "A" reads U+0041, and grow to five for U+1F600.
TEST(MarksDialog, AnUndrawableCharacterIsNamedWithItsCode) {
    const struct {
        char32_t c;
        const char* code;
    } codes[] = {
        {U'\u00e9', "U+00E9"}, {U'\u4e2d', "U+4E2D"}, {U'\U0001F600', "U+1F600"}, {U'A', "U+0041"}};
    for (const auto& c : codes) EXPECT_EQ(code_point_text(c.c), c.code);

    MarksDialogState marks;
    // The bad character sits in slot 4, so the check has to look beyond the first header and
    // footer text.
    marks.header_footer.texts[4] = "Page \u4e2d";
    EXPECT_EQ(undrawable_text_message(marks, 0),
              "The PDF text fonts can't draw \u201c\u4e2d\u201d (U+4E2D). Choose supported text.");
    EXPECT_FALSE(mark_ok_enabled(marks, 0, 3)) << "a non-empty text that can't be drawn";
    // The Greek capital delta, U+0394, is outside what the text fonts draw.
    marks.watermark.text = "\u0394raft";
    EXPECT_TRUE(undrawable_text_message(marks, 1));
    // The text still holds the delta. Only the source changed, so a message here would mean that
    // the unused text is being checked.
    marks.from_file = true;
    EXPECT_FALSE(undrawable_text_message(marks, 1)) << "a file watermark has no text to check";
    EXPECT_FALSE(undrawable_text_message(marks, 2));
}

TEST(MarksDialog, OkNeedsContentAndAPage) {
    // The upper end is the largest 64-bit number, so the choice reaches the last page of a
    // document of any length.
    const PageRangeChoice all{true, 1, ~std::uint64_t{0}, PageSubset::AllInRange};
    // Each row gives one kind its content, its range and its page count. Text made up only of
    // blanks counts as missing, including no-break spaces (U+00A0) and the ideographic space
    // (U+3000), and one letter among them is enough. A plain background colour needs no further
    // content. The last two rows have content but select no page: 5 to 3 runs backwards, and a
    // one-page document has no even page.
    const struct Case {
        const char* name;
        std::uint8_t kind;
        std::string text;
        bool from_file, chosen;
        PageRangeChoice range;
        std::uint64_t pages;
        bool ok;
    } cases[] = {
        {"watermark without text", 1, "", false, false, all, 3, false},
        {"watermark of spaces", 1, "   ", false, false, all, 3, false},
        {"watermark text", 1, "CONFIDENTIAL", false, false, all, 3, true},
        {"watermark file not chosen", 1, "CONFIDENTIAL", true, false, all, 3, false},
        {"watermark file", 1, "", true, true, all, 3, true},
        {"background colour", 2, "", false, false, all, 3, true},
        {"background file not chosen", 2, "", true, false, all, 3, false},
        {"watermark of no-break spaces", 1, "\u00a0\u00a0", false, false, all, 3, false},
        {"watermark of ideographic spaces", 1, "\u3000", false, false, all, 3, false},
        {"watermark of one letter", 1, " x\u3000", false, false, all, 3, true},
        {"header of spaces", 0, " \t", false, false, all, 3, false},
        {"header of no-break spaces", 0, "\u00a0 \u00a0", false, false, all, 3, false},
        {"header of one letter", 0, "\u00a0x", false, false, all, 3, true},
        {"header", 0, "Draft", false, false, all, 3, true},
        {"range backwards", 1, "X", false, false, {false, 5, 3, PageSubset::AllInRange}, 9, false},
        {"even pages of one", 1, "X", false, false, {true, 1, 1, PageSubset::Even}, 1, false},
    };
    for (const Case& c : cases) {
        MarksDialogState marks;
        marks.watermark.text = c.text;
        // The same text goes into both the watermark and the header, so a row can only come out
        // right if the check reads the field of its own kind.
        marks.header_footer.texts[1] = c.text;
        marks.from_file = c.from_file;
        // This source has a name but no bytes: OK depends on a file being chosen and must not look
        // into its contents.
        if (c.chosen) marks.source = engine::PictureSource{"a.png"};
        marks.pages = c.range;
        EXPECT_EQ(mark_ok_enabled(marks, c.kind, c.pages), c.ok) << c.name;
    }
}

// Reads the colours from the state inside default_app, the one the dialogs really use, and not
// from a bare MarksDialogState.
TEST(MarksDialog, StartsWithALightGreyWatermarkAndAPaleYellowBackground) {
    const App app = default_app();
    const MarksDialogState& marks = app.dialogs.tool_dialogs.marks;
    EXPECT_EQ(marks.watermark.color, (std::array<double, 3>{0.6, 0.6, 0.6}));
    EXPECT_EQ(marks.background.color, (std::array<double, 3>{1.0, 1.0, 0.85}));
    EXPECT_EQ(marks.file_page, 1u);
}

TEST(MarksDialog, CaptionsNameThePageAndThePagesTouched) {
    MarksDialogState marks;
    // The page argument is a zero-based index, so 1 is shown as page 2.
    EXPECT_EQ(mark_preview_captions(marks, 1, 4),
              (std::vector<std::string>{"Preview: page 2 of 4", "Applies to 4 pages"}));
    // Of two pages only the first is odd, which gives the singular caption; update adds the third
    // line.
    marks.pages = {true, 1, 1, PageSubset::Odd};
    marks.update = true;
    EXPECT_EQ(mark_preview_captions(marks, 0, 2),
              (std::vector<std::string>{"Preview: page 1 of 2", "Applies to 1 page",
                                        "Replaces the existing one on those pages."}));
    // The range lies wholly past the end of a two-page document. Zero takes the plural form.
    marks.pages = {false, 5, 9, PageSubset::AllInRange};
    EXPECT_EQ(mark_preview_captions(marks, 0, 2)[1], "Applies to 0 pages");
}

TEST(MarksDialog, APickedFileIsKeptOnlyForTheDialogThatAsked) {
    TestFolder folder;
    const std::string pdf = testing::write_pdf(folder.path() / "mark.pdf");
    App app = default_app();
    app.requests.dialog = DialogKind{Dialog::Marks, 1};
    // The counter as it stood when the pick began; a real pick carries this number until the
    // picker answers.
    const std::uint64_t asked = app.requests.dialog_changes;

    ++app.requests.dialog_changes;  // another dialog opened meanwhile
    take_picked_mark_source(app.requests, app.dialogs.tool_dialogs.marks, app.notice, asked, pdf);
    EXPECT_FALSE(app.dialogs.tool_dialogs.marks.source);

    // The current counter is passed here, so only the missing dialog can be the reason for the
    // refusal.
    app.requests.dialog.reset();
    take_picked_mark_source(app.requests, app.dialogs.tool_dialogs.marks, app.notice,
                            app.requests.dialog_changes, pdf);
    EXPECT_FALSE(app.dialogs.tool_dialogs.marks.source) << "the dialog closed";

    // With the dialog open and the counter current, the pick gets as far as the read. Reading a
    // folder fails, which has to raise the notice and not just drop the pick.
    app.requests.dialog = DialogKind{Dialog::Marks, 1};
    take_picked_mark_source(app.requests, app.dialogs.tool_dialogs.marks, app.notice,
                            app.requests.dialog_changes, folder.path().string());
    EXPECT_FALSE(app.dialogs.tool_dialogs.marks.source) << "a folder is refused";
    ASSERT_TRUE(app.notice.notice);
    EXPECT_NE(app.notice.notice->find("Couldn't read"), std::string::npos) << *app.notice.notice;

    // The same PDF refused twice above is now taken, so those refusals came from the checks and
    // not from the file.
    take_picked_mark_source(app.requests, app.dialogs.tool_dialogs.marks, app.notice,
                            app.requests.dialog_changes, pdf);
    ASSERT_TRUE(app.dialogs.tool_dialogs.marks.source);
    EXPECT_EQ(app.dialogs.tool_dialogs.marks.source->name, "mark.pdf");
    EXPECT_EQ(app.dialogs.tool_dialogs.marks.source->bytes->size(),
              std::filesystem::file_size(pdf));
}

// The Marks dialog of `kind` open, and a pick for it coming back.
struct MarkPicks {
    App app = default_app();
    // Refers into app, so app has to be declared first. A copy of this struct would still refer to
    // the first one's app.
    MarksDialogState& marks = app.dialogs.tool_dialogs.marks;

    explicit MarkPicks(std::uint8_t kind) {
        app.requests.dialog = DialogKind{Dialog::Marks, kind};
        marks.from_file = true;
    }
    // Passes the counter as it is now, so a pick made here is never stale and only the read can
    // fail.
    void pick(const std::string& path) {
        take_picked_mark_source(app.requests, marks, app.notice, app.requests.dialog_changes, path);
    }
};

TEST(MarksDialog, AnUnreadablePickLeavesNoFile) {
    TestFolder folder;
    // Four channels for each of 2 by 2 pixels: 16 bytes, enough for a real, readable PNG.
    const cos::Bytes rgba(std::size_t{4} * 2 * 2, 200);
    const auto png = create::write_rgba_png(2, 2, rgba).value();
    const std::string picture =
        testing::write_file(folder.path() / "logo.png", std::string(png.begin(), png.end()));
    for (const std::uint8_t kind : {1, 2}) {
        // The plus turns the byte into an int, so the trace prints a number and not a control
        // character.
        SCOPED_TRACE(+kind);
        MarkPicks picks(kind);
        picks.pick(picture);
        ASSERT_TRUE(picks.marks.source);
        EXPECT_TRUE(mark_ok_enabled(picks.marks, kind, 3));
        EXPECT_FALSE(picks.app.notice.notice);

        // This file was never written, so the read fails while the earlier picture is still held.
        picks.pick((folder.path() / "gone.png").string());
        EXPECT_FALSE(picks.marks.source) << "OK must not place the earlier file";
        EXPECT_FALSE(mark_ok_enabled(picks.marks, kind, 3));
        ASSERT_TRUE(picks.app.notice.notice);
        EXPECT_NE(picks.app.notice.notice->find("Couldn't read gone.png"), std::string::npos)
            << *picks.app.notice.notice;
    }
}

// The value the "Page number" field shows: the number field on the row of
// "Browse…"; none when the row has no such field.
std::optional<std::string> shown_file_page(testing::WidgetFrame& ui, MarksDialogState& marks) {
    // Draws the watermark rows for one frame and searches the recorded widgets, so the test sees
    // what a user would see and not just the stored number.
    const testing::RecordedWidgets shown = testing::recorded_widgets(
        ui.context(), [&] { ui.frame([&] { watermark_background_rows(marks, 1); }); });
    const WidgetNode* browse = shown.only(WidgetRole::Button, "Browse\u2026");
    if (browse == nullptr || !browse->bounds) return std::nullopt;
    for (const auto& [id, node] : shown.tree.nodes) {
        // Two widgets share a row when each begins above the other's bottom edge. This leaves out
        // the scale slider, which is drawn on the next row.
        if (node.role == WidgetRole::Slider && node.bounds &&
            node.bounds->y0 < browse->bounds->y1 && browse->bounds->y0 < node.bounds->y1)
            return node.value;
    }
    return std::nullopt;
}

TEST(MarksDialog, ThePdfPageNumberIsKeptFromOnePickToTheNext) {
    TestFolder folder;
    const std::string first = testing::write_pdf(folder.path() / "first.pdf", 4);
    const std::string second = testing::write_pdf(folder.path() / "second.pdf", 5);
    testing::WidgetFrame ui;
    MarkPicks picks(1);
    picks.pick(first);
    EXPECT_EQ(shown_file_page(ui, picks.marks), "1") << "1 at first";
    // Set between the picks, as if typed. Page 3 exists in both files, which have 4 and 5 pages.
    picks.marks.file_page = 3;
    picks.pick(second);
    ASSERT_TRUE(picks.marks.source);
    EXPECT_EQ(picks.marks.source->name, "second.pdf");
    EXPECT_EQ(shown_file_page(ui, picks.marks), "3");
    const std::optional<engine::PictureSource> placed = placed_mark_source(picks.marks);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->name, "second.pdf");
    EXPECT_EQ(placed->page, 2u) << "zero-based";

    // Without the lower bound, 0 - 1 would wrap to the largest 64-bit index.
    picks.marks.file_page = 0;  // a page number below the field's range
    EXPECT_EQ(placed_mark_source(picks.marks)->page, 0u);
    // The picked source is still held; only the choice of text over file keeps it from being
    // placed.
    picks.marks.from_file = false;
    EXPECT_FALSE(placed_mark_source(picks.marks)) << "a text watermark places no file";
}

}  // namespace
}  // namespace ts::ui
