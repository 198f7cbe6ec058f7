/*
 * Checks block sampling at three depths: the window geometry alone, colours measured on small
 * generated pages, and paragraph edits run through an engine. The edit tests either apply an edit
 * in one call or go through prepare_edit, run_prepared_edit and finish_prepared_edit, looking at
 * the prepared edit in between to see when its colours appear. Regions and page content count y
 * upwards, expected windows count it downwards, so the same block is 38 to 56 in one and 44 to 62
 * in the other. One test has pdftotext and mutool read the saved file.
 */
#include "engine/text_colour_sampling.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cos/testing/save_oracle.hpp"
#include "edit/text_regions.hpp"
#include "engine/drawn_pages.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/session_queries.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "print/testing/print_oracle.hpp"

namespace ts::engine {
namespace {

using render::fixtures::TestPage;

// Repeats the weights of the sampling code, whose own helpers are local to its source file.
double luminance_of(const edit::Colour& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }

void expect_colour_near(const edit::Colour& got, const edit::Colour& want, double tolerance,
                        const std::string& what) {
    // Channels are compared one by one, so a wrong hue fails even where the luminance agrees.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << what << " channel " << k;
}

// A 200 × 100 page drawing `content` in Helvetica.
cos::SharedBytes one_page(const std::string& content, const std::string& entries = "") {
    // `entries` is added behind the media box, as /Rotate is for the turned page.
    TestPage page;
    page.entries = "/MediaBox [0 0 200 100]" + entries;
    page.resources = testing::kHelvetica;
    page.content = content;
    return testing::shared(render::fixtures::make_pdf({page}));
}

// The band covers y 30 to 70 over the full width and the baseline is at 42, so a region from 38 to
// 56 has band on every side.
constexpr const char* kBandAndWhiteText =
    "0.1 0.15 0.35 rg 0 30 200 40 re f 1 g BT /F1 16 Tf 20 42 Td (Night band) Tj ET";
// The fill the content sets for the band. Its luminance of about 0.16 puts it on the dark side of
// the 0.5 split, so ink on it is sought among the lightest pixels.
const edit::Colour kBand{0.1, 0.15, 0.35};
// The same band under invisible text, as a scan's text layer lies over it.
constexpr const char* kBandAndInvisibleText =
    "0.1 0.15 0.35 rg 0 30 200 40 re f 1 g BT 3 Tr /F1 16 Tf 20 42 Td (Night band) Tj ET";

// Box sides 0, 0, 200, 100, then the shown size and no rotation, matching the media box of
// one_page.
const PageGeometry kPlainPage{0, 0, 200, 100, 200, 100, 0};

TEST(TextSampleWindow, PlacesTheBlockAsShownAndKeepsTheRenderNear4Megapixels) {
    // The expected x0 to y1 are the block as shown, without its margin. A quarter turn takes page
    // point (x, y) of the 200 by 100 page to (y, x), so 20,32 to 60,50 is shown as 32,20 to 50,60;
    // three quarters take it to (100 - y, 200 - x), which gives 50,140 to 68,180.
    const struct {
        std::string name;
        PageGeometry page;
        cos::Rect region;
        double x0, y0, x1, y1, scale;
    } cases[] = {
        {"upright", kPlainPage, {20, 38, 100, 56}, 20, 44, 100, 62, 3},
        {"turned a quarter", {0, 0, 200, 100, 100, 200, 90}, {20, 32, 60, 50}, 32, 20, 50, 60, 3},
        {"turned half", {0, 0, 200, 100, 200, 100, 180}, {20, 38, 100, 56}, 100, 38, 180, 56, 3},
        {"turned three quarters",
         {0, 0, 200, 100, 100, 200, 270},
         {20, 32, 60, 50},
         50,
         140,
         68,
         180,
         3},
        {"3000 by 2000 block",
         {0, 0, 3100, 2100, 3100, 2100, 0},
         {50, 50, 3050, 2050},
         50,
         50,
         3050,
         2050,
         std::sqrt(4e6 / (3008.0 * 2008.0))},
    };
    for (const auto& c : cases) {
        const std::optional<TextSampleWindow> window = text_sample_window(c.page, c.region);
        ASSERT_TRUE(window) << c.name;
        EXPECT_NEAR(window->x0, c.x0, 1e-9) << c.name;
        EXPECT_NEAR(window->y0, c.y0, 1e-9) << c.name;
        EXPECT_NEAR(window->x1, c.x1, 1e-9) << c.name;
        EXPECT_NEAR(window->y1, c.y1, 1e-9) << c.name;
        EXPECT_NEAR(window->scale, c.scale, 1e-9) << c.name;
        const double pixels = double(window->pixels.width) * window->pixels.height;
        // Edges rounded down may add a row or column to the exact window.
        EXPECT_LE(pixels, 4.01e6) << c.name;
        // The window starts a margin of 4 before the box: in the upright case at (20 - 4) * 3 = 48
        // and (44 - 4) * 3 = 120. One pixel of slack allows for rounding to whole pixels.
        EXPECT_NEAR(window->pixels.x, std::floor((c.x0 - 4) * c.scale), 1) << c.name;
        EXPECT_NEAR(window->pixels.y, std::floor((c.y0 - 4) * c.scale), 1) << c.name;
        // The 8 is the margin on both sides: the upright case is (80 + 8) * 3 = 264 pixels wide
        // and (18 + 8) * 3 = 78 high.
        EXPECT_NEAR(window->pixels.width, (c.x1 - c.x0 + 8) * c.scale, 1) << c.name;
        EXPECT_NEAR(window->pixels.height, (c.y1 - c.y0 + 8) * c.scale, 1) << c.name;
    }
    // Here the area limit has to set the scale, so the pixel count must come out close to 4
    // million and not merely below it.
    const auto big = text_sample_window({0, 0, 3100, 2100, 3100, 2100, 0}, {50, 50, 3050, 2050});
    ASSERT_TRUE(big);
    EXPECT_LT(big->scale, 1);
    EXPECT_NEAR(double(big->pixels.width) * big->pixels.height, 4e6, 1e4);
}

TEST(TextSampleWindow, RefusesBlocksWithoutAreaOrNumbers) {
    // Neither value may get as far as the window's unsigned pixel numbers, where converting it
    // would be undefined.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::string name;
        PageGeometry page;
        cos::Rect region;
    } cases[] = {
        {"zero height", kPlainPage, {20, 50, 100, 50}},
        {"zero width", kPlainPage, {60, 20, 60, 80}},
        {"not a number", kPlainPage, {nan, 20, 100, 80}},
        {"infinite", kPlainPage, {20, 20, inf, 80}},
        {"left of the page by far", kPlainPage, {-900, 20, -800, 80}},
    };
    // The last case does have an area, but both its vertical edges are moved to pixel 0, which
    // leaves a window without columns.
    for (const auto& c : cases) EXPECT_FALSE(text_sample_window(c.page, c.region)) << c.name;
}

TEST(SampleTextColors, MeasuresInkAndBackgroundOfRenderedBlocks) {
    // The tolerance of 1e-9 marks the cases where too little contrast must give exact black or
    // white; the wider ones leave room for anti-aliased pixels among the extreme samples.
    const struct {
        std::string name;
        std::string content;
        std::string entries;
        PageGeometry page;
        cos::Rect region;
        edit::Colour background, ink;
        double ink_tolerance;
    } cases[] = {
        {"black on white",
         "0 g BT /F1 16 Tf 20 42 Td (Black ink) Tj ET",
         "",
         kPlainPage,
         {20, 38, 100, 56},
         {1, 1, 1},
         {0, 0, 0},
         0.1},
        {"white on a dark band",
         kBandAndWhiteText,
         "",
         kPlainPage,
         {20, 38, 110, 56},
         kBand,
         {1, 1, 1},
         0.1},
        {"red on white",
         "0.8 0 0 rg BT /F1 20 Tf 20 42 Td (Red ink) Tj ET",
         "",
         kPlainPage,
         {20, 38, 100, 60},
         {1, 1, 1},
         {0.8, 0, 0},
         0.15},
        {"too faint on white is black",
         "0.9 g BT /F1 16 Tf 20 42 Td (Faint ink) Tj ET",
         "",
         kPlainPage,
         {20, 38, 100, 56},
         {1, 1, 1},
         {0, 0, 0},
         1e-9},
        {"a band too close to its text gives white",
         "0.3 g 0 30 200 40 re f 0.35 g BT /F1 16 Tf 20 42 Td (Close) Tj ET",
         "",
         kPlainPage,
         {20, 38, 80, 56},
         {0.3, 0.3, 0.3},
         {1, 1, 1},
         1e-9},
        {"a page turned a quarter",
         "0.1 0.15 0.35 rg 10 20 90 40 re f 1 g BT /F1 16 Tf 20 35 Td (Turn) Tj ET",
         " /Rotate 90",
         {0, 0, 200, 100, 100, 200, 90},
         {20, 32, 60, 50},
         kBand,
         {1, 1, 1},
         0.1},
    };
    for (const auto& c : cases) {
        const cos::SharedBytes bytes = one_page(c.content, c.entries);
        const auto sampled = sample_text_colors(bytes, nullptr, 0, c.page, c.region);
        // The outer check is for a crash while rendering, the inner one for a render without a
        // sample; both end the test before the value is read.
        ASSERT_TRUE(sampled) << c.name << ": " << sampled.error();
        ASSERT_TRUE(*sampled) << c.name;
        expect_colour_near((*sampled)->background, c.background, 0.01, c.name + " background");
        expect_colour_near((*sampled)->ink, c.ink, c.ink_tolerance, c.name + " ink");
    }
}

TEST(SampleTextColors, AnswersNoSampleForAnEmptyRegionOrAMissingPage) {
    const cos::SharedBytes bytes = one_page("0 g BT /F1 16 Tf 20 42 Td (Text) Tj ET");
    // A region of zero height is answered from the geometry alone, before anything is rendered.
    auto flat = sample_text_colors(bytes, nullptr, 0, kPlainPage, {20, 50, 100, 50});
    ASSERT_TRUE(flat);
    EXPECT_FALSE(*flat);
    // Page index 5 of a one-page file, and the unreadable bytes further down, pass the geometry
    // check and fail in the render. That must come back as no sample, not as an error.
    auto missing = sample_text_colors(bytes, nullptr, 5, kPlainPage, {20, 38, 100, 56});
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);
    auto broken = sample_text_colors(testing::shared(std::string("%PDF-1.7 broken")), nullptr, 0,
                                     kPlainPage, {20, 38, 100, 56});
    ASSERT_TRUE(broken);
    EXPECT_FALSE(*broken);
}

