/*
 * Checks the path from the Print dialog's record to what printing receives: page list, layout,
 * paper, pictures and the request for the chosen printer. The first tests fill a
 * `PrintDialogState` by hand and compare the settings or message that `print_settings_from_dialog`
 * returns. Later ones cover the choice of printer, what opening the dialog resets or keeps, and
 * the printer search, which runs in the background and hands over its result when polled. The last
 * test draws the options, picks drop-down entries and reads each choice back from the same record.
 */
#include "ui/print_ui/print_settings.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>

#include "print/paper.hpp"
#include "ui/editing/testing/item_finder.hpp"
#include "ui/print_ui/print_options.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {
namespace {

using print::PageSubset;

// One row holds the dialog's page choices and the outcome. `current_page`, `selected` and `want`
// are indices from 0, while `range` and `message` use page numbers from 1: index 12 is reported as
// page 13.
struct PagesCase {
    const char* what;
    PagesToPrint pages;
    std::uint64_t current_page;
    std::vector<std::uint64_t> selected;
    // Read only under `PagesToPrint::Range`. The first row carries text that is no page number,
    // and still gets all its pages.
    std::string range;
    PageSubset subset;
    bool reverse;
    std::uint64_t page_count;
    std::vector<std::uint64_t> want;  // empty: `message` is expected
    std::string message;
};

TEST(PrintSettings, PagesFollowTheChoiceOrGiveTheMessage) {
    // The index whose page number does not fit the type: adding 1 would wrap to 0. The message
    // expected for it names `max` itself, not page 0.
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // The subset counts places in the chosen list, not page numbers. Selection {2, 3, 7} with Odd
    // keeps the first and third entries, 2 and 7, though index 7 is page 8; reversed, that is {7,
    // 2}. The current page alone has no second place, so Even leaves nothing to print. A typed
    // range keeps its typed order: "2-3, 1" gives {1, 2, 0}.
    const PagesCase cases[] = {
        {"all", PagesToPrint::All, 0, {}, "ignored", PageSubset::All, false, 3, {0, 1, 2}, ""},
        {"all reversed", PagesToPrint::All, 0, {}, "", PageSubset::All, true, 3, {2, 1, 0}, ""},
        {"even of all", PagesToPrint::All, 0, {}, "", PageSubset::Even, false, 5, {1, 3}, ""},
        {"range", PagesToPrint::Range, 0, {}, "2-3, 1", PageSubset::All, false, 5, {1, 2, 0}, ""},
        {"empty range is every page",
         PagesToPrint::Range,
         0,
         {},
         "",
         PageSubset::All,
         false,
         2,
         {0, 1},
         ""},
        {"range past the end",
         PagesToPrint::Range,
         0,
         {},
         "7",
         PageSubset::All,
         false,
         5,
         {},
         "page 7 is out of range (1\u20135)"},
        {"not a page",
         PagesToPrint::Range,
         0,
         {},
         "x",
         PageSubset::All,
         false,
         5,
         {},
         "x is not a page number or label"},
        {"current page", PagesToPrint::CurrentPage, 3, {}, "", PageSubset::All, false, 5, {3}, ""},
        {"current page 13 of 10",
         PagesToPrint::CurrentPage,
         12,
         {},
         "",
         PageSubset::All,
         false,
         10,
         {},
         "page 13 is out of range (1\u201310)"},
        {"odd reversed selection",
         PagesToPrint::SelectedPages,
         0,
         {2, 3, 7},
         "",
         PageSubset::Odd,
         true,
         10,
         {7, 2},
         ""},
        {"empty selection",
         PagesToPrint::SelectedPages,
         0,
         {},
         "",
         PageSubset::All,
         false,
         10,
         {},
         "there are no pages to print"},
        {"selection past the end",
         PagesToPrint::SelectedPages,
         0,
         {1, 11},
         "",
         PageSubset::All,
         false,
         10,
         {},
         "page 12 is out of range (1\u201310)"},
        {"selection at the largest index",
         PagesToPrint::SelectedPages,
         0,
         {max},
         "",
         PageSubset::All,
         false,
         10,
         {},
         fmt::format("page {} is out of range (1\u201310)", max)},
        {"even of the current page",
         PagesToPrint::CurrentPage,
         0,
         {},
         "",
         PageSubset::Even,
         false,
         3,
         {},
         "there are no pages to print"},
    };
    for (const PagesCase& c : cases) {
        SCOPED_TRACE(c.what);
        PrintDialogState state;
        state.pages = c.pages;
        state.current_page = c.current_page;
        state.selected_pages = c.selected;
        state.range_text = c.range;
        state.subset = c.subset;
        state.reverse = c.reverse;
        const auto settings = print_settings_from_dialog(state, c.page_count, {});
        if (c.want.empty()) {
            // The assertions come before the reads because `error()` may be used only without a
            // value and `->` only with one. A wrong outcome ends the whole test here, later rows
            // included.
            ASSERT_FALSE(settings);
            EXPECT_EQ(settings.error(), c.message);
        } else {
            ASSERT_TRUE(settings) << settings.error();
            EXPECT_EQ(settings->pages, c.want);
        }
    }
}

// A range may name pages by label. "iii" is the third label, so the result is index 2.
TEST(PrintSettings, PageLabelsNameThePages) {
    PrintDialogState state;
    state.pages = PagesToPrint::Range;
    state.range_text = "iii";
    const auto settings = print_settings_from_dialog(state, 3, {"i", "ii", "iii"});
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->pages, (std::vector<std::uint64_t>{2}));
}

