// The Export dialog's texts and format rule, its footer and the gating of
// Export; the Create PDF from images dialog's opening and its DPI field.
#include <gtest/gtest.h>

#include "engine/testing/session_fixtures.hpp"
#include "ui/dialogs/create_images_dialog.hpp"
#include "ui/dialogs/export_dialog.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// The format matters only to payload 0: the same index 0 gives "PNG" there and leaves the text of
// payload 2 untouched.
TEST(ExportDialog, DescriptionsAndMinimumSizesReadAsShown) {
    EXPECT_EQ(export_description(0, 0), "One PNG file per page, named after the document.");
    EXPECT_EQ(export_description(0, 2), "One TIFF file per page, named after the document.");
    EXPECT_EQ(export_description(1, 1),
              "Plain text in reading order; pages are separated by form feeds.");
    EXPECT_EQ(export_description(2, 0),
              "Each image once, named after the document and page. JPEG images are saved "
              "unchanged; others as PNG.");
    EXPECT_EQ(min_size_text(0), "No limit");
    EXPECT_EQ(min_size_text(16), "16 pixels");
    EXPECT_EQ(min_size_text(256), "256 pixels");
}

// The first step relies on a fresh state not being JPEG. Afterwards 60 survives a second JPEG
// choice, while the detour over format 0 brings 85 back.
TEST(ExportDialog, JpegChosenFromAnotherFormatStartsAt85) {
    ExportDialogState state;
    state.export_jpeg_quality = 40;
    choose_export_format(state, 1);
    EXPECT_EQ(state.export_jpeg_quality, 85);
    state.export_jpeg_quality = 60;
    choose_export_format(state, 1);
    EXPECT_EQ(state.export_jpeg_quality, 60) << "JPEG again keeps the moved value";
    choose_export_format(state, 0);
    choose_export_format(state, 1);
    EXPECT_EQ(state.export_jpeg_quality, 85);
    EXPECT_EQ(state.export_format, 1);
}

// The footer is "Export" at the right-hand edge and "Cancel" beside it, and
// Export is greyed while the range holds no page.
TEST(ExportDialog, TheFooterIsExportAndCancelWithExportOnlyForAPage) {
    // The end ~0 lies beyond any page count and still stands for all the pages there are. The
    // second case has pages but none that match, since page 2 is not odd; the third has a matching
    // rule but no pages.
    const struct {
        const char* what;
        std::uint64_t pages;
        PageRangeChoice range;
        bool enabled;
    } cases[] = {
        {"all of three pages", 3, {true, 1, ~std::uint64_t{0}, PageSubset::AllInRange}, true},
        {"odd pages of page 2", 3, {false, 2, 2, PageSubset::Odd}, false},
        {"no document", 0, {true, 1, ~std::uint64_t{0}, PageSubset::AllInRange}, false},
    };
    for (const auto& c : cases) {
        // A new frame and state for each case keep widget state from leaking into the next one.
        testing::WidgetFrame ui;
        ExportDialogState state;
        state.export_range = c.range;
        DialogFrame outcome;
        const auto draw = [&] {
            ui.frame([&] { export_body(state, 1, c.pages, outcome, light_palette()); });
        };
        // Drawn once before recording, so that the window has its size when the right-aligned
        // buttons are measured.
        draw();
        const testing::RecordedWidgets shown = testing::recorded_widgets(ui.context(), draw);
        const WidgetNode* export_button = shown.only(WidgetRole::Button, "Export");
        const WidgetNode* cancel = shown.only(WidgetRole::Button, "Cancel");
        // Asserted rather than expected, because the checks below dereference both nodes and their
        // bounds.
        ASSERT_TRUE(export_button && cancel && export_button->bounds && cancel->bounds) << c.what;
        EXPECT_TRUE(shown.named(WidgetRole::Button, "OK").empty()) << c.what;
        EXPECT_EQ(export_button->disabled, !c.enabled) << c.what;
        EXPECT_FALSE(cancel->disabled) << c.what;
        // Comparing Export's left edge with Cancel's right edge also rules out an overlap.
        EXPECT_GT(export_button->bounds->x0, cancel->bounds->x1) << c.what << ": Export rightmost";
        EXPECT_EQ(export_button->bounds->y0, cancel->bounds->y0) << c.what << ": one row";
    }
}

