/*
 * Builds signature appearances in fresh documents and compares the decoded content stream with the
 * PDF operators it should hold. draw() does the work for the appearance tests: it takes options, a
 * rectangle and a name, and returns the result, the content text and the number of objects added.
 * The larger tests walk tables of cases, where a set error means that the build must fail with
 * that text. The tests at the end call the formatting, label and dictionary helpers directly.
 */
#include "sign/signature_appearance.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "cos/open.hpp"
#include "cos/stream.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_identity.hpp"

namespace ts::sign {
namespace {

// The identity is made on the first call and then kept, so the tests share one certificate and the
// reference stays valid until the program ends.
const DigitalId& appearance_identity() {
    static const DigitalId id = testing::p256_identity("Ann Signer");
    return id;
}

struct Drawn {
    SignResult<cos::Stream> stream;
    std::string content;
    std::size_t objects_added = 0;
};

// A new document may already list changed objects, so the count is taken before and after the
// build. The positions expected further down rely on the default size of 200 by 60. When the build
// fails, content stays empty and the caller finds the error in stream.
Drawn draw(const SignOptions& options, const Rect& rect = {0, 0, 200, 60},
           const std::string& name = "Ann Signer") {
    cos::Document document = cos::new_document();
    const std::size_t before = document.changed_objects.size();
    Drawn out{build_signature_appearance(document, rect, name, appearance_identity().certificate,
                                         options),
              {},
              0};
    out.objects_added = document.changed_objects.size() - before;
    if (out.stream) {
        const auto bytes = cos::decode_stream(*out.stream, 1 << 26);
        EXPECT_TRUE(bytes);
        out.content.assign(bytes->begin(), bytes->end());
    }
    return out;
}

SignOptions base_options() {
    SignOptions options;
    options.date = "D:20240131235959+01'00'";
    return options;
}

SignOptions with_graphic(SignatureGraphic graphic) {
    SignOptions options = base_options();
    options.graphic = std::move(graphic);
    return options;
}

// Opaque black, except that the first pixel takes the given alpha, so one pixel decides whether
// the image is translucent. The alpha bytes are at 3, 7, 11 and so on; an empty image has no first
// pixel to set.
graphic::Image image(std::uint32_t w, std::uint32_t h, std::uint8_t alpha = 255) {
    auto rgba = std::make_shared<std::vector<std::uint8_t>>(std::uint64_t{w} * h * 4, 0);
    for (std::size_t i = 3; i < rgba->size(); i += 4) (*rgba)[i] = 255;
    if (!rgba->empty()) (*rgba)[3] = alpha;
    return graphic::Image{w, h, rgba};
}

// The second rectangle is 1 wide and 50 tall. The reason and the name both hold characters outside
// WinAnsi, so success shows that text isn't checked when nothing is drawn.
TEST(SignatureAppearance, InvisibleAndThinRectanglesAreEmptyAndUnchecked) {
    SignOptions options = base_options();
    options.reason = "\xD0\x96";  // Cyrillic, which Helvetica cannot draw
    for (const Rect& rect : {Rect{0, 0, 0, 0}, Rect{10, 10, 11, 60}}) {
        const Drawn drawn = draw(options, rect, "\xCE\xA9");
        ASSERT_TRUE(drawn.stream) << drawn.stream.error().message();
        EXPECT_EQ(drawn.content, "");
        const cos::Array& bbox = *cos::dict_get(drawn.stream->dict, "BBox")->as_array();
        EXPECT_EQ(bbox[2].as_number(), rect[2] - rect[0]);
        EXPECT_EQ(bbox[3].as_number(), rect[3] - rect[1]);
    }
}

TEST(SignatureAppearance, GraphicsAndTheirLimits) {
    std::vector<std::vector<GraphicPoint>> too_many(1, std::vector<GraphicPoint>(300'001));
    struct Case {
        std::string label;
        SignatureGraphic graphic;
        std::optional<std::string> error;  // the text after "the signature graphic "
        std::vector<std::string> content_parts;
        std::size_t objects = 0;
    };
    // Some cases sit right at a limit. 8192 x 2048 is 16777216 pixels, exactly kMaxImagePixels,
    // while 2049 rows give 16785408; 8193 x 1 has few pixels but breaks the side limit. The 2 x 2
    // image needs 16 bytes and gets 15. In the huge outline each coordinate is finite, but the
    // width of 3.4e308 overflows a double. A two-point outline is accepted beside a triangle and
    // refused alone. A single translucent pixel raises the added objects from 1 to 2.
    const Case cases[] = {
        {"dot", graphic::Strokes{{{{5, 5}}}}, {}, {"q 0 G ", " m\n", " l\nS\nQ\n"}},
        {"curve", graphic::Strokes{{{{0, 0}, {5, 5}, {10, 0}}}}, {}, {" c\n", "S\nQ\n"}},
        {"no strokes", graphic::Strokes{}, "is empty", {}},
        {"nan",
         graphic::Strokes{{{{0, 0}, {std::nan(""), 1}}}},
         "has a point that isn't a number",
         {}},
        {"huge", graphic::Outlines{{{{-1.7e308, 0}, {1.7e308, 0}, {0, 1}}}}, "is too large", {}},
        {"too many", graphic::Strokes{too_many}, "has 300001 points; at most 300000", {}},
        {"outline",
         graphic::Outlines{{{{0, 0}, {4, 0}, {2, 3}}, {{0, 0}, {1, 1}}}},
         {},
         {"q 0 g\n", " m\n", " l\nh\nf*\nQ\n"}},
        {"flat outlines",
         graphic::Outlines{{{{0, 0}, {1, 1}}}},
         "has no outline that encloses anything",
         {}},
        {"opaque image", image(100, 100), {}, {"/Im1 Do Q\n"}, 1},
        {"translucent image", image(100, 100, 254), {}, {"/Im1 Do Q\n"}, 2},
        {"largest image", image(8192, 2048), {}, {"/Im1 Do Q\n"}, 1},
        {"too tall",
         image(8192, 2049),
         "image is 8192 x 2049 pixels; at most 8192 per side and 16 megapixels",
         {}},
        {"too wide",
         image(8193, 1),
         "image is 8193 x 1 pixels; at most 8192 per side and 16 megapixels",
         {}},
        {"short pixels",
         graphic::Image{2, 2, std::make_shared<std::vector<std::uint8_t>>(15)},
         "image's pixels don't match its size",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Drawn drawn = draw(with_graphic(c.graphic));
        if (c.error) {
            ASSERT_FALSE(drawn.stream);
            EXPECT_EQ(drawn.stream.error(),
                      SignError::signing("the signature graphic " + *c.error));
            continue;
        }
        ASSERT_TRUE(drawn.stream) << drawn.stream.error().message();
        // The search for a part starts where the one before it was found, so the parts must come
        // in the listed order.
        std::size_t at = 0;
        for (const std::string& part : c.content_parts) {
            at = drawn.content.find(part, at);
            ASSERT_NE(at, std::string::npos) << part << " in\n" << drawn.content;
        }
        EXPECT_EQ(drawn.objects_added, c.objects);
        const cos::Dictionary& resources =
            *cos::dict_get(drawn.stream->dict, "Resources")->as_dict();
        EXPECT_EQ(cos::dict_contains(resources, "XObject"), c.objects > 0);
    }
}

// In PDF a move by itself paints nothing, so a stroke of one point needs a line too, back to the
// same place. The coordinates before m and before l are cut out and compared as text.
TEST(SignatureAppearance, DotIsAMoveAndALineToTheSamePoint) {
    const Drawn drawn = draw(with_graphic(graphic::Strokes{{{{5, 5}}}}));
    ASSERT_TRUE(drawn.stream);
    const std::size_t move = drawn.content.find(" m\n");
    const std::size_t line_start = move + 3;
    const std::size_t line_end = drawn.content.find(" l\n", line_start);
    const std::size_t move_start = drawn.content.rfind('\n', move) + 1;
    EXPECT_EQ(drawn.content.substr(move_start, move - move_start),
              drawn.content.substr(line_start, line_end - line_start));
}

// Text goes in as UTF-8 and must come out as WinAnsi codes: the two bytes of ü become FC and the
// three of € become 80. A character without such a code must fail with a message that names it,
// its code point and the text it came from.
TEST(SignatureAppearance, TextChecksAndLabels) {
    struct Case {
        std::string label;
        SignOptions options;
        std::optional<std::string> error;
        std::vector<std::string> content_parts;
    };
    SignOptions umlaut = base_options();
    umlaut.reason = "f\xC3\xBCr 10 \xE2\x82\xAC";  // ü and €
    SignOptions polish = base_options();
    polish.reason = "\xC5\x82";  // ł
    SignOptions cyrillic = base_options();
    cyrillic.location = "\xD0\x9C";
    // The same Greek label is tried hidden and shown. With show_labels off it isn't drawn, so it
    // must not be checked either; switched on, it must stop the build.
    SignOptions greek_label = base_options();
    greek_label.reason = "ok";
    greek_label.labels.reason = "\xCE\x91: ";
    greek_label.show_labels = false;
    SignOptions greek_label_shown = greek_label;
    greek_label_shown.show_labels = true;
    SignOptions no_signed_by = base_options();
    no_signed_by.labels.signed_by = "";
    no_signed_by.show_date = false;
    const std::string reason_fault =
        "the standard fonts can't draw \"\xC5\x82\" (U+0142) in the reason of the visible "
        "signature; only Western European characters can be written there for now; sign without "
        "a visible appearance, or leave the reason out of it";
    const std::string location_fault =
        "the standard fonts can't draw \"\xD0\x9C\" (U+041C) in the location of the visible "
        "signature; only Western European characters can be written there for now; sign without "
        "a visible appearance, or leave the location out of it";
    const std::string label_fault =
        "the standard fonts can't draw \"\xCE\x91\" (U+0391) in the reason label of the "
        "visible "
        "signature; only Western European characters can be written there for now; pass that "
        "label in Western European characters, or leave the labels out of the visible signature";
    const Case cases[] = {
        {"umlaut and euro", umlaut, {}, {"(Reason: f\xFCr 10 \x80) Tj"}},
        {"polish", polish, reason_fault, {}},
        {"cyrillic location", cyrillic, location_fault, {}},
        {"hidden greek label", greek_label, {}, {"(ok) Tj"}},
        {"shown greek label", greek_label_shown, label_fault, {}},
        {"no signed-by label", no_signed_by, {}, {"(Ann Signer) Tj\nET\n"}},
        {"date", base_options(), {}, {"(Date: 2024.01.31", "23:59:59 +01'00') Tj"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Drawn drawn = draw(c.options);
        if (c.error) {
            ASSERT_FALSE(drawn.stream);
            EXPECT_EQ(drawn.stream.error(), SignError::unsupported(*c.error));
            continue;
        }
        ASSERT_TRUE(drawn.stream) << drawn.stream.error().message();
        // Each part is looked for from the start, unlike in the graphics test. The date is split
        // in two so that a line break between day and time is allowed.
        for (const std::string& part : c.content_parts) {
            EXPECT_NE(drawn.content.find(part), std::string::npos) << part << " in\n"
                                                                   << drawn.content;
        }
    }
}

// Only the name is left to draw, and it appears twice. The margin m is 0.06 of the height, here
// 0.06 * 60 = 3.6.
TEST(SignatureAppearance, NameAloneShowsLargeOnTheLeftAndSmallOnTheRight) {
    SignOptions options = base_options();
    options.show_labels = false;
    options.show_date = false;
    options.show_reason = false;
    options.show_location = false;
    const Drawn drawn = draw(options);
    ASSERT_TRUE(drawn.stream);
    // The large name at x = m (3.6), the text block at W/2 + m (103.6).
    EXPECT_NE(drawn.content.find("1 0 0 1 3.6 "), std::string::npos) << drawn.content;
    EXPECT_NE(drawn.content.find("1 0 0 1 103.6 "), std::string::npos) << drawn.content;
    // One line alone could be 60 / 1.15, about 52, high, so the upper limit of 12 decides the
    // size.
    EXPECT_NE(drawn.content.find("/Helv 12 Tf 1 0 0 1 103.6"), std::string::npos) << drawn.content;
}

TEST(SignatureAppearance, ManyLinesShrinkUntilTheyFit) {
    SignOptions options = base_options();
    options.show_distinguished_name = true;
    options.reason = "a reason that is long enough to wrap in a narrow widget";
    options.location = "somewhere";
    const double h = 40;
    const Drawn drawn = draw(options, {0, 0, 300, h});
    ASSERT_TRUE(drawn.stream) << drawn.stream.error().message();
    // Six lines: the first size is min(40 / 6.9, 12); later ones only shrink.
    const std::size_t last = drawn.content.rfind("/Helv ");
    // stod starts right after the six characters found and stops at the space behind the number.
    const double size = std::stod(drawn.content.substr(last + 6));
    EXPECT_LT(size, 40 / 6.9);
    // The large name on the left is one line more.
    std::size_t lines = 0;
    for (std::size_t at = drawn.content.find(" Tj\n"); at != std::string::npos;
         at = drawn.content.find(" Tj\n", at + 1)) {
        ++lines;
    }
    const double m = std::clamp(0.06 * h, 1.0, 6.0);
    ASSERT_EQ(lines, 7u);
    // With m = 2.4 the room is 40 - 4.8 = 35.2, so six lines fit at a size of about 5.1. The 0.05
    // covers rounding to two decimals: 0.005 * 6 * 1.15 is about 0.035. At a size of 3 or less the
    // text may overflow, as shrinking can end there.
    EXPECT_TRUE(size <= 3 || (lines - 1) * size * 1.15 <= h - 2 * m + 0.05) << drawn.content;
}

TEST(FormatSignatureDate, Cases) {
    // Missing digits become 00, and a missing zone leaves nothing behind the time. Empty input
    // gives a year of two zeros, not four.
    const std::pair<std::string, std::string> cases[] = {
        {"D:20240131235959+01'00'", "2024.01.31 23:59:59 +01'00'"},
        {"20240131235959Z", "2024.01.31 23:59:59 Z"},
        {"D:2024", "2024.00.00 00:00:00"},
        {"", "00.00.00 00:00:00"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(format_signature_date(in), out) << in;
}

TEST(FormatAppearanceNumber, Cases) {
    // -0.004 rounds to -0.00, and cutting the zeros and point leaves the sign. The double nearest
    // to 1.005 lies just below it, so it rounds to 1 and not 1.01.
    const std::pair<double, std::string> cases[] = {
        {12.0, "12"}, {0.5, "0.5"}, {-0.004, "-0"}, {1.005, "1"}, {3.14159, "3.14"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(format_appearance_number(in), out) << in;
    // x is (3 - 1) * 2 + 0.5 = 4.5 and y is (4 - 1) * 2 + 0 = 6.
    EXPECT_EQ(format_graphic_point({3, 4}, {1, 1}, 2, {0.5, 0}), "4.5 6");
}

TEST(CheckAppearanceLabels, FirstUnwritableLabel) {
    EXPECT_EQ(check_appearance_labels(default_signature_labels()), std::nullopt);
    SignatureLabels fine = default_signature_labels();
    fine.reason = "Raison\xC3\xA9";
    fine.location = "a\nb\r\tc";
    fine.date = "";
    EXPECT_EQ(check_appearance_labels(fine), std::nullopt);
    SignatureLabels bad = default_signature_labels();
    // Two labels are bad and this one holds two bad characters. The result must be the first of
    // both: distinguished_name before location, and the Cyrillic letter before the Greek one.
    bad.distinguished_name = "x\xD0\x94\xCE\xB1";
    bad.location = "\xCE\xB2";
    EXPECT_EQ(check_appearance_labels(bad), (UnwritableLabel{"distinguished_name", U'\u0414'}));
}

// The entries are kept as a list, so the test fixes the order of the keys and also fails on an
// extra one.
TEST(ImageXObjectDictionary, EntriesInOrder) {
    const cos::Dictionary d = image_xobject_dictionary(3, 2, "DeviceGray");
    std::vector<std::string> keys;
    for (const cos::DictEntry& e : d.entries) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Subtype", "Width", "Height", "ColorSpace",
                                              "BitsPerComponent"}));
    EXPECT_TRUE(cos::dict_get(d, "ColorSpace")->is_name("DeviceGray"));
}

}  // namespace
}  // namespace ts::sign
