// Links and measurements through the engine: the executor rows with their
// labels and refusals, the web-address search over the page text, and the
// measure tool's queries.
#include "engine/link_measure_edits.hpp"

#include <gtest/gtest.h>

#include "annot/links.hpp"
#include "engine/edit_history.hpp"
#include "engine/session_queries.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "engine/web_links.hpp"
#include "measure/measurements.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::engine {
namespace {

// Builds the two-page document that the tests here share. Page 0 has two addresses on one line and
// a line without any; page 1 copies its size and font and has a single address. The counts of
// three links in total and two on page 0 depend on this text.
std::vector<std::uint8_t> address_pages() {
    render::fixtures::TestPage first;
    first.entries = "/MediaBox [0 0 400 200]";
    first.resources = testing::kHelvetica;
    first.content =
        "BT /F1 12 Tf 20 150 Td (Visit www.example.com or mail ann@example.org.) Tj ET "
        "BT /F1 12 Tf 20 100 Td (plain words only) Tj ET";
    render::fixtures::TestPage second = first;
    second.content = "BT /F1 12 Tf 20 150 Td (See https://tessolan.test/docs) Tj ET";
    return render::fixtures::make_pdf({first, second});
}

// Reads the links afresh from the session's current document on each call, so it shows the state
// after the last edit. The id must belong to an open session, since the lookup is dereferenced
// unchecked.
std::vector<annot::LinkInfo> links_of(Engine& engine, DocumentId id) {
    return annot::read_links(*find_session(engine, id)->document);
}

TEST(WebLinks, FoundAddressesBecomeLinksAndAreNotOfferedAgain) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(address_pages()));
    const std::vector<WebLinkCandidate> found = detect_web_links(engine, id);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].target, "http://www.example.com");
    EXPECT_EQ(found[1].target, "mailto:ann@example.org");
    EXPECT_EQ(found[2].target, "https://tessolan.test/docs");
    EXPECT_EQ(found[2].page, 1u);
    for (const WebLinkCandidate& c : found) {
        ASSERT_EQ(c.rects.size(), 1u);
        // On the line of text at y = 150, right of where it starts.
        EXPECT_GT(c.rects[0].x0, 20);
        EXPECT_LT(c.rects[0].y0, 152);
        EXPECT_GT(c.rects[0].y1, 155);
    }
    // Both addresses stand on one line, so the first must end before the second begins.
    EXPECT_LT(found[0].rects[0].x1, found[1].rects[0].x0);

    // The candidates go in exactly as the search returned them, with the default appearance.
    ASSERT_TRUE(apply_to_document(engine, id, edits::CreateLinks{found, {}}));
    EXPECT_EQ(find_session(engine, id)->undo.back().label.text, "Create links");
    const std::vector<annot::LinkInfo> links = links_of(engine, id);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].action,
              (annot::LinkAction{annot::LinkAction::OpenWebAddress{"http://www.example.com"}}));
    EXPECT_EQ(links[2].page, 1u);
    // The same search now finds nothing, because the addresses are covered by links.
    EXPECT_TRUE(detect_web_links(engine, id).empty());

    const auto none = apply_to_document(engine, id, edits::CreateLinks{{}, {}});
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error().message(), "no web addresses were found");
    // An id that was never opened gives an empty list, not an error.
    EXPECT_TRUE(detect_web_links(engine, 99).empty());
}

// The job is a copy: the search reads the session as it was when it was
// taken, reports each page and stops when the progress says so.
TEST(WebLinks, AJobIsSearchedAsTakenPageByPageUntilStopped) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(address_pages()));
    // The job is taken before the links are made. The session's own search is empty afterwards,
    // but the job still finds all three addresses.
    const WebLinkJob job = web_link_job(*find_session(engine, id));
    ASSERT_TRUE(apply_to_document(engine, id, edits::CreateLinks{detect_web_links(engine, id), {}}));
    ASSERT_TRUE(detect_web_links(engine, id).empty());

    std::vector<std::pair<std::size_t, std::size_t>> reported;
    const auto all = find_web_links(job, [&](std::size_t done, std::size_t total) {
        reported.emplace_back(done, total);
        return true;
    });
    EXPECT_EQ(all.size(), 3u) << "the links made since are not in the job";
    // Progress is reported before each page and once more at the end, so two pages give three
    // reports.
    EXPECT_EQ(reported, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {1, 2}, {2, 2}}));

    // The callback agrees at 0 pages done and refuses at 1, so page 0 is searched and page 1 is
    // not. The two addresses of page 0 are still returned.
    const auto first_page = find_web_links(job, [](std::size_t done, std::size_t) {
        return done < 1;
    });
    ASSERT_EQ(first_page.size(), 2u);
    EXPECT_EQ(first_page[1].page, 0u);
}

