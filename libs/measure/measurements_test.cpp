/*
 * Tests measurements from pure geometry up to saved files. The first tests call the computing and
 * validating functions directly; the later ones build small PDF documents in memory, add or list
 * dimension annotations and compare values, messages and the CSV. One test also saves the document
 * and reopens it with MuPDF, so that the written entries are checked by a second reader.
 */
#include "measure/measurements.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "annot/testing/mupdf_annots.hpp"
#include "cos/incremental_save.hpp"
#include "cos/testing/save_oracle.hpp"
#include "measure/measure_page.hpp"
#include "measure/measurements_csv.hpp"
#include "measure/testing/measure_fixtures.hpp"

extern "C" {
#include <mupdf/pdf.h>
}

namespace ts::measure {
namespace {

using testing::document_of;
using testing::error_of;
using testing::format_text;

// With factors of 1 and two decimals, expected values can be read straight off the coordinates.
const MeasureScale kUnit{"m", "m^2", "1 pt = 1 m", 1, 1, 1, 1, 2};

TEST(ComputeMeasurement, LengthsAreasAndTheirText) {
    const auto distance = compute_measurement(MeasureKind::Distance, {{0, 0}, {3, 4}}, kUnit);
    ASSERT_TRUE(distance.has_value());
    EXPECT_EQ(distance->value, 5);
    EXPECT_EQ(distance->text, "5.00 m");
    // The angle of the 3-4-5 triangle's long side, atan2(4, 3) in degrees.
    EXPECT_EQ(distance->angle, 53.13010235415598);
    EXPECT_EQ(distance->unit, "m");

    MeasureScale doubled = kUnit;
    // The factor applies on each axis, so the unit square measures 2 by 2 and its area is 4, not
    // 2. The clockwise copy must give the same positive area.
    doubled.x_factor = doubled.y_factor = 2;
    const std::vector<Point> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Point> clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_EQ(compute_measurement(MeasureKind::Area, square, doubled)->area, 4);
    EXPECT_EQ(compute_measurement(MeasureKind::Area, clockwise, doubled)->value, 4);
    EXPECT_EQ(compute_measurement(MeasureKind::Area, square, doubled)->unit, "m^2");

    // A perimeter is an open path: 10 + 10 = 20, without the side back to the start. The enclosed
    // area, 10 * 10 / 2 = 50, is still filled in, but the value is the length.
    const auto perimeter =
        compute_measurement(MeasureKind::Perimeter, {{0, 0}, {10, 0}, {10, 10}}, kUnit);
    EXPECT_EQ(perimeter->length, 20);
    EXPECT_EQ(perimeter->area, 50);
    EXPECT_EQ(perimeter->value, 20);

    MeasureScale whole = kUnit;
    whole.precision = 0;
    // 2.5, 0.125 and 0.375 are exact in binary, so these are true ties and pin rounding to the
    // even digit: 2, 0.12 and 0.38.
    EXPECT_EQ(compute_measurement(MeasureKind::Distance, {{0, 0}, {2.5, 0}}, whole)->text, "2 m");
    EXPECT_EQ(compute_measurement(MeasureKind::Distance, {{0, 0}, {0.125, 0}}, kUnit)->text,
              "0.12 m");
    EXPECT_EQ(compute_measurement(MeasureKind::Distance, {{0, 0}, {0.375, 0}}, kUnit)->text,
              "0.38 m");
    MeasureScale huge = kUnit;
    huge.x_factor = huge.distance_factor = 1e12;
    EXPECT_EQ(error_of(compute_measurement(MeasureKind::Distance, {{-1e9, 0}, {1e9, 0}}, huge)),
              "(accepted)");
    // One vertex more than the 2,048 that another test lists successfully. The general message,
    // rather than the one about exactly two points, shows that the size limit is checked before
    // the rules of the kind.
    EXPECT_EQ(error_of(compute_measurement(MeasureKind::Distance,
                                           std::vector<Point>(2049, Point{1, 1}), kUnit)),
              kGeometryMessage);
}

TEST(ValidateMeasurementGeometry, RefusesShapesThatMeasureNothingSound) {
    using K = MeasureKind;
    // The rows fix the borders between the rules. Neighbours 5e-7 apart count as equal, yet an
    // area may end 1e-7 from its first vertex. An area boundary may not cross, touch or run back
    // over itself, while a perimeter may cross. Three collinear points pass here, because a zero
    // area is refused only when the measurement is added.
    const std::tuple<K, std::vector<Point>, std::string> cases[] = {
        {K::Distance, {{0, 0}, {1, 1}}, "(accepted)"},
        {K::Distance, {{0, 0}, {1, 1}, {2, 2}}, "distance needs exactly two points"},
        {K::Perimeter, {{0, 0}}, "perimeter needs at least two points"},
        {K::Area, {{0, 0}, {1, 1}}, "area needs at least three points"},
        {K::Distance, {{0, 0}, {5e-7, 0}}, "adjacent measurement vertices must be distinct"},
        {K::Area, {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1e-7}}, "(accepted)"},
        {K::Area, {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "area boundary must not intersect itself"},
        {K::Area,
         {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}},
         "area boundary must not intersect itself"},  // edges touching at one point
        {K::Area, {{0, 0}, {4, 0}, {2, 0}, {2, 3}}, "area boundary must not intersect itself"},
        {K::Area, {{0, 0}, {1, 0}, {2, 0}}, "(accepted)"},
        {K::Perimeter, {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "(accepted)"},
        {K::Area, {{0, 0}, {std::nan(""), 0}, {1, 1}}, kGeometryMessage},
    };
    for (const auto& [kind, vertices, text] : cases) {
        EXPECT_EQ(error_of(validate_measurement_geometry(kind, vertices)), text)
            << static_cast<int>(kind) << " " << vertices.size();
    }
}

TEST(ValidateMeasurementGeometry, ALongZigzagBoundaryIsCheckedQuickly) {
    // 2,046 zigzag points with y between 0 and 1, closed by two corners at y = 10, make 2,048
    // vertices, and no two edges meet except at shared vertices.
    std::vector<Point> boundary;
    for (int i = 0; i < 2046; ++i) boundary.push_back({double(i), double(i % 2)});
    boundary.push_back({2045, 10});
    boundary.push_back({0, 10});
    EXPECT_TRUE(validate_measurement_geometry(MeasureKind::Area, boundary).has_value());
    boundary[500].y = 20;  // a spike through the top edge
    EXPECT_FALSE(validate_measurement_geometry(MeasureKind::Area, boundary).has_value());
}

// The label starts like a formula and the author contains quotes, so the CSV comparison exercises
// both the apostrophe and the doubled quotes.
NewMeasurement request(MeasureKind kind, std::vector<Point> vertices, MeasureScale scale) {
    NewMeasurement m;
    m.kind = kind;
    m.vertices = std::move(vertices);
    m.scale = std::move(scale);
    m.label = "=SUM(A1)";
    m.author = "Ann \"A\"";
    return m;
}

TEST(AddMeasurement, ListsItsRecomputedValueAndOtherReadersSeeItsEntries) {
    cos::Document document = document_of({"/MediaBox [0 0 300 300] /UserUnit 2"});
    // The page's UserUnit of 2 doubles the given 1/72 in, so one point measures 2/72 = 0.0277...
    // in, the ratio seen in the CSV below.
    const auto scale = scale_at_point(document, 0, {0, 0}, 1.0 / 72, "in");
    ASSERT_TRUE(scale.has_value());
    const annot::EditContext context{"m-1", std::nullopt};
    ASSERT_EQ(add_measurement(document, request(MeasureKind::Distance, {{0, 0}, {72, 0}}, *scale),
                              context),
              0u);
    ASSERT_EQ(
        add_measurement(document, request(MeasureKind::Area, {{0, 0}, {72, 0}, {72, 36}}, *scale),
                        context),
        1u);
    const MeasurementList list = list_measurements(document);
    ASSERT_EQ(list.measurements.size(), 2u);
    EXPECT_TRUE(list.failures.empty());
    EXPECT_EQ(list.measurements[0].result.value, 2);  // 72 points at 2 units of 1/72 in
    EXPECT_EQ(list.measurements[0].result.text, "2.00 in");
    // The triangle covers 72 * 36 / 2 = 1296 square points; times (1/36) squared that is 1 square
    // inch.
    EXPECT_EQ(list.measurements[1].result.text, "1.00 in^2");
    EXPECT_EQ(list.measurements[0].label, "=SUM(A1)");
    EXPECT_EQ(list.measurements[0].name, "m-1");

    const auto dict = fetch_measurement_annotation(document, 0, 0);
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(cos::testing::written(*cos::dict_get(dict->dict, "TSMeasureValue")), "(2.00 in)");
    EXPECT_EQ(cos::testing::written(*cos::dict_get(dict->dict, "LE")), "[/OpenArrow /OpenArrow]");
    EXPECT_EQ(cos::testing::written(*cos::dict_get(dict->dict, "Subj")), "(distance)");
    EXPECT_TRUE(cos::dict_contains(dict->dict, "AP"));

    const auto saved = cos::save_update(document, {});
    ASSERT_TRUE(saved.has_value());
    EXPECT_QPDF_ACCEPTS(*saved);
    // MuPDF reads the saved bytes independently of this library. The objects are dropped in
    // reverse order of creation, and the context goes last because each drop call needs it.
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, saved->data(), saved->size());
    fz_stream* stream = fz_open_buffer(ctx, buffer);
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    pdf_page* page = pdf_load_page(ctx, doc, 0);
    std::vector<std::string> intents;
    for (pdf_annot* a = pdf_first_annot(ctx, page); a; a = pdf_next_annot(ctx, a)) {
        pdf_obj* obj = pdf_annot_obj(ctx, a);
        intents.push_back(pdf_to_name(ctx, pdf_dict_gets(ctx, obj, "IT")));
        pdf_obj* measure = pdf_dict_gets(ctx, obj, "Measure");
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, measure, PDF_NAME(Subtype)), PDF_NAME(RL)));
    }
    fz_drop_page(ctx, &page->super);
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_buffer(ctx, buffer);
    fz_drop_context(ctx);
    EXPECT_EQ(intents, (std::vector<std::string>{"LineDimension", "PolygonDimension"}));

    const std::string csv = write_measurements_csv(list.measurements);
    // The CSV carries the bare number, 2, where the annotation's own text says 2.00 in.
    EXPECT_EQ(csv,
              "Page,Index,Type,Value,Unit,Label,Author,Scale\r\n"
              "1,1,distance,2,\"in\",\"'=SUM(A1)\",\"Ann \"\"A\"\"\",\"1 pt = 0.027777777777777776 "
              "in\"\r\n"
              "1,2,area,1,\"in^2\",\"'=SUM(A1)\",\"Ann \"\"A\"\"\",\"1 pt = 0.027777777777777776 "
              "in\"\r\n");
}

