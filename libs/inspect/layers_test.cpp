/*
 * Checks read_layers on small PDFs built from maps of object number to object text. The LayerTest
 * cases run once for each of two source kinds and go through read(), which builds the file, opens
 * it and returns the filled summary. A last test takes its expected visibility from MuPDF's own
 * layer functions instead of a hand-written table.
 */
#include "inspect/layers.hpp"

#include <gtest/gtest.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <fmt/format.h>

#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::SourceKind;
using Objects = std::map<std::uint32_t, std::string>;

// Groups 10..14 named "L10".."L14" (13 without /Name, 14 with an empty one).
Objects with_properties(std::string_view properties) {
    // The argument is pasted in as the /OCProperties value, so it may be a dictionary or any other
    // object text.
    Objects objects{
        {1, fmt::format("<< /Type /Catalog /Pages 2 0 R /OCProperties {} >>", properties)},
        {2, "<< /Type /Pages /Kids [] >>"},
        {13, "<< /Type /OCG >>"},
        {14, "<< /Type /OCG /Name () >>"},
    };
    for (std::uint32_t n : {10, 11, 12})
        objects[n] = fmt::format("<< /Type /OCG /Name (L{}) >>", n);
    return objects;
}

class LayerTest : public ::testing::TestWithParam<SourceKind> {
  protected:
    StructureSummary read(const Objects& objects) {
        file_ = testing::pdf_of(objects);
        source_ = testing::open_source(GetParam(), file_);
        EXPECT_NE(source_, nullptr);
        InspectContext context = build_inspect_context(*source_);
        StructureSummary summary;
        summary.radio_groups = {{{1, 0}, {2, 0}}};  // replaced
        read_layers(context, *source_->catalog(), summary);
        return summary;
    }
    std::string file_;
    std::unique_ptr<InspectSource> source_;
};

std::vector<std::pair<std::string, bool>> visibility(const StructureSummary& summary) {
    std::vector<std::pair<std::string, bool>> out;
    for (const LayerEntry& layer : summary.layers) out.emplace_back(layer.name, layer.visible);
    return out;
}

TEST_P(LayerTest, NoProperties) {
    Objects objects = with_properties("null");
    // Drops the key altogether, rather than leaving it with a null value.
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    const StructureSummary summary = read(objects);
    EXPECT_TRUE(summary.layers.empty());
    EXPECT_TRUE(summary.radio_groups.empty());
}

TEST_P(LayerTest, VisibilityTable) {
    using Rows = std::vector<std::pair<std::string, bool>>;
    // The Unchanged row shows that a BaseState other than OFF counts as on. In the row after it
    // the inline group and the undefined object 99 vanish, while the repeated 10 is listed twice.
    // The last row reaches the /OCGs array, the configuration and its OFF list through references.
    const std::pair<std::string, Rows> cases[] = {
        {"<< /OCGs [10 0 R 11 0 R] >>", {{"L10", true}, {"L11", true}}},
        {"<< /OCGs [10 0 R 11 0 R 12 0 R] /D << /BaseState /OFF /ON [11 0 R] >> >>",
         {{"L10", false}, {"L11", true}, {"L12", false}}},
        {"<< /OCGs [10 0 R 11 0 R] /D << /OFF [11 0 R] /ON [11 0 R 10 0 R] >> >>",
         {{"L10", true}, {"L11", false}}},
        {"<< /OCGs [10 0 R] /D << /BaseState /Unchanged >> >>", {{"L10", true}}},
        {"<< /OCGs [<< /Type /OCG /Name (inline) >> 10 0 R 99 0 R 10 0 R] >>",
         {{"L10", true}, {"L10", true}}},
        {"<< /OCGs [13 0 R 14 0 R] >>", {{"Layer", true}, {"Layer", true}}},
        {"<< /OCGs 20 0 R /D 21 0 R >>", {{"L12", false}}},
    };
    for (const auto& [properties, expected] : cases) {
        Objects objects = with_properties(properties);
        objects[20] = "[12 0 R]";
        objects[21] = "<< /OFF 22 0 R >>";
        objects[22] = "[12 0 R]";
        EXPECT_EQ(visibility(read(objects)), expected) << properties;
    }
    // visibility() leaves out the object number and generation, so one entry is compared whole.
    const StructureSummary summary = read(with_properties("<< /OCGs [11 0 R] >>"));
    ASSERT_EQ(summary.layers.size(), 1u);
    EXPECT_EQ(summary.layers[0], (LayerEntry{"L11", 11, 0, true}));
}

TEST_P(LayerTest, RadioGroups) {
    // The lone [10 0 R] and the number 7 yield no group, and the 5 is skipped inside the last one.
    // /OCGs is absent, so radio groups are read even without layers.
    const StructureSummary summary = read(
        with_properties("<< /D << /RBGroups [[10 0 R] [11 0 R 12 0 R] 7 [13 0 R 5 14 0 R]] >> >>"));
    EXPECT_TRUE(summary.layers.empty());
    EXPECT_EQ(summary.radio_groups,
              (std::vector<std::vector<ObjectId>>{{{11, 0}, {12, 0}}, {{13, 0}, {14, 0}}}));

    std::string big;
    // References run from 100 to 5099 and name objects that the file lacks, which does not matter
    // because members are recorded without being resolved. The cap keeps 100 to 4195 and leaves
    // nothing for the second group.
    for (int i = 0; i < 5000; ++i) big += fmt::format("{} 0 R ", 100 + i);
    const StructureSummary capped =
        read(with_properties(fmt::format("<< /D << /RBGroups [[{}] [10 0 R 11 0 R]] >> >>", big)));
    ASSERT_EQ(capped.radio_groups.size(), 1u);
    EXPECT_EQ(capped.radio_groups[0].size(), 4096u);
    EXPECT_EQ(capped.radio_groups[0].back(), (ObjectId{100 + 4095, 0}));
}

INSTANTIATE_TEST_SUITE_P(BothSources, LayerTest,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

TEST(LayersAgainstMupdf, DefaultVisibility) {
    // Group 10 is in both lists, 12 only in ON and 11 in neither, so the comparison covers the
    // conflict, an override and the base state.
    Objects objects = with_properties(
        "<< /OCGs [10 0 R 11 0 R 12 0 R] /D << /BaseState /OFF /ON [12 0 R 10 0 R] "
        "/OFF [10 0 R] /Order [10 0 R 11 0 R 12 0 R] >> >>");
    objects[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>";
    const std::string file = testing::pdf_of(objects);

    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_stream* stream =
        fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    std::vector<std::pair<std::string, bool>> expected;
    // Names are copied into strings here, before the document is dropped.
    for (int i = 0, n = pdf_count_layers(ctx, doc); i < n; ++i)
        expected.emplace_back(pdf_layer_name(ctx, doc, i), pdf_layer_is_enabled(ctx, doc, i) != 0);
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
    // Without this, two empty lists would pass as equal.
    ASSERT_EQ(expected.size(), 3u);

    for (SourceKind kind : {SourceKind::Layer, SourceKind::Reader}) {
        auto source = testing::open_source(kind, file);
        InspectContext context = build_inspect_context(*source);
        StructureSummary summary;
        read_layers(context, *source->catalog(), summary);
        EXPECT_EQ(visibility(summary), expected);
    }
}

}  // namespace
}  // namespace ts::inspect