TEST(LinkEdits, AddChangeDeleteAndRemoveUnderTheirLabels) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(address_pages()));
    // Looks the session up again on each call, so it gives the label of the newest undo entry.
    const auto label = [&] { return find_session(engine, id)->undo.back().label.text; };
    // The link lies on page 0 and leads to page 1; the two numbers are separate page indexes.
    ASSERT_TRUE(apply_to_document(
        engine, id, edits::AddLink{{annot::LinkTarget::Page{1}}, {}, 0, {10, 10, 60, 30}}));
    EXPECT_EQ(label(), "Add link");
    annot::LinkAppearance red;
    red.red = 1;
    red.blue = 0;
    // Rectangle and target are left out, so only the colour may change. The check of the action
    // below shows that the link still leads to page 1.
    ASSERT_TRUE(
        apply_to_document(engine, id, edits::EditLink{std::nullopt, std::nullopt, red, 0, 0}));
    EXPECT_EQ(label(), "Change link properties");
    ASSERT_EQ(links_of(engine, id).size(), 1u);
    EXPECT_EQ(links_of(engine, id)[0].appearance.red, 1);
    EXPECT_EQ(links_of(engine, id)[0].action, (annot::LinkAction{annot::LinkAction::GoToPage{1}}));
    ASSERT_TRUE(apply_to_document(engine, id, edits::DeleteLink{0, 0}));
    EXPECT_EQ(label(), "Delete link");
    EXPECT_TRUE(links_of(engine, id).empty());

    // The only link was just deleted, so removing all links has nothing to do and must be refused.
    const auto nothing = apply_to_document(engine, id, edits::RemoveAllLinks{});
    ASSERT_FALSE(nothing.has_value());
    EXPECT_EQ(nothing.error().message(), "there are no links to remove");
    // This rectangle is 20 high but only 1 wide, from 10 to 11, and the annotation library refuses
    // it. Its text arrives unchanged under the Annotation kind.
    const auto small = apply_to_document(
        engine, id, edits::AddLink{{annot::LinkTarget::Page{1}}, {}, 0, {10, 10, 11, 30}});
    ASSERT_FALSE(small.has_value());
    EXPECT_EQ(small.error().kind(), EngineError::Kind::Annotation);
    EXPECT_EQ(small.error().text(), "the link area is too small or too large");

    ASSERT_TRUE(apply_to_document(
        engine, id, edits::AddLink{{annot::LinkTarget::WebAddress{"x.org"}}, {}, 1, {0, 0, 9, 9}}));
    // The link is on page 1, so this also shows that an edit without a page list isn't limited to
    // the first page.
    ASSERT_TRUE(apply_to_document(engine, id, edits::RemoveAllLinks{}));
    EXPECT_EQ(label(), "Remove all links");
    EXPECT_TRUE(links_of(engine, id).empty());
}

TEST(MeasurementEdits, AMeasurementAndAScaleThroughTheEngineAndItsQueries) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(address_pages()));
    // The reference is held across the edits below, so it relies on them changing this session in
    // place rather than replacing it.
    const Session& session = *find_session(engine, id);
    // One page unit stands for 0.5 cm. The line from (10, 10) to (10, 110) is 100 units long and
    // therefore reads 50.0 cm.
    const auto scale = measure::scale_from_ratio(0.5, "cm", 1);
    ASSERT_TRUE(apply_to_document(engine, id,
                                  edits::SetMeasurementScale{"Plan", *scale, 0, {0, 0, 400, 200}}));
    EXPECT_EQ(session.undo.back().label.text, "Set measurement scale");

    edits::AddMeasurement distance;
    distance.points = {{10, 10}, {10, 110}};
    distance.scale = *scale;
    distance.label = "wall";
    distance.kind = 0;
    ASSERT_TRUE(apply_to_document(engine, id, distance));
    EXPECT_EQ(session.undo.back().label.text, "Measure distance");
    const auto info = measurement_info(session, 0, 0);
    ASSERT_TRUE(info.has_value()) << info.error();
    EXPECT_EQ(info->result.text, "50.0 cm");
    EXPECT_EQ(info->label, "wall");
    EXPECT_EQ(info->name.size(), 36u);

    // Both points are the same, so the distance has no length. The refusal comes from the
    // measurement library and keeps its text.
    distance.points = {{10, 10}, {10, 10}};
    const auto refused = apply_to_document(engine, id, distance);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::Measure);
    EXPECT_EQ(refused.error().text(), "adjacent measurement vertices must be distinct");

    // The sides 30 and 40 give a length of 50 units, which the scale turns into 25.
    const auto value =
        measure_geometry(session, 0, {{0, 0}, {30, 40}}, measure::MeasureKind::Distance, *scale);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->value, 25);
    // The document has pages 0 and 1 only, so the page is refused before the empty point list
    // matters.
    EXPECT_EQ(measure_geometry(session, 5, {}, measure::MeasureKind::Distance, *scale).error(),
              "measurement page does not exist");
    // Works the scale out from a known length: 100 units stand for 5 m, so one unit is 5 / 100 =
    // 0.05.
    const auto calibrated = calibrate_measurement(session, {{0, 0}, {100, 0}}, 5, "m", 2);
    ASSERT_TRUE(calibrated.has_value());
    EXPECT_EQ(calibrated->x_factor, 0.05);
    // A single point spans no distance from which a scale could be worked out.
    EXPECT_EQ(calibrate_measurement(session, {{0, 0}}, 5, "m", 2).error(),
              "calibration needs two distinct points");
    const auto snap = measurement_snap_geometry(session, 0);
    ASSERT_TRUE(snap.has_value());
    EXPECT_FALSE(snap->truncated);
    EXPECT_EQ(measurement_info(session, 0, 3).error(), "measurement annotation does not exist");

    // Shown points count down from the top edge, while page points count up from the bottom. On a
    // page 200 high, 50 from the top is 200 - 50 = 150, and the way back gives 50 again.
    const auto user = shown_point_to_user(session, 0, {20, 50});
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(*user, (measure::Point{20, 150}));
    EXPECT_EQ(*user_point_to_shown(session, 0, *user), (measure::Point{20, 50}));
}

}  // namespace
}  // namespace ts::engine