TEST(SampleTextColors, MeasuresA3000By2000BlockFromAReducedRender) {
    TestPage page;
    page.entries = "/MediaBox [0 0 3100 2100]";
    // Three nested fills. The green ground has a luminance of about 0.32 and counts as dark, so
    // the ink must come from the yellow frame although the navy panel fills most of the block.
    page.content =
        "0.2 0.4 0.2 rg 0 0 3100 2100 re f 1 1 0.6 rg 50 50 3000 2000 re f "
        "0 0 0.5 rg 100 100 2900 1800 re f";
    const cos::SharedBytes bytes = testing::shared(render::fixtures::make_pdf({page}));
    // The render scale is about 0.81 here, so the background strip, from 2 to 4 units outside the
    // block, is only a pixel or two wide.
    const auto sampled = sample_text_colors(bytes, nullptr, 0, {0, 0, 3100, 2100, 3100, 2100, 0},
                                            {50, 50, 3050, 2050});
    ASSERT_TRUE(sampled) << sampled.error();
    ASSERT_TRUE(*sampled);
    // Outside the block lies the dark green ground; inside, the lightest
    // eighth is the yellow frame (13 % of the block) around the navy panel.
    expect_colour_near((*sampled)->background, {0.2, 0.4, 0.2}, 0.01, "background");
    expect_colour_near((*sampled)->ink, {1, 1, 0.6}, 0.01, "ink on a dark ground");
}