// The refusal needs three things together: several pages per sheet, the cut-and-stack order and a
// two-sided choice. The booklet row has the same order and two-sided choice but passes, because
// the page order left in the record does not count in that mode.
TEST(PrintSettings, CutAndStackIsRefusedOnlyWithTwoSidedSheets) {
    struct Case {
        const char* what;
        SizingMode sizing;
        TwoSided two_sided;
        bool refused;
    };
    const Case cases[] = {
        {"multiple, long edge", SizingMode::Multiple, TwoSided::LongEdge, true},
        {"multiple, short edge", SizingMode::Multiple, TwoSided::ShortEdge, true},
        {"multiple, one-sided", SizingMode::Multiple, TwoSided::Off, false},
        {"remembered under booklet", SizingMode::Booklet, TwoSided::LongEdge, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintDialogState state;
        state.sizing = c.sizing;
        state.page_order = print::PageOrder::CutAndStack;
        state.two_sided = c.two_sided;
        state.pages = PagesToPrint::Range;
        state.range_text = "2";  // valid in the two-page document
        auto settings = print_settings_from_dialog(state, 2, {});
        // One comparison serves both outcomes: a refused row must fail with this very message, and
        // any other row must not give it.
        EXPECT_EQ(!settings && settings.error() == kCutAndStackRefusal, c.refused);
        // The refusal comes before the page list is read.
        state.range_text = "99";
        // Page 99 is not in a two-page document, so now each row fails and only the text shows
        // which check came first. Refused rows must still give the cut-and-stack message, the
        // others a different one.
        settings = print_settings_from_dialog(state, 2, {});
        ASSERT_FALSE(settings);
        EXPECT_EQ(settings.error() == kCutAndStackRefusal, c.refused);
    }
}

TEST(PrintSettings, PagesPerSheetGiveTheirGrid) {
    struct Case {
        std::uint64_t n, columns, rows, per_sheet;
    };
    // The grid has room for the count and may leave cells over: 5 pages get 3 × 2 cells with
    // `per_sheet` still 5, and 7 pages get 3 × 3. The drop-down lists only 2, 4, 6, 9 and 16, so
    // the other counts stand for a record holding a value it does not offer. A count of 0 gives
    // one page per sheet, never a grid without cells.
    const Case cases[] = {{2, 1, 2, 2},   {4, 2, 2, 4},   {6, 2, 3, 6}, {9, 3, 3, 9},
                          {16, 4, 4, 16}, {3, 2, 2, 3},   {5, 3, 2, 5}, {7, 3, 3, 7},
                          {8, 3, 3, 8},   {12, 4, 3, 12}, {0, 1, 1, 1}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        PrintDialogState state;
        state.sizing = SizingMode::Multiple;
        state.pages_per_sheet = c.n;
        const auto settings = print_settings_from_dialog(state, 4, {});
        ASSERT_TRUE(settings);
        const auto* multiple = std::get_if<print::Multiple>(&settings->layout);
        ASSERT_NE(multiple, nullptr);
        EXPECT_EQ(multiple->columns, c.columns) << c.n;
        EXPECT_EQ(multiple->rows, c.rows) << c.n;
        EXPECT_EQ(multiple->per_sheet, c.per_sheet) << c.n;
    }
}

TEST(PrintSettings, LayoutPaperAndPicturesComeFromTheChoices) {
    PrintDialogState state;
    state.scaling = print::Scaling::Custom;
    state.custom_scale = 150;
    state.paper = 4;  // A4
    state.print_as_image = true;
    state.resolution = 600;
    state.grayscale = true;
    state.orientation = print::Orientation::Landscape;
    state.comments_and_forms = print::AnnotationPrint::FormFieldsOnly;
    state.label_areas.areas = {print::LabelArea{1, 2, 3, 4, 0}};
    auto settings = print_settings_from_dialog(state, 1, {});
    ASSERT_TRUE(settings);
    const auto* single = std::get_if<print::Single>(&settings->layout);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->scaling, print::Scaling::Custom);
    EXPECT_EQ(single->custom_percent, 150);
    // Points, 72 to the inch: 210 mm / 25.4 × 72 is 595.28. Landscape does not swap width and
    // height here; the turn travels separately in `orientation`.
    EXPECT_EQ(settings->paper_width, 595.28);
    EXPECT_EQ(settings->paper_height, 841.89);
    ASSERT_TRUE(settings->as_image);
    EXPECT_EQ(*settings->as_image, (print::ImagePrint{600, true}));
    EXPECT_EQ(settings->orientation, print::Orientation::Landscape);
    EXPECT_EQ(settings->comments_and_forms, print::AnnotationPrint::FormFieldsOnly);
    EXPECT_EQ(settings->label_areas, state.label_areas.areas);

    // The record keeps its grayscale, resolution and 150 percent scale while the sizing changes.
    // The poster must not pick up that scale. No poster value is set in this test, so 200, 18 and
    // the cut marks are what an untouched record gives.
    state.print_as_image = false;
    state.sizing = SizingMode::Poster;
    settings = print_settings_from_dialog(state, 1, {});
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->as_image) << "grayscale alone does not print pictures";
    const auto* poster = std::get_if<print::Poster>(&settings->layout);
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(poster->tile_scale_percent, 200);
    EXPECT_EQ(poster->overlap, 18);
    EXPECT_TRUE(poster->cut_marks);
}

