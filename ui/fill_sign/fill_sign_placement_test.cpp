// Clicks of the Fill & Sign tools on pages: what each tool leaves as the
// tab's pending edit, the inline text entry, the date's refusal and the
// capture dialog asked for; and the items written into a saved file as
// qpdf and mutool read it.
#include "ui/fill_sign/fill_sign_placement.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/testing/gray_page.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Two 400 × 400 pages, the second turned a quarter clockwise.
cos::SharedBytes two_blank_pages() {
    // Both pages share a size and differ only in /Rotate, so a difference in where an item lands
    // comes from the turn alone.
    render::fixtures::TestPage upright;
    upright.entries = "/MediaBox [0 0 400 400]";
    render::fixtures::TestPage turned = upright;
    turned.entries += " /Rotate 90";
    return engine::testing::shared(render::fixtures::make_pdf({upright, turned}));
}

// A fresh App for each test, with one open document and nothing saved. `inputs` holds the
// addresses of `signature` and `initials`, so a test saves a graphic by assigning the member and
// the next click sees it.
struct FillSignClicks : ::testing::Test {
    App app = default_app();
    std::optional<SignGraphic> signature;
    std::optional<SignGraphic> initials;
    FillSignPlacementInputs inputs{10, "Ann", &signature, &initials};
    // What the date callback hands out. A test puts an error here to play the refusal.
    std::expected<std::string, std::string> date = std::string("12/30/2026");

    // The tab's page list comes from the engine's session, so the document must be opened before
    // the tab is built. The last check makes sure the /Rotate of the second page got through, as
    // the turned-page tests rest on it.
    void SetUp() override {
        const engine::DocumentId id =
            engine::testing::open_in(app.documents.engine, two_blank_pages());
        const engine::Session* session = engine::find_session(app.documents.engine, id);
        ASSERT_TRUE(session);
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*session), app.documents.default_view));
        app.documents.active_tab = 0;
        ASSERT_EQ(tab().pages.size(), 2u);
        ASSERT_EQ(tab().pages[1].rotation, 90);
    }
    DocumentTab& tab() { return app.documents.tabs[0]; }
    // The callback reads `date` when it is called, so a change between two clicks takes effect
    // without rebuilding anything.
    FillSignPlacementOutcome click(FillSignTool tool, std::uint64_t page, PdfPoint at) {
        return fill_sign_placement(tab(), tool, page, at, inputs, [this] { return date; });
    }
    // Null both when nothing is pending and when the pending edit is of another kind, so
    // ASSERT_TRUE(pending()) checks the two at once. The pointer leads into the tab's edit and
    // dies when that is reset or replaced.
    const annot::NewComment* pending() {
        if (!tab().pending_edit) return nullptr;
        const auto* add = tab().pending_edit->as<engine::edits::AddComment>();
        return add ? &add->comment : nullptr;
    }
};

TEST_F(FillSignClicks, TheTextToolOpensAnEntryAndTheNextClickFinishesIt) {
    click(FillSignTool::Text, 0, {100, 200});
    EXPECT_FALSE(tab().pending_edit) << "the first click only opens an entry";
    ASSERT_TRUE(tab().fill_sign_input);
    EXPECT_EQ(tab().fill_sign_input->position, (std::array<double, 2>{100, 206}))
        << "0.6 × 10 pt above the click";
    EXPECT_TRUE(tab().fill_sign_input->focus_requested);

    // The blanks at both ends must be gone from the finished item.
    tab().fill_sign_input->text = " Ada ";
    // One click does two jobs on two pages: the item it finishes belongs to page 0, where the
    // entry was opened, and the new entry to page 1.
    click(FillSignTool::Text, 1, {150, 250});
    ASSERT_TRUE(pending());
    EXPECT_EQ(pending()->contents, "Ada");
    EXPECT_EQ(pending()->page, 0u);
    ASSERT_TRUE(tab().fill_sign_input);
    EXPECT_EQ(tab().fill_sign_input->page, 1u);
    EXPECT_EQ(tab().fill_sign_input->position, (std::array<double, 2>{144, 250}))
        << "on the turned page the top of the page lies toward smaller x";
    EXPECT_TRUE(tab().fill_sign_input->text.empty());

    // Emptied so that an edit found after the next click could only have come from that click.
    tab().pending_edit.reset();
    tab().fill_sign_input->text = " \t ";
    click(FillSignTool::Text, 0, {10, 10});
    EXPECT_FALSE(tab().pending_edit) << "white space only is dropped";
}

TEST_F(FillSignClicks, TheDateIsPlacedOrItsRefusalShown) {
    auto outcome = click(FillSignTool::Date, 0, {100, 200});
    ASSERT_TRUE(pending());
    EXPECT_EQ(pending()->contents, "12/30/2026");
    EXPECT_FALSE(outcome.notice);
    // The item's corners `a` and `b` may come in either order, so the test takes the smaller x as
    // the left edge and the larger y as the top. With the click at (100, 200) and a size of 10
    // these are 100 and 200 + 6 = 206.
    const auto& text = std::get<annot::kinds::Typewriter>(pending()->kind);
    EXPECT_DOUBLE_EQ(std::min(text.a.x, text.b.x), 100);
    EXPECT_DOUBLE_EQ(std::max(text.a.y, text.b.y), 206) << "its top at the raised anchor";

    tab().pending_edit.reset();
    date = std::unexpected(std::string("pick a numeric format"));
    // The reason given by the callback must come back word for word as the notice, with no item
    // made from it.
    outcome = click(FillSignTool::Date, 0, {100, 200});
    EXPECT_EQ(outcome.notice, "pick a numeric format");
    EXPECT_FALSE(tab().pending_edit);
}