edit::TextRegion first_region(const Session& session) {
    // Reads the session's current document, so unsaved edits are included. A page without text
    // gives a default region, which keeps front() off an empty vector and lets the caller's
    // expectations fail instead.
    std::vector<edit::TextRegion> regions = edit::read_text_regions(*session.document, 0).value();
    if (regions.empty()) return {};
    return regions.front();
}

TEST(ParagraphEditColours, AnEditNamingNoColoursKeepsWhiteTextOnItsDarkBand) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, one_page(kBandAndWhiteText));
    // The empty braces are a format that names no colours; the two numbers are the page and the
    // paragraph on it.
    ASSERT_TRUE(apply_to_document(engine, id, edits::EditParagraphText{{}, "Night sky", 0, 0}));
    Session& session = *find_session(engine, id);
    const edit::TextRegion region = first_region(session);
    // Red and blue are enough to tell white from the band, whose values there are 0.1 and 0.35.
    EXPECT_GT(region.colour[0], 0.9);
    EXPECT_GT(region.colour[2], 0.9);

    // What another reader draws of the saved file: the block's lightest
    // pixel is the new text, white, not the band.
    const auto saved = save_incremental(engine, id);
    ASSERT_TRUE(saved);
    const print::testing::PrintOracle oracle;
    const std::string file = oracle.file("band.pdf", **saved);
    // Shows that the new words reached the saved file; the pixels alone could not tell them from
    // the old ones.
    const auto text = oracle.run("pdftotext " + file + " -");
    EXPECT_NE(text.out.find("Night sky"), std::string::npos) << text.out;
    // 144 dots per inch are 2 pixels per point, the factor in all pixel positions below.
    const auto drawn =
        oracle.run("mutool draw -q -r 144 -o " + oracle.quoted("band.ppm") + " " + file + " 1");
    ASSERT_EQ(drawn.code, 0) << drawn.out;
    const auto picture = print::testing::read_ppm(oracle.read("band.ppm"));
    ASSERT_TRUE(picture);
    // The brightest pixel is enough, because thin glyphs cover only a small part of the block.
    double lightest = 0;
    // The block's box in pixels at 2 per point, y downwards.
    for (int y = (100 - 56) * 2; y < (100 - 38) * 2; ++y) {
        for (int x = 20 * 2; x < 110 * 2; ++x) {
            const std::uint8_t* p = picture->at(x, y);
            lightest = std::max(lightest, luminance_of({p[0] / 255.0, p[1] / 255.0, p[2] / 255.0}));
        }
    }
    EXPECT_GT(lightest, 0.9);
    // The band around the block keeps its colour.
    const std::uint8_t* band = picture->at(190 * 2, (100 - 35) * 2);
    // The point 190, 35 lies on the band, to the right of the block and below it.
    expect_colour_near({band[0] / 255.0, band[1] / 255.0, band[2] / 255.0}, kBand, 0.02, "band");
}