// The record is the program's own, but a value out of its range (a paper
// index past the table, an enumeration number no control gives, a scale
// that is not a number) must give a result or a message, never a crash.
TEST(PrintSettings, DamagedChoicesStillGiveAnAnswer) {
    PrintDialogState state;
    // An index past the paper table settles on its last entry, 288 × 432 points, which is 4 × 6
    // inches.
    state.paper = 25;
    auto settings = print_settings_from_dialog(state, 2, {});
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->paper_width, 288) << "the label paper, the table's last entry";
    EXPECT_EQ(settings->paper_height, 432);

    // An unknown sizing mode falls back to the `Single` layout, whereas the unknown page choice
    // below selects nothing and so ends in a message.
    state.sizing = static_cast<SizingMode>(9);
    settings = print_settings_from_dialog(state, 2, {});
    ASSERT_TRUE(settings);
    EXPECT_TRUE(std::holds_alternative<print::Single>(settings->layout));

    state.pages = static_cast<PagesToPrint>(7);
    settings = print_settings_from_dialog(state, 2, {});
    ASSERT_FALSE(settings);
    EXPECT_EQ(settings.error(), "there are no pages to print");

    // A scale that is not a number passes through `print_settings_from_dialog`, and it is
    // `layout_sheets` that refuses it. Code that uses both must be ready for either step to fail.
    PrintDialogState scale;
    scale.scaling = print::Scaling::Custom;
    scale.custom_scale = std::nan("");
    settings = print_settings_from_dialog(scale, 1, {});
    ASSERT_TRUE(settings);
    EXPECT_FALSE(
        print::layout_sheets(std::vector<std::pair<double, double>>{{612, 792}}, *settings))
        << "the layout refuses the scale; the preview shows no sheet";
}

