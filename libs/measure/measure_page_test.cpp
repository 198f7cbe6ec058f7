/*
 * Checks finding a scale, adding one and converting points, on small documents that document_of
 * builds from page entries and further objects. Pages get object numbers from 3 on and the further
 * objects follow, so /VP 5 0 R fits two pages and /VP 4 0 R fits one. The two helpers write
 * viewports that differ in their /X factor, by which the tests recognise the one that was chosen.
 */
#include "measure/measure_page.hpp"

#include <gtest/gtest.h>

#include "measure/testing/measure_fixtures.hpp"

namespace ts::measure {
namespace {

using testing::document_of;
using testing::error_of;
using testing::format_text;

// Only /X gets the given factor; distance and area keep 1, so x_factor alone tells the viewports
// apart.
std::string measure_text(double factor) {
    return "<< /Type /Measure /Subtype /RL /R (r) /X " + format_text("m", factor) + " /D " +
           format_text("m", 1) + " /A " + format_text("m2", 1) + " >>";
}

std::string viewport(std::string_view box, double factor) {
    return fmt::format("<< /Type /Viewport /BBox [{}] /Measure {} >>", box, measure_text(factor));
}

TEST(ScaleAtPoint, TheLatestContainingViewportDecides) {
    // The second box has its corners swapped. The last two entries, a string and a box with a name
    // in it, are met first in the search from the back and have to be skipped.
    const cos::Document document = document_of(
        {"/MediaBox [0 0 500 500] /VP [" + viewport("0 0 200 200", 2) + " " +
         viewport("100 100 0 0", 3) + " (junk) " + viewport("0 0 /x 9", 5) + "] /UserUnit 2"});
    const auto scale_at = [&](Point p) { return scale_at_point(document, 0, p, 1.0 / 72, "in"); };
    // Both usable boxes contain this point, and the later one wins.
    EXPECT_EQ(scale_at({50, 50})->x_factor, 3);
    EXPECT_EQ(scale_at({100, 0})->x_factor, 3);  // on the edge is inside
    // Only the first box reaches this far.
    EXPECT_EQ(scale_at({150, 150})->x_factor, 2);
    const auto outside = scale_at({300, 300});
    ASSERT_TRUE(outside.has_value());
    EXPECT_EQ(outside->x_factor, 2.0 / 72);  // the user unit doubles the default
    EXPECT_EQ(outside->precision, 2);
    // 1e10 is above the coordinate limit of 1e9.
    EXPECT_EQ(error_of(scale_at({1e10, 0})), kGeometryMessage);
    EXPECT_EQ(error_of(scale_at_point(document, 1, {0, 0}, 1, "in")),
              "measurement page does not exist");
}

TEST(ScaleAtPoint, AContainingViewportWithoutScaleIsAnError) {
    // The first page has a viewport without /Measure, the second a /VP that is no array.
    const cos::Document bare =
        document_of({"/MediaBox [0 0 500 500] /VP [<< /BBox [0 0 10 10] >>]", "/VP 7"});
    EXPECT_EQ(error_of(scale_at_point(bare, 0, {5, 5}, 1, "in")),
              "viewport has no measurement scale");
    // The point lies outside the box, so the absent scale does not matter and the default applies.
    EXPECT_TRUE(scale_at_point(bare, 0, {50, 5}, 1, "in").has_value());
    EXPECT_EQ(error_of(scale_at_point(bare, 1, {5, 5}, 1, "in")), "invalid page viewports");
}

TEST(SetMeasurementScale, AppendsAViewportThatThenDecides) {
    cos::Document document =
        document_of({"/MediaBox [0 0 500 500] /VP 5 0 R", "/MediaBox [0 0 9 9]"},
                    {"[" + viewport("0 0 500 500", 2) + "]"});
    const auto scale = scale_from_ratio(7, "yd", 1);
    ASSERT_TRUE(set_measurement_scale(document, 0, 10, 10, 20, 20, "Plan", *scale).has_value());
    // Comparing the whole scale also covers writing and parsing it: precision 1 is stored as a
    // denominator of 10 and read back as 1.
    EXPECT_EQ(*scale_at_point(document, 0, {15, 15}, 1, "in"), *scale);
    // Outside the new rectangle the older viewport still decides.
    EXPECT_EQ(scale_at_point(document, 0, {30, 30}, 1, "in")->x_factor, 2);
    // The page still names the array object, which now holds both.
    EXPECT_TRUE(cos::dict_get(*cos::get_object(document, 3)->as_dict(), "VP")->as_ref());
    EXPECT_EQ(cos::get_object(document, 5)->as_array()->size(), 2u);

    // This page has no /VP yet, so the array is stored directly in the page object, number 4.
    ASSERT_TRUE(set_measurement_scale(document, 1, 0, 0, 9, 9, "", *scale).has_value());
    const cos::Object* direct = cos::dict_get(*cos::get_object(document, 4)->as_dict(), "VP");
    ASSERT_TRUE(direct && direct->as_array());
    const std::string shape = "viewport needs a positive rectangle and a name of at most 256 bytes";
    // Equal x values make a rectangle of no width, and below a name of 257 bytes is one over the
    // limit.
    EXPECT_EQ(error_of(set_measurement_scale(document, 1, 5, 0, 5, 9, "", *scale)), shape);
    EXPECT_EQ(
        error_of(set_measurement_scale(document, 1, 0, 0, 9, 9, std::string(257, 'n'), *scale)),
        shape);
    // Only the distance unit is emptied; the area unit stays valid, so the error comes from the
    // one label.
    MeasureScale bad = *scale;
    bad.distance_unit.clear();
    EXPECT_EQ(error_of(set_measurement_scale(document, 1, 0, 0, 9, 9, "", bad)),
              "unit labels must be 1 to 24 printable characters");
}

TEST(SetMeasurementScale, AcceptsTheThousandTwentyFourthViewportOnly) {
    std::string many = "[";
    // Empty dictionaries never match a point but still count. The first call sees 1023 and brings
    // the array to 1024; the second sees 1024 and is refused.
    for (int i = 0; i < 1023; ++i) many += "<< >> ";
    cos::Document document = document_of({"/MediaBox [0 0 10 10] /VP 4 0 R"}, {many + "]"});
    const auto scale = scale_from_ratio(1, "m", 2);
    EXPECT_TRUE(set_measurement_scale(document, 0, 0, 0, 1, 1, "a", *scale).has_value());
    EXPECT_EQ(error_of(set_measurement_scale(document, 0, 0, 0, 1, 1, "b", *scale)),
              "page has too many measurement viewports");
}

TEST(ViewPoints, RoundTripOnEveryRotationAndUserUnit) {
    for (int rotate : {0, 90, 180, 270}) {
        // The crop box starts away from the origin and differs from the media box, so offsets, the
        // turn and the user unit all take part.
        const cos::Document document = document_of({fmt::format(
            "/MediaBox [10 20 310 420] /CropBox [15 25 300 400] /Rotate {} /UserUnit 1.5",
            rotate)});
        // The two coordinates differ, so an exchange of the axes would show.
        const Point user{40, 70};
        const auto shown = page_to_view_point(document, 0, user);
        ASSERT_TRUE(shown.has_value()) << rotate;
        const auto back = view_to_page_point(document, 0, *shown);
        ASSERT_TRUE(back.has_value()) << rotate;
        // A tolerance is needed because the way there divides by the determinant and rounds.
        EXPECT_NEAR(back->x, user.x, 1e-9) << rotate;
        EXPECT_NEAR(back->y, user.y, 1e-9) << rotate;
    }
    const cos::Document plain = document_of({"/MediaBox [0 0 200 100]"});
    // The top-left corner of the page as shown is the top-left of the box.
    EXPECT_EQ(*view_to_page_point(plain, 0, {0, 0}), (Point{0, 100}));
    // Without a turn or an offset only y changes: 100 - 25 = 75.
    EXPECT_EQ(*page_to_view_point(plain, 0, {50, 25}), (Point{50, 75}));
    EXPECT_EQ(error_of(view_to_page_point(plain, 0, {0, 2e9})), kGeometryMessage);
}

}  // namespace
}  // namespace ts::measure
