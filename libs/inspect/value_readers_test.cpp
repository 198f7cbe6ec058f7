#include "inspect/value_readers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "inspect/object_readers.hpp"
#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

TEST(FormatPdfDate, Table) {
    const std::pair<const char*, const char*> cases[] = {
        {"D:20240102030405+01'00'", "2024-01-02 03:04"},
        {"D:D:20240102030405Z", "2024-01-02 03:04"},
        {"202401020304", "2024-01-02 03:04"},
        {"20240102", "20240102"},
        {"D:2024010203ab", "D:2024010203ab"},
        {"D:20240102030\xC3\xA9", "D:20240102030\xC3\xA9"},
        // The 13th byte must begin a character.
        {"D:202401020304\x80", "D:202401020304\x80"},
        {"D:202401020304\xC3\xA9", "2024-01-02 03:04"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(format_pdf_date(input), expected) << input;
}

using View = DestinationView;
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(TrimText, NulsThenWhiteSpaceFromBothEnds) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {std::string("\0\0 a b \0", 8), "a b"},
        {" \t\r\n", ""},
        {"\xC2\xA0 x\xE2\x80\x83", "x"},  // no-break space and em space
        {std::string(100'000, 'k') + " ", std::string(100'000, 'k')},
        {std::string(100'000, 'k'), std::string(100'000, 'k')},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(trim_text(std::string_view(input)), expected);
        EXPECT_EQ(trim_text(std::string(input)), expected);
    }
}

TEST(DestinationViewReader, Table) {
    struct Case {
        std::optional<std::string_view> name;
        std::vector<std::optional<float>> parameters;
        DestinationView expected;
    };
    const Case cases[] = {
        {"XYZ", {std::nullopt, 700.0f, 0.0f}, {View::Xyz{std::nullopt, 700.0f, std::nullopt}}},
        {"XYZ", {10.0f, kInf, 2.0f}, {View::Xyz{10.0f, std::nullopt, 2.0f}}},
        {"XYZ", {}, {View::Xyz{}}},
        {"Fit", {1.0f}, {View::Fit{}}},
        {"FitB", {}, {View::Fit{}}},
        {"FitH", {500.0f}, {View::FitH{500.0f}}},
        {"FitBH", {kNan}, {View::FitH{std::nullopt}}},
        {"FitV", {}, {View::FitV{std::nullopt}}},
        {"FitBV", {3.0f}, {View::FitV{3.0f}}},
        {"FitR", {500.0f, 700.0f, 100.0f, 50.0f}, {View::FitR{100.0f, 50.0f, 500.0f, 700.0f}}},
        {"FitR", {500.0f, 700.0f, 100.0f}, {View::Other{}}},
        {"FitR", {500.0f, 700.0f, 100.0f, kNan}, {View::Other{}}},
        {"fit", {}, {View::Other{}}},
        {std::nullopt, {1.0f}, {View::Other{}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(destination_view(c.name, c.parameters), c.expected) << c.name.value_or("(none)");
}

TEST(TransitionStyleReader, ExactNamesOnly) {
    EXPECT_EQ(transition_style("Split"), TransitionStyle::Split);
    EXPECT_EQ(transition_style("Uncover"), TransitionStyle::Uncover);
    EXPECT_EQ(transition_style("Fade"), TransitionStyle::Fade);
    EXPECT_EQ(transition_style("R"), TransitionStyle::R);
    EXPECT_EQ(transition_style("fade"), TransitionStyle::R);
    EXPECT_EQ(transition_style(""), TransitionStyle::R);
}

TEST(ViewRectToQuad, Rotations) {
    const SummaryPage upright{"1", {0, 0, 612, 792}, {612, 792}, 0};
    EXPECT_EQ(view_rect_to_quad(upright, {0, 0, 612, 792}), (Quad{0, 792, 612, 792, 0, 0, 612, 0}));
    const SummaryPage turned{"1", {0, 0, 612, 792}, {792, 612}, 90};
    EXPECT_EQ(view_rect_to_quad(turned, {0, 0, 792, 612}), (Quad{0, 0, 0, 792, 612, 0, 612, 792}));
    const SummaryPage upside_down{"1", {10, 20, 110, 220}, {100, 200}, 180};
    EXPECT_EQ(view_rect_to_quad(upside_down, {0, 0, 50, 100}),
              (Quad{110, 20, 60, 20, 110, 120, 60, 120}));
    const SummaryPage quarter{"1", {0, 0, 100, 200}, {200, 100}, 270};
    EXPECT_EQ(view_rect_to_quad(quarter, {0, 0, 200, 50}),
              (Quad{100, 200, 100, 0, 50, 200, 50, 0}));
    // Any other rotation counts as 0; a size of 0 or NaN counts as 0.001.
    const SummaryPage odd{"1", {0, 0, 100, 100}, {100, 100}, 45};
    EXPECT_EQ(view_rect_to_quad(odd, {0, 0, 100, 100}), (Quad{0, 100, 100, 100, 0, 0, 100, 0}));
    const SummaryPage empty{"1", {0, 0, 1, 1}, {0, kNan}, 0};
    const Quad tiny = view_rect_to_quad(empty, {0.001f, 0, 0, 0.001f});
    EXPECT_FLOAT_EQ(static_cast<float>(tiny[0]), 1.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(tiny[5]), 0.0f);
}

TEST(DecodeTextBytes, ReadsPdfTextStrings) {
    using namespace std::string_view_literals;
    EXPECT_EQ(decode_text_bytes("\xFE\xFF\x00h\x00i"sv), "hi");
    EXPECT_EQ(decode_text_bytes("plain"), "plain");
}

// Values read from a file, through a source.
class ObjectValueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        source_ = testing::open_reader(testing::pdf_of(
            {{1,
              "<< /Type /Catalog /Pages 2 0 R /R1 [10 20 5 (x)] /R2 3 0 R /R3 [1 2 3] "
              "/R4 [0.5 -2 1000.5 4] >>"},
             {2, "<< /Type /Pages /Kids [] >>"},
             {3, "[1 2 3 4]"}}));
        ASSERT_NE(source_, nullptr);
        catalog_ = *source_->catalog();
    }
    ObjectView entry(std::string_view key) { return *dict_get(source_->context(), catalog_, key); }

    std::unique_ptr<ReaderSource> source_;
    ObjectView catalog_;
};

TEST_F(ObjectValueTest, ArrayRect) {
    fz_context* ctx = source_->context();
    EXPECT_EQ(array_rect(ctx, entry("R1")), (Rect{5, 0, 10, 20}));
    EXPECT_EQ(array_rect(ctx, entry("R2")), (Rect{0, 0, 0, 0}));  // not followed
    EXPECT_EQ(array_rect(ctx, entry("R3")), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(array_rect(ctx, entry("R4")), (Rect{0.5f, -2, 1000.5f, 4}));
    EXPECT_EQ(array_rect(ctx, entry("Type")), (Rect{0, 0, 0, 0}));
}

TEST_F(ObjectValueTest, ObjectNameBytes) {
    fz_context* ctx = source_->context();
    EXPECT_EQ(object_name_bytes(ctx, entry("Type")), "Catalog");
    EXPECT_EQ(object_name_bytes(ctx, entry("R1")).error(),
              SourceError::kind_mismatch("Name", "Array"));
    EXPECT_EQ(object_name_bytes(ctx, entry("R2")).error(),
              SourceError::kind_mismatch("Name", "Reference"));
}

}  // namespace
}  // namespace ts::inspect
