/*
 * Checks the scale record end to end: reading a measure dictionary, bounding its fields, writing
 * it back, and deriving a scale from a ratio or from two points. The reading tests put PDF text
 * into a small document and parse it through a reference, so lookup is exercised along with the
 * parser. Refusals are compared by their exact message, which also pins which check answers first
 * when an input has more than one fault. The writing tests feed the writer's output to the reader
 * and expect an equal record, so the two have to change together.
 */
#include "measure/measure_scale.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "cos/testing/save_oracle.hpp"
#include "measure/testing/measure_fixtures.hpp"

namespace ts::measure {
namespace {

using testing::error_of;
using testing::format_text;

// The reference 4 0 has to name the object that document_of makes from the measure text, so this
// helper depends on the fixture's object numbering.
Measured<MeasureScale> parse(const std::string& measure) {
    const cos::Document document = testing::document_of({"/MediaBox [0 0 100 100]"}, {measure});
    return parse_measure_dictionary(document, cos::Object(cos::Reference{4, 0}));
}

// The x, d and a arguments are pasted in as raw values, which lets a test pass something malformed
// such as "5" in place of a format array.
std::string rl(const std::string& x, const std::string& d, const std::string& a,
               const std::string& more = "") {
    return "<< /Type /Measure /Subtype /RL /R (1 in = 1 ft) /X " + x + " /D " + d + " /A " + a +
           " " + more + " >>";
}

TEST(ParseMeasureDictionary, ReadsFactorsPrecisionAndUnits) {
    const auto scale = parse(
        rl(format_text("ft", 0.5), format_text("ft", 2, "/F /D /D 1000"), format_text("sq ft", 4)));
    ASSERT_TRUE(scale.has_value()) << scale.error().text();
    // No /Y is given, so y takes x's 0.5. The precision 3 comes from the distance format's /D
    // 1000, not from the X or area format.
    EXPECT_EQ(*scale, (MeasureScale{"ft", "sq ft", "1 in = 1 ft", 0.5, 0.5, 2, 4, 3}));
    const auto with_y = parse(rl(format_text("ft", 0.5), format_text("ft", 1), format_text("a", 1),
                                 "/Y " + format_text("yd", 2) + " /CYX 0.5"));
    ASSERT_TRUE(with_y.has_value());
    // The Y factor 2 times CYX 0.5 gives 1.0, already in x's units, which is why a Y in yd can
    // stand beside an X in ft.
    EXPECT_EQ(with_y->y_factor, 1.0);
}

TEST(ParseMeasureDictionary, PrecisionFromTheDistanceFormat) {
    // /F /R means whole numbers and wins over /D. A power of ten gives its count of zeros, a /D
    // that is not whole falls back to 2 as if missing, and an /F that is not a name is ignored.
    const std::pair<std::string, int> cases[] = {
        {"/F /R /D 1000", 0}, {"/F /D /D 1000", 3}, {"/D 2.5", 2},     {"", 2},
        {"/D 1", 0},          {"/D 1000000.0", 6},  {"/F 7 /D 10", 1},
    };
    for (const auto& [entries, precision] : cases) {
        const auto scale =
            parse(rl(format_text("m", 1), format_text("m", 1, entries), format_text("m2", 1)));
        ASSERT_TRUE(scale.has_value()) << entries << ": " << scale.error().text();
        EXPECT_EQ(scale->precision, precision) << entries;
    }
}

TEST(ParseMeasureDictionary, RefusesWhatItCannotShow) {
    // These are valid formats, so each case below fails for its own entry. The compound case cuts
    // the outer brackets off m to place two formats in one array.
    const std::string m = format_text("m", 1);
    const std::string a = format_text("m2", 1);
    const std::pair<std::string, std::string> cases[] = {
        {"(text)", "invalid measure dictionary"},
        {"<< /Subtype /GEO >>", "only rectilinear measurement scales are supported"},
        {"<< /D " + m + " /A " + a + " >>", "measurement scale lacks a number format"},
        {rl("5", m, a), "invalid measurement number format"},
        {rl("[" + m.substr(1, m.size() - 2) + m.substr(1, m.size() - 2) + "]", m, a),
         "compound measurement units are not supported yet"},
        {rl("[(x)]", m, a), "invalid number format dictionary"},
        {rl(m, format_text("m", 1, "/D 3"), a), "unsupported measurement precision"},
        {rl(m, format_text("m", 1, "/F /T"), a),
         "fractional measurement formats are not supported yet"},
        {rl(m, format_text("m", 1, "/F /F"), a),
         "fractional measurement formats are not supported yet"},
        {rl("[<< /U (m) >>]", m, a), "missing conversion factor"},
        {rl(m, m, a, "/Y " + m), "Y scale requires CYX for lengths and areas"},
        {rl(format_text("in", 1), format_text("ft", 1), a),
         "different coordinate and distance units are not supported yet"},
        {rl(format_text("m", 0), format_text("m", 0), a),
         "scale factors must be finite and between 1e-12 and 1e12"},
        {rl(format_text("", 1), format_text("", 1), a),
         "unit labels must be 1 to 24 printable characters"},
    };
    for (const auto& [measure, text] : cases) EXPECT_EQ(error_of(parse(measure)), text) << measure;
}

TEST(ValidateScale, BoundsFactorsUnitsAndRatio) {
    const MeasureScale good{"m", "m^2", "1 pt = 1 m", 1, 1, 1, 1, 2};
    // Changes one field of a valid scale at a time, so a refusal can only come from that field.
    const auto with = [&](auto change) {
        MeasureScale s = good;
        change(s);
        auto valid = validate_scale(s);
        return valid ? std::string("(accepted)") : valid.error().text();
    };
    const std::string factors = "scale factors must be finite and between 1e-12 and 1e12";
    const std::string units = "unit labels must be 1 to 24 printable characters";
    // Both ends of the factor range are inclusive: 1e-12 and 1e12 themselves pass.
    EXPECT_EQ(with([](MeasureScale& s) { s.x_factor = 1e-12; }), "(accepted)");
    EXPECT_EQ(with([](MeasureScale& s) { s.area_factor = 1e12; }), "(accepted)");
    EXPECT_EQ(with([](MeasureScale& s) { s.y_factor = -1; }), factors);
    EXPECT_EQ(
        with([](MeasureScale& s) { s.distance_factor = std::numeric_limits<double>::quiet_NaN(); }),
        factors);
    EXPECT_EQ(with([](MeasureScale& s) { s.precision = 7; }),
              "precision must be between 0 and 6 decimal places");
    EXPECT_EQ(with([](MeasureScale& s) { s.distance_unit = std::string(25, 'u'); }), units);
    EXPECT_EQ(with([](MeasureScale& s) { s.distance_unit = std::string(24, 'u'); }), "(accepted)");
    EXPECT_EQ(with([](MeasureScale& s) { s.area_unit = "   "; }), units);
    EXPECT_EQ(with([](MeasureScale& s) { s.area_unit = "a\tb"; }), units);
    // This control character is two bytes in UTF-8, both above 0x20, so a test for low bytes alone
    // would let it through.
    EXPECT_EQ(with([](MeasureScale& s) { s.area_unit = "a\xC2\x85"; }), units);  // U+0085
    EXPECT_EQ(with([](MeasureScale& s) { s.distance_unit = " m "; }), "(accepted)");
    EXPECT_EQ(with([](MeasureScale& s) { s.ratio = std::string(257, 'r'); }),
              "invalid scale ratio");
    // The ratio may be empty, unlike the unit labels.
    EXPECT_EQ(with([](MeasureScale& s) { s.ratio = ""; }), "(accepted)");
}

TEST(WriteMeasureDictionary, ReadsBackAsTheSameScale) {
    // The rows cover equal factors, uneven factors with text outside ASCII and no decimals, and
    // factors at both limits with an empty ratio.
    const MeasureScale scales[] = {
        {"m", "m^2", "1 pt = 1 m", 0.25, 0.25, 1, 1, 2},
        {"Fuß", "Fuß²", "Maßstab 1:50", 0.5, 2, 3, 4, 0},
        {"in", "in^2", "", 1e-12, 1e12, 1, 1, 6},
    };
    for (const MeasureScale& scale : scales) {
        auto written = write_measure_dictionary(scale);
        ASSERT_TRUE(written.has_value());
        const cos::Document document = testing::document_of({"/MediaBox [0 0 10 10]"});
        const auto read = parse_measure_dictionary(document, cos::Object(*written));
        ASSERT_TRUE(read.has_value()) << read.error().text();
        // Equality compares the doubles exactly, so the written factors must not lose a single
        // bit.
        EXPECT_EQ(*read, scale);
    }
    // With equal factors Y and CYX are left out, and the reader fills y from X.
    const auto equal = write_measure_dictionary(scales[0]);
    EXPECT_FALSE(cos::dict_contains(*equal, "Y"));
    EXPECT_FALSE(cos::dict_contains(*equal, "CYX"));
    EXPECT_EQ(cos::testing::written(*cos::dict_get(*equal, "X")),
              "[<</Type /NumberFormat/U (m)/C 0.25/F /D/D 100/FD true/SS ()>>]");
    const auto uneven = write_measure_dictionary(scales[1]);
    // The y factor is held in x's units already, so the conversion written beside Y is 1.
    EXPECT_EQ(cos::testing::written(*cos::dict_get(*uneven, "CYX")), "1");
    const std::string d = cos::testing::written(*cos::dict_get(*uneven, "D"));
    // Precision 0 is written as /F /R with no denominator, which the reader turns back into 0.
    EXPECT_NE(d.find("/F /R"), std::string::npos) << d;
    EXPECT_EQ(d.find("/D "), std::string::npos) << d;
    MeasureScale bad = scales[0];
    bad.precision = 9;
    EXPECT_FALSE(write_measure_dictionary(bad).has_value());
}

TEST(ScaleFromRatio, WritesTheRatioInItsShortestForm) {
    const auto inch = scale_from_ratio(1.0 / 72, "in", 2);
    ASSERT_TRUE(inch.has_value());
    EXPECT_EQ(inch->ratio, "1 pt = 0.013888888888888888 in");
    EXPECT_EQ(inch->area_unit, "in^2");
    EXPECT_EQ(scale_from_ratio(0.5, "in", 2)->ratio, "1 pt = 0.5 in");
    EXPECT_EQ(scale_from_ratio(2, "in", 2)->ratio, "1 pt = 2 in");
    // The largest factor allowed is still written digit by digit, without an exponent.
    EXPECT_EQ(scale_from_ratio(1e12, "km", 2)->ratio, "1 pt = 1000000000000 km");
}

TEST(CalibrateFromDistance, DividesTheKnownDistanceByTheMeasuredOne) {
    const auto scale = calibrate_from_distance({0, 0}, {60, 80}, 5, "m", 1);
    ASSERT_TRUE(scale.has_value());
    // The points are 100 apart (a 60-80-100 triangle), so 5 m over 100 points gives 0.05.
    EXPECT_EQ(scale->x_factor, 0.05);
    EXPECT_EQ(scale->y_factor, 0.05);
    EXPECT_EQ(scale->precision, 1);
    const auto error = [](Measured<MeasureScale> r) { return r ? "(accepted)" : r.error().text(); };
    // The points coincide here too, so the message shows that the known distance is checked before
    // the points.
    EXPECT_EQ(error(calibrate_from_distance({0, 0}, {0, 0}, 0, "m", 1)),
              "calibration distance must be finite and positive");
    EXPECT_EQ(error(calibrate_from_distance({0, 0}, {1, 0}, -1, "m", 1)),
              "calibration distance must be finite and positive");
    // Points 5e-7 apart count as the same point although their coordinates differ.
    EXPECT_EQ(error(calibrate_from_distance({0, 0}, {0, 5e-7}, 1, "m", 1)),
              "calibration needs two distinct points");
    EXPECT_EQ(error(calibrate_from_distance({2e9, 0}, {0, 0}, 1, "m", 1)), kGeometryMessage);
}

}  // namespace
}  // namespace ts::measure