// Chosen printer A, with A's own settings read.
PrintDialogState printer_a_state() {
    PrintDialogState state;
    state.printer.emplace("A");
    return state;
}

// Driver choices belong to the printer named in `driver_settings` and are sent only while that is
// the chosen printer. Changing `printer` to "B" while the settings are still A's drops the tray
// and the finish; the media stays, since it comes from the paper choice.
TEST(PrintJobRequest, CarriesTheChoicesForTheChosenPrinterOnly) {
    PrintDialogState state = printer_a_state();
    state.driver_settings = DriverSettings{"A", {}};
    // Entered out of key order: the request must list "finish" before "tray".
    state.driver_choices = {{"tray", "2"}, {"finish", "staple"}};
    state.copies = 0;
    state.collate = false;
    state.grayscale = true;
    state.two_sided = TwoSided::ShortEdge;
    state.paper = 4;
    PrintJobRequest request = print_job_request_from_dialog(state, "report.pdf");
    EXPECT_EQ(request.document_name, "report.pdf");
    EXPECT_EQ(request.printer, "A");
    EXPECT_EQ(request.copies, 1u) << "no copies means one";
    EXPECT_FALSE(request.collate);
    EXPECT_TRUE(request.monochrome);
    EXPECT_FALSE(request.fit_to_printer_paper);
    // The request carries the two-sided choice as a plain number, and the short edge is 2.
    EXPECT_EQ(request.duplex, 2);
    // The name is optional and is dereferenced below, so the test must stop here if this paper has
    // none.
    ASSERT_TRUE(print::paper_media_name(4));
    const std::vector<std::pair<std::string, std::string>> with_choices = {
        {"finish", "staple"}, {"tray", "2"}, {"media", std::string(*print::paper_media_name(4))}};
    EXPECT_EQ(request.options, with_choices) << "key order, the media last";

    state.printer = "B";
    request = print_job_request_from_dialog(state, "report.pdf");
    const std::vector<std::pair<std::string, std::string>> media_only = {
        {"media", std::string(*print::paper_media_name(4))}};
    EXPECT_EQ(request.options, media_only) << "A's choices are not sent to B";

    // The printer is still B, so A's driver choices are already left out. Without a media name
    // nothing remains, and the list is empty.
    state.paper = 25;
    EXPECT_TRUE(print_job_request_from_dialog(state, "x").options.empty())
        << "a paper past the table names no media";
}

// Only the constant itself gets the friendly text. A printer really called "browser" keeps its
// name, so the constant has to differ from that plain word.
TEST(PrinterNames, TheBrowserPrinterIsNamedAndOthersAreKept) {
    EXPECT_EQ(printer_display_name(kBrowserPrinter), "Browser's print dialog");
    EXPECT_EQ(printer_display_name("browser"), "browser");
    EXPECT_EQ(printer_display_name("Office Laser"), "Office Laser");
}