TEST_F(FillSignClicks, SignatureToolsWithNothingSavedAskForTheDialog) {
    const struct {
        FillSignTool tool;
        bool initials;
    } cases[] = {{FillSignTool::Signature, false}, {FillSignTool::Initials, true}};
    // Both tools ask for the same dialog; the outcome's `initials` flag is what tells the caller
    // which graphic to capture.
    for (const auto& c : cases) {
        const FillSignPlacementOutcome outcome = click(c.tool, 0, {100, 200});
        EXPECT_TRUE(outcome.open_capture);
        EXPECT_EQ(outcome.initials, c.initials);
        EXPECT_FALSE(tab().pending_edit);
    }
    // One stroke of two points is enough to count as saved, and the same tool now places it
    // instead of asking.
    initials = DrawnGraphic{{{{0, 0}, {1, 0.2f}}}};
    const FillSignPlacementOutcome placed = click(FillSignTool::Initials, 0, {100, 200});
    EXPECT_FALSE(placed.open_capture);
    ASSERT_TRUE(pending());
    EXPECT_TRUE(std::holds_alternative<annot::kinds::DrawnSignature>(pending()->kind));
    // The document has pages 0 and 1 only. The initials placed before are left pending on purpose:
    // had the check been placed on page 5, it would have taken their place and the kind would
    // differ.
    EXPECT_FALSE(click(FillSignTool::Check, 5, {1, 1}).open_capture);
    EXPECT_TRUE(std::holds_alternative<annot::kinds::DrawnSignature>(pending()->kind))
        << "a page past the document places nothing";
}

using AnnotRect = std::array<double, 4>;

// Every annotation's /Rect in the file as qpdf reads it, by its /Contents
// (or its subtype when it has none).
std::vector<std::pair<std::string, AnnotRect>> qpdf_annotation_rects(
    const std::filesystem::path& pdf) {
    const auto json = cos::testing::run_command("qpdf --json=2 '" + pdf.string() + "'");
    EXPECT_EQ(json.exit_code, 0) << json.output;
    std::vector<std::pair<std::string, AnnotRect>> rects;
    // Parsed without exceptions: output that isn't JSON gives a discarded value and so an empty
    // list, which the caller's count check then reports.
    const auto parsed = nlohmann::json::parse(json.output, nullptr, false);
    if (parsed.is_discarded() || !parsed.contains("qpdf")) return rects;
    // In version 2 of qpdf's JSON the "qpdf" array holds a header first and then the map of the
    // file's objects, hence the index 1.
    for (const auto& entry : parsed["qpdf"][1].items()) {
        // Streams carry "stream" rather than "value".
        if (!entry.value().contains("value")) continue;
        const auto& value = entry.value()["value"];
        // Pages, fonts and other dictionaries lack one of the two keys and drop out here.
        if (!value.is_object() || !value.contains("/Rect") || !value.contains("/Subtype")) continue;
        AnnotRect r{};
        for (int i = 0; i < 4; ++i) r[i] = value["/Rect"][i].get<double>();
        std::string name = value["/Subtype"].get<std::string>();
        // qpdf marks a text string with "u:", so typed text gives a name such as "/FreeText
        // u:Ada".
        if (value.contains("/Contents")) name += " " + value["/Contents"].get<std::string>();
        rects.emplace_back(name, r);
    }
    return rects;
}

