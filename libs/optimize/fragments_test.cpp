/*
 * Checks fragment merging on small one-page documents built in memory. strip_page turns a list of
 * StripSpec into images and content, and pile supplies the regular stack that the cases then
 * disturb. The merge tests look at the returned count, the rewritten content and the new image's
 * samples, and one compares renderings made before and after the merge. The last test runs the
 * operation matcher alone on short content strings.
 */
#include "optimize/fragments.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/content_parser.hpp"
#include "cos/full_save.hpp"
#include "optimize/image_samples.hpp"
#include "optimize/page_content.hpp"
#include "optimize/testing/page_files.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::optimize {
namespace {

using testing::one_page_document;
using testing::TestObject;

// The tests pass this reference to the merge and look up the page through it afterwards.
constexpr cos::Reference kPage{3, 0};

// Distances are in page units except pixels_wide. Since strip_page gives each image 50 rows, the
// default height of 25 means two pixel rows per unit.
struct StripSpec {
    double x0 = 50;
    double y0 = 0;  // bottom
    double width = 100;
    double height = 25;
    unsigned pixels_wide = 200;
};

// Strip k is image 10 + k, named /S{k}, of 50 pixel rows in one grey level.
cos::Document strip_page(const std::vector<StripSpec>& strips, std::string_view extra_content = "",
                         std::string_view extra_names = "") {
    std::string content;
    std::string names;
    std::vector<TestObject> objects;
    for (std::size_t k = 0; k < strips.size(); ++k) {
        const StripSpec& s = strips[k];
        // The matrix has no skew and puts the strip's lower left corner at (x0, y0), so the fields
        // map directly onto the placement the merge computes.
        content +=
            fmt::format("q {} 0 0 {} {} {} cm /S{} Do Q\n", s.width, s.height, s.x0, s.y0, k);
        names += fmt::format("/S{} {} 0 R ", k, 10 + k);
        objects.push_back(
            {static_cast<std::uint32_t>(10 + k),
             fmt::format("/Subtype /Image /Width {} /Height 50 /ColorSpace /DeviceGray "
                         "/BitsPerComponent 8",
                         s.pixels_wide),
             std::string(std::size_t{s.pixels_wide} * 50, static_cast<char>(20 + 40 * k))});
    }
    // The extra content follows the strips, so the pile itself stays well formed even when a test
    // adds damage.
    objects.push_back({4, "", content + std::string(extra_content)});
    return one_page_document(
        fmt::format("/Contents 4 0 R /Resources << /XObject << {} {} >> >>", names, extra_names),
        objects);
}

// `count` strips drawn top to bottom, touching.
std::vector<StripSpec> pile(std::size_t count) {
    std::vector<StripSpec> strips;
    // Bottoms go 500, 475, 450 and so on, so each strip's top equals the bottom of the one before.
    for (std::size_t k = 0; k < count; ++k) strips.push_back({50, 500 - 25.0 * k});
    return strips;
}

std::string page_content(const cos::Document& document) {
    const cos::SharedObject page = cos::get_object(document, kPage.number);
    const cos::Bytes bytes =
        content::page_content_bytes(document, *cos::dict_get(*page->as_dict(), "Contents"));
    return std::string(bytes.begin(), bytes.end());
}

TEST(MergePageFragments, MergesPilesOfFourOrMore) {
    std::vector<StripSpec> left_off_02 = pile(4), left_off_005 = pile(4), gap_1 = pile(4),
                           gap_15 = pile(4), narrow = pile(4);
    // The side tolerance for strips 100 wide is 0.1, so a shift of 0.2 breaks the pile and the
    // 0.05 below does not.
    left_off_02[2].x0 += 0.2;
    left_off_005[2].x0 += 0.05;
    for (std::size_t k = 0; k < 4; ++k) {
        // The shift grows with k so that each pair of neighbours is 0.25 apart. That is exactly
        // the limit for strips 25 high, and it still counts as touching.
        gap_1[k].y0 -= 0.25 * k;    // 1 % of 25
        gap_15[k].y0 -= 0.375 * k;  // 1.5 %
    }
    // Half the pixels across the same width on the page, so this strip has to be stretched to 200
    // pixels.
    narrow[1].pixels_wide = 100;
    std::vector<StripSpec> upwards = pile(4);
    // Here /S0 is the lowest strip, so the merge has to sort the pile before painting it.
    std::reverse(upwards.begin(), upwards.end());
    struct Case {
        std::string name;
        std::vector<StripSpec> strips;
        std::uint64_t merged;
    };
    const std::vector<Case> cases = {
        {"three strips", pile(3), 0},
        {"four strips", pile(4), 4},
        {"six strips", pile(6), 6},
        {"left edge 0.2 off", left_off_02, 0},
        {"left edge 0.05 off", left_off_005, 4},
        {"gaps of 1 %", gap_1, 4},
        {"gaps of 1.5 %", gap_15, 0},
        {"drawn upwards", upwards, 4},
        {"a narrower strip", narrow, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = strip_page(c.strips);
        const std::string before = page_content(document);
        std::uint64_t groups = 0;
        const auto merged = merge_page_fragments(document, kPage, groups,
                                                 [](const OptimizeProgress&) { return true; });
        ASSERT_TRUE(merged.has_value());
        EXPECT_EQ(*merged, c.merged);
        EXPECT_EQ(groups, c.merged == 0 ? 0u : 1u);
        const std::string after = page_content(document);
        if (c.merged == 0) {
            // With nothing merged, the content must stay the same byte for byte, not merely draw
            // the same.
            EXPECT_EQ(after, before);
            continue;
        }
        // The new drawing spans from the lowest bottom to the highest top.
        double top = -1e9, bottom = 1e9;
        for (const StripSpec& s : c.strips) {
            top = std::max(top, s.y0 + s.height);
            bottom = std::min(bottom, s.y0);
        }
        EXPECT_NE(after.find("/TSMerged1 Do"), std::string::npos) << after;
        EXPECT_EQ(after.find("/S0 Do"), std::string::npos) << after;
        const cos::SharedObject page = cos::get_object(document, kPage.number);
        const auto resources = inherited_page_resources(document, kPage);
        const cos::Dictionary table =
            *cos::resolve_dict(document, *cos::dict_get(*resources, "XObject"));
        const auto ref = cos::dict_get_ref(table, "TSMerged1");
        ASSERT_TRUE(ref.has_value());
        const cos::SharedObject merged_image = cos::get_object(document, ref->number);
        const cos::Stream& image = *merged_image->as_stream();
        EXPECT_EQ(cos::dict_get_int(image.dict, "Width"), 200);
        const std::int64_t height = *cos::dict_get_int(image.dict, "Height");
        // Two rows per unit: four touching strips give 200. With gaps of 0.25 the pile is 100.75
        // high, which makes 201.5 rows, so rounding needs the leeway of one.
        EXPECT_NEAR(double(height), (top - bottom) * 2, 1);
        const auto samples = decode_image_samples(image, 1);
        ASSERT_TRUE(samples.has_value());
        // The top strip's grey is at the top, the bottom strip's at the bottom.
        const std::size_t top_strip =
            c.strips.front().y0 > c.strips.back().y0 ? 0 : c.strips.size() - 1;
        const std::size_t bottom_strip = c.strips.size() - 1 - top_strip;
        EXPECT_EQ(samples->front(), 20 + 40 * top_strip);
        EXPECT_EQ(samples->back(), 20 + 40 * bottom_strip);
    }
}

TEST(MergePageFragments, PicksAFreeNameAndLeavesDamagedPagesAlone) {
    // TSMerged1 is already in the page's table, pointing at the first strip's image, so the merge
    // must go on to TSMerged2.
    cos::Document taken = strip_page(pile(4), "", "/TSMerged1 10 0 R");
    std::uint64_t groups = 0;
    const auto go_on = [](const OptimizeProgress&) { return true; };
    EXPECT_EQ(merge_page_fragments(taken, kPage, groups, go_on), 4u);
    EXPECT_NE(page_content(taken).find("/TSMerged2 Do"), std::string::npos);

    // The pile alone would merge; the stray parenthesis after it is what must make the merge leave
    // the page alone.
    cos::Document damaged = strip_page(pile(4), ") stray");
    EXPECT_EQ(merge_page_fragments(damaged, kPage, groups, go_on), 0u);
    // The counter is shared by these calls and still holds the one group from the first document.
    EXPECT_EQ(groups, 1u);

    cos::Document cancelled = strip_page(pile(4));
    // The callback refuses at its first call, which comes before a pile is painted.
    const auto stopped = merge_page_fragments(cancelled, kPage, groups,
                                              [](const OptimizeProgress&) { return false; });
    ASSERT_FALSE(stopped.has_value());
    EXPECT_EQ(stopped.error(), OptimizeError(OptimizeError::Cancelled{}));
}

// Peak signal-to-noise ratio in decibels over 8-bit samples. Both rasters must have the same size,
// since the index runs over the first and reads the second; the rendering test asserts this
// beforehand.
double psnr(const render::fixtures::ReferenceRaster& a,
            const render::fixtures::ReferenceRaster& b) {
    double squared = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const double d = double(a.rgb[i]) - double(b.rgb[i]);
        squared += d * d;
    }
    const double mse = squared / double(a.rgb.size());
    // Equal images would divide by zero, so they get a fixed 100. A mean squared error of 65.025
    // gives 10 * log10(1000) = 30, the lowest value the rendering test accepts.
    return mse == 0 ? 100 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(MergePageFragments, MergedPageRendersLikeTheStrips) {
    for (const bool upwards : {false, true}) {
        SCOPED_TRACE(upwards);
        std::vector<StripSpec> strips = pile(5);
        // One strip at half the pixel width brings resampling into the comparison.
        strips[3].pixels_wide = 100;
        if (upwards) std::reverse(strips.begin(), strips.end());
        cos::Document document = strip_page(strips);
        // Saved before the merge, because the merge changes the same document in place.
        const auto before = cos::save_document(document, {});
        std::uint64_t groups = 0;
        ASSERT_EQ(merge_page_fragments(document, kPage, groups,
                                       [](const OptimizeProgress&) { return true; }),
                  5u);
        const auto after = cos::save_document(document, {});
        ASSERT_TRUE(before && after);
        render::fixtures::MupdfReference old_file(*before);
        render::fixtures::MupdfReference new_file(*after);
        const auto old_page = old_file.render(0, 1);
        const auto new_page = new_file.render(0, 1);
        ASSERT_EQ(old_page.rgb.size(), new_page.rgb.size());
        EXPECT_GE(psnr(old_page, new_page), 30);
    }
}

// One matching sequence, then one defect at a time: no matrix, no closing "Q", a matrix with too
// few operands, a foreign operation before the "Do", and a string where the name belongs.
TEST(MatchFragmentDraw, NeedsQCmDoQ) {
    for (const auto& [content, matches] : std::vector<std::pair<std::string, bool>>{
             {"q 2 0 0 2 0 0 cm 1 0 0 1 5 5 cm /A Do Q", true},
             {"q /A Do Q", false},
             {"q 2 0 0 2 0 0 cm /A Do", false},
             {"q 2 0 0 cm /A Do Q", false},
             {"q 2 0 0 2 0 0 cm 0 g /A Do Q", false},
             {"q 2 0 0 2 0 0 cm (A) Do Q", false}}) {
        SCOPED_TRACE(content);
        const cos::Bytes bytes(content.begin(), content.end());
        const content::ParsedContent parsed = content::parse_content(bytes, {});
        const auto draw = match_fragment_draw(parsed.operations, 0);
        EXPECT_EQ(draw.has_value(), matches);
        if (draw) {
            // The second matrix's offset of 5 is scaled by the first matrix's 2, giving 10; the
            // opposite multiplication order would leave it at 5.
            EXPECT_EQ(draw->matrix, (cos::Matrix{2, 0, 0, 2, 10, 10}));
            // The "Q" is the last operation, so the index after it equals the operation count.
            EXPECT_EQ(draw->next, parsed.operations.size());
            EXPECT_EQ(draw->name, "A");
        }
    }
}

}  // namespace
}  // namespace ts::optimize