// The default flag outranks the order: B comes second, yet wins once it is flagged. Without a flag
// the first entry is taken, and an empty list gives no printer.
TEST(PrinterNames, TheDefaultPrinterIsChosenElseTheFirst) {
    EXPECT_EQ(chosen_printer({}), std::nullopt);
    EXPECT_EQ(
        chosen_printer({{"A", false, DuplexSupport::Yes, {}}, {"B", false, DuplexSupport::No, {}}}),
        "A");
    EXPECT_EQ(
        chosen_printer({{"A", false, DuplexSupport::Yes, {}}, {"B", true, DuplexSupport::No, {}}}),
        "B");
}

// A printer whose last job failed is not chosen again by default.
TEST(PrinterNames, APrinterThatFailedIsPassedOver) {
    // A failure outweighs the default flag. With B failed, its flag no longer helps and A, the
    // first one left, is chosen; with A failed as well, C is.
    const std::vector<PrinterEntry> printers{{"A", false, DuplexSupport::Yes, {}},
                                             {"B", true, DuplexSupport::No, {}},
                                             {"C", false, DuplexSupport::No, {}}};
    EXPECT_EQ(chosen_printer(printers, {"B"}), "A");
    EXPECT_EQ(chosen_printer(printers, {"A", "B"}), "C");
    EXPECT_EQ(chosen_printer(printers, {"A", "B", "C"}), std::nullopt) << "Save as PDF";
}

TEST(OpenPrintDialog, ReadiesTheRecordForTheActiveTab) {
    testing::OnePageApp one;
    App& app = one.app;
    PrintDialogState& state = app.print_dialog;
    DocumentTab& tab = app.documents.tabs[0];
    tab.view.current_page = 0;
    tab.selected_pages = {0};
    // Leftovers of an earlier opening. The sheet, the printer mark, the label areas and the page
    // labels belong to that opening and must be cleared, while `copies` must survive.
    state.preview_sheet = 4;
    state.printer_chosen = true;
    state.label_areas.areas = {print::LabelArea{}};
    state.page_labels = std::vector<std::string>{"i"};
    state.copies = 7;
    app.settings.units = 1;
    open_print_dialog(state, app.documents, app.requests, app.settings.units);
    ASSERT_TRUE(app.requests.dialog);
    EXPECT_EQ(app.requests.dialog->kind, Dialog::Print);
    EXPECT_EQ(state.pages, PagesToPrint::SelectedPages);
    EXPECT_EQ(state.selected_pages, (std::vector<std::uint64_t>{0}));
    EXPECT_FALSE(state.printer) << "no printers: Save as PDF";
    EXPECT_TRUE(state.printers.empty());
    EXPECT_EQ(state.size_unit, 1);
    EXPECT_EQ(state.preview_sheet, 0u);
    EXPECT_FALSE(state.printer_chosen);
    EXPECT_TRUE(state.label_areas.areas.empty());
    EXPECT_FALSE(state.page_labels);
    EXPECT_EQ(state.copies, 7u) << "the other choices are kept";

    // With nothing selected, a leftover `SelectedPages` would have no pages to print, so opening
    // falls back to `All`. Only that choice is replaced: the range and its text below come through
    // unchanged.
    tab.selected_pages.clear();
    open_print_dialog(state, app.documents, app.requests, app.settings.units);
    EXPECT_EQ(state.pages, PagesToPrint::All) << "the selection is gone";

    state.pages = PagesToPrint::Range;
    state.range_text = "1";
    open_print_dialog(state, app.documents, app.requests, app.settings.units);
    EXPECT_EQ(state.pages, PagesToPrint::Range);
    EXPECT_EQ(state.range_text, "1");
}

// Polls the search as the frame does until it is over (30 s at most).
bool finish_printer_search(PrintDialogState& state) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (poll_printer_search(state))
        if (std::chrono::steady_clock::now() > deadline) return false;
    return true;
}