TEST(ParagraphEditColours, SamplesTheUnsavedStateNotTheFile) {
    Engine engine;
    const DocumentId id =
        testing::open_in(engine, one_page("0 g BT /F1 16 Tf 20 42 Td (Plain words) Tj ET"));
    edit::TextFormat red;
    red.color = edit::Colour{0.8, 0, 0};
    ASSERT_TRUE(apply_to_document(engine, id, edits::EditParagraphText{red, "Red words", 0, 0}));
    // Names no colour, so it must carry on with the red the edit before it left, while the opened
    // file still has black text.
    ASSERT_TRUE(apply_to_document(engine, id, edits::EditParagraphText{{}, "Red again", 0, 0}));
    Session& session = *find_session(engine, id);
    const edit::TextRegion region = first_region(session);
    EXPECT_EQ(region.text, "Red again");
    // Loose bounds that 0.8 0 0 meets and black does not.
    EXPECT_GT(region.colour[0], 0.6);
    EXPECT_LT(region.colour[1], 0.2);
}

TEST(ParagraphEditColours, ColoursTheEditNamesAreKept) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, one_page(kBandAndWhiteText));
    edit::TextFormat green;
    // Naming the ink alone already keeps the edit from being sampled, so the white text on the
    // band has no say in the result.
    green.color = edit::Colour{0, 0.6, 0};
    ASSERT_TRUE(apply_to_document(engine, id, edits::EditParagraphText{green, "Green", 0, 0}));
    const edit::TextRegion region = first_region(*find_session(engine, id));
    expect_colour_near(region.colour, {0, 0.6, 0}, 0.01, "named ink");
}