TEST(AddMeasurement, RefusesBeforeAddingAnything) {
    cos::Document document = document_of({"/MediaBox [0 0 300 300]"});
    const annot::EditContext context;
    // Collinear points pass the geometry check but enclose nothing, so the refusal comes from the
    // computed area.
    auto flat = request(MeasureKind::Area, {{0, 0}, {1, 0}, {2, 0}}, kUnit);
    EXPECT_EQ(error_of(add_measurement(document, flat, context)),
              "measurement must have a positive length or area");
    auto wordy = request(MeasureKind::Distance, {{0, 0}, {1, 0}}, kUnit);
    // One byte over the limit; the author is emptied so that the label alone causes the refusal.
    wordy.label = std::string(513, 'x');
    wordy.author.clear();
    EXPECT_EQ(error_of(add_measurement(document, wordy, context)),
              "measurement label and author must be at most 512 bytes");
    auto elsewhere = request(MeasureKind::Distance, {{0, 0}, {1, 0}}, kUnit);
    elsewhere.page = 3;
    EXPECT_FALSE(add_measurement(document, elsewhere, context).has_value());
    // After three refusals no object may count as changed, so everything has to be checked before
    // the first write.
    EXPECT_TRUE(cos::changed_object_numbers(document).empty());
}

// The subtype is Polygon whatever the intent, so a line dimension built here is recognised by its
// /IT and not by its subtype.
std::string dimension(std::string_view intent, std::string_view vertices) {
    return fmt::format(
        "<< /Subtype /Polygon /IT /{} {} /Measure << /X {} /D {} /A {} >> /NM (n) >>", intent,
        vertices, format_text("m", 1), format_text("m", 1), format_text("m2", 1));
}