TEST(OpenPrintDialog, PrintersArriveFromTheSearch) {
    testing::OnePageApp one;
    App& app = one.app;
    PrintDialogState& state = app.print_dialog;
    // The provider runs on another thread, so the values that change while it works are atomic.
    // `release` holds a search open until the test has looked at the state before the result, and
    // `fail` makes the search throw.
    std::atomic<int> searches{0};
    std::atomic<bool> release{false};
    std::atomic<bool> fail{false};
    const std::vector<PrinterEntry> found{{"Office", false, DuplexSupport::Yes, {}},
                                          {"Lab", true, DuplexSupport::No, {}}};
    // The closure refers to the test's own variables, so a search must not outlive them. The test
    // therefore waits for each search it starts.
    state.printer_list_provider = [&] {
        ++searches;
        while (!release) std::this_thread::yield();
        if (fail) throw std::runtime_error("print server gone");
        return found;
    };
    open_print_dialog(state, app.documents, app.requests, app.settings.units);
    EXPECT_TRUE(state.searching_printers);
    EXPECT_TRUE(state.printers.empty());
    EXPECT_FALSE(state.printer);
    EXPECT_TRUE(poll_printer_search(state)) << "nothing has come yet";
    open_print_dialog(state, app.documents, app.requests, app.settings.units);
    release = true;
    ASSERT_TRUE(finish_printer_search(state));
    EXPECT_EQ(searches.load(), 1) << "a running search is left alone";
    EXPECT_EQ(state.printers, found);
    EXPECT_EQ(state.printer, "Lab") << "the default printer";
    EXPECT_FALSE(state.searching_printers);

    // Closed before opening, so that the user's pick below is made while the search is still
    // running. The pick has to come after the opening, which clears `printer_chosen`.
    release = false;
    open_print_dialog(state, app.documents, app.requests, app.settings.units);
    EXPECT_EQ(state.printers, found) << "the last list stays while searching";
    state.printer = "Office";
    state.printer_chosen = true;
    release = true;
    ASSERT_TRUE(finish_printer_search(state));
    EXPECT_EQ(state.printer, "Office") << "the user's choice is kept";

    release = false;
    // Set before `release`, because the provider reads it as soon as the wait ends.
    fail = true;
    open_print_dialog(state, app.documents, app.requests, app.settings.units);
    release = true;
    ASSERT_TRUE(finish_printer_search(state));
    EXPECT_EQ(state.printers, found) << "a failed search keeps the list";
    // This opening cleared `printer_chosen`, so the earlier pick of Office no longer holds and the
    // default comes back, even though the search failed.
    EXPECT_EQ(state.printer, "Lab");
    EXPECT_FALSE(state.searching_printers);
    // Four openings but three searches, since the second opening found one running.
    EXPECT_EQ(searches.load(), 3);
}

TEST(OpenPrintDialog, WithoutATabNothingOpens) {
    App app = default_app();
    open_print_dialog(app.print_dialog, app.documents, app.requests, 0);
    EXPECT_FALSE(app.requests.dialog);
}

// The middle of the item `id` as one frame drew it.
std::optional<ImVec2> item_middle(testing::ItemFinder& finder, ImGuiID id) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    start_widget_recording(context);
    finder.frame();
    const WidgetTree tree = take_widget_tree(context);
    stop_widget_recording(context);
    const auto node = tree.nodes.find(id);
    if (node == tree.nodes.end() || !node->second.bounds) return std::nullopt;
    const WidgetRect& r = *node->second.bounds;
    return ImVec2(static_cast<float>(r.x0 + r.x1) / 2.0f, static_cast<float>(r.y0 + r.y1) / 2.0f);
}

