#include "inspect/layer_source.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cos/document.hpp"
#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/qpdf_tool.hpp"
#include "inspect/document_properties.hpp"
#include "inspect/font_report.hpp"
#include "inspect/inspect_context.hpp"
#include "inspect/page_records.hpp"
#include "inspect/plain_page_tree.hpp"
#include "inspect/structure_inspection.hpp"
#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::bytes_of;
using testing::pdf_of;

std::string stream_object(std::string_view dict_entries, std::string_view data) {
    return fmt::format("<< {} /Length {} >>\nstream\n{}\nendstream", dict_entries, data.size(),
                       data);
}

// A document with something for every pass of the inspector: inherited page
// attributes and fonts, boxes of every shape, a transition, comments, a
// link, a field with its widget, an outline, named destinations, page
// labels, a layer, an attachment, an embedded font and the document
// information. `info_extra` and `note_extra` add entries to the document
// information and to the note.
std::string rich_document(std::string_view info_extra = "", std::string_view note_extra = "") {
    return pdf_of(
        {{1,
          "<< /Type /Catalog /Pages 2 0 R /Outlines 20 0 R /Lang (en-GB) "
          "/PageLabels << /Nums [0 << /S /r >> 2 << /S /D /P (A-) /St 4 >>] >> "
          "/Names << /Dests 30 0 R /EmbeddedFiles 31 0 R >> /AcroForm << /Fields [40 0 R] >> "
          "/OCProperties << /OCGs [60 0 R] /D << /Order [60 0 R] /OFF [60 0 R] >> >> "
          "/MarkInfo << /Marked true >> >>"},
         {2,
          "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 /MediaBox [0 0 612 792] /Rotate 90 "
          "/Resources 15 0 R >>"},
         {3,
          "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 /CropBox [10 10 300 400.5] "
          ">>"},
         {4,
          "<< /Type /Page /Parent 2 0 R /MediaBox [200.25 -100 0 0] /Rotate -90 /UserUnit 2 "
          "/Annots [7 0 R 8 0 R] /Trans << /S /Wipe /D 2 /Di 90 >> /Dur 3.5 >>"},
         {5, "<< /Type /Page /Parent 3 0 R /Resources 9 0 R /Annots [41 0 R] >>"},
         {6, "<< /Type /Page /Parent 3 0 R /Rotate 45.6 /MediaBox [-0.0 0 0.0 100] >>"},
         {7,
          fmt::format("<< /Type /Annot /Subtype /Text /Rect [10 20 30 40] /Contents <FEFF00480069> "
                      "/T (Ann \\(one\\)) /M (D:20240102030405+01'00') /NM (n-1) /C [1 0 0] {} >>",
                      note_extra)},
         {8,
          "<< /Type /Annot /Subtype /Link /Rect [1 2 3 4] "
          "/A << /S /URI /URI (https://example.com/a%20b) >> >>"},
         {9, "<< /Font << /F2 11 0 R /F1 12 0 R >> >>"},
         {10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
         {11,
          "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Arial /FontDescriptor 13 0 R >>"},
         {12, "<< /Type /Font /Subtype /Type1 /BaseFont /Times#20Roman >>"},
         {13, "<< /Type /FontDescriptor /FontName /ABCDEF+Arial /FontFile2 14 0 R >>"},
         {14, stream_object("", "not really a font")},
         {15, "<< /Font << /F1 10 0 R >> >>"},
         {20, "<< /Type /Outlines /First 21 0 R /Last 22 0 R /Count 2 >>"},
         {21,
          "<< /Title (Chapter \\(1\\)) /Parent 20 0 R /Next 22 0 R /Dest [5 0 R /XYZ 10 20 null] "
          ">>"},
         {22, "<< /Title <FEFF0042> /Parent 20 0 R /Prev 21 0 R /Dest (b) /C [0 0 1] /F 2 >>"},
         {30, "<< /Names [(a) [4 0 R /Fit] (b) [6 0 R /FitH 100]] >>"},
         {31, "<< /Names [(file.txt) 32 0 R] >>"},
         {32,
          "<< /Type /Filespec /F (file.txt) /UF <FEFF0066002E0074> /EF << /F 33 0 R >> "
          "/Desc (notes) >>"},
         {33, stream_object("/Type /EmbeddedFile /Params << /Size 5 /ModDate (D:20200101) >>",
                            "hello")},
         {40, "<< /FT /Tx /T (name) /V (value) /Ff 2 /Kids [41 0 R] >>"},
         {41,
          "<< /Type /Annot /Subtype /Widget /Parent 40 0 R /Rect [10 10 100 30] /P 5 0 R /F 4 "
          ">>"},
         {50,
          fmt::format("<< /Title (The title) /Author <FEFF0041> /Producer (p) /Company (ACME) {} "
                      ">>",
                      info_extra)},
         {60, "<< /Type /OCG /Name (Layer one) >>"}},
        "/Root 1 0 R /Info 50 0 R");
}

// A page tree with a leaf that is no page, a missing kid, a kid listed twice
// and a node that lists its own parent.
std::string broken_tree() {
    return pdf_of({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                   {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 99 0 R 3 0 R 5 0 R] /Count 9 >>"},
                   {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 20] >>"},
                   {4, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"},
                   {5, "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R 6 0 R] /Count 1 >>"},
                   {6,
                    "<< /Type /Page /Parent 5 0 R /Annots [<< /Subtype /Square /Rect [0 0 5 5] "
                    ">>] >>"}});
}

std::string many_info_keys() {
    std::string keys;
    // More keys than MuPDF keeps in their written order, written backwards.
    for (int i = 120; i > 0; --i) keys += fmt::format("/Key{:03} (v{}) ", i, i);
    return keys;
}

// What the inspector reads through the source, with the given page records.
StructureSummary properties_through(InspectSource& source, const std::vector<SummaryPage>& pages) {
    InspectContext context = build_inspect_context(source);
    StructureSummary summary;
    summary.pages = pages;
    read_document_properties(context, summary);
    return summary;
}

// The font report the inspector reads through the source.
std::vector<FontReportEntry> fonts_through(InspectSource& source) {
    InspectContext context = build_inspect_context(source);
    std::vector<FontReportEntry> fonts;
    collect_font_report(context, fonts);
    return fonts;
}

std::optional<std::vector<SummaryPage>> plain_tree_records(InspectSource& source,
                                                           std::size_t expected) {
    const auto plain = plain_tree_page_entries(source, expected);
    if (!plain) return std::nullopt;
    std::vector<SummaryPage> records;
    for (std::size_t i = 0; i < plain->entries.size(); ++i)
        records.push_back(page_record(plain->entries[i], i));
    return records;
}

// The object layer's source, reading most objects in place, reads every
// document as MuPDF's own reader does: the whole summary and the page
// records, for plain files, rewritten ones, encrypted ones and objects that
// MuPDF's model shows otherwise than the object layer holds them.
TEST(LayerSource, ReadsEveryDocumentAsMupdfsReader) {
    cos::testing::QpdfTool qpdf;
    const std::string rich = rich_document();
    struct Case {
        const char* name;
        std::string file;
        std::optional<std::string> password;
        // An object that must be read through its MuPDF copy; 0 for none.
        std::uint32_t converted = 0;
    };
    const Case cases[] = {
        {"plain", rich, std::nullopt},
        {"object streams", qpdf.transform(rich, "--object-streams=generate").value(), std::nullopt},
        {"linearized", qpdf.transform(rich, "--linearize").value(), std::nullopt},
        {"RC4 encrypted",
         qpdf.transform(rich, "--allow-weak-crypto --encrypt u o 128 --use-aes=n --").value(), "u"},
        {"AES-256 encrypted, object streams",
         qpdf.transform(rich, "--object-streams=generate --encrypt u o 256 --").value(), "o"},
        {"broken page tree", broken_tree(), std::nullopt},
        {"more than 100 information keys", rich_document(many_info_keys()), std::nullopt, 50},
        {"a key given twice", rich_document("", "/Contents (second) /T (again)"), std::nullopt},
        {"a null entry", rich_document("/Subject null /Keywords (k)"), std::nullopt, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pages = rendered_pages(bytes_of(c.file), c.password);
        ASSERT_TRUE(pages) << pages.error().message();
        auto layer = testing::open_layer(c.file, c.password);
        auto reader = testing::open_reader(c.file, c.password);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(reader, nullptr);

        const StructureSummary from_layer = properties_through(*layer, *pages);
        const StructureSummary from_reader = properties_through(*reader, *pages);
        const std::vector<FontReportEntry> fonts_from_layer = fonts_through(*layer);
        EXPECT_FALSE(layer->incomplete());
        EXPECT_EQ(from_layer, from_reader);
        EXPECT_EQ(fonts_from_layer, fonts_through(*reader));
        EXPECT_EQ(plain_tree_records(*layer, pages->size()),
                  plain_tree_records(*reader, pages->size()));

        // Both ways of reading are taken: the catalog in place, the object
        // MuPDF shows otherwise through its copy.
        const SourceResult<ObjectView> catalog = layer->catalog();
        ASSERT_TRUE(catalog);
        EXPECT_NE(catalog->value, nullptr);
        if (c.converted) {
            const SourceResult<ObjectView> odd = layer->object_by_id({c.converted, 0});
            ASSERT_TRUE(odd);
            EXPECT_EQ(odd->value, nullptr);
            EXPECT_NE(odd->raw, nullptr);
        }
    }
}

std::string nested_arrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + "1" +
           std::string(static_cast<std::size_t>(depth), ']');
}

std::string many_keys(int count) {
    std::string dict = "<<";
    for (int i = 0; i < count; ++i) dict += fmt::format(" /K{} {}", i, i);
    return dict + " >>";
}

// Each object is read in place only when MuPDF's model would show it alike.
TEST(LayerSource, ObjectsMupdfShowsOtherwiseAreReadThroughTheirCopy) {
    struct Case {
        const char* name;
        std::string body;
        bool in_place;
    };
    const Case cases[] = {
        {"plain dictionary", "<< /A 1 /B [2.5 (s) <00ff> /N 3 0 R true] /C << /D /E >> >>", true},
        {"100 keys", many_keys(100), true},
        {"101 keys", many_keys(101), false},
        {"a null entry", "<< /A null /B 1 >>", false},
        {"a key with a zero byte", "<< /Odd#00Key 1 >>", false},
        {"a name with a zero byte", "[/Com#00ment]", false},
        {"an empty name", "[/]", false},
        {"a real beyond the float range", "[1" + std::string(40, '0') + ".0]", false},
        {"a reference beyond MuPDF's numbers", "[9000000 0 R]", false},
        {"deep nesting", nested_arrays(95), false},
        {"a stream", stream_object("", "q Q"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = testing::open_layer(pdf_of({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                                 {2, "<< /Type /Pages /Kids [] /Count 0 >>"},
                                                 {3, c.body}}));
        ASSERT_NE(layer, nullptr);
        const SourceResult<ObjectView> object = layer->object_by_id({3, 0});
        ASSERT_EQ(object.has_value(), !layer->incomplete());
        if (!object) continue;
        EXPECT_EQ(object->value != nullptr, c.in_place);
        EXPECT_EQ(object->raw != nullptr, !c.in_place);
    }
}

// Three pages under the root, the last (12) `last_page`; with
// `in_object_stream`, page 12 lies in an object stream.
std::string file_with_last_page(const std::string& last_page, bool in_object_stream) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R] /Count 3 >>");
    pdf.object(3, "<< /Title (The title) >>");
    pdf.object(10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 200] >>");
    pdf.object(11, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Rotate 90 >>");
    if (!in_object_stream) {
        pdf.object(12, last_page);
        pdf.startxref(pdf.table(pdf.all_objects(), "/Size 13 /Root 1 0 R /Info 3 0 R"));
        return pdf.str();
    }
    const std::string head = "12 0 ";
    pdf.stream(20, fmt::format("/Type /ObjStm /N 1 /First {}", head.size()), head + last_page);
    cos::testing::Entries entries = pdf.all_objects();
    entries.emplace_back(12, cos::XrefEntry::compressed(20, 0));
    std::ranges::sort(entries, {}, &std::pair<std::uint32_t, cos::XrefEntry>::first);
    entries.emplace_back(21, cos::XrefEntry::in_use(pdf.size(), 0));
    pdf.startxref(pdf.xref_stream(21, entries, "/Size 22 /Root 1 0 R /Info 3 0 R"));
    return pdf.str();
}

// A page MuPDF's parser refuses or reads otherwise (a token dropped where a
// key belongs, a number token MuPDF splits) is never read in place: the inspection lists and reads the
// pages as MuPDF draws them, while the object layer keeps its lenient value
// for editing.
TEST(LayerSource, ObjectsReadOnlyLenientlyAreLeftToMupdf) {
    struct Case {
        const char* name;
        std::string page;
        const char* kept_key;  // an entry the object layer's lenient value holds
    };
    const Case cases[] = {
        {"a stray value where a key belongs",
         "<< /Type /Page /Parent 2 0 R /MediaJBIG2G00 100 0 0] /UserUnit 3 >>", "UserUnit"},
        {"two numbers and a name after a key",
         "<< /Type /Page /Parent 2 0 R /Rotate 1 2 /X /MediaBox [0 0 50 50] >>", "X"},
        {"a stray delimiter", "<< /Type /Page /Parent 2 0 R ) /Rotate 180 >>", "Rotate"},
        {"a number running on past its digits",
         "<< /Type /Page /Parent 2 0 R /Rotate 270z.0 /MediaBox [0 0 50 50] >>", "Rotate"},
        {"a key with no value",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 50] /UserUnit!3 >>", "MediaBox"},
    };
    for (const Case& c : cases) {
        for (const bool in_object_stream : {false, true}) {
            SCOPED_TRACE(fmt::format("{}{}", c.name, in_object_stream ? ", object stream" : ""));
            const std::string file = file_with_last_page(c.page, in_object_stream);
            const auto pages = rendered_pages(bytes_of(file), std::nullopt);
            ASSERT_TRUE(pages) << pages.error().message();
            auto reader = testing::open_reader(file);
            ASSERT_NE(reader, nullptr);
            StructureSummary expected = properties_through(*reader, *pages);
            EXPECT_EQ(expected.title, "The title");

            auto loaded = cos::load_document(bytes_of(file), cos::OpenCredentials::password(),
                                             kInspectDecodeLimit);
            ASSERT_TRUE(loaded);
            FieldCarry carry;
            const auto through_loaded =
                inspect_structure(bytes_of(file), std::nullopt, *loaded, carry);
            const auto alone = inspect_structure(bytes_of(file), std::nullopt);
            for (const auto* summary : {&through_loaded, &alone}) {
                ASSERT_TRUE(*summary) << (*summary).error().message();
                expected.version = (*summary)->version;
                expected.file_size = (*summary)->file_size;
                EXPECT_EQ((*summary)->pages, *pages);
                EXPECT_EQ(**summary, expected);
            }
            EXPECT_FALSE(carry.through_object_layer);
            // The font report, read on its own, is MuPDF's reader's too.
            const std::vector<FontReportEntry> expected_fonts = fonts_through(*reader);
            EXPECT_EQ(inspect_fonts(bytes_of(file), std::nullopt, *loaded), expected_fonts);
            EXPECT_EQ(inspect_fonts(bytes_of(file), std::nullopt), expected_fonts);

            auto layer = testing::open_layer(file);
            ASSERT_NE(layer, nullptr);
            EXPECT_FALSE(layer->object_by_id({12, 0}));
            EXPECT_TRUE(layer->incomplete());
            const cos::PdfResult<cos::SharedObject> page = cos::load_object(layer->document(), 12);
            ASSERT_TRUE(page);
            ASSERT_TRUE((*page)->as_dict());
            EXPECT_NE(cos::dict_get(*(*page)->as_dict(), c.kept_key), nullptr);
        }
    }
}

// A page whose listed header does not read (an object header where a value
// belongs, the dictionary left open), found at a later header: MuPDF holds
// it as null, so the inspection lists the pages as MuPDF does.
TEST(LayerSource, APageFoundPastItsListedHeaderIsLeftToMupdf) {
    const std::string file = file_with_last_page(
        "<< /Type /Page /Parent 2 0 R /bj\n12 0 obj\n<< /Type /Page /Parent 2 0 R /Rotate 90 >>",
        false);
    const auto pages = rendered_pages(bytes_of(file), std::nullopt);
    ASSERT_TRUE(pages) << pages.error().message();
    auto loaded =
        cos::load_document(bytes_of(file), cos::OpenCredentials::password(), kInspectDecodeLimit);
    ASSERT_TRUE(loaded);
    FieldCarry carry;
    const auto summary = inspect_structure(bytes_of(file), std::nullopt, *loaded, carry);
    ASSERT_TRUE(summary) << summary.error().message();
    EXPECT_EQ(summary->pages, *pages);
    EXPECT_FALSE(carry.through_object_layer);

    auto layer = testing::open_layer(file);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->object_by_id({12, 0}));
    const cos::PdfResult<cos::SharedObject> page = cos::load_object(layer->document(), 12);
    ASSERT_TRUE(page);
    ASSERT_TRUE((*page)->as_dict());
    EXPECT_EQ(cos::dict_get_int(*(*page)->as_dict(), "Rotate"), 90);
}

// A table with a free entry, an object of generation 2, a row past the
// objects and an object numbered as no file this small could hold (the
// source keeps its cell apart); then changes and removals made in memory,
// near and far.
constexpr std::uint32_t kFarNumber = 4294967294;
constexpr std::uint32_t kFarChange = 2'000'000;

cos::Document listing_document() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R >>");
    pdf.object(4, "<< /Kept true >>", 2);
    pdf.object(7, "<< /Removed true >>");
    pdf.object(kFarNumber, "<< /Far true >>", 1);
    cos::testing::Entries entries = pdf.all_objects();
    entries.emplace_back(5, cos::XrefEntry::free(1));
    entries.emplace_back(9, cos::XrefEntry::in_use(pdf.size() + 5, 0));
    const std::uint64_t xref = pdf.table(entries, "/Size 4294967295 /Root 1 0 R");
    pdf.startxref(xref);
    auto document = cos::load_document(pdf.bytes(), cos::OpenCredentials::password(), 1 << 20);
    EXPECT_TRUE(document);
    if (!document) return cos::new_document();
    cos::set_object(*document, 8, 1, cos::Object::integer(8));
    document->changed_objects[7] = cos::ChangedEntry::deleted(0);
    cos::set_object(*document, kFarChange, 3, cos::Object::integer(2));
    document->changed_objects[kFarChange + 1] = cos::ChangedEntry::deleted(0);
    return std::move(*document);
}

// An object is found exactly when the object layer lists its number with
// that generation and can load it, for numbers within the source's table
// of cells and far past it.
TEST(LayerSource, FindsTheObjectsTheLayerLists) {
    const cos::Document document = listing_document();
    const std::vector<std::uint32_t> listed = cos::object_numbers(document);
    ASSERT_TRUE(std::ranges::binary_search(listed, kFarNumber));
    ASSERT_TRUE(std::ranges::binary_search(listed, kFarChange));
    std::vector<std::uint32_t> numbers(11);
    std::iota(numbers.begin(), numbers.end(), 0);
    numbers.insert(numbers.end(), {1023, 1024, 1025, 1 << 20, kFarChange - 1, kFarChange,
                                   kFarChange + 1, kFarNumber - 1, kFarNumber, kFarNumber + 1});
    for (const std::uint32_t number : numbers) {
        for (std::uint16_t generation = 0; generation <= 3; ++generation) {
            SCOPED_TRACE(fmt::format("{} {}", number, generation));
            const bool named = std::ranges::binary_search(listed, number) &&
                               cos::object_generation(document, number) == generation;
            const bool loads = named && cos::load_object(document, number).has_value();
            auto layer = LayerSource::make(cos::copy_document(document));
            ASSERT_TRUE(layer);
            EXPECT_EQ((*layer)->object_by_id({number, generation}).has_value(), loads);
            EXPECT_EQ((*layer)->incomplete(), named && !loads);
        }
    }
}

// Sources made and ended on several threads at once, some converting
// objects and some not (whose spaces go on to the next source), each read
// what one source alone reads.
TEST(LayerSource, SourcesOnSeveralThreadsReadAlike) {
    const std::string files[] = {rich_document(), broken_tree()};
    struct Expected {
        std::vector<SummaryPage> pages;
        StructureSummary summary;
        std::vector<FontReportEntry> fonts;
    };
    std::vector<Expected> expected;
    for (const std::string& file : files) {
        const auto pages = rendered_pages(bytes_of(file), std::nullopt);
        ASSERT_TRUE(pages);
        auto layer = testing::open_layer(file);
        ASSERT_NE(layer, nullptr);
        const StructureSummary summary = properties_through(*layer, *pages);
        expected.push_back({*pages, summary, fonts_through(*layer)});
    }
    constexpr int kThreads = 4;
    constexpr int kRounds = 20;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const std::size_t which = static_cast<std::size_t>(t + round) % 2;
                auto layer = testing::open_layer(files[which]);
                if (!layer ||
                    properties_through(*layer, expected[which].pages) != expected[which].summary ||
                    fonts_through(*layer) != expected[which].fonts)
                    ++mismatches[static_cast<std::size_t>(t)];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

// The summary's content, checked once against the file, so that the
// comparison above compares something.
TEST(LayerSource, TheRichDocumentShowsEachPass) {
    const std::string file = rich_document();
    const auto pages = rendered_pages(bytes_of(file), std::nullopt);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 3u);
    auto layer = testing::open_layer(file);
    ASSERT_NE(layer, nullptr);
    const StructureSummary summary = properties_through(*layer, *pages);
    EXPECT_EQ(summary.title, "The title");
    EXPECT_EQ(summary.author, "A");
    EXPECT_EQ(summary.custom_info,
              (std::vector<std::pair<std::string, std::string>>{{"Company", "ACME"}}));
    EXPECT_TRUE(summary.marked);
    EXPECT_EQ(summary.outline.size(), 2u);
    ASSERT_EQ(summary.comments.size(), 1u);
    EXPECT_EQ(summary.comments[0].contents, "Hi");
    EXPECT_EQ(summary.links.size(), 1u);
    EXPECT_EQ(summary.form_fields.size(), 1u);
    EXPECT_EQ(summary.layers.size(), 1u);
    EXPECT_EQ(summary.attachments.size(), 1u);
    EXPECT_EQ(summary.transitions.size(), 1u);
    EXPECT_EQ(fonts_through(*layer).size(), 3u);
    EXPECT_TRUE(summary.warnings.empty());
}

}  // namespace
}  // namespace ts::inspect