TEST(ListMeasurements, ReadsEveryDimensionAndReportsTheUnreadable) {
    const std::string inline_area = dimension("PolygonDimension", "/Vertices [0 0 4 0 4 4]");
    // With two pages the extra objects are numbered from 5. Object 6 has an odd number of
    // coordinates, 7 a string among them, 8 no intent, 9 its vertices in object 11, and 10, on the
    // second page, no /Measure.
    cos::Document document = document_of(
        {"/MediaBox [0 0 300 300] /Annots [5 0 R 6 0 R 7 0 R 8 0 R " + inline_area + " 9 0 R]",
         "/MediaBox [0 0 300 300] /Annots [10 0 R]"},
        {dimension("LineDimension", "/L [0 0 3 4]"),
         dimension("PolygonDimension", "/Vertices [0 0 1 1 2]"),
         dimension("PolyLineDimension", "/Vertices [0 0 (x) 1]"),
         "<< /Subtype /Line /L [0 0 1 1] >>", dimension("PolygonDimension", "/Vertices 11 0 R"),
         "<< /Subtype /Line /IT /LineDimension /L [0 0 1 0] >>", "[0 0 6 0 6 6]"});
    const MeasurementList list = list_measurements(document);
    ASSERT_EQ(list.measurements.size(), 3u);
    EXPECT_EQ(list.measurements[0].result.value, 5);
    // The index is the position in /Annots, so the two unreadable entries and the plain line
    // before this one are counted too.
    EXPECT_EQ(list.measurements[1].index, 4u);
    EXPECT_EQ(list.measurements[1].result.value, 8);
    EXPECT_EQ(list.measurements[2].result.value, 18);
    // The plain line without an intent is no measurement, so it appears in neither list.
    ASSERT_EQ(list.failures.size(), 3u);
    EXPECT_EQ(list.failures[0].message, "invalid measurement vertex count");
    EXPECT_EQ(list.failures[1].message, "invalid vertex");
    EXPECT_EQ(list.failures[2].message, "measurement has no scale");
    EXPECT_EQ(list.failures[2].page, 1u);
    EXPECT_FALSE(list.truncated);
    // The inline annotation at index 4 was listed above, but it has no object number under which
    // an edited dictionary could be stored.
    EXPECT_EQ(error_of(fetch_measurement_annotation(document, 0, 4)),
              "inline measurement annotations cannot be edited yet");
    // Six entries make 5 the last valid index.
    EXPECT_EQ(error_of(fetch_measurement_annotation(document, 0, 6)),
              "measurement annotation does not exist");
}