const edits::EditParagraphText& paragraph_edit_of(const PreparedEdit& prepared) {
    // The reference points into `prepared`, so it must not be used once the edit has been moved
    // into finish_prepared_edit. An edit of another kind makes std::get throw.
    return std::get<edits::EditParagraphText>(prepared.edit.kind);
}

TEST(ParagraphEditColours, PreparingCopiesTheSourceAndTheRunMeasuresIt) {
    // Covers both ways to the regions: taken over from the session, or left empty for the run to
    // read from the document.
    for (const bool regions_held : {false, true}) {
        const std::string name = regions_held ? "regions held" : "regions not read yet";
        Engine engine;
        const DocumentId id = testing::open_in(engine, one_page(kBandAndInvisibleText));
        Session& session = *find_session(engine, id);
        // Taken before the session's regions are filled, so that filling counts as one read and
        // any read made by prepare_edit would show up as one too many.
        const std::uint64_t reads_before = text_region_reads();
        SharedTextRegions held;
        if (regions_held) held = cached_text_regions(session, 0).value();

        auto prepared = prepare_edit(engine, id, edits::EditParagraphText{{}, "Night sky", 0, 0});
        ASSERT_TRUE(prepared) << name;
        // Nothing was measured yet: the edit carries no colours, only what
        // the run needs to measure them.
        EXPECT_FALSE(paragraph_edit_of(*prepared).details.color) << name;
        EXPECT_FALSE(paragraph_edit_of(*prepared).details.cover_color) << name;
        ASSERT_TRUE(prepared->colour_source) << name;
        EXPECT_EQ(prepared->colour_source->bytes, drawn_bytes(session)) << name;
        // Without held regions `held` is still empty, so this also requires that preparing passes
        // none on.
        EXPECT_EQ(prepared->colour_source->regions, held) << name;
        EXPECT_EQ(text_region_reads(), reads_before + (regions_held ? 1 : 0)) << name;
        EXPECT_EQ(prepared->colour_source->page.width, 200) << name;

        // The run happens off the test's thread, as on an edit worker. It writes to `prepared`
        // through a reference, so the join has to come before anything there is read.
        std::thread worker([&] { run_prepared_edit(*prepared); });
        worker.join();
        ASSERT_TRUE(prepared->outcome) << name;
        const edit::TextFormat& details = paragraph_edit_of(*prepared).details;
        ASSERT_TRUE(details.color) << name;
        ASSERT_TRUE(details.cover_color) << name;
        // The text is invisible, so the block shows nothing but band: ink and background measure
        // alike, and the lack of contrast turns the ink white.
        expect_colour_near(*details.color, {1, 1, 1}, 0.1, name + " ink");
        expect_colour_near(*details.cover_color, kBand, 0.01, name + " cover");

        // Hands the result of the run back to the engine; the session's text is looked at only
        // after this.
        ASSERT_TRUE(finish_prepared_edit(engine, std::move(*prepared))) << name;
        const edit::TextRegion region = first_region(*find_session(engine, id));
        EXPECT_EQ(region.text, "Night sky") << name;
        EXPECT_GT(luminance_of(region.colour), 0.9) << name;
    }
}

TEST(ParagraphEditColours, TheRunMeasuresTheBytesItWasGiven) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, one_page(kBandAndInvisibleText));
    auto prepared = prepare_edit(engine, id, edits::EditParagraphText{{}, "Night sky", 0, 0});
    ASSERT_TRUE(prepared);
    ASSERT_TRUE(prepared->colour_source);
    // The same block drawn red on a pale page: the colours come from these.
    prepared->colour_source->bytes = one_page(
        "0.95 0.95 0.8 rg 0 0 200 100 re f 0.8 0 0 rg BT /F1 16 Tf 20 42 Td (Night band) Tj ET");
    // The document itself still has the dark band, so a red ink on a pale cover can come only from
    // the exchanged bytes. Its invisible text is what makes the region eligible for sampling.
    run_prepared_edit(*prepared);
    ASSERT_TRUE(prepared->outcome);
    const edit::TextFormat& details = paragraph_edit_of(*prepared).details;
    ASSERT_TRUE(details.color);
    ASSERT_TRUE(details.cover_color);
    expect_colour_near(*details.cover_color, {0.95, 0.95, 0.8}, 0.01, "cover");
    expect_colour_near(*details.color, {0.8, 0, 0}, 0.15, "ink");
}

