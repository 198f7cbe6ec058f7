/*
 * Compares two readings of the same page: entry_as_drawn over the object layer, and MuPDF's own
 * reading of the file's bytes. The first test writes small files with odd boxes, turns and units
 * and expects both readers to agree on them. The others cover what such a comparison can't: a
 * dictionary with repeated keys, built by hand, and numbers for which entry_as_drawn must give no
 * entry at all.
 */
#include "engine/page_as_drawn.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/testing/pdf_builder.hpp"
#include "render/mupdf_engine.hpp"

namespace ts::engine {
namespace {

// One page with `entries`, under a tree node holding `inherited`; object 5
// is the number 30.
std::string page_file(const std::string& entries, const std::string& inherited) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // The inherited entries go on the page's parent node, so they reach entry_as_drawn only
    // because collect_pages merges them into the page's dictionary.
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [3 0 R] /Count 1 {} >>", inherited));
    pdf.object(3, fmt::format("<< /Type /Page /Parent 2 0 R {} >>", entries));
    // Number 4 is left unused. /Size still has to be 6, one above the highest number.
    pdf.object(5, "30");
    const std::uint64_t xref = pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.str();
}

render::PageEntry entry_read_by_renderer(const std::string& file) {
    render::mupdf::ErrorText error;
    // The engine is opened over the string's own bytes, and it is closed before returning, while
    // the caller still holds the string. If it can't be opened, the failure is recorded and a
    // default entry is returned.
    render::mupdf::Engine* engine = render::mupdf::open_engine(
        reinterpret_cast<const unsigned char*>(file.data()), file.size(), "", &error);
    EXPECT_NE(engine, nullptr) << error.text;
    render::PageEntry entry;
    if (!engine) return entry;
    EXPECT_EQ(render::mupdf::engine_page_count(engine), 1);
    EXPECT_TRUE(render::mupdf::read_page_entry(engine, 0, &entry, &error)) << error.text;
    render::mupdf::close_engine(engine);
    return entry;
}

TEST(PageAsDrawn, ReadsThePageAsTheRendererDoes) {
    // Reversed corners are put in order, and 5 0 R reads as 30, giving the box 0 0 30 40. A
    // /CropBox that is no array falls back to the media box. /Wide and a missing fourth element
    // read as 0. A turn of 46 is nearer to 90 than to 0, and -90.7 loses its fraction before it is
    // snapped. The 32-bit limits themselves are still accepted. 16777217 is one more than 2^24,
    // which a float can't hold, so it shows that both sides round to single precision.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/MediaBox [0 0 612 792]", ""},
        {"/MediaBox [612 792 0 0] /CropBox [10 20 300.25 400.5]", ""},
        {"", "/MediaBox [0 0 200 100] /Rotate 270"},
        {"/MediaBox [0 0 5 0 R 40] /CropBox 5", ""},
        {"/MediaBox [0 0 /Wide 40]", ""},
        {"/MediaBox [0 0 612]", ""},
        {"", ""},
        {"/MediaBox [0 0 50 60] /Rotate 46", ""},
        {"/MediaBox [0 0 50 60] /Rotate -90.7 /UserUnit 2.5", ""},
        {"/MediaBox [-2147483648 0 2147483647 60]", ""},
        {"/MediaBox [0 0 16777217 60] /UserUnit /Two", ""},
    };
    for (const auto& [entries, inherited] : cases) {
        SCOPED_TRACE(entries + " | " + inherited);
        const std::string file = page_file(entries, inherited);
        const auto document = cos::testing::open_text(file);
        ASSERT_TRUE(document);
        const std::vector<cos::PageEntry> pages = cos::collect_pages(*document);
        ASSERT_EQ(pages.size(), 1u);
        const std::optional<render::PageEntry> drawn = entry_as_drawn(*document, pages[0]);
        ASSERT_TRUE(drawn);
        const render::PageEntry read = entry_read_by_renderer(file);
        EXPECT_EQ(drawn->media, read.media);
        EXPECT_EQ(drawn->crop, read.crop);
        EXPECT_EQ(drawn->user_unit, read.user_unit);
        EXPECT_EQ(drawn->rotation, read.rotation);
        EXPECT_EQ(drawn->number, read.number);
    }
}

// A dictionary built by hand can hold a key twice: the first is the one
// read, as dict_get reads it.
TEST(PageAsDrawn, ReadsTheFirstOfRepeatedEntries) {
    // Integer and real elements are mixed on purpose of coverage: both kinds pass through the
    // number reading.
    const auto box = [](double x1, double y1) {
        return cos::Object(cos::Array{cos::Object::integer(0), cos::Object::integer(0),
                                      cos::Object::real(x1), cos::Object::real(y1)});
    };
    cos::PageEntry page;
    page.dict.entries = {{"MediaBox", box(10, 20)},
                         {"CropBox", box(5, 6)},
                         {"Rotate", cos::Object::integer(90)},
                         {"UserUnit", cos::Object::real(2)},
                         {"MediaBox", box(30, 40)},
                         {"CropBox", box(7, 8)},
                         {"Rotate", cos::Object::integer(180)},
                         {"UserUnit", cos::Object::real(3)}};
    // An empty document is enough here because no value is a reference that would have to be
    // looked up.
    const std::optional<render::PageEntry> drawn = entry_as_drawn(cos::Document{}, page);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->media, (std::array<double, 4>{0, 0, 10, 20}));
    EXPECT_EQ(drawn->crop, (std::array<double, 4>{0, 0, 5, 6}));
    EXPECT_EQ(drawn->rotation, 90);
    EXPECT_EQ(drawn->user_unit, 2.0f);
}

// Past 32 bits MuPDF 1.21 wraps the integer part of a number, and reads an
// exponent as no number: the readers part ways.
TEST(PageAsDrawn, NumbersPastWhatTheRendererReadsGiveNone) {
    // One number out of range is enough to give up the whole entry, wherever it stands. The first
    // two rows are one step past the 32-bit limits. The /CropBox and /Rotate rows show why
    // guessing would mislead: 4294967296 is 2^32 and would wrap to 0, and 4294967386 would wrap to
    // a plausible 90.
    for (const char* entries :
         {"/MediaBox [0 0 612 2147483648]", "/MediaBox [0 0 612 -2147483649]",
          "/MediaBox [0 0 612 100000000000000000000000000000]", "/MediaBox [0 0 612 3000000000.5]",
          "/MediaBox [0 0 612 1e300]", "/MediaBox [0 0 9 9] /CropBox [0 0 9 4294967296]",
          "/MediaBox [0 0 9 9] /Rotate 4294967386", "/MediaBox [0 0 9 9] /UserUnit 9999999999.0"}) {
        SCOPED_TRACE(entries);
        const auto document = cos::testing::open_text(page_file(entries, ""));
        ASSERT_TRUE(document);
        const std::vector<cos::PageEntry> pages = cos::collect_pages(*document);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_FALSE(entry_as_drawn(*document, pages[0]));
    }
}

}  // namespace
}  // namespace ts::engine