TEST(ListMeasurements, SharedVertexArraysAreCheckedOnceAndTheListingStopsAtItsLimit) {
    // 100,001 annotations naming one array of 2,048 vertices.
    std::string vertices = "[";
    for (int i = 0; i < 2046; ++i) vertices += fmt::format("{} {} ", i, i % 2);
    vertices += "2045 10 0 10]";
    std::string annots = "[";
    // One entry more than kMaxListedAnnotations, so the listing must stop at the limit and say so.
    for (int i = 0; i < 100'001; ++i) annots += "6 0 R ";
    cos::Document document =
        document_of({"/MediaBox [0 0 300 300] /Annots 4 0 R"},
                    {annots + "]", vertices, dimension("PolygonDimension", "/Vertices 5 0 R")});
    const auto start = std::chrono::steady_clock::now();
    const MeasurementList list = list_measurements(document);
    // The time limit leaves no room for checking a boundary of 2,048 vertices 100,000 times.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(list.truncated);
    EXPECT_EQ(list.measurements.size(), 100'000u);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(list.failures.empty()) << list.failures.front().message;
    // Compares the shared pointers, not the points: both entries must hold the same array.
    EXPECT_EQ(list.measurements[0].vertices, list.measurements[99'999].vertices);
}

TEST(MeasurementsCsv, QuotesEveryTextAndGuardsFormulas) {
    // Blanks before a sign do not hide a formula and are kept in the output, while a minus further
    // inside, as in 1-2, is harmless text.
    const std::pair<std::string, std::string> fields[] = {
        {"", "\"\""},        {"plain", "\"plain\""}, {"  -1", "\"'  -1\""},
        {"+x", "\"'+x\""},   {"@a", "\"'@a\""},      {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""}, {"a\"b", "\"a\"\"b\""}, {"1-2", "\"1-2\""},
    };
    for (const auto& [text, field] : fields) EXPECT_EQ(csv_field(text), field) << text;
    Measurement m;
    m.page = 2;
    m.index = 0;
    m.result.kind = MeasureKind::Perimeter;
    m.result.value = 12.5;
    m.result.unit = "ft";
    EXPECT_EQ(write_measurements_csv({m}),
              "Page,Index,Type,Value,Unit,Label,Author,Scale\r\n"
              "3,1,perimeter,12.5,\"ft\",\"\",\"\",\"\"\r\n");
}

}  // namespace
}  // namespace ts::measure