// A shading pattern P1 that paints red everywhere, beside the font.
constexpr const char* kPatternResources =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> /Pattern << /P1 "
    "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] "
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [0.8 0 0] /C1 [0.8 0 0] /N 1 >> >> >> >> >>";

TEST(ParagraphEditColours, TheContentsFillIsKeptAndOnlyPatternTextIsSampled) {
    // Two plain fills that must come through without sampling, and one pattern fill whose colour
    // is to be found only in the drawn pixels.
    const struct {
        std::string name;
        std::string resources;
        std::string content;
        std::optional<edit::Colour> sampled;  // none: the content's own fill stays
    } cases[] = {
        {"black text", testing::kHelvetica, "0 0 0 rg BT /F1 7 Tf 20 42 Td (Black words) Tj ET",
         std::nullopt},
        {"grey text", testing::kHelvetica, "0.5 g BT /F1 7 Tf 20 42 Td (Grey words) Tj ET",
         std::nullopt},
        {"text a pattern paints", kPatternResources,
         "/Pattern cs /P1 scn BT /F1 16 Tf 20 42 Td (Pattern words) Tj ET",
         edit::Colour{0.8, 0, 0}},
    };
    for (const auto& c : cases) {
        Engine engine;
        TestPage page;
        page.resources = c.resources;
        page.content = c.content;
        const DocumentId id =
            testing::open_in(engine, testing::shared(render::fixtures::make_pdf({page})));
        // Read before the edit, as the fill the content itself sets, for an exact comparison
        // afterwards.
        const edit::Colour before = first_region(*find_session(engine, id)).colour;
        auto prepared = prepare_edit(engine, id, edits::EditParagraphText{{}, "New words", 0, 0});
        ASSERT_TRUE(prepared) << c.name;
        run_prepared_edit(*prepared);
        ASSERT_TRUE(prepared->outcome) << c.name;
        const edit::TextFormat& details = paragraph_edit_of(*prepared).details;
        // Tests for presence before value: a measured colour on plain text fails here even when it
        // is close to the fill.
        ASSERT_EQ(details.color.has_value(), c.sampled.has_value()) << c.name;
        if (c.sampled) expect_colour_near(*details.color, *c.sampled, 0.15, c.name);
        ASSERT_TRUE(finish_prepared_edit(engine, std::move(*prepared))) << c.name;
        const edit::TextRegion region = first_region(*find_session(engine, id));
        EXPECT_EQ(region.text, "New words") << c.name;
        // A kept fill involves no measuring, so the colours must be equal without any tolerance.
        if (!c.sampled) {
            EXPECT_EQ(region.colour, before) << c.name;
        }
    }
}

TEST(ParagraphEditColours, OnlyAParagraphEditWithoutColoursGetsASource) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, one_page(kBandAndWhiteText));
    // Each format sets just one of the two colours, because either alone has to be enough to get
    // no source.
    edit::TextFormat inked;
    inked.color = edit::Colour{0, 0.6, 0};
    edit::TextFormat covered;
    covered.cover_color = edit::Colour{1, 1, 1};
    const struct {
        std::string name;
        DocumentEdit edit;
    } cases[] = {
        {"names its ink", edits::EditParagraphText{inked, "Green", 0, 0}},
        {"names its cover", edits::EditParagraphText{covered, "Covered", 0, 0}},
        {"a page that is not there", edits::EditParagraphText{{}, "Nowhere", 3, 0}},
        {"not a paragraph edit", edits::MoveObjects{{}, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        // The session is only read, so one opened document serves all the cases.
        const Session& session = *find_session(engine, id);
        EXPECT_FALSE(text_colour_source(session, c.edit)) << c.name;
    }
}

}  // namespace
}  // namespace ts::engine
