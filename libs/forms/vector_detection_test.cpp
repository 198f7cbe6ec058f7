#include "forms/vector_detection.hpp"

#include <gtest/gtest.h>

#include "forms/testing/form_pdf.hpp"

namespace ts::forms {
namespace {

// One page whose /Contents is `contents`, with the objects given.
cos::Document page_with(std::string_view contents,
                        const std::vector<std::pair<std::uint32_t, std::string>>& streams = {}) {
    testing::FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] {} >>", contents));
    for (const auto& [number, data] : streams) pdf.stream(number, "", data);
    return pdf.open();
}

DetectedShapes shapes_of(std::string_view content) {
    return detect_fields_vector(page_with("/Contents 4 0 R", {{4, std::string(content)}}), 0);
}

TEST(DetectFieldsVector, PathCases) {
    struct Case {
        const char* content;
        DetectedShapes expected;
    };
    const Case cases[] = {
        {"0 0 m 100 0 l S", {{}, {{0, 0, 100, 0}}}},
        {"0 0 m 100 0.4 l S", {{}, {{0, 0, 100, 0}}}},
        {"0 0 m 0.8 0 l S", {}},
        {"10 10 200 20 re f", {{{10, 10, 210, 30}}, {}}},
        {"10 10 200 1 re f", {{}, {{10, 10.5, 210, 10.5}}}},
        {"10 10 200 20 re W n", {}},
        {"10 10 m 110 10 l 110 30 l 10 30 l h S", {{{10, 10, 110, 30}}, {}}},
        {"10 10 m 110 10 l 110 30 l 10 30 l S", {{}, {{10, 10, 110, 10}, {10, 30, 110, 30}}}},
        // Points in the middle of the edges change nothing.
        {"10 10 m 60 10 l 110 10 l 110 20 l 110 30 l 10 30 l h f", {{{10, 10, 110, 30}}, {}}},
        {"50 0 m 100 50 l 50 100 l 0 50 l h f", {}},
        {"2 0 0 2 0 0 cm 0 0 50 10 re f", {{{0, 0, 100, 20}}, {}}},
        {"Q 0 0 50 10 re f", {{{0, 0, 50, 10}}, {}}},
        {"q 2 0 0 2 0 0 cm Q 0 0 50 10 re f", {{{0, 0, 50, 10}}, {}}},
        // A matrix that makes every point infinite gives no shape.
        {"1e300 0 0 1e300 0 0 cm 1e300 0 0 1e300 0 0 cm 10 10 200 20 re f 0 0 m 100 0 l S", {}},
        {"10 10 m 50 50 60 60 70 70 c 100 10 l S", {{}, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(shapes_of(c.content), c.expected) << c.content;
}

TEST(DetectFieldsVector, ContentEntries) {
    const DetectedShapes none;
    EXPECT_EQ(detect_fields_vector(page_with(""), 0), none);
    EXPECT_EQ(detect_fields_vector(page_with("/Contents 7"), 0), none);
    EXPECT_EQ(detect_fields_vector(page_with("/Contents 4 0 R", {{4, "0 0 10 10 re f"}}), 1), none);
    // A stream that cannot be decoded leaves the others.
    testing::FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents [4 0 R 5 0 R "
               "6 0 R] >>");
    pdf.stream(4, "", "0 0 50 10 re");
    pdf.stream(5, "/Filter /FlateDecode", "not flate");
    pdf.stream(6, "", "f 0 0 m 80 0 l S");
    const DetectedShapes found = detect_fields_vector(pdf.open(), 0);
    EXPECT_EQ(found, (DetectedShapes{{{0, 0, 50, 10}}, {{0, 0, 80, 0}}}));
}

}  // namespace
}  // namespace ts::forms
