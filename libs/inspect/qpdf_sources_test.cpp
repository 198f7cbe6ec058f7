// Files written here, rewritten by qpdf in its several forms (and damaged
// afterwards): both sources read the same page objects as MuPDF's own page
// tree, and the same catalog, named destinations and page fonts.
#include <gtest/gtest.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cos/testing/qpdf_tool.hpp"
#include "inspect/destinations.hpp"
#include "inspect/inspect_context.hpp"
#include "inspect/testing/sources.hpp"
#include "render/object_conversion.hpp"

namespace ts::inspect {
namespace {

// Four pages in a nested tree; fonts on pages and on Pages nodes (behind
// references), named destinations in a /Names tree and an old /Dests.
std::string original() {
    // Walking /Kids in order gives the pages 3, 11, 12, 13, so a destination aimed at object 13
    // has page index 3. Object 3 has its own /F1 (Courier) although the root node also names an
    // /F1 (Helvetica); 11 and 13 have no /Resources and depend on node 10; 12 brings its own /F3.
    // These object numbers need not survive qpdf, so the tests compare page indexes, names and ids
    // read back from the rewritten file.
    return testing::pdf_of({
        {1,
         "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 20 0 R >> /Dests 22 0 R "
         "/Lang (en-GB) /PageLayout /OneColumn >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 10 0 R] /Count 4 /Resources 15 0 R >>"},
        {3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
         "/Resources << /Font << /F1 32 0 R >> >> /Contents 4 0 R >>"},
        {4, "<< /Length 44 >>\nstream\nBT /F1 12 Tf 72 720 Td (Hello, world) Tj ET\nendstream"},
        {10,
         "<< /Type /Pages /Parent 2 0 R /Kids [11 0 R 12 0 R 13 0 R] /Count 3 "
         "/Resources 14 0 R >>"},
        {11, "<< /Type /Page /Parent 10 0 R /MediaBox [0 0 300 300] /Contents 4 0 R >>"},
        {12,
         "<< /Type /Page /Parent 10 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
         "/Resources << /Font << /F3 33 0 R >> >> >>"},
        {13, "<< /Type /Page /Parent 10 0 R /MediaBox [0 0 300 300] /Contents 4 0 R >>"},
        {14, "<< /Font << /F4 34 0 R >> >>"},
        {15, "<< /Font << /F1 30 0 R /F2 31 0 R >> >>"},
        {20, "<< /Kids [21 0 R] >>"},
        {21,
         "<< /Limits [(a) (c)] /Names [(a) [3 0 R /Fit] (b) [11 0 R /XYZ 10 20 0] "
         "(c) [13 0 R /FitH 100]] >>"},
        {22, "<< /old [12 0 R /Fit] >>"},
        {30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {31, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>"},
        {32, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"},
        {33, "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>"},
        {34, "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>"},
    });
}

// The object ids of MuPDF's own page list.
std::vector<ObjectId> mupdf_pages(const std::string& file, const std::string& password) {
    // A context separate from both sources, so the expected ids do not depend on the code under
    // test.
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // The damaged variants make MuPDF report its repairs; empty callbacks keep that out of the
    // test output.
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    std::vector<ObjectId> pages;
    // fz_open_memory reads the caller's buffer without copying it, so file has to stay alive until
    // the document is dropped.
    fz_stream* stream =
        fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    // The document holds its own reference to the stream, so this one can be given up at once.
    fz_drop_stream(ctx, stream);
    if (pdf_needs_password(ctx, doc)) pdf_authenticate_password(ctx, doc, password.c_str());
    for (int i = 0, n = pdf_count_pages(ctx, doc); i < n; ++i) {
        // The page object is borrowed from the document: its numbers are copied out and nothing is
        // dropped here.
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc, i);
        pages.push_back({static_cast<std::uint32_t>(pdf_to_num(ctx, page)),
                         static_cast<std::uint16_t>(pdf_to_gen(ctx, page))});
    }
    pdf_drop_document(ctx, doc);
    fz_drop_context(ctx);
    return pages;
}

std::string printed_mupdf(fz_context* ctx, pdf_obj* object) {
    std::size_t length = 0;
    // Without a buffer to fill, MuPDF allocates the text, hence the fz_free below. The last two
    // arguments ask for tight, ASCII-only output, which puts no space between a key and a string
    // value.
    char* text = pdf_sprint_obj(ctx, nullptr, 0, &length, object, 1, 1);
    std::string out(text, length);
    fz_free(ctx, text);
    return out;
}

// As MuPDF prints the object; a value read in place is printed from its
// MuPDF copy.
std::string printed(fz_context* ctx, ObjectView object) {
    if (!object.value) return printed_mupdf(ctx, object.raw);
    // Declared before the copy so that it is destroyed after it. The copy belongs to this space,
    // so it is printed with the space's context and not with ctx.
    const std::unique_ptr<render::ObjectSpace> space = render::ObjectSpace::create();
    render::ConversionResult copy = render::convert_object(*space, *object.value, 0);
    if (!copy) return "(unconvertible)";
    return printed_mupdf(space->context(), copy->get());
}

// What one source reads, in a form both sources can be compared by.
struct Reading {
    std::vector<ObjectId> pages;
    // Stays empty when the source yields no catalog.
    std::string catalog;
    // A name that does not resolve keeps its key with nullopt, so a failed target differs from a
    // missing name.
    std::map<std::string, std::optional<Destination>> destinations;
    std::vector<std::map<std::string, std::string>> fonts;  // per page: name to /BaseFont
    bool encrypted = false;

    friend bool operator==(const Reading&, const Reading&) = default;
};

Reading read(InspectSource& source) {
    fz_context* ctx = source.context();
    InspectContext context = build_inspect_context(source);
    Reading reading;
    reading.pages = context.page_ids;
    if (auto catalog = source.catalog()) reading.catalog = printed(ctx, *catalog);
    // Collecting into a sorted map makes the comparison independent of the order in which a source
    // lists its names.
    for (const auto& [key, value] : context.named_destinations())
        reading.destinations[key] = resolve_destination(context, value);
    for (const ObjectId& page : context.page_ids) {
        std::map<std::string, std::string> names;
        if (auto fonts = source.page_font_dictionaries(page)) {
            for (const auto& [name, font] : *fonts)
                names[name] = std::string(name_bytes(ctx, *dict_get(ctx, font, "BaseFont")));
        }
        // Pushed even for a page without fonts, so that fonts[i] stays in step with pages[i].
        reading.fonts.push_back(std::move(names));
    }
    reading.encrypted = source.is_encrypted();
    return reading;
}

// The startxref offset pointed elsewhere: both readers rebuild the table.
std::string wrong_startxref(std::string file) {
    // A reader starts from the last startxref. Only its digits are swapped, say 1234 for 17, so
    // everything before them keeps its offset.
    const std::size_t at = file.rfind("startxref");
    const std::size_t digits = file.find_first_of("0123456789", at);
    const std::size_t end = file.find_first_not_of("0123456789", digits);
    return file.replace(digits, end - digits, "17");
}

// The end of the file cut off: trailer, table or stream, and startxref.
std::string cut_tail(std::string file) { return file.substr(0, file.size() - 200); }

// One form of the file: the qpdf options that write it, the password that opens it (empty for
// none), the damage done afterwards (null for none) and the answer expected from is_encrypted().
struct Variant {
    const char* name;
    const char* options;
    const char* password;
    std::string (*damage)(std::string);
    bool encrypted;
};

const Variant kVariants[] = {
    {"plain", "--object-streams=disable", "", nullptr, false},
    {"object streams", "--object-streams=generate", "", nullptr, false},
    {"linearized", "--linearize", "", nullptr, false},
    {"R4 encrypted", "--encrypt user owner 128 --use-aes=y --", "user", nullptr, true},
    {"R6 encrypted", "--encrypt user owner 256 --", "user", nullptr, true},
    {"R6 encrypted, object streams", "--object-streams=generate --encrypt user owner 256 --",
     "user", nullptr, true},
    {"plain, wrong startxref", "--object-streams=disable", "", wrong_startxref, false},
    {"plain, tail cut", "--object-streams=disable", "", cut_tail, false},
    {"object streams, wrong startxref", "--object-streams=generate", "", wrong_startxref, false},
};

TEST(QpdfSources, BothSourcesReadWhatMupdfReads) {
    cos::testing::QpdfTool qpdf;
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        std::optional<std::string> file = qpdf.transform(original(), variant.options);
        ASSERT_TRUE(file);
        // Damage has to follow the qpdf run, so that the sources meet the broken bytes themselves
        // and not a file qpdf has written from them.
        if (variant.damage) file = variant.damage(*file);
        const std::string password = variant.password;
        const std::optional<std::string> given =
            password.empty() ? std::nullopt : std::optional(password);

        auto layer = testing::open_layer(*file, given);
        auto reader = testing::open_reader(*file, given);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(reader, nullptr);
        const Reading from_layer = read(*layer);
        const Reading from_reader = read(*reader);

        // The layer is checked against plain MuPDF and the reader against the layer, so equality
        // here ties all three together.
        EXPECT_EQ(from_layer.pages, mupdf_pages(*file, password));
        EXPECT_EQ(from_reader.pages, from_layer.pages);
        // Fatal on purpose: the checks further down index fonts[0] and fonts[2], which exist only
        // if the pages were found.
        ASSERT_EQ(from_layer.pages.size(), 4u);
        EXPECT_EQ(from_reader.catalog, from_layer.catalog);
        // Agreement alone would also hold for two empty catalogs. The literal text proves that one
        // was read and, in the encrypted variants, that its strings were decrypted.
        EXPECT_NE(from_layer.catalog.find("/Lang(en-GB)"), std::string::npos) << from_layer.catalog;
        EXPECT_EQ(from_reader.destinations, from_layer.destinations);
        EXPECT_EQ(from_reader.fonts, from_layer.fonts);
        EXPECT_EQ(from_layer.encrypted, variant.encrypted);
        EXPECT_EQ(from_reader.encrypted, variant.encrypted);
        EXPECT_FALSE(layer->incomplete());

        using View = DestinationView;
        // Indexes follow the page order: (b) aims at object 11, the second page, so 1. Its zoom of
        // 0 means "keep the current zoom" and reads as nullopt. The /old entry of the catalog's
        // /Dests is not expected, since this file also has a name tree.
        EXPECT_EQ(from_layer.destinations,
                  (std::map<std::string, std::optional<Destination>>{
                      {"a", Destination{0, {View::Fit{}}}},
                      {"b", Destination{1, {View::Xyz{10.0f, 20.0f, std::nullopt}}}},
                      {"c", Destination{3, {View::FitH{100.0f}}}}}));
        // Courier shows that the page's own /F1 wins over the Helvetica one on the root node.
        EXPECT_EQ(from_layer.fonts[0].at("F1"), "Courier");
        EXPECT_EQ(from_layer.fonts[2].at("F3"), "Symbol");
    }
}

TEST(QpdfSources, ObjectStreamEntriesCountAsGenerationZero) {
    cos::testing::QpdfTool qpdf;
    const std::optional<std::string> file = qpdf.transform(original(), "--object-streams=generate");
    ASSERT_TRUE(file);
    auto reader = testing::open_reader(*file);
    ASSERT_NE(reader, nullptr);
    // qpdf puts every dictionary into object streams, several to a stream:
    // MuPDF's entries then hold their index there.
    int found = 0;
    // The range is a loose upper bound: original() has 18 objects and qpdf adds a few for its
    // streams. Numbers past the end of the table are simply not found.
    for (std::uint32_t n = 1; n < 40; ++n) {
        if (reader->object_by_id({n, 0})) ++found;
        // Without the reset of the generation, the object at index 1 of a stream would answer to
        // generation 1.
        EXPECT_FALSE(reader->object_by_id({n, 1})) << n;
    }
    // Keeps the loop from passing when no object is found at all.
    EXPECT_GT(found, 10);
}

}  // namespace
}  // namespace ts::inspect