// Export is pressed; whether the dialog closed tells whether it was enabled.
bool export_closes(std::uint64_t pages, PageRangeChoice range) {
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    // With zero pages no tab is added at all, which makes the case without a document.
    if (pages > 0) {
        testing::add_tab_of(app, engine::testing::shared(engine::testing::text_pages(pages)));
        app.documents.active_tab = 0;
    }
    app.dialogs.dialog_states.export_settings.export_range = range;
    app.requests.dialog = DialogKind{Dialog::Export, 1};
    // Two frames draw the dialog before the click is aimed, so that the button's place is known.
    frames.frame();
    frames.frame();
    const std::string export_label(tr("Export")), cancel(tr("Cancel"));
    // Repeats the labels and order of the dialog's own footer, from which the centre of button 0
    // is computed; a change in export_body's row must be made here too.
    const RowButton buttons[] = {{export_label, true}, {cancel, false}};
    testing::click_at(frames, testing::row_button_centre(frames, "dialog", buttons, 0));
    // A disabled button ignores the click and the request stays, so true means that Export was
    // enabled and closed the dialog.
    return !app.requests.dialog;
}

// The backwards range 5 to 3 lies within six pages and still selects none. The last case is the
// control: it shows that the computed click does hit the button, so the refusals before it are not
// mere misses.
TEST(ExportDialog, ExportOnlyWhenTheRangeSelectsAPage) {
    const PageRangeChoice all{true, 1, ~std::uint64_t{0}, PageSubset::AllInRange};
    const PageRangeChoice odd_two{false, 2, 2, PageSubset::Odd};
    const PageRangeChoice backwards{false, 5, 3, PageSubset::AllInRange};
    EXPECT_FALSE(export_closes(0, all)) << "no document";
    EXPECT_FALSE(export_closes(3, odd_two));
    EXPECT_FALSE(export_closes(6, backwards));
    EXPECT_TRUE(export_closes(3, all));
}

TEST(CreateImagesDialog, OpeningStartsAgainAndAnEmptyPickChangesNothing) {
    App app = default_app();
    open_create_images_dialog(app.dialogs, app.requests, {});
    EXPECT_FALSE(app.requests.dialog);
    EXPECT_FALSE(app.dialogs.tool_dialogs.images_to_pdf.image_files);
    // Both values differ from the expected 0 and 300, so the checks after the second opening prove
    // a reset and not untouched defaults.
    app.dialogs.tool_dialogs.images_to_pdf.resolution_mode = 2;
    app.dialogs.tool_dialogs.images_to_pdf.custom_dpi = 96;
    open_create_images_dialog(app.dialogs, app.requests,
                              {ReadFile{"a.png", {1, 2}}, ReadFile{"b.jpg", {3}}});
    // The request and the image list are asserted before use, since the lines below dereference
    // the list and index into it.
    ASSERT_EQ(app.requests.dialog, (DialogKind{Dialog::CreateImages, 0}));
    const ImagesToPdfDialog& dialog = app.dialogs.tool_dialogs.images_to_pdf;
    ASSERT_TRUE(dialog.image_files);
    ASSERT_EQ(dialog.image_files->size(), 2u);
    EXPECT_EQ((*dialog.image_files)[1].name, "b.jpg");
    EXPECT_EQ(*(*dialog.image_files)[0].bytes, (cos::Bytes{1, 2}));
    EXPECT_EQ(dialog.resolution_mode, 0);
    EXPECT_EQ(dialog.custom_dpi, 300.0);
}

TEST(CreateImagesDialog, TheDpiStaysWithinItsLimitsAndOutlivesAnotherChoice) {
    AppFrames frames;
    frames.start();
    App& app = frames.app;
    open_create_images_dialog(app.dialogs, app.requests, {ReadFile{"a.png", {1}}});
    ImagesToPdfDialog& dialog = app.dialogs.tool_dialogs.images_to_pdf;
    dialog.resolution_mode = 2;
    // Each value is written straight into the state and the drawn frame brings it within 1 to
    // 1200: 0.2 becomes 1, 5000 becomes 1200, and 150 passes unchanged.
    for (const auto& [typed, kept] : {std::pair{0.2, 1.0}, {5000.0, 1200.0}, {150.0, 150.0}}) {
        dialog.custom_dpi = typed;
        frames.frame();
        EXPECT_EQ(dialog.custom_dpi, kept) << typed;
    }
    // Switching to another resolution mode and drawing must not touch the last typed value, 150.
    dialog.resolution_mode = 0;
    frames.frame();
    EXPECT_EQ(dialog.custom_dpi, 150.0);

    // The request is still set at this point; the drawn frame is what notices the missing images
    // and withdraws it.
    dialog.image_files.reset();
    frames.frame();
    EXPECT_FALSE(app.requests.dialog) << "without images the dialog closes";
}

}  // namespace
}  // namespace ts::ui