// Takes items the whole way: click, pending edit, apply_edit, save, then the file read back twice,
// once as annotation boxes and once as a drawn page.
TEST_F(FillSignClicks, ItemsArriveInTheSavedFileWhereTheyWereComputed) {
    TestFolder folder;
    // Points are in units of the graphic's width. Placed 150 wide, x runs from 40 to 40 + 150 =
    // 190, and the rise from 0.1 to 0.3 becomes 0.2 × 150 = 30, from 205 to 235.
    signature = DrawnGraphic{{{{0, 0.1f}, {0.5f, 0.3f}, {1, 0.1f}}}};
    const struct {
        FillSignTool tool;
        std::uint64_t page;
        PdfPoint at;
        std::string name;  // as qpdf_annotation_rects names it
        AnnotRect rect;    // where the item's box must be
    } placed[] = {
        {FillSignTool::Date,
         0,
         {40, 360},
         "/FreeText u:12/30/2026",
         fit_text_box_width({40, 366}, "12/30/2026", 10, 0)},
        {FillSignTool::Check, 0, {60, 300}, "/Stamp u:", {54, 294, 66, 306}},
        {FillSignTool::Cross, 0, {120, 300}, "/Stamp u:", {114, 294, 126, 306}},
        {FillSignTool::Dot, 0, {180, 300}, "/Stamp u:", {174, 294, 186, 306}},
        {FillSignTool::Line, 0, {260, 300}, "/Stamp u:", {242, 298, 278, 302}},
        // The ink from (40, 205) through (115, 235) to (190, 205), its box
        // grown for the pen.
        {FillSignTool::Signature, 0, {40, 220}, "/Ink u:", {38.25, 203.25, 191.75, 236.75}},
        {FillSignTool::Check, 1, {200, 200}, "/Stamp u:", {194, 194, 206, 206}},
    };
    std::vector<std::pair<std::string, AnnotRect>> expected;
    for (const auto& p : placed) {
        click(p.tool, p.page, p.at);
        ASSERT_TRUE(tab().pending_edit) << p.name;
        // A tab holds one pending edit at a time, so each is applied before the next click. Taking
        // it out also empties the slot, so the next round's check can't pass on a leftover.
        const engine::DocumentEdit edit = *std::exchange(tab().pending_edit, std::nullopt);
        ASSERT_TRUE(apply_edit(edit_scope(app), edit)) << app.notice.notice.value_or("");
        expected.emplace_back(p.name, p.rect);
    }
    // Texts typed into the entry, each finished by the next click: one on
    // the upright page, one on the turned page (its top toward smaller x).
    const auto type_at = [&](std::uint64_t page, PdfPoint at, const char* text) {
        click(FillSignTool::Text, page, at);
        tab().fill_sign_input->text = text;
    };
    // The first call only opens an entry. The second finishes "Ada", which becomes the pending
    // edit, and leaves "Bo" open.
    type_at(0, {40, 120}, "Ada");
    type_at(1, {300, 300}, "Bo");
    ASSERT_TRUE(tab().pending_edit);
    ASSERT_TRUE(apply_edit(edit_scope(app), *std::exchange(tab().pending_edit, std::nullopt)));
    // This click is here only to finish "Bo". The entry it opens stays empty and adds nothing to
    // the file.
    click(FillSignTool::Text, 0, {10, 390});
    ASSERT_TRUE(tab().pending_edit);
    ASSERT_TRUE(apply_edit(edit_scope(app), *std::exchange(tab().pending_edit, std::nullopt)));
    // The anchors are the clicks moved by 0.6 × 10 = 6: up from y 120 to 126 on the upright page,
    // and from x 300 to 294 on the turned one.
    expected.emplace_back("/FreeText u:Ada", fit_text_box_width({40, 126}, "Ada", 10, 0));
    expected.emplace_back("/FreeText u:Bo", fit_text_box_width({294, 300}, "Bo", 10, 90));

    const auto saved = engine::save_rewritten(app.documents.engine, tab().document_id);
    ASSERT_TRUE(saved);
    const auto check = cos::testing::qpdf_check(**saved);
    EXPECT_EQ(check.exit_code, 0) << check.output;
    const std::string pdf = testing::write_file(folder.path() / "filled.pdf",
                                                std::string((*saved)->begin(), (*saved)->end()));
    auto rects = qpdf_annotation_rects(pdf);
    // Must hold before the loop below, which uses one index for both lists.
    ASSERT_EQ(rects.size(), expected.size()) << "one annotation per item";
    // The file's objects needn't come in the order of the clicks, so both lists are sorted. Five
    // items share the name "/Stamp u:", and among these the left edge decides: 54, 114, 174, 194,
    // 242, too far apart for rounding to swap them.
    std::ranges::sort(rects);
    std::ranges::sort(expected);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].first, expected[i].first);
        for (int side = 0; side < 4; ++side)
            EXPECT_NEAR(rects[i].second[side], expected[i].second[side], 0.01)
                << expected[i].first << " side " << side;
    }

    // Ink inside every item of the upright page, none beside them.
    const testing::GrayPage page = testing::drawn_page(pdf, folder.path() / "page.pgm");
    // A 400 point page drawn 400 pixels high has one pixel to a point, so the boxes can be used as
    // they are apart from the flip of y.
    ASSERT_EQ(page.height, 400);
    int inside = 0;
    for (const auto& p : placed) {
        if (p.page != 0) continue;
        const auto& r = p.rect;
        // Page y grows upward and picture rows downward, so the top edge becomes 400 - r[3]. The
        // check's box from 294 to 306 covers rows 94 to 106.
        const int ink = page.dark_in(r[0], 400 - r[3], r[2], 400 - r[1]);
        EXPECT_GT(ink, 3) << p.name << " shows";
        inside += ink;
    }
    const AnnotRect ada = fit_text_box_width({40, 126}, "Ada", 10, 0);
    const int ada_ink = page.dark_in(ada[0], 400 - ada[3], ada[2], 400 - ada[1]);
    EXPECT_GT(ada_ink, 3) << "the typed text shows";
    // The sum works because the items' boxes don't overlap; ink shared by two boxes would be
    // counted twice.
    EXPECT_EQ(page.dark_in(0, 0, 400, 400), inside + ada_ink) << "no ink outside the items";
}

}  // namespace
}  // namespace ts::ui