TEST(PrintOptions, EveryDropDownEntryCanBeChosen) {
    testing::WidgetFrame ui(false, ImVec2(600, 1400));
    PrintDialogState state;
    state.print_as_image = true;  // the resolution list shows too
    const PrintPageSizes sizes{{612.0, 792.0}};
    // The closure holds `state` by reference: a changed sizing mode shows in the next frame, and a
    // click writes to the very record that the cases read back.
    testing::ItemFinder finder(ui, [&] { show_print_options(state, light_palette(), sizes); });
    using print::BookletSubset, print::Binding, print::PageOrder, print::AnnotationPrint;
    // Enumerations and counts all become `double`, so that one table can compare them.
    const auto number = [](auto value) { return static_cast<double>(value); };
    const struct {
        SizingMode sizing;
        const char* table;  // the table the list stands in, if any
        const char* combo;
        std::function<double()> value;
        // Must name each entry of the drop-down. One added there makes the row count differ, and
        // the test fails until it is listed here too.
        std::vector<double> listed;  // the values, in the list's order
    } cases[] = {
        {SizingMode::Size,
         nullptr,
         "##subset",
         [&] { return number(state.subset); },
         {number(PageSubset::All), number(PageSubset::Odd), number(PageSubset::Even)}},
        {SizingMode::Size,
         "print-top",
         "##duplex",
         [&] { return number(state.two_sided); },
         {number(TwoSided::Off), number(TwoSided::LongEdge), number(TwoSided::ShortEdge)}},
        {SizingMode::Size,
         nullptr,
         "##content",
         [&] { return number(state.comments_and_forms); },
         {number(AnnotationPrint::DocumentOnly), number(AnnotationPrint::DocumentAndMarkups),
          number(AnnotationPrint::DocumentAndStamps), number(AnnotationPrint::FormFieldsOnly)}},
        {SizingMode::Size,
         nullptr,
         "##print-dpi",
         [&] { return state.resolution; },
         {150, 300, 600}},
        {SizingMode::Multiple,
         nullptr,
         "##per-sheet",
         [&] { return number(state.pages_per_sheet); },
         {2, 4, 6, 9, 16}},
        {SizingMode::Multiple,
         nullptr,
         "##order",
         [&] { return number(state.page_order); },
         {number(PageOrder::Horizontal), number(PageOrder::HorizontalReversed),
          number(PageOrder::Vertical), number(PageOrder::VerticalReversed),
          number(PageOrder::CutAndStack)}},
        {SizingMode::Booklet,
         nullptr,
         "##booklet",
         [&] { return number(state.booklet_subset); },
         {number(BookletSubset::BothSides), number(BookletSubset::FrontOnly),
          number(BookletSubset::BackOnly)}},
        {SizingMode::Booklet,
         nullptr,
         "##binding",
         [&] { return number(state.binding); },
         {number(Binding::Left), number(Binding::Right)}},
    };
    for (const auto& c : cases) {
        // Set before the frame that looks for the control, so that the control is found where this
        // mode draws it.
        state.sizing = c.sizing;
        ImGuiWindow* window = ImGui::FindWindowByName("widgets");
        // ImGui hashes an id together with the ids around it, so a control inside a table is found
        // only with the table's name on its path.
        const ImGuiID id = c.table ? testing::item_id(window, {c.table}, c.combo)
                                   : testing::item_id(window, {}, c.combo);
        const std::optional<ImVec2> combo = item_middle(finder, id);
        ASSERT_TRUE(combo) << c.combo;
        // Choosing closes the list, so each row starts again from the middle of the combo.
        for (std::size_t row = 0; row < c.listed.size(); ++row) {
            const auto pick = finder.pick_from_list(*combo, row);
            ASSERT_TRUE(pick) << c.combo << " row " << row;
            ASSERT_EQ(pick->rows, c.listed.size()) << c.combo << ": each entry is an item";
            EXPECT_EQ(c.value(), c.listed[row]) << c.combo << " row " << row;
            EXPECT_TRUE(pick->closed) << c.combo << ": choosing closes the list";
        }
    }
}

}  // namespace
}  // namespace ts::ui
